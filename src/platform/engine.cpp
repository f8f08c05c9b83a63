/*
 * Builds the services from the configuration and drives the loaded scene through its frames. A
 * frame samples the input, runs as many fixed physics steps as the accumulated game time allows,
 * then makes the scene's per-frame calls. Scene changes asked for meanwhile wait in a pending name
 * that is applied only between steps or at the end of a frame, when no scene code is on the stack.
 * Log lines and warnings are stamped with the game time and kept in one list.
 */
#include "platform/engine.h"

#include <cmath>
#include <cstdio>

#include "platform/content/content.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace engine {

// `config_` is the first member declared, so the initializers after it can read the moved-in
// values.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      audio_(std::make_unique<RecordingAudio>()),
      screen_size_(config_.screen_size) {
    // The defaults are written back into `config_`, which keeps the host and the registry alive
    // for the content and lets reload_content build from the same values.
    if (!config_.host) config_.host = standard_host();
    if (config_.content_dir.empty()) config_.content_dir = config_.host->find_content().dir;
    if (!config_.components) config_.components = ComponentRegistry::engine_types();
    content_ = std::make_unique<Content>(config_.content_dir, *config_.components,
                                         config_.host.get(), config_.content_shown);
    for (auto& o : config_.overlay_dirs) content_->add_overlay(o);
    // Broken base content does not stop construction. No `on_log` can be set yet, so these
    // warnings go to stderr.
    if (!content_->load_base())
        for (auto& l : content_->base_errors().lines) warn(l);
    clock_.step_length = content_->project().physics_step;
    prefs_ =
        std::make_unique<PrefStore>(config_.prefs_path, [this](const std::string& w) { warn(w); });
    for (auto& s : content_->sounds()) audio_->add_clip(s);
    input_layers_.push_back(make_hud_layer());
    input_layers_.push_back(make_steering_layer());
}

Engine::~Engine() {
    // Ends the scene while the other members still exist; by member order alone, those declared
    // after `scene_`, such as `loads_`, would go first.
    scene_.reset();
}

void Engine::set_audio(std::unique_ptr<AudioBackend> audio) {
    audio_ = std::move(audio);
    // The new backend has not been given the clips the old one had.
    for (auto& s : content_->sounds()) audio_->add_clip(s);
}

void Engine::log(std::string text) {
    log_.push_back({clock_.now(), std::move(text), false});
    // The listener gets a reference into `log_`, good only until another line is added.
    if (on_log) on_log(log_.back());
}

void Engine::warn(std::string text) {
    log_.push_back({clock_.now(), std::move(text), true});
    // A listener (the headless runner) reports it itself; otherwise it goes to stderr.
    if (on_log)
        on_log(log_.back());
    else
        log_warning(log_.back().text);
}

void Engine::start_scene(const std::string& name) {
    ContentErrors errors;
    const SceneDef* def = content_->scene(name, errors);
    if (!def) {
        warn("cannot load scene \"" + name + "\"; staying in the current scene");
        for (auto& l : errors.lines) warn(l);
        return;
    }
    load_scene_def(*def);
}

void Engine::load_scene_def(const SceneDef& def) {
    // The old scene ends completely before the new one is built.
    scene_.reset();
    scene_ = std::make_unique<Scene>(*this, def.name);
    scene_->load_environment(def.environment);
    // Recorded before the objects are built, while `on_scene_load` fires after, when the scene is
    // complete.
    loads_.push_back({clock_.now(), def.name});
    for (const std::string& n : def.notes) log(n);
    for (const std::string& w : def.warnings) warn(w);
    scene_->build_scene(def.objects);
    if (on_scene_load) on_scene_load(loads_.back());
}

bool Engine::load_scene_now(const std::string& name) {
    // start_scene returns nothing, so success is read from `loads_`, which grows only when a scene
    // definition was found and loaded.
    std::size_t before = loads_.size();
    start_scene(name);
    return loads_.size() != before;
}

void Engine::request_scene(const std::string& name) {
    // A later request before the load takes effect replaces this one.
    pending_load_ = name;
    has_pending_load_ = true;
}

void Engine::apply_pending_load() {
    if (!has_pending_load_) return;
    // Flag and name are cleared before loading, so a request made while the new scene is being
    // built is kept for the next call.
    has_pending_load_ = false;
    std::string name = std::move(pending_load_);
    pending_load_.clear();
    start_scene(name);
}

