// The mix as a player hears it, through OpenAL's loopback device: the
// listener on the view's focus, a break beside the tornado standing out of
// the wind, the limiter on the master, the takes and pitches of a crash, the
// music under its own volume, and the HUD's sounds at their events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "game/components.h"
#include "platform/audio_scene.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/openal/openal_audio.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace engine {
namespace {

constexpr int kRate = 22050;

// Level of interleaved stereo samples, dBFS (RMS over both channels).
double rms_db(const std::int16_t* pcm, std::size_t samples) {
    double sum = 0;
    for (std::size_t i = 0; i < samples; ++i) sum += double(pcm[i]) * pcm[i];
    return 20 *
           std::log10(std::max(1e-9, std::sqrt(sum / std::max<std::size_t>(samples, 1)) / 32768));
}
double rms_db(const std::vector<std::int16_t>& pcm) {
    return rms_db(pcm.data(), pcm.size());
}
// The loudest 50 ms of a stretch, dBFS.
double loudest_50ms(const std::vector<std::int16_t>& pcm) {
    const std::size_t window = kRate / 20 * 2;
    double best = -200;
    for (std::size_t at = 0; at + window <= pcm.size(); at += window / 2)
        best = std::max(best, rms_db(pcm.data() + at, window));
    return best;
}
double peak_dbfs(const std::vector<std::int16_t>& pcm) {
    int peak = 1;
    for (std::int16_t v : pcm) peak = std::max(peak, std::abs(int(v)));
    return 20 * std::log10(peak / 32768.0);
}

struct Stage {
    std::unique_ptr<Engine> eng;
    OpenAlAudio* al = nullptr;
    SceneSound sound;

    explicit Stage(const char* scene = "test_sound_mix") {
        EngineConfig c;
        c.content_dir = std::string(TORNADO_SOURCE_DIR) + "/content";
        c.overlay_dirs = {std::string(TORNADO_SOURCE_DIR) + "/tests/content"};
        c.components = game_components();
        c.seed = 5;
        eng = std::make_unique<Engine>(c);
        auto audio = std::make_unique<OpenAlAudio>(OpenAlAudio::Loopback{kRate, 3});
        al = audio.get();
        eng->set_audio(std::move(audio));
        EXPECT_TRUE(eng->load_scene_now(scene));
    }
    // Frames of 1/60 s, each followed by its share of the mix, as the window runs.
    std::vector<std::int16_t> run(double seconds) {
        std::vector<std::int16_t> all;
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int f = 0; f < frames; ++f) {
            eng->frame();
            sound.follow(*eng);
            auto pcm = al->render(kRate / 60);
            all.insert(all.end(), pcm.begin(), pcm.end());
        }
        return all;
    }
    SceneObject& tornado() { return *eng->scene()->find("Tornado"); }
    SceneObject* place(const char* name, Vec3 at) {
        ContentErrors errors;
        const ObjectDef* def = eng->content().template_def(name, errors);
        EXPECT_NE(def, nullptr) << name;
        return def ? eng->scene()->instantiate(*def, at, Quat(1, 0, 0, 0)) : nullptr;
    }
};

TEST(SoundStage, TheTopViewHearsFromTheTornadosFootAndTheOtherViewsFromTheCamera) {
    Stage s;
    s.run(0.2);
    Camera* top = main_camera(*s.eng->scene());
    ASSERT_NE(top, nullptr);
    const ListenerPose pose = listener_for(*top);
    EXPECT_LT(glm::length(pose.position - s.tornado().position()), 0.01f);
    // The ears turn with the camera: its right is the listener's right.
    const Vec3 right = top->object().rotation() * Vec3(1, 0, 0);
    EXPECT_GT(glm::dot(pose.rotation * Vec3(1, 0, 0), right), 0.999f);
    SceneObject* rotate_view = s.tornado().child("RotateView");
    ASSERT_NE(rotate_view, nullptr);
    for (SceneObject* cam : {s.tornado().child("SideCamera"), rotate_view->child("RotateCamera")}) {
        const char* view = cam ? cam->name().c_str() : "a view";
        ASSERT_NE(cam, nullptr) << view;
        cam->set_active(true);
        EXPECT_LT(
            glm::length(listener_for(*cam->get_component<Camera>()).position - cam->position()),
            0.01f)
            << view;
    }
}

TEST(SoundStage, ABreakBesideTheTornadoStandsOutOfTheWind) {
    Stage s;
    s.run(2.0);
    const double wind = rms_db(s.run(1.0));
    EXPECT_GT(wind, -30) << "the wind bed is heard";
    s.place("BrokenHouse", s.tornado().position() + Vec3(6, 0, 8));
    const auto pcm = s.run(1.0);
    const double rise = loudest_50ms(pcm) - wind;
    EXPECT_GE(rise, 6.0) << "wind " << wind << " dBFS";
    EXPECT_LE(rise, 14.0) << "wind " << wind << " dBFS";
    EXPECT_LE(peak_dbfs(pcm), -1.0);
    EXPECT_LT(s.al->bed_duck(), 1.0f) << "the wind still gives way";
}

