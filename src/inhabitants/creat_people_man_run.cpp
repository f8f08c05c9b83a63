#include "inhabitants/creat_people_man_run.h"

#include "platform/scene_object.h"

void CreatPeopleManRun::describe(engine::Fields<CreatPeopleManRun>& f) {
    f.field("building", &CreatPeopleManRun::building)
        .field("truck", &CreatPeopleManRun::truck)
        .field("People", &CreatPeopleManRun::People)
        .field("SPAW", &CreatPeopleManRun::SPAW)
        .field("RandomPeople", &CreatPeopleManRun::RandomPeople)
        .tests_tag("Bomb")
        .tests_tag("Nuke")
        .matches_name("AAA");
}

void CreatPeopleManRun::on_start() {
    off2 = true;
    off3 = true;
}

void CreatPeopleManRun::on_trigger_begin(engine::SceneObject& other) {
    // Bombs and nukes release at the carrier itself, building or truck.
    if (off2 && (other.has_tag("Bomb") || other.has_tag("Nuke")) &&
        release(People, object().position())) {
        off2 = false;
        Clear();
    }
    // Matched by name, not tag. An "AAA" release starts no re-arming: without
    // a later bomb or nuke the carrier gives up no more people to it.
    if (off3 && other.name() == "AAA") {
        if (building) {
            if (release(RandomPeople, object().position())) off3 = false;
        } else if (truck) {
            if (engine::SceneObject* spaw = SPAW.get())
                if (release(RandomPeople, spaw->position())) off3 = false;
        }
    }
}

engine::Routine CreatPeopleManRun::Clear() {
    co_await engine::wait_seconds(18.0);
    off2 = true;
    off3 = true;
}

// One of `list`, upright at `at`; false (and nothing released) for an empty list.
bool CreatPeopleManRun::release(const engine::TemplateList& list, engine::Vec3 at) {
    return instantiate_one_of(list, at, engine::identity_rotation()) != nullptr;
}

TORNADO_REGISTER_COMPONENT(CreatPeopleManRun);
