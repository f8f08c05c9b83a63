#include "atmosphere/weather.h"

#include "platform/random.h"

namespace {

using Step = weather::Step;

// Rates in particles per second, waits in seconds; every preset ends with the rain off.
constexpr Step kGOODweather1[] = {{0, 20}, {1, 2}, {2, 5}, {1, 2}, {0, 50}, {1, 2}, {4, 5}, {1, 2}};
constexpr Step kGOODweather2[] = {{0, 10}, {1, 2}, {2, 5},  {1, 2},
                                  {0, 20}, {1, 2}, {4, 20}, {1, 2}};
constexpr Step kGOODweather3[] = {{0, 70}, {1, 2}, {2, 5},  {5, 2},
                                  {0, 20}, {1, 2}, {5, 10}, {1, 2}};
constexpr Step kNORain4[] = {{0, 100}, {1, 2}, {2, 5}};
constexpr Step kNORain5[] = {{0, 4}, {1, 2}, {2, 5}};
constexpr Step kLateStorm6[] = {{0, 70}, {3, 2},  {6, 5}, {15, 5},  {25, 30}, {10, 5},
                                {3, 2},  {0, 60}, {3, 2}, {15, 20}, {3, 2}};
constexpr Step kEarlyStorm7[] = {{0, 1},   {3, 2},   {6, 5},  {60, 60}, {100, 5}, {60, 5},
                                 {20, 5},  {5, 2},   {1, 80}, {3, 2},   {6, 5},   {40, 20},
                                 {80, 10}, {60, 10}, {20, 5}, {5, 5},   {1, 4}};

}  // namespace

void weather::describe(engine::Fields<weather>& f) {
    f.field("Particals1", &weather::Particals1).field("NumberChoice", &weather::NumberChoice);
}

void weather::on_start() {
    NumberChoice = static_cast<float>(random().range_int(1, 10));
    set_rate(0);
    // Eight and nine run the two dry presets again, so each of those comes
    // up twice as often as the others.
    switch (static_cast<int>(NumberChoice)) {
        case 1:
            GOODweather1();
            break;
        case 2:
            GOODweather2();
            break;
        case 3:
            GOODweather3();
            break;
        case 4:
            NORain4();
            break;
        case 5:
            NORain5();
            break;
        case 6:
            LateStorm6();
            break;
        case 7:
            EarlyStorm7();
            break;
        case 8:
            NORain4();
            break;
        case 9:
            NORain5();
            break;
        default:
            break;
    }
}

engine::Routine weather::GOODweather1() {
    return play_preset(kGOODweather1);
}
engine::Routine weather::GOODweather2() {
    return play_preset(kGOODweather2);
}
engine::Routine weather::GOODweather3() {
    return play_preset(kGOODweather3);
}
engine::Routine weather::NORain4() {
    return play_preset(kNORain4);
}
engine::Routine weather::NORain5() {
    return play_preset(kNORain5);
}
engine::Routine weather::LateStorm6() {
    return play_preset(kLateStorm6);
}
engine::Routine weather::EarlyStorm7() {
    return play_preset(kEarlyStorm7);
}

engine::Routine weather::play_preset(std::span<const Step> steps) {
    for (const Step& s : steps) {
        set_rate(s.rate);
        co_await engine::wait_seconds(s.wait);
    }
    // Dry for the rest of the level. Switching the weather object off before
    // this leaves the rain at whatever rate the last step set.
    set_rate(0);
}

void weather::set_rate(float rate) {
    // Looked up at each step: a rain emitter gone meanwhile is simply skipped.
    if (engine::ParticleEmitter* e = Particals1.get()) e->set_rate(rate);
}

TORNADO_REGISTER_COMPONENT(weather);
