#include "structures/particalstart.h"

#include "platform/random.h"

namespace {

using Step = particalstart::SetStep;

// Each set throws a strong burst and dies away; the fifth only silences the
// emitters, and it is drawn for both 5 and 6, so one burst in three throws nothing.
constexpr Step kSet1[] = {{2, 3, 2}, {1, 2, 2}, {1, 2, 5}, {0.3f, 0.2f, 5}};
constexpr Step kSet2[] = {{1, 1, 5}, {0.3f, 0.2f, 5}};
constexpr Step kSet3[] = {{3, 4, 2}, {2, 3, 2}, {1, 2, 5}, {0.3f, 0.2f, 5}};
constexpr Step kSet4[] = {{1, 1, 1}, {0.3f, 0.2f, 1}};
constexpr Step kSet5[] = {{0, 0, 1}};

}  // namespace

void particalstart::describe(engine::Fields<particalstart>& f) {
    f.field("Particals1", &particalstart::Particals1)
        .field("Particals2", &particalstart::Particals2)
        .field("NumberChoice", &particalstart::NumberChoice)
        .operation("BeginParticals", &particalstart::BeginParticals);
}

void particalstart::on_start() {
    set_rates(0, 0);
}

void particalstart::BeginParticals() {
    // The running set stops where it stands; its last rates hold until the
    // new set sets its own.
    stop_all_routines();
    NumberChoice = static_cast<float>(random().range_int(1, 7));
    switch (static_cast<int>(NumberChoice)) {
        case 1:
            ParticalSET1();
            break;
        case 2:
            ParticalSET2();
            break;
        case 3:
            ParticalSET3();
            break;
        case 4:
            ParticalSET4();
            break;
        default:
            ParticalSET5();
            break;
    }
}

engine::Routine particalstart::ParticalSET1() {
    return play_set(kSet1, true);
}
engine::Routine particalstart::ParticalSET2() {
    return play_set(kSet2, true);
}
engine::Routine particalstart::ParticalSET3() {
    return play_set(kSet3, true);
}
engine::Routine particalstart::ParticalSET4() {
    return play_set(kSet4, true);
}
engine::Routine particalstart::ParticalSET5() {
    return play_set(kSet5, false);
}

engine::Routine particalstart::play_set(std::span<const SetStep> steps, bool end_silent) {
    for (const SetStep& s : steps) {
        set_rates(s.rate1, s.rate2);
        co_await engine::wait_seconds(s.wait);
    }
    if (end_silent) set_rates(0, 0);
}

void particalstart::set_rates(float rate1, float rate2) {
    // Looked up each time: an emitter removed meanwhile is simply skipped.
    if (engine::ParticleEmitter* e = Particals1.get()) e->set_rate(rate1);
    if (engine::ParticleEmitter* e = Particals2.get()) e->set_rate(rate2);
}

TORNADO_REGISTER_COMPONENT(particalstart);
