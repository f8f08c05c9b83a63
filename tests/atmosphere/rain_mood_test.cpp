// What the rain and the tornado sound like and how the rain darkens the
// level: the mood follows the rain's rate, easing, and clears with it; the
// wind bed grows louder and higher with each stage of the tornado and stays
// where the tornado is.
#include "atmosphere/rain_mood.h"

#include <gtest/gtest.h>

#include "atmosphere/sky_light.h"
#include "atmosphere/wind_bed.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

// Each test builds its own Level, so rain rates, stages and loops never carry over from another
// test. The load is checked with EXPECT because a fatal ASSERT can't be used in a constructor.
struct Level {
    std::unique_ptr<Engine> eng = testing_support::make_engine();
    Level() { EXPECT_TRUE(eng->load_scene_now("test_weather_rain")); }
    // Steps whole frames until the game clock has gone far enough, so it may overshoot by part of
    // a frame. The game clock has to be moving, or the loop would not end.
    void run(double seconds) {
        const double end = eng->clock().game_time + seconds;
        while (eng->clock().game_time < end) eng->frame();
    }
    ParticleEmitter& rain() {
        return *eng->scene()->find("Rain")->get_component<ParticleEmitter>();
    }
    const Environment& env() { return eng->scene()->environment(); }
    RecordingAudio& audio() { return static_cast<RecordingAudio&>(eng->audio()); }
    // Null means no loop with that clip is playing. The pointer refers into the live list of
    // loops, so the tests look it up again after running frames.
    const LoopSound* loop(const std::string& clip) {
        for (auto& [key, l] : audio().loops)
            if (l.clip == clip) return &l;
        return nullptr;
    }
    // Adds the three channels so that darker and lighter can be compared as one number.
    float brightness() { return env().sun_color.r + env().sun_color.g + env().sun_color.b; }
};

TEST(RainMood, DarkensTheSkyAndSwellsTheRainSoundWithTheRate) {
    Level l;
    l.run(1);
    // A copy, not a reference: env() gives the live environment, and a reference would later be
    // compared with itself.
    const Environment clear = l.env();
    EXPECT_EQ(l.loop("rain_bed"), nullptr) << "dry: no rain to hear";
    float last_light = l.brightness(), last_volume = 0;
    // The rates rise, so each pass must be louder and darker than the one before. Twelve seconds a
    // pass gives the easing time to settle before the readings are taken.
    for (float rate : {2.0f, 15.0f, 60.0f}) {
        l.rain().set_rate(rate);
        l.run(12);
        ASSERT_NE(l.loop("rain_bed"), nullptr) << rate;
        EXPECT_TRUE(l.loop("rain_bed")->around_listener);
        EXPECT_GT(l.loop("rain_bed")->volume, last_volume) << rate;
        EXPECT_LT(l.brightness(), last_light) << rate;
        last_volume = l.loop("rain_bed")->volume;
        last_light = l.brightness();
    }
    EXPECT_NEAR(last_volume, 0.75f, 0.01f) << "the heaviest rain at the mood's volume";
    EXPECT_LT(l.env().fog_end, clear.fog_end);
    EXPECT_LT(l.env().sky_top.b, clear.sky_top.b) << "the blue goes out of the sky";
    // The light and sky are compared exactly afterwards, so the easing must arrive at the clear
    // values, not just come near them.
    l.rain().set_rate(0);
    l.run(30);
    EXPECT_EQ(l.loop("rain_bed"), nullptr) << "the rain's sound stops with it";
    EXPECT_EQ(l.env().sun_color, clear.sun_color);
    EXPECT_EQ(l.env().sky_top, clear.sky_top);
}

TEST(RainMood, EasesIntoAShowerRatherThanSnapping) {
    Level l;
    l.run(1);
    l.rain().set_rate(60);
    // A quarter of a second after the jump from dry to 60, heaviness must have started but still
    // be under 0.3; ten seconds later it must be above 0.95.
    l.run(0.25);
    const float early = l.eng->scene()->find("Rain")->get_component<RainMood>()->heaviness();
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.3f);
    l.run(10);
    EXPECT_GT(l.eng->scene()->find("Rain")->get_component<RainMood>()->heaviness(), 0.95f);
}

TEST(RainMood, SwitchedOffItClearsTheSkyAndStopsTheSound) {
    Level l;
    l.rain().set_rate(60);
    l.run(6);
    ASSERT_NE(l.loop("rain_bed"), nullptr);
    l.eng->scene()->find("Rain")->set_active(false);
    // Only a tenth of a second, so switching off has to clear the mood at once instead of easing
    // out as it does when the rate drops to 0.
    l.run(0.1);
    EXPECT_EQ(l.loop("rain_bed"), nullptr);
    EXPECT_EQ(l.eng->scene()->find_system<atmosphere::SkyLight>()->rain(), 0.0f);
}

TEST(WindBed, GrowsLouderAndHigherWithEachStageWhereTheTornadoIs) {
    Level l;
    l.run(0.5);
    const LoopSound* wind = l.loop("wind_bed");
    ASSERT_NE(wind, nullptr);
    EXPECT_FALSE(wind->around_listener);
    EXPECT_EQ(wind->position, l.eng->scene()->find("Tornado")->position());
    // Volume and pitch are copied as numbers, because the next readings come from a fresh lookup.
    float volume = wind->volume, pitch = wind->pitch;
    EXPECT_NEAR(volume, 0.45f, 0.01f) << "EF2 from the start";
    SceneObject* tornado = l.eng->scene()->find("Tornado");
    // The test switches no earlier stage off, so F3 and F4 are left on when F5 is added. Each
    // stage must add more than 0.1 to the volume: from about 0.45 to over 0.55, and so on up to
    // about 1.0 at F5.
    for (const char* stage : {"F3", "F4", "F5"}) {
        tornado->child(stage)->set_active(true);
        l.run(8);
        wind = l.loop("wind_bed");
        ASSERT_NE(wind, nullptr);
        EXPECT_GT(wind->volume, volume + 0.1f) << stage;
        EXPECT_GT(wind->pitch, pitch) << stage;
        volume = wind->volume, pitch = wind->pitch;
    }
    EXPECT_NEAR(volume, 1.0f, 0.01f);
    // The position is compared exactly after a tenth of a second, so the sound must move with the
    // tornado without lagging behind.
    tornado->set_position(Vec3(50, 0, 80));
    l.run(0.1);
    EXPECT_EQ(l.loop("wind_bed")->position, Vec3(50, 0, 80));
}

TEST(WindBed, WithoutATornadoThereIsNoWind) {
    Level l;
    // The tornado is removed before the test runs a frame, so the wind bed must cope with finding
    // none.
    l.eng->scene()->remove(*l.eng->scene()->find("Tornado"));
    l.run(1);
    EXPECT_EQ(l.loop("wind_bed"), nullptr);
}

}  // namespace
