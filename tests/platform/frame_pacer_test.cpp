// The frame cap on a clock the test drives: frames that finish early wait for
// their time, late ones start the count afresh, and unlimited never waits.
#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace std::chrono_literals;

struct FakeTime {
    FramePacer::Clock::time_point now{};
    int sleeps = 0;
    void attach(FramePacer& p) {
        now += 1s;
        p.now = [this] { return now; };
        p.sleep_until = [this](FramePacer::Clock::time_point t) {
            ++sleeps;
            if (t > now) now = t;
        };
    }
};

TEST(FramePacer, FastFramesArePacedToTheCap) {
    FramePacer pacer;
    FakeTime time;
    time.attach(pacer);
    EXPECT_EQ(pacer.cap(), 60);
    const auto start = time.now;
    // Frames that take 4 ms of work: 240 a second unpaced.
    for (int i = 0; i < 120; ++i) {
        time.now += 4ms;
        pacer.pace();
    }
    const double seconds = std::chrono::duration<double>(time.now - start).count();
    EXPECT_NEAR(120 / seconds, 60, 0.6);
    EXPECT_GE(time.sleeps, 118);
}

TEST(FramePacer, ALateFrameIsNotMadeUpWithAHurry) {
    FramePacer pacer;
    FakeTime time;
    time.attach(pacer);
    pacer.pace();
    time.now += 200ms;  // a scene load
    pacer.pace();
    const auto after_late = time.now;
    time.now += 1ms;
    pacer.pace();
    EXPECT_GE(time.now - after_late, 16ms) << "the next frame waits its full period";
}

TEST(FramePacer, SlowFramesAndUnlimitedNeverSleep) {
    for (int cap : {60, 0}) {
        FramePacer pacer;
        FakeTime time;
        time.attach(pacer);
        pacer.set_cap(cap);
        for (int i = 0; i < 30; ++i) {
            time.now += cap ? 20ms : 1ms;  // slower than the cap, or no cap at all
            pacer.pace();
        }
        EXPECT_EQ(time.sleeps, 0) << cap;
    }
}

}  // namespace
}  // namespace engine
