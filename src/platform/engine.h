// The engine: owns the services every scene uses (content, preference store,
// random source, clock, input, audio, log) and the loaded scene, and runs the
// frame loop. Tests create a fresh Engine; nothing here is process-wide.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/handle.h"
#include "platform/input.h"
#include "platform/input_layers.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace engine {

class ComponentRegistry;
class Content;
class Host;
class Scene;

struct EngineConfig {
    // What the engine asks the system for (content reads, links); null: the
    // standard library's host of the headless runs.
    std::shared_ptr<Host> host;
    std::string content_dir;                // empty: the host's own content folder
    std::string content_shown = "content";  // the folder as messages name it
    std::vector<std::string> overlay_dirs;  // more scenes/ and templates/ (test fixtures)
    std::string prefs_path = ":memory:";
    std::uint64_t seed = 1;
    bool fixed_frame_time = true;  // headless: every frame lasts 1/60 s of real time
    double fixed_frame_seconds = 1.0 / 60.0;
    Vec2 screen_size{1280, 720};  // the screen headless runs lay the HUD out on
    // The component types content may use, built by whoever creates the
    // engine (the game's: game_components()); null: the engine's own only.
    std::shared_ptr<const ComponentRegistry> components;
};

struct LogLine {
    double time;  // game time
    std::string text;
    bool warning = false;
};

struct SceneLoadEvent {
    double time;  // game time when it took effect
    std::string scene;
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Content& content() { return *content_; }
    PrefStore& prefs() { return *prefs_; }
    Random& random() { return random_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    ObjectTable& objects() { return objects_; }
    AudioBackend& audio() { return *audio_; }
    void set_audio(std::unique_ptr<AudioBackend> audio);
    const EngineConfig& config() const { return config_; }

    // Input for the coming frame, from whatever source drives the frames
    // (the window, a script, the autopilot). The frame's input step runs it
    // through the input layers (the HUD, then the steering, and whatever a
    // tool pushes in front) into what the game reads.
    void set_raw_input(const RawInput& raw) { raw_input_ = raw; }
    const RawInput& raw_input() const { return raw_input_; }
    const InputState& input() const { return input_; }
    InputChain& input_layers() { return input_layers_; }
    // Whether a text field was being edited at the last input step: only
    // then does the window take typed text.
    bool text_wanted() const { return text_wanted_; }
    // The screen in pixels (the window's drawable size; headless: the config's).
    void set_screen_size(Vec2 size) { screen_size_ = size; }
    Vec2 screen_size() const { return screen_size_; }

    // Debug log lines in order, and warnings (printed to stderr unless `on_log` listens).
    void log(std::string text);
    void warn(std::string text);
    const std::vector<LogLine>& log_lines() const { return log_; }
    std::function<void(const LogLine&)> on_log;

    // Scenes. `load_scene_now` replaces the scene at once (start-up, tests);
    // `request_scene` takes effect at the end of the current step or frame.
    // An unknown name is logged as an error and the current scene goes on.
    bool load_scene_now(const std::string& name);
    void request_scene(const std::string& name);
    // Replaces the scene at once with one compiled elsewhere (tests, tools).
    void load_scene_def(const struct SceneDef& def);
    Scene* scene() { return scene_.get(); }
    const std::vector<SceneLoadEvent>& scene_loads() const { return loads_; }
    // Reads the content (shared files, scenes, templates, materials, sounds)
    // from disk again and starts the running scene anew from it, for tuning
    // a level while it plays. On any content error nothing changes: the old
    // content and the running scene go on, and the errors ("FILE:POINTER:
    // what") are warned and returned. Empty when the reload took effect.
    std::vector<std::string> reload_content();
    std::function<void(const SceneLoadEvent&)> on_scene_load;

    // One frame of `real_dt` seconds (ignored with fixed frame time).
    void frame(double real_dt = 0.0);
    // While paused a frame samples the input (the layers run) and lets a
    // requested scene load take effect, and nothing else: no game time
    // passes, no physics step, frame call or timed routine runs. The
    // runtime pauses and resumes; nothing in a scene can.
    void set_paused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    // Runs frames until `seconds` of real time have passed.
    void run_for(double seconds);
    // Runs frames until `predicate` holds or `max_seconds` of real time pass;
    // returns whether it held.
    bool run_until(const std::function<bool()>& predicate, double max_seconds);

    // Application.
    void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }
    void set_screen_never_sleeps(bool never) { screen_never_sleeps_ = never; }
    bool screen_never_sleeps() const { return screen_never_sleeps_; }
    // Opens the web address stored under `setting` in project.json ("links").
    // Only http and https addresses are opened, through the host.
    void open_link(const std::string& setting);
    const std::vector<std::string>& opened_urls() const { return opened_urls_; }
    Host& host() { return *config_.host; }

  private:
    void apply_pending_load();
    void sample_input();
    void start_scene(const std::string& name);

    EngineConfig config_;
    ObjectTable objects_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<PrefStore> prefs_;
    Random random_;
    Clock clock_;
    std::unique_ptr<AudioBackend> audio_;
    RawInput raw_input_;
    InputState input_;
    InputChain input_layers_;
    bool text_wanted_ = false;
    Vec2 screen_size_{1280, 720};
    std::vector<LogLine> log_;
    std::unique_ptr<Scene> scene_;
    std::string pending_load_;
    bool has_pending_load_ = false;
    std::vector<SceneLoadEvent> loads_;
    bool quit_requested_ = false;
    bool paused_ = false;
    bool screen_never_sleeps_ = false;
    std::vector<std::string> opened_urls_;
};

}  // namespace engine
