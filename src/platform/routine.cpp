// The scheduler's promises, which callers rely on:
// - a routine resumes at the first frame whose game time reaches its wake
//   time (to within 1e-9 s), and never in the frame it started waiting in;
// - routines due in the same frame resume in order of wake time, ties in the
//   order they started waiting;
// - a stopped routine, or one whose object went, is never resumed, even when
//   a routine resumed earlier in the same frame stopped it;
// - after the buckets have grown to the scene's busiest 1/64 s, waiting and
//   waking allocate nothing.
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
    scheduler = &owner->scene().scheduler();
    clock = &owner->engine().clock();
    scheduler->add_slot(this);
}

void Routine::promise_type::detach() {
    if (prev)
        prev->next = next;
    else
        owner->routines_ = next;
    if (next) next->prev = prev;
    scheduler->free_slot(this);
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
    double s = seconds > 0 ? seconds : 0.0;
    p.scheduler->wait(&p, p.clock->now() + s, p.clock->frame + 1);
}

void NextFrame::await_suspend(RoutineHandle h) const noexcept {
    auto& p = h.promise();
    if (!may_wait(p)) {
        h.destroy();
        return;
    }
    p.scheduler->wait(&p, p.clock->now(), p.clock->frame + 1);
}

Scheduler::~Scheduler() = default;

void Scheduler::add_slot(Routine::promise_type* p) {
    auto key = slots_.add(p);
    p->slot = key.index;
    p->generation = key.generation;
}

void Scheduler::free_slot(const Routine::promise_type* p) {
    slots_.remove({p->slot, p->generation});
}

namespace {
struct FarLater {
    template <class E>
    bool operator()(const E& a, const E& b) const {
        return a.wake != b.wake ? a.wake > b.wake : a.seq > b.seq;
    }
};
}  // namespace

void Scheduler::place(const Entry& e) {
    std::int64_t b = bucket_of(e.wake);
    if (b < base_) b = base_;
    if (b >= base_ + kRing) {
        far_.push_back(e);
        std::push_heap(far_.begin(), far_.end(), FarLater{});
        return;
    }
    ring_[static_cast<std::size_t>(b & (kRing - 1))].push_back(e);
}

void Scheduler::wait(Routine::promise_type* p, double wake_time, std::uint64_t min_frame) {
    const Entry e{wake_time, seq_++, static_cast<std::uint32_t>(min_frame), p->slot, p->generation};
    // Waits begun by routines resumed now that fall in the buckets being
    // resumed are placed together once those have all run.
    if (resuming_ && bucket_of(wake_time) <= base_)
        batch_.push_back(e);
    else
        place(e);
    ++waiting_;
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
    const std::int64_t limit = bucket_of(due);
    if (limit < base_) return;
    // Bring far waits into the ring once they come within reach.
    while (!far_.empty() && bucket_of(far_.front().wake) < limit + kRing) {
        std::pop_heap(far_.begin(), far_.end(), FarLater{});
        Entry e = far_.back();
        far_.pop_back();
        std::int64_t b = std::max(bucket_of(e.wake), base_);
        ring_[static_cast<std::size_t>(b & (kRing - 1))].push_back(e);
    }
    const std::int64_t last = std::min(limit, base_ + kRing - 1);
    // Resume the due waits of the buckets up to `last` where they lie, bucket
    // by bucket (each in wake order, so all of them are); the others there
    // move on into bucket `last`. Waits begun meanwhile that fall in these
    // buckets wait aside until the end (see wait()), so the buckets do not
    // change under the walk, and they keep their storage.
    const std::int64_t first = base_;
    base_ = last;
    std::vector<Entry>& keep = ring_[static_cast<std::size_t>(last & (kRing - 1))];
    auto earlier = [](const Entry& a, const Entry& b) {
        return a.wake != b.wake ? a.wake < b.wake : a.seq < b.seq;
    };
    resuming_ = true;
    for (std::int64_t k = first; k <= last; ++k) {
        std::vector<Entry>& bucket = ring_[static_cast<std::size_t>(k & (kRing - 1))];
        if (bucket.empty()) continue;
        if (!std::is_sorted(bucket.begin(), bucket.end(), earlier))
            std::sort(bucket.begin(), bucket.end(), earlier);
        const bool is_keep = &bucket == &keep;
        std::size_t kept = 0;
        for (std::size_t i = 0, n = bucket.size(); i < n; ++i) {
            const Entry e = bucket[i];
            // Looked up only now: a routine resumed before it may have stopped it.
            Routine::promise_type* p = slots_.get({e.slot, e.generation});
            if (!p) {
                --waiting_;  // stopped since
                continue;
            }
            // Frame numbers compared in 32 bits, wrap-around safe.
            if (e.wake > due ||
                static_cast<std::int32_t>(e.min_frame - static_cast<std::uint32_t>(frame)) > 0) {
                if (is_keep)
                    bucket[kept++] = e;
                else
                    keep.push_back(e);
                continue;
            }
            --waiting_;
            running_ = p;
            RoutineHandle::from_promise(*p).resume();
            running_ = nullptr;
        }
        if (is_keep)
            bucket.resize(kept);
        else
            bucket.clear();
    }
    resuming_ = false;
    for (const Entry& e : batch_) place(e);
    batch_.clear();
}

}  // namespace engine
