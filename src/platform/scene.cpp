/*
 * Holds a scene's objects and components and decides when their callbacks run. A component joins
 * the step and frame lists when it is added, but dispatch_ holds those calls back until run_starts
 * has started it. Removal has two stages: remove() marks a subtree and takes it out of the lookup
 * index, then flush_removals() retires its components and frees the storage. Callbacks may add,
 * switch or remove things while the scene is being walked, which is why the code leans on index
 * loops, object handles and null holes rather than on erasing in place.
 */
#include "platform/scene.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/registry.h"

namespace engine {

// Call lists are kept in scene order: by object creation, then by the
// component's place on its object. Each component remembers its position in
// each list so removal is O(1); positions are renumbered when a list changes shape.
void Scene::CallList::renumber() {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]) items[i]->list_pos_[which] = static_cast<std::uint32_t>(i);
}

void Scene::CallList::insert(Component* c) {
    // Despite its name this is true when x comes before y. Component 1 of object 3 precedes
    // component 2 of object 3, and both precede component 0 of object 4.
    auto later = [](const Component* x, const Component* y) {
        std::uint64_t sx = x->object().sequence(), sy = y->object().sequence();
        return sx != sy ? sx < sy : x->index_ < y->index_;
    };
    if (items.empty() || !items.back() || !later(c, items.back())) {
        c->list_pos_[which] = static_cast<std::uint32_t>(items.size());
        items.push_back(c);
        return;
    }
    // The comparison dereferences entries, so the holes must go before the binary search. The
    // insertion then shifts the entries behind the new one, and renumber() corrects the positions
    // erase() relies on.
    compact();
    auto pos = std::upper_bound(items.begin(), items.end(), c, later);
    items.insert(pos, c);
    renumber();
}

// Leaves a hole instead of shifting, so that a loop walking the list by index keeps its place. The
// check that the slot really holds `c` makes the call harmless for a component that is not in the
// list.
void Scene::CallList::erase(Component* c) {
    std::uint32_t pos = c->list_pos_[which];
    if (pos < items.size() && items[pos] == c) {
        items[pos] = nullptr;
        ++holes;
    }
}

void Scene::CallList::compact() {
    if (holes == 0) return;
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    holes = 0;
    renumber();
}

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() {
    destroy_all();
}

// Setting destroying_ first turns component_enabled_changed into a no-op and stops update_index
// from adding anything, so callbacks made during the teardown cannot revive parts of the scene.
// The flag is not reset: the scene is finished after this.
void Scene::destroy_all() {
    destroying_ = true;
    by_name_.clear();
    by_tag_.clear();
    for (auto& o : objects_)
        if (o) o->indexed_ = false;
    // Routines first, while every component is still alive.
    for (auto& o : objects_)
        if (o)
            for (auto& c : o->components_) c->stop_all_routines();
    // Each component is retired before any object is freed, so on_disable and on_destroy still
    // find the other objects in memory.
    for (auto& o : objects_)
        if (o)
            for (auto& c : o->components_) retire(*c);
    // Systems may hold engine resources tied to components (bodies); drop them
    // before the objects.
    system_order_.clear();
    // system_order_ holds plain pointers to the systems owned here, so it is emptied first.
    systems_.clear();
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
    objects_.clear();
    live_objects_ = 0;
    frame_list_.items.clear();
    step_list_.items.clear();
    start_queue_.clear();
    remove_now_.clear();
    remove_later_.clear();
}

// A component leaving for good: switched off (engine components give back
// what they hold), told it is destroyed, and never called again.
void Scene::retire(Component& c) {
    // on_disable pairs with on_enable, so a component that was never live skips it. on_destroy is
    // called either way, even if the object was never active and on_create never ran. An
    // on_destroy must therefore not assume that on_create came before it.
    if (c.live_) {
        c.live_ = false;
        c.on_disable();
    }
    c.on_destroy();
    c.destroyed_ = true;
    c.dispatch_ = false;
}

// The object is owned by objects_, while the parent's children_ only points to it. sequence_ fixes
// its place in the call lists for good, whereas scene_slot_ is its current index in objects_ and
// changes when that list is compacted.
SceneObject& Scene::create_object(std::string name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *obj;
    ref.sequence_ = next_sequence_++;
    ref.scene_slot_ = objects_.size();
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
    }
    objects_.push_back(std::move(obj));
    ++live_objects_;
    return ref;
}

