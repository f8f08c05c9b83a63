// The sound mix through OpenAL's loopback device, as the window plays it: the
// tornado's wind bed grows louder with its stage, pans towards where the
// tornado is and falls off with its distance from the listener on the main
// camera, and the master volume scales it all.
#include <gtest/gtest.h>

#include <cmath>

#include "game/components.h"
#include "platform/engine.h"
#include "platform/openal/openal_audio.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace engine {
namespace {

struct Mix {
    std::unique_ptr<Engine> eng;
    OpenAlAudio* al = nullptr;

    Mix() {
        EngineConfig c;
        c.content_dir = std::string(TORNADO_SOURCE_DIR) + "/content";
        c.overlay_dirs = {std::string(TORNADO_SOURCE_DIR) + "/tests/content"};
        c.components = game_components();
        eng = std::make_unique<Engine>(c);
        auto audio = std::make_unique<OpenAlAudio>(OpenAlAudio::Loopback{22050});
        al = audio.get();
        eng->set_audio(std::move(audio));
        EXPECT_TRUE(eng->load_scene_now("test_weather_rain"));
    }
    // Frames for `seconds`, the listener kept on the main camera as the window keeps it.
    void run(double seconds) {
        const double end = eng->clock().game_time + seconds;
        while (eng->clock().game_time < end) {
            eng->frame();
            SceneObject& cam = main_camera(*eng->scene())->object();
            eng->audio().set_listener(cam.position(), cam.rotation());
        }
    }
    SceneObject& tornado() { return *eng->scene()->find("Tornado"); }
    // Loudness of the next half second, left and right.
    std::pair<double, double> listen() {
        auto pcm = al->render(11025);
        double l = 0, r = 0;
        for (std::size_t i = 0; i + 1 < pcm.size(); i += 2)
            l += double(pcm[i]) * pcm[i], r += double(pcm[i + 1]) * pcm[i + 1];
        return {std::sqrt(l / 11025), std::sqrt(r / 11025)};
    }
    double loudness() {
        auto [l, r] = listen();
        return l + r;
    }
};

TEST(SoundMix, TheWindBedGrowsLouderWithTheTornadosStage) {
    Mix m;
    ASSERT_TRUE(m.al->active());
    m.run(1);
    EXPECT_EQ(m.al->loops_playing(), 1) << "the wind, no rain yet";
    const double ef2 = m.loudness();
    EXPECT_GT(ef2, 200);
    for (const char* stage : {"F3", "F4", "F5"}) m.tornado().child(stage)->set_active(true);
    m.run(8);
    const double ef5 = m.loudness();
    EXPECT_GT(ef5, ef2 * 1.6) << "EF5 roars over EF2";
}

TEST(SoundMix, TheWindPansAndFallsOffWithTheTornadosPlace) {
    Mix m;
    m.run(0.5);
    const double near = m.loudness();
    m.tornado().set_position(Vec3(120, 0, 0));
    m.run(0.1);
    auto [left, right] = m.listen();
    EXPECT_GT(right, left * 1.5) << "a tornado on the right is heard on the right";
    m.tornado().set_position(Vec3(0, 0, 700));
    m.run(0.1);
    EXPECT_LT(m.loudness(), near / 3) << "far away it is faint";
}

TEST(SoundMix, TheMasterVolumeScalesTheLoops) {
    Mix m;
    m.run(0.5);
    const double full = m.loudness();
    // OpenAL eases a change of gain over the next few milliseconds it mixes.
    m.eng->audio().set_master_volume(0.25f);
    m.al->render(2048);
    const double quarter = m.loudness();
    EXPECT_NEAR(quarter / full, 0.25, 0.08);
    m.eng->audio().set_master_volume(0);
    m.al->render(2048);
    EXPECT_LT(m.loudness(), full / 100);
}

TEST(SoundMix, RainIsHeardAllAroundAndStopsWithTheRain) {
    Mix m;
    m.eng->scene()->find("Tornado")->set_active(false);
    m.eng->scene()->find("Rain")->get_component<ParticleEmitter>()->set_rate(60);
    m.run(10);
    EXPECT_EQ(m.al->loops_playing(), 1) << "the rain, no wind without a tornado";
    auto [left, right] = m.listen();
    EXPECT_GT(left, 200);
    EXPECT_NEAR(left / right, 1.0, 0.15);
    m.eng->scene()->find("Rain")->get_component<ParticleEmitter>()->set_rate(0);
    m.run(30);
    EXPECT_EQ(m.al->loops_playing(), 0);
}

}  // namespace
}  // namespace engine
