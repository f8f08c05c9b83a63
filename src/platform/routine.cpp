#include "platform/routine.h"

#include <algorithm>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace engine {

void Routine::promise_type::attach() {
    next = owner->routines_;
    if (next) next->prev = this;
    owner->routines_ = this;
    slot = owner->scene().scheduler().add_slot(this);
}

void Routine::promise_type::detach() {
    if (prev) prev->next = next;
    else owner->routines_ = next;
    if (next) next->prev = prev;
    owner->scene().scheduler().free_slot(slot);
}

namespace {
// A routine may go on waiting only while its component's object is in the
// scene and active, and nobody stopped it.
bool may_wait(const Routine::promise_type& p) {
    const SceneObject& o = p.owner->object();
    return !p.cancelled && o.active_in_scene() && !o.removing();
}
}  // namespace

void WaitSeconds::await_suspend(RoutineHandle h) const noexcept {
    auto& p = h.promise();
    if (!may_wait(p)) {
        h.destroy();
        return;
    }
    const Clock& clock = p.owner->engine().clock();
    double s = seconds > 0 ? seconds : 0.0;
    p.owner->scene().scheduler().wait(&p, clock.now() + s, clock.frame + 1);
}

void NextFrame::await_suspend(RoutineHandle h) const noexcept {
    auto& p = h.promise();
    if (!may_wait(p)) {
        h.destroy();
        return;
    }
    const Clock& clock = p.owner->engine().clock();
    p.owner->scene().scheduler().wait(&p, clock.now(), clock.frame + 1);
}

Scheduler::~Scheduler() = default;

std::uint32_t Scheduler::add_slot(Routine::promise_type* p) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].promise = p;
    ++live_;
    return index;
}

void Scheduler::free_slot(std::uint32_t slot) {
    Slot& s = slots_[slot];
    s.promise = nullptr;
    ++s.generation;
    free_.push_back(slot);
    --live_;
}

void Scheduler::wait(Routine::promise_type* p, double wake_time, std::uint64_t min_frame) {
    heap_.push_back({wake_time, seq_++, min_frame, p->slot, slots_[p->slot].generation});
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

void Scheduler::stop(Routine::promise_type* p) {
    if (p == running_) {
        p->cancelled = true;
        return;
    }
    RoutineHandle::from_promise(*p).destroy();
}

void Scheduler::resume_due(double now, std::uint64_t frame) {
    // Times are compared with a small tolerance so that waits summed from
    // float steps (0.02 s each) end on the step they name.
    const double due = now + 1e-9;
    while (!heap_.empty() && heap_.front().wake <= due) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        Entry e = heap_.back();
        heap_.pop_back();
        const Slot& s = slots_[e.slot];
        if (s.generation != e.generation || !s.promise) continue;  // stopped since
        if (e.min_frame > frame) {
            deferred_.push_back(e);
            continue;
        }
        Routine::promise_type* p = s.promise;
        running_ = p;
        RoutineHandle::from_promise(*p).resume();
        running_ = nullptr;
    }
    for (const Entry& e : deferred_) {
        heap_.push_back(e);
        std::push_heap(heap_.begin(), heap_.end(), Later{});
    }
    deferred_.clear();
}

}  // namespace engine