void Scene::bring_into_being(SceneObject& root) {
    bring_into_being(std::vector<SceneObject*>{&root});
}

void Scene::bring_into_being(const std::vector<SceneObject*>& roots) {
    // Three passes, so that every creation call sees the whole new subtree
    // (a controller looks up HUD objects that come after it in the file):
    // 1. mark the objects as part of the scene and work out what is active;
    std::vector<SceneObject*> order;
    for (SceneObject* root : roots) {
        // Children are pushed in reverse so that the first one is popped first. A root with
        // children A and B, where A has a child A1, gives root, A, A1, B.
        std::vector<SceneObject*> stack{root};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->in_scene_ = true;
            order.push_back(o);
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
                stack.push_back(*it);
        }
    }
    // While building_ is set, object_activity_changed updates the lookup index and goes no
    // further. Without it, switching on the first object would run its creation calls before the
    // later ones could be found by name or tag.
    building_ = true;
    for (SceneObject* root : roots)
        root->update_active_in_scene(root->parent_ ? root->parent_->active_in_scene_ : true);
    building_ = false;
    // 2. creation calls in scene order, for what is still active (a creation
    //    call may switch later objects off; they are created when switched on);
    std::vector<ObjectHandle> handles;
    // A creation call may change or remove objects further down the list, so the passes below go
    // through handles and look at each object's state again when its turn comes.
    handles.reserve(order.size());
    for (SceneObject* o : order) handles.push_back(o->handle());
    for (const ObjectHandle& h : handles) {
        SceneObject* o = h.get();
        if (o && o->active_in_scene_ && !o->created_) run_creation(*o);
    }
    // 3. switch the components on; their first-frame calls are queued.
    for (const ObjectHandle& h : handles) {
        SceneObject* o = h.get();
        if (!o || !o->active_in_scene_) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            component_enabled_changed(*o->components_[i]);
    }
}

void Scene::run_creation(SceneObject& o) {
    // Set before the calls, so that a creation call that switches its object off and on again does
    // not make object_activity_changed start another creation pass.
    o.created_ = true;
    // Components added by a creation call get theirs from component_added.
    for (std::size_t i = 0; i < o.components_.size(); ++i) o.components_[i]->on_create();
}

// indexed_ records whether the object is in the index now, so repeated calls do nothing. The entry
// is keyed by name_ and tag_ at the time of the call, so neither may change under an indexed
// object without the index following.
void Scene::update_index(SceneObject& o) {
    bool live = o.active_in_scene_ && !o.removing_ && !destroying_;
    if (live == o.indexed_) return;
    o.indexed_ = live;
    if (live) {
        by_name_.insert(o.name_, &o);
        by_tag_.insert(o.tag_, &o);
    } else {
        by_name_.erase(o.name_, &o);
        by_tag_.erase(o.tag_, &o);
    }
}

// active_in_scene_ must already hold the new value, because update_index reads that and not
// `active`. Switching off stops the routines before the components get on_disable.
void Scene::object_activity_changed(SceneObject& o, bool active) {
    update_index(o);  // while building too: creation calls look up what comes later
    if (destroying_ || building_) return;
    if (active) {
        if (!o.created_) run_creation(o);
        if (!o.active_in_scene_) return;  // a creation call switched it off again
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            component_enabled_changed(c);
        }
    } else {
        for (auto& c : o.components_) {
            c->stop_all_routines();
            component_enabled_changed(*c);
        }
    }
}

// live_ is the state the component was last told about and is_live() the state it has now; a
// callback is made only when they differ. live_ is updated before the callback, so a nested change
// made inside it compares against the new state. If on_enable switches the component off again it
// is still queued, and run_starts passes over it.
void Scene::component_enabled_changed(Component& c) {
    if (destroying_ || c.destroyed_) return;
    bool live = c.is_live();
    c.dispatch_ = live && c.started_;
    if (live == c.live_) return;
    c.live_ = live;
    if (live) {
        c.on_enable();
        if (!c.started_) queue_start(c);
    } else {
        c.on_disable();
    }
}

void Scene::component_added(Component& c) {
    // Listed even if the object has not been created yet; this is harmless because dispatch_ stays
    // off until the component has started.
    std::uint32_t calls = c.type().calls;
    if (calls & kCallFrame) frame_list_.insert(&c);
    if (calls & kCallStep) step_list_.insert(&c);
    SceneObject& o = c.object();
    if (o.created_ && o.active_in_scene_) {
        c.on_create();
        component_enabled_changed(c);
    }
}

