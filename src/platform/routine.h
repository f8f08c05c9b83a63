// Timed routines: C++20 coroutines that belong to a component and wait in game
// time. A routine is a member function of a component returning Routine:
//
//     Routine Countdown::TimeUPforU() {
//         co_await wait_seconds(0.5f);
//         load_scene("MenuTA");
//     }
//
// Calling it starts it; its first step runs inside the call. Each step ends at
// a co_await of wait_seconds (game time, so it stands still at time scale 0)
// or next_frame(). A routine ends when its body returns, when its component
// stops all its routines, or when its object is switched off or removed.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <vector>

#include "platform/slot_table.h"

namespace engine {

class Component;
class Scheduler;

class Routine {
  public:
    struct promise_type {
        template <class C, class... Args>
        requires std::derived_from<std::remove_cvref_t<C>, Component>
        explicit promise_type(C& self, Args&&...) : owner(&self) { attach(); }

        Routine get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
        ~promise_type() { detach(); }

        void attach();
        void detach();

        Component* owner;
        promise_type* prev = nullptr;  // the owner's list of running routines
        promise_type* next = nullptr;
        std::uint32_t slot = 0;        // in the scheduler's slot table
        std::uint32_t generation = 0;  // of that slot
        bool cancelled = false;        // stopped while running: ends at its next wait
        Scheduler* scheduler = nullptr;
        const struct Clock* clock = nullptr;
    };
};

using RoutineHandle = std::coroutine_handle<Routine::promise_type>;

// Awaitable: wait `seconds` of game time (0 or less: until the next frame).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineHandle h) const noexcept;
    void await_resume() const noexcept {}
};

// Awaitable: wait until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineHandle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(double seconds) {
    return WaitSeconds{seconds};
}
inline NextFrame next_frame() {
    return NextFrame{};
}

// Keeps the waiting routines of one scene and resumes those whose time has come.
class Scheduler {
  public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Registers a routine; its promise keeps the slot and generation.
    void add_slot(Routine::promise_type* p);
    void free_slot(const Routine::promise_type* p);

    // `now` is the game time of the caller's clock; `frame` the current frame.
    void wait(Routine::promise_type* p, double wake_time, std::uint64_t min_frame);

    // Resumes every waiting routine with wake time <= now that may run in `frame`.
    void resume_due(double now, std::uint64_t frame);

    Routine::promise_type* running() const { return running_; }
    std::size_t waiting() const { return waiting_; }
    std::size_t live_routines() const { return slots_.live(); }

    // Destroys a routine's coroutine frame, unless it is the one running now,
    // which is marked and ends at its next wait.
    void stop(Routine::promise_type* p);

  private:
    struct Entry {  // 24 bytes: waits are many
        double wake;
        std::uint32_t seq;        // wrap-around is harmless: ties are rare and short-lived
        std::uint32_t min_frame;  // low bits of the first frame it may resume in
        std::uint32_t slot;
        std::uint32_t generation;
    };
    // Waits are kept in a ring of buckets 1/64 s wide covering the next 8 s
    // (O(1) per wait; the buckets keep their storage, so nothing is allocated
    // once they have grown), with a heap for the rare waits beyond that.
    static constexpr int kBucketsPerSecond = 64;
    static constexpr std::int64_t kRing = 512;  // a power of two
    static std::int64_t bucket_of(double t) {
        return static_cast<std::int64_t>(t * kBucketsPerSecond);
    }
    void place(const Entry& e);
    std::vector<std::vector<Entry>> ring_ = std::vector<std::vector<Entry>>(kRing);
    std::int64_t base_ = 0;     // the earliest bucket that may hold entries
    std::vector<Entry> far_;    // heap by wake time
    std::vector<Entry> batch_;  // waits begun while resuming, placed afterwards
    bool resuming_ = false;
    std::size_t waiting_ = 0;
    SlotTable<Routine::promise_type> slots_;
    std::uint32_t seq_ = 0;
    Routine::promise_type* running_ = nullptr;
};

}  // namespace engine
