#include "platform/sdl/game_window.h"

#include <chrono>
#include <cstdio>

#include "platform/content/content.h"
#include "platform/openal/openal_audio.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/sdl/desktop_host.h"
#include "platform/ui/ui.h"

namespace engine {

namespace {

// Larger PNG files than this are not pictures the game draws.
constexpr std::size_t kMaxPictureBytes = std::size_t{64} << 20;

// Every label text of the scene, so the glyph atlas holds them from the start.
std::string scene_text(Scene& scene) {
    std::string all;
    for (SceneObject* o : scene.all_objects())
        for (Label* l : o->get_components<Label>()) all += l->text;
    return all;
}

}  // namespace

RawInput WindowSource::next(const InputContext&) {
    window_.poll(raw_);
    return raw_;
}

std::unique_ptr<GameWindow> GameWindow::open(const GameWindowOptions& options, std::string& error,
                                             Failure& failure) {
    failure = Failure::None;
    std::unique_ptr<GameWindow> g(new GameWindow());
    // The engine (and with it the store) first: the stored settings say which
    // GL the window's context is, where the command line gives none.
    EngineConfig config = options.engine;
    if (!config.host) config.host = std::make_shared<DesktopHost>();
    g->engine_ = std::make_unique<Engine>(std::move(config));
    Engine& e = *g->engine_;
    g->stored_ = read_settings(e.prefs());
    WindowOptions wo = options.window;
    if (options.fullscreen) wo.fullscreen = *options.fullscreen;
    wo.gles = options.gles.value_or(g->stored_.gles);
    g->window_ = Window::open(wo, error);
    if (!g->window_) {
        failure = Failure::NoDisplay;
        return nullptr;
    }
    g->window_input_ = std::make_unique<WindowSource>(*g->window_);
    // The game's icon for the window list and the task bar.
    if (std::string icon = e.content().image_file("icon"); !icon.empty()) {
        std::string png, why;
        const FileRead r = e.host().read_file(icon, kMaxPictureBytes, png);
        if (!r.ok) why = icon + ": " + r.why;
        if (!r.ok || !g->window_->set_icon_png(png, icon, why)) e.warn(why);
    }
    if (!options.fullscreen && g->stored_.fullscreen != g->window_->fullscreen())
        g->window_->set_fullscreen(g->stored_.fullscreen);
    if (options.sound)
        e.set_audio(std::make_unique<OpenAlAudio>());  // silent after one warning without a device
    e.audio().set_master_volume(options.volume.value_or(g->stored_.volume));

    std::string scene = options.scene.empty() ? e.content().project().start_scene : options.scene;
    if (options.before_scene) options.before_scene(e);
    if (!e.load_scene_now(scene)) {
        error = "cannot start scene \"" + scene + "\" (see the warnings above)";
        failure = Failure::Scene;
        return nullptr;
    }

    RendererOptions ro = quality_options(options.quality.value_or(g->stored_.quality));
    ro.preload_text = scene_text(*e.scene());
    // Fonts given on the command line first, then the project's list.
    ro.fonts = options.fonts;
    for (const FontChoice& f : e.content().project().fonts) ro.fonts.push_back(f);
    ro.msaa_samples = options.msaa_samples;
    // Pictures are content, read through the host (a packed file's too).
    ro.read_file = [host = e.config().host](const std::string& file, std::string& bytes,
                                            std::string& why) {
        const FileRead r = host->read_file(file, kMaxPictureBytes, bytes);
        why = r.why;
        return r.ok;
    };
    ro.keep_frame = options.keep_frame;
    g->renderer_ = GlRenderer::create(ro, error);
    if (!g->renderer_) {
        failure = Failure::Renderer;
        return nullptr;
    }
    if (!g->renderer_->font_warning().empty()) e.warn(g->renderer_->font_warning());
    return g;
}

GameWindow::~GameWindow() {
    // The scene and its sounds go before the GL context and the window.
    engine_.reset();
    renderer_.reset();
    window_.reset();
}

bool GameWindow::frame(double real_dt) {
    const auto frame_start = std::chrono::steady_clock::now();
    const double wall_dt = last_frame_ == std::chrono::steady_clock::time_point{}
                               ? 0.0
                               : std::chrono::duration<double>(frame_start - last_frame_).count();
    last_frame_ = frame_start;
    // What the last step changed in the store's settings, before the frame is drawn.
    apply_settings();
    renderer_->set_output_size(window_->drawable_width(), window_->drawable_height());
    if (!built_) {
        // Nothing built yet: the first frame steps before it draws.
        step(real_dt, wall_dt);
        built_ = true;
        renderer_->draw(frame_);
    } else {
        // The frame built last time is drawn while this one's step runs on the
        // CPU (the rasteriser threads draw the world meanwhile): what shows
        // is one step behind the game, the price of the overlap.
        std::swap(frame_, drawing_);
        renderer_->draw(drawing_, [&] { step(real_dt, wall_dt); });
    }
    draw_calls_ = renderer_->stats().draw_calls;
    // Short of memory: the renderer lets go of what it can make again (not
    // while the step runs beside the drawing, which makes no GL calls).
    if (raw_.low_memory) renderer_->free_caches();
    window_->swap();
    return !engine_->quit_requested();
}

void GameWindow::step(double real_dt, double wall_dt) {
    const InputContext at{frames_++, Vec2(static_cast<float>(window_->drawable_width()),
                                          static_cast<float>(window_->drawable_height()))};
    raw_ = (input_ ? *input_ : *window_input_).next(at);
    // F11 changes the setting as the menu's switch does.
    if (raw_.fullscreen_pressed)
        engine_->prefs().set_int(kFullscreenKey, window_->fullscreen() ? 1 : 0);
    Clock& clock = engine_->clock();
    // A phone's life cycle: going into the background (where the app may be
    // killed) pauses the level and closes the store; back, the level stays
    // paused for the player to go on, and the store opens again.
    if (raw_.entered_background) {
        set_paused(true);
        engine_->prefs().close_for_background();
    }
    if (raw_.entered_foreground) engine_->prefs().reopen();
    if (raw_.pause_pressed && pause_allowed) set_paused(clock.time_scale != 0.0f);
    if (raw_.overlay_pressed) overlay_ = !overlay_;
    if (raw_.reload_pressed) reload_content();

    engine_->set_screen_size(Vec2(static_cast<float>(window_->drawable_width()),
                                  static_cast<float>(window_->drawable_height())));
    engine_->set_raw_input(raw_);
    std::uint64_t steps_before = clock.steps;
    auto t0 = std::chrono::steady_clock::now();
    engine_->frame(real_dt);
    if (after_step) after_step(raw_, real_dt);
    double update_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

    if (engine_->screen_never_sleeps() != screen_awake_) {
        screen_awake_ = engine_->screen_never_sleeps();
        window_->keep_screen_awake(screen_awake_);
    }
    Scene* scene = engine_->scene();
    if (scene) {
        if (Camera* cam = main_camera(*scene))
            engine_->audio().set_listener(cam->object().position(), cam->object().rotation());
        engine_->audio().update();
        frame_.width = window_->drawable_width();
        frame_.height = window_->drawable_height();
        float step = clock.step_length > 0 ? clock.step_length : 0.02f;
        build_render_frame(*scene, frame_, static_cast<float>(clock.accumulator / step));
        if (hud_hidden_) {
            frame_.hud_quads.clear();
            frame_.hud_texts.clear();
        }
    } else {
        frame_ = drawing_;  // no scene this step: the last picture stays
    }
    update_overlay(wall_dt, update_ms, clock.steps - steps_before);
    add_reload_notice();
}

void GameWindow::set_paused(bool paused) {
    Clock& clock = engine_->clock();
    if (paused && clock.time_scale != 0.0f) {
        paused_scale_ = clock.time_scale;
        clock.time_scale = 0.0f;
    } else if (!paused && clock.time_scale == 0.0f) {
        clock.time_scale = paused_scale_;
    }
}

bool GameWindow::reload_content() {
    const std::vector<std::string> errors = engine_->reload_content();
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

void GameWindow::add_reload_notice() {
    if (reload_notice_.empty()) return;
    if (reload_notice_left_ >= 0) {
        reload_notice_left_ -= engine_->clock().real_dt;
        if (reload_notice_left_ < 0) {
            reload_notice_.clear();
            return;
        }
    }
    frame_.overlay_lines.insert(frame_.overlay_lines.end(), reload_notice_.begin(),
                                reload_notice_.end());
}

void GameWindow::apply_settings() {
    const DisplaySettings s = read_settings(engine_->prefs());
    if (s == stored_) return;
    if (s.volume != stored_.volume) engine_->audio().set_master_volume(s.volume);
    if (s.fullscreen != stored_.fullscreen && s.fullscreen != window_->fullscreen())
        window_->set_fullscreen(s.fullscreen);
    if (s.quality != stored_.quality) renderer_->set_quality(s.quality);
    stored_ = s;
}

void GameWindow::update_overlay(double real_dt, double update_ms, std::uint64_t steps) {
    if (real_dt > 0) fps_ = fps_ <= 0 ? 1.0 / real_dt : fps_ * 0.9 + 0.1 / real_dt;
    update_ms_ = update_ms_ <= 0 ? update_ms : update_ms_ * 0.9 + update_ms * 0.1;
    frame_.overlay_lines.clear();
    if (!overlay_) return;
    char line[128];
    std::snprintf(line, sizeof line, "fps %.0f", fps_);
    frame_.overlay_lines.emplace_back(line);
    std::snprintf(line, sizeof line, "draw calls %d", draw_calls_);
    frame_.overlay_lines.emplace_back(line);
    std::snprintf(line, sizeof line, "live objects %zu",
                  engine_->scene() ? engine_->scene()->object_count() : 0);
    frame_.overlay_lines.emplace_back(line);
    auto* physics = engine_->scene() ? engine_->scene()->find_system<PhysicsSystem>() : nullptr;
    std::snprintf(line, sizeof line, "live bodies %zu", physics ? physics->body_count() : 0);
    frame_.overlay_lines.emplace_back(line);
    std::snprintf(line, sizeof line, "physics step %.2f ms",
                  physics ? physics->last_step_ms() : 0.0);
    frame_.overlay_lines.emplace_back(line);
    std::snprintf(line, sizeof line, "frame update %.2f ms (%llu steps)", update_ms_,
                  static_cast<unsigned long long>(steps));
    frame_.overlay_lines.emplace_back(line);
    if (engine_->clock().time_scale == 0.0f) frame_.overlay_lines.emplace_back("paused");
}

}  // namespace engine