void Scene::add_system(SceneSystem* s) {
    // upper_bound places a system after those of equal order, so ties run in the order they were
    // added: a new 50 among 10, 50, 90 goes between 50 and 90. order() must keep returning the
    // same value, or the list is no longer sorted.
    auto pos = std::upper_bound(
        system_order_.begin(), system_order_.end(), s,
        [](const SceneSystem* a, const SceneSystem* b) { return a->order() < b->order(); });
    system_order_.insert(pos, s);
}

void Scene::queue_start(Component& c) {
    if (c.start_queued_) return;
    c.start_queued_ = true;
    start_queue_.push_back(&c);
}

void Scene::run_starts() {
    // Starts may bring new objects into being whose components queue again.
    while (!start_queue_.empty()) {
        // Swapped out because on_start may push to start_queue_, which would upset a loop over
        // that same vector. What is queued meanwhile runs in the next round of the outer loop,
        // still within this call.
        std::vector<Component*> batch;
        batch.swap(start_queue_);
        for (Component* c : batch) {
            if (c->destroyed_) continue;
            // Cleared before the checks, so a component passed over because it is switched off can
            // queue again when it is switched on.
            c->start_queued_ = false;
            if (c->started_ || !c->is_live()) continue;
            c->started_ = true;
            // Set before on_start: if that call switches the component off,
            // component_enabled_changed clears dispatch_ and nothing here turns it back on.
            c->dispatch_ = c->is_live();
            c->on_start();
        }
    }
}

void Scene::run_steps(float dt) {
    auto& items = step_list_.items;
    // The size is read again each round and entries are reached by index, since a step call may
    // add components and make the vector reallocate. Null entries are components that have been
    // erased but not yet compacted away.
    for (std::size_t i = 0; i < items.size(); ++i) {
        Component* c = items[i];
        if (c && c->dispatch_) c->on_step(dt);
    }
}

void Scene::run_systems_physics(float dt) {
    for (std::size_t i = 0; i < system_order_.size(); ++i) system_order_[i]->physics_step(dt);
}

void Scene::run_frames(float dt) {
    auto& items = frame_list_.items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Component* c = items[i];
        if (c && c->dispatch_) c->on_frame(dt);
    }
}

void Scene::run_routines(double now, std::uint64_t frame) {
    scheduler_.resume_due(now, frame);
}

void Scene::run_systems_frame(float dt) {
    for (std::size_t i = 0; i < system_order_.size(); ++i) system_order_[i]->frame(dt);
}

void Scene::deliver_contact(ContactKind kind, SceneObject& target, SceneObject* also,
                            SceneObject& other) {
    auto deliver = [&](SceneObject& o) {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component* c = o.components_[i].get();
            // One bit covers the three trigger calls. The test is is_live() and not dispatch_, so
            // a contact can reach a component before its on_start has run.
            std::uint32_t need =
                kind == ContactKind::CollisionBegin ? kCallCollision : kCallTrigger;
            if (!(c->type().calls & need) || !c->is_live()) continue;
            switch (kind) {
                case ContactKind::TriggerBegin:
                    c->on_trigger_begin(other);
                    break;
                case ContactKind::TriggerStay:
                    c->on_trigger_stay(other);
                    break;
                case ContactKind::TriggerEnd:
                    c->on_trigger_end(other);
                    break;
                case ContactKind::CollisionBegin:
                    c->on_collision_begin(other);
                    break;
            }
        }
    };
    deliver(target);
    // A collider on the body's own object gives the same object twice, which would otherwise get
    // the call twice.
    if (also && also != &target) deliver(*also);
}

void Scene::remove(SceneObject& object, double delay) {
    if (object.removing_) return;
    if (delay > 0) {
        // Stored as a handle since the object may be gone by the time it is due. A delay of 2
        // asked for at game time 12 falls due at 14; a delay of zero or less takes the immediate
        // path below.
        remove_later_.push_back({engine_->clock().now() + delay, removal_seq_++, object.handle()});
        std::push_heap(remove_later_.begin(), remove_later_.end(),
                       [](const DelayedRemoval& a, const DelayedRemoval& b) {
                           // The comparison is reversed because the heap functions keep the
                           // greatest element in front, and here the earliest must be there. Of
                           // (5.0, seq 2), (3.0, seq 7) and (3.0, seq 4), the last is in front.
                           // flush_removals must pop with the same comparison.
                           return a.when != b.when ? a.when > b.when : a.seq > b.seq;
                       });
        return;
    }
    // The object and everything under it stop taking calls now; they are
    // destroyed at the next flush point.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->removing_ = true;
        update_index(*o);
        for (auto& c : o->components_) c->dispatch_ = false;
        for (SceneObject* c : o->children_) stack.push_back(c);
    }
    remove_now_.push_back(&object);
}