// A cow's cry and a car's crash as their components play them (the cry at
// its Volume2), beside the tornado.
TEST(SoundStage, ACryOrACrashBesideTheTornadoStandsOutOfTheWindToo) {
    const struct {
        const char* clip;
        float volume;
    } cases[] = {{"moo", 0.9f},      {"moo_long", 0.9f},    {"baa", 0.9f},
                 {"baa_high", 0.9f}, {"crash_metal", 1.0f}, {"scream", 0.7f}};
    for (const auto& c : cases) {
        Stage s;
        s.run(2.0);
        const double wind = rms_db(s.run(1.0));
        s.eng->audio().play(c.clip, s.tornado().position() + Vec3(-5, 0, 7), c.volume);
        const double rise = loudest_50ms(s.run(1.5)) - wind;
        EXPECT_GE(rise, 6.0) << c.clip;
    }
}

TEST(SoundStage, FiftyCrashesAtOnceStayUnderTheCeiling) {
    Stage s;
    s.run(1.0);
    const Vec3 foot = s.tornado().position();
    for (int i = 0; i < 50; ++i)
        s.eng->audio().play(i % 2 ? "crash_brick" : "explosion",
                            foot + Vec3(float(i % 5) - 2, 0, float(i / 5) - 5), 1.0f);
    const auto pcm = s.run(1.5);
    EXPECT_LE(peak_dbfs(pcm), -1.0);
    EXPECT_GT(loudest_50ms(pcm), -12.0) << "limited, not silenced";
}

TEST(SoundStage, EachCrashIsOneOfItsTakesAtAPitchOfItsOwn) {
    Stage s;
    std::set<int> takes;
    std::set<float> pitches;
    for (int i = 0; i < 24; ++i) {
        s.eng->audio().play("crash_brick", s.tornado().position(), 0.5f);
        const auto& started = s.al->last_started();
        EXPECT_EQ(started.clip, "crash_brick");
        takes.insert(started.take);
        pitches.insert(started.pitch);
        EXPECT_NEAR(started.pitch, 1.0f, 0.07f + 1e-6f);
    }
    EXPECT_EQ(takes.size(), 3u) << "every take is heard";
    EXPECT_GT(pitches.size(), 12u);
}

TEST(SoundStage, TheMusicVolumeScalesTheMusicAlone) {
    // Two runs alike but for the music's volume: the same bars, 6 dB apart.
    auto level = [](float music, bool wind) {
        Stage s;
        SceneObject* tornado = &s.tornado();
        tornado->set_active(wind);
        s.eng->audio().set_music_volume(music);
        s.run(2.0);
        return rms_db(s.run(2.0));
    };
    const double full = level(1.0f, false), half = level(0.5f, false);
    EXPECT_GT(full, -40) << "the level's bed plays";
    EXPECT_NEAR(full - half, 20 * std::log10(2.0), 0.3);
    EXPECT_LT(level(0.0f, false), full - 40) << "off is off";
    // The wind is not the music's: with the music off it blows as loud as
    // ever, and the music lies under it (6 dB lower than with no wind).
    const double wind_alone = level(0.0f, true);
    EXPECT_GT(wind_alone, full - 6);
    EXPECT_LT(level(1.0f, true) - wind_alone, 2.0);
}

TEST(SoundStage, EachSceneHasItsMusicAndThePopUpsDuckIt) {
    Stage s;
    // A level plays its mood's bed, the menus the theme, any other scene the theme too.
    EXPECT_EQ(music_for(s.eng->audio(), "LEVEL8"), "music LEVEL8");
    EXPECT_EQ(music_for(s.eng->audio(), "Menu"), "music Menu");
    EXPECT_EQ(music_for(s.eng->audio(), "test_sound_mix"), "music Menu");
    for (const char* scene : {"LEVEL1", "LEVEL8", "LEVEL10", "MenuTA", "ScoreScreen"})
        EXPECT_TRUE(s.eng->audio().has_clip("music " + std::string(scene))) << scene;
    s.run(2.0);
    EXPECT_FLOAT_EQ(s.al->music_duck(), 1.0f);
    s.eng->audio().play_hud("hud_stage_up", 1.0f);
    s.run(0.5);
    EXPECT_LT(s.al->music_duck(), 0.5f) << "the pop-up's sound stands clear of the music";
    s.run(4.0);
    EXPECT_FLOAT_EQ(s.al->music_duck(), 1.0f) << "and the music comes back";
    EXPECT_FLOAT_EQ(s.al->bed_duck(), 1.0f) << "a HUD sound leaves the wind alone";
}

}  // namespace
}  // namespace engine
