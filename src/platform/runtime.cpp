#include "platform/runtime.h"

#include <chrono>
#include <cstdio>

#include "platform/engine.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_frame.h"
#include "platform/scene.h"
#include "platform/ui/pause_menu.h"

namespace engine {

Runtime::Runtime(Engine& engine) : engine_(engine) {
    pause_menu_ = std::make_shared<PauseMenu>(*this);
    engine_.input_layers().push_front(pause_menu_);
    // The settings the program started with are the ones in force: whoever
    // opens the window applies them (the command line may override some).
    applied_ = read_settings(engine_.prefs());
    seen_revision_ = engine_.prefs().revision();
}

Runtime::~Runtime() {
    engine_.input_layers().remove(pause_menu_.get());
}

bool Runtime::paused() const {
    return engine_.paused();
}

void Runtime::set_paused(bool paused, bool menu) {
    // Asked again each frame (edit mode does), a pause stays as it is.
    if (paused == engine_.paused() && (!paused || menu == pause_menu_->shown())) return;
    engine_.set_paused(paused);
    if (paused && menu)
        pause_menu_->show();
    else
        pause_menu_->hide();
}

void Runtime::apply_settings() {
    PrefStore& prefs = engine_.prefs();
    if (prefs.revision() == seen_revision_) return;
    seen_revision_ = prefs.revision();
    const DisplaySettings now = read_settings(prefs);
    if (now == applied_) return;
    const DisplaySettings before = applied_;
    applied_ = now;
    ++changes_;
    if (now.volume != before.volume) engine_.audio().set_master_volume(now.volume);
    if (display_) display_->apply(now, before);
}

void Runtime::take_keys(const RawInput& raw) {
    // While the menu waits for a key to bind, the pause key is that key; a
    // tool's own pause (no menu) is the tool's to end.
    const bool tools_pause = paused() && !pause_menu_->shown();
    if (raw.pause_pressed && !pause_menu_->capturing_key() && !tools_pause) set_paused(!paused());
    if (raw.focus_lost && !paused()) set_paused(true);
    // A phone's life cycle: going into the background (where the app may be
    // killed) pauses the level and closes the store; back, the level stays
    // paused for the player to go on, and the store opens again.
    if (raw.entered_background) {
        if (!paused()) set_paused(true);
        engine_.prefs().close_for_background();
    }
    if (raw.entered_foreground) engine_.prefs().reopen();
    if (raw.overlay_pressed) overlay_ = !overlay_;
    if (raw.reload_pressed) reload_content();
    // F11 changes the setting as the menu's switch does; the display follows it.
    if (raw.fullscreen_pressed) {
        const bool on = display_ ? display_->fullscreen() : applied_.fullscreen;
        engine_.prefs().set_int(kFullscreenKey, on ? 0 : 1);
    }
}

void Runtime::frame(double real_dt, double wall_dt) {
    apply_settings();
    if (input_) {
        const InputContext at{frames_++, engine_.screen_size()};
        RawInput raw = input_->next(at);
        Vec2 screen;
        if (screen_from_input && input_->screen_size(screen)) engine_.set_screen_size(screen);
        take_keys(raw);
        engine_.set_raw_input(raw);
    } else {
        take_keys(engine_.raw_input());
    }
    last_input_ = engine_.raw_input();
    const std::uint64_t steps_before = engine_.clock().steps;
    const auto t0 = std::chrono::steady_clock::now();
    engine_.frame(real_dt);
    const double update_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    update_figures(wall_dt >= 0 ? wall_dt : engine_.clock().real_dt, update_ms,
                   engine_.clock().steps - steps_before);
    if (reload_notice_left_ > 0) {
        reload_notice_left_ -= engine_.clock().real_dt;
        if (reload_notice_left_ <= 0) reload_notice_.clear();
    }
}

bool Runtime::reload_content() {
    const std::vector<std::string> errors = engine_.reload_content();
    reload_notice_.clear();
    if (errors.empty()) {
        reload_notice_.push_back("F5: content reloaded from disk");
        reload_notice_left_ = 3.0;
        return true;
    }
    // Shown until the next F5: the scene goes on as it was.
    reload_notice_.push_back(
        "F5: content errors; the scene goes on as it was (F5 again once fixed)");
    constexpr std::size_t kShown = 8;
    for (std::size_t i = 0; i < errors.size() && i < kShown; ++i)
        reload_notice_.push_back(errors[i]);
    if (errors.size() > kShown)
        reload_notice_.push_back("... and " + std::to_string(errors.size() - kShown) +
                                 " more (see the log)");
    reload_notice_left_ = -1;
    return false;
}

void Runtime::update_figures(double wall_dt, double update_ms, std::uint64_t steps) {
    if (wall_dt > 0) fps_ = fps_ <= 0 ? 1.0 / wall_dt : fps_ * 0.9 + 0.1 / wall_dt;
    update_ms_ = update_ms_ <= 0 ? update_ms : update_ms_ * 0.9 + update_ms * 0.1;
    frame_steps_ = steps;
}

void Runtime::draw(RenderFrame& frame, int draw_calls) {
    frame.overlay_lines.clear();
    if (overlay_) {
        char line[128];
        std::snprintf(line, sizeof line, "fps %.0f", fps_);
        frame.overlay_lines.emplace_back(line);
        std::snprintf(line, sizeof line, "draw calls %d", draw_calls);
        frame.overlay_lines.emplace_back(line);
        Scene* scene = engine_.scene();
        std::snprintf(line, sizeof line, "live objects %zu", scene ? scene->object_count() : 0);
        frame.overlay_lines.emplace_back(line);
        auto* physics = scene ? scene->find_system<PhysicsSystem>() : nullptr;
        std::snprintf(line, sizeof line, "live bodies %zu", physics ? physics->body_count() : 0);
        frame.overlay_lines.emplace_back(line);
        std::snprintf(line, sizeof line, "physics step %.2f ms",
                      physics ? physics->last_step_ms() : 0.0);
        frame.overlay_lines.emplace_back(line);
        std::snprintf(line, sizeof line, "frame update %.2f ms (%llu steps)", update_ms_,
                      static_cast<unsigned long long>(frame_steps_));
        frame.overlay_lines.emplace_back(line);
        if (paused()) frame.overlay_lines.emplace_back("paused");
    }
    frame.overlay_lines.insert(frame.overlay_lines.end(), reload_notice_.begin(),
                               reload_notice_.end());
    pause_menu_->draw(frame);
}

}  // namespace engine
