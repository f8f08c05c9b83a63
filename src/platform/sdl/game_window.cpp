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
    WindowOptions wo = options.window;
    if (options.fullscreen) wo.fullscreen = *options.fullscreen;
    wo.gles = options.gles.value_or(read_settings(e.prefs()).gles);
    g->window_ = Window::open(wo, error);
    if (!g->window_) {
        failure = Failure::NoDisplay;
        return nullptr;
    }
    g->window_input_ = std::make_unique<WindowSource>(*g->window_);
    g->runtime_ = std::make_unique<Runtime>(e);
    g->runtime_->set_input(g->window_input_.get());
    g->runtime_->set_display(g.get());
    // The game's icon for the window list and the task bar.
    if (std::string icon = e.content().image_file("icon"); !icon.empty()) {
        std::string png, why;
        const FileRead r = e.host().read_file(icon, kMaxPictureBytes, png);
        if (!r.ok) why = icon + ": " + r.why;
        if (!r.ok || !g->window_->set_icon_png(png, icon, why)) e.warn(why);
    }
    // The stored settings, where the command line gives none.
    const DisplaySettings stored = g->runtime_->settings();
    if (!options.size_given && stored.window_width > 0)
        g->window_->set_size(stored.window_width, stored.window_height);
    if (!options.fullscreen && stored.fullscreen != g->window_->fullscreen())
        g->window_->set_fullscreen(stored.fullscreen);
    g->window_->set_key_bindings(stored.keys);
    if (options.sound)
        e.set_audio(std::make_unique<OpenAlAudio>());  // silent after one warning without a device
    e.audio().set_master_volume(options.volume.value_or(stored.volume));
    e.audio().set_music_volume(stored.music_volume);
    g->paced_ = options.window.vsync;  // runs that want every frame at once ask for no vsync
    g->pacer_.set_cap(stored.frame_cap);

    std::string scene = options.scene.empty() ? e.content().project().start_scene : options.scene;
    if (options.before_scene) options.before_scene(e);
    if (!e.load_scene_now(scene)) {
        error = "cannot start scene \"" + scene + "\" (see the warnings above)";
        failure = Failure::Scene;
        return nullptr;
    }

    RendererOptions ro = quality_options(options.quality.value_or(stored.quality));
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
    runtime_.reset();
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
    runtime_->apply_settings();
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
    if (runtime_->last_input().low_memory) renderer_->free_caches();
    window_->swap();
    if (paced_) pacer_.pace();
    return !engine_->quit_requested();
}

void GameWindow::step(double real_dt, double wall_dt) {
    engine_->set_screen_size(Vec2(static_cast<float>(window_->drawable_width()),
                                  static_cast<float>(window_->drawable_height())));
    runtime_->frame(real_dt, wall_dt);
    if (after_step) after_step(runtime_->last_input(), real_dt);
    window_->set_text_input(engine_->text_wanted());

    if (engine_->screen_never_sleeps() != screen_awake_) {
        screen_awake_ = engine_->screen_never_sleeps();
        window_->keep_screen_awake(screen_awake_);
    }
    Clock& clock = engine_->clock();
    Scene* scene = engine_->scene();
    if (scene) {
        sound_.follow(*engine_);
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
    runtime_->draw(frame_, draw_calls_);
}

void GameWindow::apply(const DisplaySettings& now, const DisplaySettings& before) {
    if (now.fullscreen != before.fullscreen && now.fullscreen != window_->fullscreen())
        window_->set_fullscreen(now.fullscreen);
    if (now.quality != before.quality) renderer_->set_quality(now.quality);
    if ((now.window_width != before.window_width || now.window_height != before.window_height) &&
        now.window_width > 0)
        window_->set_size(now.window_width, now.window_height);
    if (now.keys != before.keys) window_->set_key_bindings(now.keys);
    if (now.music_volume != before.music_volume)
        engine_->audio().set_music_volume(now.music_volume);
    if (now.frame_cap != before.frame_cap) pacer_.set_cap(now.frame_cap);
}

}  // namespace engine
