#include "player/user_control.h"

#include <array>
#include <string>

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

using engine::ObjectHandle;

void UserControl::describe(engine::Fields<UserControl>& f) {
    f.field("GameUnit", &UserControl::GameUnit)
        .field("Alwaysmove", &UserControl::Alwaysmove)
        .field("Cruise", &UserControl::Cruise)
        .field("Speed", &UserControl::Speed)
        .field("Acceleration", &UserControl::Acceleration)
        .field("Deceleration", &UserControl::Deceleration)
        .field("turnSpeed", &UserControl::turnSpeed)
        .field("turnSpeed2", &UserControl::turnSpeed2)
        .field("turnTotals", &UserControl::turnTotals)
        .field("Maskedlayers", &UserControl::Maskedlayers)
        .field("left", &UserControl::left)
        .field("right", &UserControl::right)
        .field("STUFFholder1", &UserControl::STUFFholder1)
        .field("STUFFholder2", &UserControl::STUFFholder2)
        .field("STUFFholder3", &UserControl::STUFFholder3)
        .field("STUFFholder4", &UserControl::STUFFholder4)
        .field("STUFFholder5", &UserControl::STUFFholder5)
        .field("L1", &UserControl::L1)
        .field("L2", &UserControl::L2)
        .field("L3", &UserControl::L3)
        .field("L4", &UserControl::L4)
        .field("L5", &UserControl::L5)
        .field("L6", &UserControl::L6)
        .field("L7", &UserControl::L7)
        .field("L8", &UserControl::L8)
        .field("L9", &UserControl::L9)
        .field("L10", &UserControl::L10)
        .field("L11", &UserControl::L11)
        .field("L12", &UserControl::L12)
        .field("Loyaltycount1", &UserControl::Loyaltycount1)
        .field("Loyaltycount2", &UserControl::Loyaltycount2)
        .field("Loyaltycount3", &UserControl::Loyaltycount3)
        .field("Loyaltycount4", &UserControl::Loyaltycount4)
        .field("Loyaltycount5", &UserControl::Loyaltycount5)
        .field("Loyaltycount6", &UserControl::Loyaltycount6)
        .field("Loyaltycount7", &UserControl::Loyaltycount7)
        .field("Loyaltycount8", &UserControl::Loyaltycount8)
        .field("Loyaltycount9", &UserControl::Loyaltycount9)
        .field("Loyaltycount10", &UserControl::Loyaltycount10)
        .field("Loyaltycount11", &UserControl::Loyaltycount11)
        .field("Loyaltycount12", &UserControl::Loyaltycount12)
        .tests_tag("FORWARD")
        .tests_tag("BACK")
        .tests_tag("LEFT")
        .tests_tag("RIGHT");
    for (int n = 1; n <= kBonusSets; ++n) f.looks_up(bonus_set_name(n), engine::Need::EveryLevel);
}

namespace {
// A lookup key that has to match the scene objects' names, so its spelling must not be brought
// into line with the STUFFholder fields.
constexpr std::string_view kBonusSetName = "STUFFHOLER1 (";
}  // namespace

std::string UserControl::bonus_set_name(int n) {
    return std::string(kBonusSetName) + std::to_string(n) + ")";
}

bool UserControl::is_bonus_set(std::string_view name) {
    return name.starts_with(kBonusSetName);
}

// Pointers to the fields, so that loops can write through them. Index i pairs with object name i +
// 1 and with window i in choose_bonus_set.
std::array<ObjectHandle*, UserControl::kBonusSets> UserControl::sets() {
    return {&STUFFholder1, &STUFFholder2, &STUFFholder3, &STUFFholder4, &STUFFholder5};
}

std::array<float*, 12> UserControl::counters() {
    return {&Loyaltycount1, &Loyaltycount2,  &Loyaltycount3,  &Loyaltycount4,
            &Loyaltycount5, &Loyaltycount6,  &Loyaltycount7,  &Loyaltycount8,
            &Loyaltycount9, &Loyaltycount10, &Loyaltycount11, &Loyaltycount12};
}

void UserControl::on_start() {
    // The whole game runs a touch faster than real time; the results screen
    // sets it back to 1.
    engine().clock().time_scale = 1.05f;
    // The scene's values for these two are replaced; with the factor 1.2 below they end at 3840
    // and 4800 per second.
    Acceleration = 3200;
    Deceleration = 4000;

    const auto set = sets();
    for (std::size_t i = 0; i < set.size(); ++i) {
        engine::SceneObject* o = find(bonus_set_name(static_cast<int>(i) + 1));
        *set[i] = o ? o->handle() : ObjectHandle{};
    }
    const auto count = counters();
    for (std::size_t i = 0; i < count.size(); ++i)
        *count[i] = prefs().get_float("Loyaltycount" + std::to_string(i + 1));

    Acceleration *= 1.2f;
    Deceleration *= 1.2f;

    turnSpeed = 0;
    turnSpeed2 = 0;
    GameUnit = engine::ComponentRef<engine::RigidBody>(object().handle());
    left = false;
    right = false;

    choose_bonus_set();
}

