/*
 * Exposes three values as named fields and overrides no callback, so it does nothing itself.
 */
#include "inhabitants/this_bug_die.h"

void ThisBugDie::describe(engine::Fields<ThisBugDie>& f) {
    f.field("Civilian", &ThisBugDie::Civilian)
        .field("CivilianSingle", &ThisBugDie::CivilianSingle)
        .field("Avoid", &ThisBugDie::Avoid);
}

TORNADO_REGISTER_COMPONENT(ThisBugDie);
