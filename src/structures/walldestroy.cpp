/*
 * Swaps an intact scene object for a broken version when it meets a suitably tagged object, with
 * per-object switches deciding which contacts count. Both contact handlers run down a series of
 * blocks that typically spawn from a template list, clear a latch and remove the object. Blocks
 * share latches, so clearing one shuts the later blocks that test it, and their order matters. The
 * latches stay false until on_start. Two coroutines add delayed effects: a fuse and a change of
 * mass.
 */
#include "structures/walldestroy.h"

#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/scene_object.h"
#include "structures/particalstart.h"

using engine::SceneObject;

// The lookup name and tags repeat the strings used in on_start and the contact handlers, so a
// change there has to be made here too.
void Walldestroy::describe(engine::Fields<Walldestroy>& f) {
    f.field("GoHighARMED", &Walldestroy::GoHighARMED)
        .field("ARMEDspawn", &Walldestroy::ARMEDspawn)
        .field("particaltrigger", &Walldestroy::particaltrigger)
        .field("Sparks", &Walldestroy::Sparks)
        .field("SparksIT", &Walldestroy::SparksIT)
        .field("Rooftile", &Walldestroy::Rooftile)
        .field("planechopper", &Walldestroy::planechopper)
        .field("Silo", &Walldestroy::Silo)
        .field("SiloSub", &Walldestroy::SiloSub)
        .field("FuelStation", &Walldestroy::FuelStation)
        .field("WindowHouse", &Walldestroy::WindowHouse)
        .field("Trees", &Walldestroy::Trees)
        .field("DeleteSpawnT", &Walldestroy::DeleteSpawnT)
        .field("WindTurbine", &Walldestroy::WindTurbine)
        .field("mytexture", &Walldestroy::mytexture)
        .field("Vehicle", &Walldestroy::Vehicle)
        .field("Wall", &Walldestroy::Wall)
        .field("WindowExp", &Walldestroy::WindowExp)
        .field("Plane", &Walldestroy::Plane)
        .field("PlaneMain", &Walldestroy::PlaneMain)
        .field("DestroyPopup", &Walldestroy::DestroyPopup)
        .field("PopUPS", &Walldestroy::PopUPS)
        .looks_up("PlasticPaper", engine::Need::EveryLevel)
        .tests_tag("EXPLODE")
        .tests_tag("high")
        .tests_tag("Scud")
        .tests_tag("Ground")
        .tests_tag("vehicle")
        .tests_tag("Gen1")
        .tests_tag("File1");
}

void Walldestroy::on_start() {
    // An object that arms by height starts unarmed even if ARMEDspawn was set beforehand.
    if (GoHighARMED) ARMEDspawn = false;
    off = off2 = off4 = onoff5 = onoff6 = true;
    PLASTIC = find("PlasticPaper");
}