void UserControl::choose_bonus_set() {
    struct Window {
        float lo, hi;
    };
    // Level 1 shows its first set from the very first play; the others wait
    // for the second.
    static constexpr std::array<Window, 5> kLevel1{{{0, 3}, {4, 10}, {13, 20}, {22, 30}, {32, 40}}};
    static constexpr std::array<Window, 5> kOthers{{{2, 4}, {7, 10}, {13, 20}, {22, 30}, {32, 40}}};

    const auto set = sets();
    // All sets go off first, so a play that falls between two windows shows none.
    for (ObjectHandle* s : set) set_active(*s, false);
    const bool flag[12] = {L1, L2, L3, L4, L5, L6, L7, L8, L9, L10, L11, L12};
    const auto count = counters();
    for (std::size_t level = 0; level < count.size(); ++level) {
        if (!flag[level]) continue;
        float& c = *count[level];
        // Counted before the windows are tested, so a stored 0 is tested as play 1. On a level
        // other than the first, play 4 shows the first set, plays 5 and 6 show nothing and play 7
        // shows the second.
        c += 1;
        const auto& windows = level == 0 ? kLevel1 : kOthers;
        for (std::size_t i = 0; i < windows.size(); ++i)
            if (c >= windows[i].lo && c <= windows[i].hi) set_active(*set[i], true);
        // The cycle is 41 plays long: the 41st shows nothing and stores 0.
        if (c >= 41) c = 0;
    }
    // Every counter goes back, the unchanged ones too.
    for (std::size_t i = 0; i < count.size(); ++i)
        prefs().set_float("Loyaltycount" + std::to_string(i + 1), *count[i]);
}

bool UserControl::hit_tagged(std::string_view tag) const {
    return hit && hit->object && hit->object->has_tag(tag);
}

void UserControl::on_step(float dt) {
    const engine::InputState& in = engine().input();
    if (in.pointer_held) {
        hit.reset();
        if (engine::Camera* cam = engine::main_camera(scene())) {
            ray = cam->screen_ray(in.pointer, scene().system<engine::UiSystem>().screen);
            hit = scene().system<engine::PhysicsSystem>().ray_cast(ray.origin, ray.direction,
                                                                   engine::kInfinity, Maskedlayers);
        }
        if (hit_tagged("FORWARD")) Speed -= Acceleration * dt;
        // Backing up uses its own fixed rate, not Acceleration.
        if (hit_tagged("BACK") && Speed < 7000) Speed += 5300 * dt;
    } else {
        const float d = Deceleration * dt;
        if (Speed > d)
            Speed -= d;
        else if (Speed < -d)
            Speed += 0.5f * d;  // forward drive fades at half the rate of backward drive
        else
            Speed = 0;
    }
    if (Speed < -11500) Speed = -11500;  // the forward limit

    if (in.pointer_held && hit) {
        // Turning eats into forward drive, per step and not by dt, until Speed reaches 100.
        if (hit_tagged("RIGHT")) {
            left = false;
            right = true;
            if (Speed < 100) Speed += 22;
            if (turnSpeed < 15) turnSpeed += 0.3f;
        } else if (hit_tagged("LEFT")) {
            left = true;
            right = false;
            if (Speed < 100) Speed += 22;
            if (turnSpeed2 > -15) turnSpeed2 -= 0.3f;
        }
    }
    if (turnSpeed > 0) {
        turnSpeed -= 0.08f;
        if (left) turnSpeed2 = 0;
    }
    if (turnSpeed2 < 0) {
        turnSpeed2 += 0.08f;
        if (right) turnSpeed = 0;
    }
    object().turn_own(engine::kUp, turnSpeed * dt);
    object().turn_own(engine::kUp, turnSpeed2 * dt);
    turnTotals = turnSpeed2 * 500 + turnSpeed * 500;
    if (engine::RigidBody* body = GameUnit.get()) {
        body->add_relative_force({turnTotals * dt, 0, Cruise - Speed * dt});
        body->add_relative_force({0, 0, Alwaysmove * dt});
    }
}

TORNADO_REGISTER_COMPONENT(UserControl);