void Scene::flush_removals(double now, bool include_delayed) {
    if (include_delayed) {
        auto later = [](const DelayedRemoval& a, const DelayedRemoval& b) {
            return a.when != b.when ? a.when > b.when : a.seq > b.seq;
        };
        // The small tolerance absorbs rounding in the sum: a removal due at 0.1 + 0.2, which in
        // doubles is slightly more than 0.3, is still taken when `now` is 0.3. Those due go
        // through remove() and so join remove_now_ for this same flush.
        while (!remove_later_.empty() && remove_later_.front().when <= now + 1e-9) {
            std::pop_heap(remove_later_.begin(), remove_later_.end(), later);
            ObjectHandle h = remove_later_.back().object;
            remove_later_.pop_back();
            if (SceneObject* o = h.get()) remove(*o, 0.0);
        }
    }
    if (remove_now_.empty()) return;
    for (SceneSystem* s : system_order_) s->before_removals();
    std::vector<ObjectHandle> batch;
    for (SceneObject* o : remove_now_) batch.push_back(o->handle());
    // Emptied before anything is destroyed, so removals asked for by on_disable or on_destroy are
    // kept for the next flush. The handles cover an object that has already gone with an earlier
    // one of the batch.
    remove_now_.clear();
    for (const ObjectHandle& h : batch)
        if (SceneObject* o = h.get()) destroy_object(*o);
    start_queue_.erase(std::remove_if(start_queue_.begin(), start_queue_.end(),
                                      [](Component* c) { return c->destroyed_; }),
                       start_queue_.end());
    frame_list_.compact();
    step_list_.compact();
    // Drop the destroyed objects' storage, keeping creation order.
    if (object_holes_ > 64 && object_holes_ * 2 > objects_.size()) {
        objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
        object_holes_ = 0;
        for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->scene_slot_ = i;
    }
}

void Scene::destroy_object(SceneObject& root) {
    // Post-order: children go before their parent.
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (SceneObject* c : o->children_) stack.push_back(c);
    }
    // `order` has parents before children, and walking it backwards gives the reverse: root, B, A
    // is retired as A, B, root. Marking and stopping routines comes first for the whole subtree,
    // so no routine of it is left when the first on_destroy runs.
    for (SceneObject* o : order) {
        o->removing_ = true;  // one hung under it after its removal was asked
        update_index(*o);
        for (auto& c : o->components_) c->stop_all_routines();
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject* o = *it;
        for (auto& c : o->components_) {
            retire(*c);
            if (c->type().calls & kCallFrame) frame_list_.erase(c.get());
            if (c->type().calls & kCallStep) step_list_.erase(c.get());
        }
    }
    // Only the root has a surviving parent that still points to it; the links inside the subtree
    // go with the subtree.
    if (root.parent_) {
        auto& sib = root.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &root), sib.end());
        root.parent_ = nullptr;
    }
    // Release storage; the slot stays empty until the list is compacted.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject* o = *it;
        // The children were freed earlier in this loop, so these pointers are already stale and
        // are dropped before the object's own destructor runs.
        o->children_.clear();
        objects_[o->scene_slot_].reset();
        ++object_holes_;
        --live_objects_;
    }
}

SceneObject* Scene::find(std::string_view name) const {
    return by_name_.first(name);
}

SceneObject* Scene::find_with_tag(std::string_view tag) const {
    return by_tag_.first(tag);
}

std::vector<SceneObject*> Scene::find_all_with_tag(std::string_view tag) const {
    return by_tag_.all(tag);
}

std::vector<SceneObject*> Scene::all_objects() const {
    std::vector<SceneObject*> out;
    // An upper bound: live_objects_ still counts objects that are marked for removal but not yet
    // flushed, and the loop leaves those out.
    out.reserve(live_objects_);
    for (auto& o : objects_)
        if (o && !o->removing_) out.push_back(o.get());
    return out;
}

}  // namespace engine