void Walldestroy::on_trigger_begin(SceneObject& other) {
    // Each block tests its own conditions: an object with several switches
    // can fire several of them in one contact.
    if (off) {
        // Arming comes before the fuse test, so one "high" contact both arms the object and lights
        // the fuse.
        if (GoHighARMED && other.has_tag("high")) {
            GoHighARMED = false;
            ARMEDspawn = true;
        }
        // Any contact of an armed object lights the fuse; the fuse clears
        // `off` at once, so it is lit only once.
        if (ARMEDspawn) SetExplosion();
    }

    if (planechopper && off &&
        (other.has_tag("high") || other.has_tag("Scud") || other.has_tag("Ground"))) {
        // The broken version takes the pose of Plane, not of this object; with Plane gone nothing
        // spawns, yet the latch still closes.
        if (SceneObject* body = Plane.get()) break_into(Wall, body->position(), body->rotation());
        off = false;
        remove(Plane);
        remove(PlaneMain);
    }

    if (Silo && off && other.has_tag("EXPLODE")) {
        break_here(Wall);
        off = false;
        remove_self();
    }

    // `off` stays set: further ground contacts within the second repeat this.
    if (Sparks && off && other.has_tag("Ground")) {
        set_active(SparksIT, true);
        dress(Vehicle);
        remove_self(1.0);
    }

    // No latch here: each "Scud" that touches is removed, and this block leaves its own object in
    // place.
    if (particaltrigger && other.has_tag("Scud")) remove(other.handle());

    if (WindowHouse && off4 && other.has_tag("EXPLODE")) {
        break_here(WindowExp);
        if (SceneObject* plastic = PLASTIC.get())
            if (auto* debris = plastic->get_component<particalstart>()) debris->BeginParticals();
        popup_step();
        dress(object().handle());
        // The house stands, re-dressed, a while longer; the latch is never
        // re-armed, so it bursts once.
        remove_self(50.0);
        off4 = false;
    }

    if (Trees && off4 && other.has_tag("EXPLODE")) {
        // The broken version takes this object's local scale, so a tree scaled to 1.5 gets a
        // broken copy at 1.5.
        break_here(WindowExp, true);
        popup_step();
        remove_self();
        off4 = false;
    }

    // A fuel station keeps standing, re-dressed.
    if (FuelStation && off4 && other.has_tag("EXPLODE")) {
        break_here(WindowExp);
        dress(object().handle());
        popup_step();
        off4 = false;
    }

    if (DeleteSpawnT) {
        if (off4 && other.has_tag("EXPLODE")) {
            break_here(WindowExp);
            popup_step();
            remove_self();
            off4 = false;
        }
        // Run over by a vehicle: no pop-up.
        if (off4 && other.has_tag("vehicle")) {
            // Reached only if the block above left off4 set, so the two breaks exclude each other.
            break_here(WindowExp);
            remove_self();
            off4 = false;
        }
    }

    if (WindTurbine) {
        if (onoff5 && other.has_tag("EXPLODE")) {
            // Freed from its parent, then handed to physics: non-kinematic lets forces move it,
            // and gravity makes it fall. Timer3 clears onoff5 before its wait, so later blasts do
            // not repeat the release.
            object().detach();
            if (auto* body = object().get_component<engine::RigidBody>()) {
                body->set_kinematic(false);
                body->set_use_gravity(true);
            }
            Timer3();
        }
        if (onoff6 && other.has_tag("Gen1")) {
            break_here(WindowExp);
            popup_step();
            remove_self();
            onoff6 = false;
        }
    }
}

void Walldestroy::on_collision_begin(SceneObject& other) {
    // off2 is separate from off, which lighting the fuse clears, so an armed object can still
    // break on landing while the fuse runs.
    if (ARMEDspawn && off2 && other.has_tag("Ground")) {
        break_here(Wall, true);
        popup_step();
        off2 = false;
        remove_self();  // ends the fuse too
    }

    if (Rooftile && off && other.has_tag("Ground")) {
        break_here(Wall);
        popup_step();
        off = false;
        remove_self();
    }

    if (SiloSub && off && other.has_tag("Ground")) {
        break_here(Wall);
        off = false;
        remove_self();
    }

    // Whatever this object is, a "File1" object breaks it.
    if (off2 && other.has_tag("File1")) {
        break_here(Wall);
        popup_step();
        off2 = false;
        remove_self();
    }
}

engine::Routine Walldestroy::SetExplosion() {
    // Cleared before the wait, so contacts during the fuse cannot light a second one. Lit at 10 s,
    // it breaks the object at 16 s, at the pose it has by then.
    off = false;
    co_await engine::wait_seconds(6.0);
    break_here(Wall, true);
    remove_self();
}

engine::Routine Walldestroy::Timer3() {
    onoff5 = false;
    co_await engine::wait_seconds(0.2);
    // The body is fetched again after the wait, since it may be gone by then.
    if (auto* body = object().get_component<engine::RigidBody>()) body->set_mass(4.0f);
}

SceneObject* Walldestroy::break_into(const engine::TemplateList& list, engine::Vec3 position,
                                     engine::Quat rotation, bool own_scale) {
    SceneObject* copy = instantiate_one_of(list, position, rotation);
    if (copy && own_scale) copy->set_local_scale(object().local_scale());
    return copy;
}

SceneObject* Walldestroy::break_here(const engine::TemplateList& list, bool own_scale) {
    return break_into(list, object().position(), object().rotation(), own_scale);
}

void Walldestroy::popup_step() {
    if (PopUPS) break_here(DestroyPopup);
}

// Autopilot::wanted compares the renderer's material index with that of mytexture to tell a burst
// object from an intact one, so the damaged look also serves as state.
void Walldestroy::dress(const engine::ObjectHandle& target) {
    if (!mytexture) return;
    if (SceneObject* o = target.get())
        if (auto* r = o->get_component<engine::MeshRenderer>()) r->set_material(mytexture);
}

void Walldestroy::remove_self(double delay) {
    remove(object().handle(), delay);
}

TORNADO_REGISTER_COMPONENT(Walldestroy);
