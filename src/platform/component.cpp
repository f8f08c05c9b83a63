/*
 * The shared part of all behaviours: it keeps the on/off state and routine list of a component and
 * forwards the rest to its scene or engine. Both are reached through the owning object, so apart
 * from set_enabled(), is_live(), type_name() and running_routines(), the calls here that need them
 * require a component already attached to one.
 */
#include "platform/component.h"

#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace engine {

Component::~Component() = default;

void Component::set_enabled(bool on) {
    // The scene hears only of real changes; before the component has an object, just the flag is
    // stored.
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_) object_->scene().component_enabled_changed(*this);
}

bool Component::is_live() const {
    return enabled_ && !destroyed_ && object_ && object_->active_in_scene() && !object_->removing();
}

Scene& Component::scene() const {
    return object_->scene();
}
Engine& Component::engine() const {
    return object_->scene().engine();
}
std::string_view Component::type_name() const {
    if (!type_) return "?";
    return type_->name;
}

void Component::stop_all_routines() {
    Scheduler& s = scene().scheduler();
    // Each stop unlinks the routine from the list (unless it is running now).
    Routine::promise_type* p = routines_;
    // `next` is read before the stop, as p may no longer be linked afterwards.
    while (p) {
        Routine::promise_type* next = p->next;
        s.stop(p);
        p = next;
    }
}

// A routine stopped while it runs can still be in the list, marked cancelled, so those are left
// out of the count.
std::size_t Component::running_routines() const {
    std::size_t n = 0;
    for (auto* p = routines_; p; p = p->next)
        if (!p->cancelled) ++n;
    return n;
}

SceneObject* Component::find(std::string_view name) const {
    return scene().find(name);
}

void Component::set_active(const ObjectHandle& h, bool on) const {
    if (SceneObject* o = h.get()) o->set_active(on);
}

void Component::remove(const ObjectHandle& h, double delay) const {
    if (SceneObject* o = h.get()) o->scene().remove(*o, delay);
}

SceneObject* Component::instantiate(const TemplateRef& t, Vec3 position, Quat rotation) const {
    if (!t.def) return nullptr;
    return scene().instantiate(*t.def, position, rotation);
}

SceneObject* Component::instantiate_one_of(const TemplateList& list, Vec3 position,
                                           Quat rotation) const {
    // pick_one() gives null when there is nothing to pick, and then no object is made.
    const TemplateRef* t = pick_one(random(), list);
    return t ? instantiate(*t, position, rotation) : nullptr;
}

void Component::play_clip(const ClipRef& clip, Vec3 position, float volume) const {
    if (clip) engine().audio().play(clip.name, position, volume);
}

void Component::play_one_of(const ClipList& clips, Vec3 position, float volume) const {
    if (const ClipRef* clip = pick_one(random(), clips)) play_clip(*clip, position, volume);
}

Random& Component::random() const {
    return engine().random();
}
PrefStore& Component::prefs() const {
    return engine().prefs();
}
void Component::load_scene(const std::string& name) const {
    engine().request_scene(name);
}
void Component::log(const std::string& line) const {
    engine().log(line);
}
float Component::step_length() const {
    return engine().clock().step_length;
}
float Component::frame_length() const {
    return engine().clock().frame_dt;
}

}  // namespace engine
