/*
 * Counts a play, sets up the steering and picks which bonus set shows, all in on_start; from then
 * on each step only passes its time to the inherited steer. The count is raised and stored whether
 * or not L1 is set, so scenes that show no bonus set still move the shared counter on.
 */
#include "player/user_control2.h"

#include <array>

#include "platform/prefs.h"

void UserControl2::describe(engine::Fields<UserControl2>& f) {
    describe_steering(f);
    f.field("STUFFholder1", &UserControl2::STUFFholder1)
        .field("STUFFholder2", &UserControl2::STUFFholder2)
        .field("STUFFholder3", &UserControl2::STUFFholder3)
        .field("STUFFholder4", &UserControl2::STUFFholder4)
        .field("STUFFholder5", &UserControl2::STUFFholder5)
        .field("L1", &UserControl2::L1)
        .field("Loyaltycount", &UserControl2::Loyaltycount);
}

void UserControl2::on_start() {
    // One counter for every scene that uses this steering; it never wraps and
    // is written back at once.
    Loyaltycount = prefs().get_float("Loyaltycount") + 1;
    prefs().set_float("Loyaltycount", Loyaltycount);

    set_up_steering();

    struct Window {
        float lo, hi;
        engine::ObjectHandle* set;
    };
    // Both bounds are inclusive and the windows don't overlap, so at most one set shows. A stored
    // count of 4 becomes 5, which skips the first set and shows the second; 1 or 601 shows none.
    const std::array<Window, 5> windows{{{2, 4, &STUFFholder1},
                                         {5, 10, &STUFFholder2},
                                         {11, 20, &STUFFholder3},
                                         {21, 28, &STUFFholder4},
                                         {29, 600, &STUFFholder5}}};
    for (const Window& w : windows) set_active(*w.set, false);
    // Only the first level's flag is ever tested here.
    if (!L1) return;
    for (const Window& w : windows)
        if (Loyaltycount >= w.lo && Loyaltycount <= w.hi) set_active(*w.set, true);
}

void UserControl2::on_step(float dt) {
    steer(1630, dt);
}

TORNADO_REGISTER_COMPONENT(UserControl2);