void Engine::frame(double real_dt) {
    ++clock_.frame;
    double real = config_.fixed_frame_time ? config_.fixed_frame_seconds : real_dt;
    // Written this way round so that NaN, too, becomes 0; `real < 0` would let it through.
    if (!(real >= 0)) real = 0;
    if (real > clock_.max_frame_real) real = clock_.max_frame_real;
    clock_.real_dt = real;
    clock_.frame_dt = paused_ ? 0.0f : static_cast<float>(real * clock_.time_scale);
    clock_.game_time += clock_.frame_dt;

    // 1. Input.
    sample_input();
    if (raw_input_.quit_requested) quit_requested_ = true;
    // Presses count for one frame only.
    raw_input_.back_pressed = false;
    // Held state such as `keys` stays, so frames run without fresh raw input go on steering but do
    // not press again.
    raw_input_.pause_pressed = raw_input_.overlay_pressed = raw_input_.fullscreen_pressed = false;
    raw_input_.reload_pressed = raw_input_.focus_lost = false;
    raw_input_.key_pressed.clear();
    raw_input_.typed.clear();
    raw_input_.backspace_pressed = raw_input_.enter_pressed = false;
    raw_input_.focus_move = FocusMove::None;
    raw_input_.press_focused = false;
    if (paused_) {
        apply_pending_load();
        return;
    }

    // 2. Physics steps.
    const double step = clock_.step_length;
    clock_.accumulator += clock_.frame_dt;
    int steps = 0;
    // With a step of 0.02 s and game frames of 1/60 s, the first frame runs no step and the next
    // five run one each. The 1e-9 lets a step through when rounding leaves the accumulator a hair
    // short.
    while (clock_.accumulator + 1e-9 >= step && steps < clock_.max_steps_per_frame) {
        clock_.accumulator -= step;
        ++steps;
        ++clock_.steps;
        clock_.step_time += step;
        clock_.in_step = true;
        // Read anew for each step, because the load at the end of the previous one may have
        // replaced the scene.
        if (Scene* s = scene_.get()) {
            s->run_starts();
            s->run_steps(static_cast<float>(step));
            s->run_systems_physics(static_cast<float>(step));
            s->flush_removals(clock_.step_time, false);
        }
        clock_.in_step = false;
        apply_pending_load();
    }
    // Reached only when the step limit stopped the loop. If 5 steps of 0.02 s were the most, a
    // frame of 0.15 s would run 0.10 s and drop 0.05 s. A remainder shorter than one step is kept
    // for the next frame.
    if (clock_.accumulator + 1e-9 >= step) {
        // Too far behind: drop the rest, and let game time lose it too so
        // routine waits and physics stay on one time line.
        clock_.game_time -= clock_.accumulator;
        clock_.accumulator = 0;
    }

    // 3. Frame calls; 4. routines; then per-frame systems (fades, particles).
    if (Scene* s = scene_.get()) {
        s->run_starts();
        s->run_frames(clock_.frame_dt);
        s->run_routines(clock_.game_time, clock_.frame);
        s->run_systems_frame(clock_.frame_dt);
        // 5. Removals whose time has come, then a requested scene load.
        s->flush_removals(clock_.game_time, true);
    }
    apply_pending_load();
}

void Engine::run_for(double seconds) {
    double t = 0;
    const double dt = config_.fixed_frame_time ? config_.fixed_frame_seconds : 1.0 / 60.0;
    // The margin keeps run_for(0.1) at six frames of 1/60 s even if their sum falls just below
    // 0.1.
    while (t + 1e-9 < seconds) {
        frame(dt);
        t += dt;
    }
}

bool Engine::run_until(const std::function<bool()>& predicate, double max_seconds) {
    double t = 0;
    const double dt = config_.fixed_frame_time ? config_.fixed_frame_seconds : 1.0 / 60.0;
    // Tested before the first frame and again after the last, so a condition already true costs no
    // frame and one met at the time limit still counts.
    while (!predicate()) {
        if (t >= max_seconds) return false;
        frame(dt);
        t += dt;
    }
    return true;
}

void Engine::open_link(const std::string& setting) {
    auto& links = content_->project().links;
    auto it = links.find(setting);
    if (it == links.end()) {
        warn("no web address \"" + setting + "\" in project.json links");
        return;
    }
    const std::string& url = it->second;
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        warn("not opening \"" + url + "\": only http and https addresses are opened");
        return;
    }
    // Noted before the host is asked, so addresses the host failed to open are listed too.
    opened_urls_.push_back(url);
    std::string why;
    if (!config_.host->open_link(url, why)) warn("could not open " + url + ": " + why);
}

}  // namespace engine
