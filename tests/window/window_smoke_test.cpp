// Opens the real window (under Xvfb or SDL's offscreen driver), draws a small
// scene with HUD, and checks the picture and the input path.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/gl/gl_renderer.h"
#include "platform/openal/openal_audio.h"
#include "platform/sdl/window.h"

namespace engine {
namespace {

// Checks three things end to end: what the GL renderer paints, how SDL events turn into RawInput,
// and what the OpenAL loopback mixes. Each fixture test gets a hidden 640 by 360 window of its
// own. The drawing tests create their renderer as a local after it, so the renderer is gone before
// the window is. They draw the frame from smoke_scene() and judge the pixels read back, so the
// scene's positions and the coordinates in the checks have to change together. The audio test
// needs no window and stands outside the fixture.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WindowOptions options;
        options.width = 640, options.height = 360;
        options.hidden = true;
        options.vsync = false;
        std::string error;
        window = Window::open(options, error);
        // A fatal failure in SetUp keeps the test body from running, so the tests use the window
        // without checking it again.
        ASSERT_TRUE(window) << error;
    }
    std::unique_ptr<Window> window;
};

RenderFrame smoke_scene() {
    // The order of the lists matters: each mesh's material is an index into the materials, and the
    // instancing test takes meshes[1] to be the barn.
    RenderFrame f;
    f.width = 640, f.height = 360;
    f.camera.position = {0, 4, -10};
    // The camera looks at (0, 1, 0), the barn's centre, which puts the barn in the middle of the
    // picture where the red pixels are counted.
    f.camera.rotation = look_rotation(Vec3(0, 1, 0) - f.camera.position);
    f.materials = {{"grass", Color::from_bytes(70, 150, 60)},
                   {"barn", Color::from_bytes(190, 40, 30)},
                   {"glass", Color{0.6f, 0.8f, 1.0f, 0.5f}, BlendMode::Transparent}};
    MeshInstance ground;
    ground.mesh = MeshKind::Plane;
    ground.material = 0;
    ground.model = compose({0, 0, 0}, identity_rotation(), {40, 1, 40});
    ground.tint = f.materials[0].color;
    MeshInstance barn;
    barn.mesh = MeshKind::Box;
    barn.material = 1;
    barn.model = compose({0, 1, 0}, angle_axis(30, kUp), {2, 2, 2});
    barn.tint = f.materials[1].color;
    // Copied once the barn's material and tint are set. The roof differs in mesh alone, which is
    // enough to make it a batch of its own.
    MeshInstance roof = barn;
    roof.mesh = MeshKind::Prism;
    roof.model = compose({0, 2.5f, 0}, angle_axis(30, kUp), {2, 1, 2});
    MeshInstance pane;
    pane.mesh = MeshKind::Sphere;
    pane.material = 2;
    pane.model = compose({3, 1, 0}, identity_rotation(), {1.5f, 1.5f, 1.5f});
    pane.tint = f.materials[2].color;
    f.meshes = {ground, barn, roof, pane};
    f.billboards.push_back({{-3, 2, 0}, 0.8f, 0, Color{0.5f, 0.4f, 0.3f, 0.8f}});
    f.ribbons.push_back(
        {{{-4, 0.5f, 2}, {-3, 1, 1}, {-2, 1.5f, 0}}, {0.3f, 0.3f, 0.3f}, Color{1, 1, 1, 1}});
    // The quad's centre is (120, 320), the pixel the drawing test samples for blue.
    f.hud_quads.push_back({{20, 300}, {220, 340}, Color{0.1f, 0.2f, 0.9f, 1.0f}, 0, "", 1});
    HudText label;
    label.text = "任务完成";
    label.min = {0, 20};
    label.max = {640, 80};
    label.size = 48;
    label.color = Color{1, 1, 0, 1};
    // Four glyphs about as wide as the size, 48, take some 192 pixels. Centred in 640 that is
    // roughly x 224 to 416, inside the 200 to 440 the test scans for yellow.
    label.align = TextAlign::Center;
    f.hud_texts.push_back(label);
    f.overlay_lines = {"frame 1.5 ms", "draws 7"};
    return f;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    // Four bytes a pixel, rows from the top: in a picture 640 wide, (120, 320) starts at byte (320
    // * 640 + 120) * 4 = 819680. There is no bounds check, so x and y must lie inside the picture.
    const std::uint8_t* at(int x, int y) const {
        return &px[(static_cast<std::size_t>(y) * w + x) * 4];
    }
    // Distinct colours in a rectangle (coarsely quantised).
    std::size_t colours(int x0, int y0, int x1, int y1) const {
        std::set<int> s;
        // The right and bottom edges are left out. Each channel drops its low three bits, so
        // shades closer than 8 mostly count as one colour: (200, 100, 50) becomes 25, 12, 6 and
        // packs to 25990.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                s.insert((at(x, y)[0] >> 3) << 10 | (at(x, y)[1] >> 3) << 5 | (at(x, y)[2] >> 3));
        return s.size();
    }
};

TEST_F(WindowTest, DrawsMeshesChineseLabelAndHudQuad) {
    std::string error;
    RendererOptions ro;
    ro.preload_text = "任务完成";
    auto renderer = GlRenderer::create(ro, error);
    ASSERT_TRUE(renderer) << error;
    EXPECT_TRUE(renderer->font_warning().empty()) << renderer->font_warning();
    RenderFrame frame = smoke_scene();
    renderer->set_output_size(window->drawable_width(), window->drawable_height());
    renderer->draw(frame);
    window->swap();
    // GL leaves the back buffer undefined after a swap, so the frame is drawn again before it is
    // saved and read.
    renderer->draw(frame);

    const char* out_dir = std::getenv("TORNADO_SCREENSHOT_DIR");
    // The string TempDir() returns lives to the end of this whole expression, so its c_str() is
    // still valid when it is copied.
    std::string path =
        std::string(out_dir ? out_dir : ::testing::TempDir().c_str()) + "/window_smoke.png";
    ASSERT_TRUE(renderer->save_png(path, error)) << error;
    std::printf("screenshot: %s\n", path.c_str());

    Picture pic;
    pic.px = renderer->read_pixels(pic.w, pic.h);
    // Fatal, because the checks below use fixed pixel positions that mean nothing at another size.
    ASSERT_EQ(pic.w, 640);
    ASSERT_EQ(pic.h, 360);
    EXPECT_GT(pic.colours(0, 0, pic.w, pic.h), 20u) << "the frame is nearly one colour";

    // HUD quad: solid blue.
    const std::uint8_t* q = pic.at(120, 320);
    EXPECT_LT(q[0], 60);
    EXPECT_GT(q[2], 200);
    // Label: yellow ink over the sky, in the centred label's area.
    int yellow = 0;
    for (int y = 20; y < 80; ++y)
        for (int x = 200; x < 440; ++x)
            yellow += pic.at(x, y)[0] > 200 && pic.at(x, y)[1] > 200 && pic.at(x, y)[2] < 80;
    EXPECT_GT(yellow, 300) << "no label ink";
    // Barn in the middle of the screen: red dominates, with shading (not one colour).
    int red = 0;
    // The sum is done in int, so adding 40 to a byte cannot wrap. The margin keeps out greys and
    // the green ground; 500 is about a tenth of the 4800 pixels looked at.
    for (int y = 170; y < 250; ++y)
        for (int x = 290; x < 350; ++x) red += pic.at(x, y)[0] > pic.at(x, y)[1] + 40;
    EXPECT_GT(red, 500) << "no barn";
    EXPECT_GT(pic.colours(250, 150, 390, 260), 4u);
    // Ground below the barn is green.
    const std::uint8_t* g = pic.at(320, 340);
    EXPECT_GT(g[1], g[0]);

    const RenderStats& s = renderer->stats();
    EXPECT_EQ(s.instances, 4);
    EXPECT_EQ(s.batches, 4);  // plane, box, prism (same material, other mesh), glass sphere
    EXPECT_EQ(s.billboards, 1);
    // Three points make two segments of two triangles each.
    EXPECT_EQ(s.ribbon_triangles, 4);
}

TEST_F(WindowTest, InstancingOffDrawsTheSamePictureWithMoreCalls) {
    std::string error;
    auto renderer = GlRenderer::create({}, error);
    ASSERT_TRUE(renderer) << error;
    RenderFrame frame = smoke_scene();
    for (int i = 0; i < 50; ++i) {
        MeshInstance box = frame.meshes[1];
        // A row of small boxes from x = -5 to 4.8, sharing the barn's mesh and material so that
        // they can be drawn in one batch with it.
        box.model =
            compose({-5.0f + 0.2f * i, 0.2f, 4}, identity_rotation(), {0.15f, 0.15f, 0.15f});
        frame.meshes.push_back(box);
    }
    renderer->draw(frame);
    int w = 0, h = 0;
    auto instanced = renderer->read_pixels(w, h);
    // Copied now, since stats() tells of the latest draw and the next one replaces it.
    int instanced_calls = renderer->stats().draw_calls;
    renderer->set_instancing(false);
    renderer->draw(frame);
    auto single = renderer->read_pixels(w, h);
    // Drawn one by one, the 51 boxes cost 50 calls more than a single batch. The bound of 98 is
    // therefore met only if they are split up in more than one pass.
    EXPECT_GE(renderer->stats().draw_calls, instanced_calls + 2 * 49);
    EXPECT_EQ(instanced, single);
}

TEST_F(WindowTest, WorkGivenToRunWhileTheWorldIsDrawnRunsOnceAndLeavesThePictureAlone) {
    std::string error;
    auto renderer = GlRenderer::create({}, error);
    ASSERT_TRUE(renderer) << error;
    const RenderFrame frame = smoke_scene();
    renderer->draw(frame);
    int w = 0, h = 0;
    const auto alone = renderer->read_pixels(w, h);
    // What the game window does meanwhile: the next step builds another frame.
    RenderFrame next = frame;
    int runs = 0;
    // The count is checked as soon as draw() returns, so the work must be done by then, not
    // queued. It empties a copy, never the frame being drawn.
    renderer->draw(frame, [&] {
        ++runs;
        next.meshes.clear();
        next.hud_texts.clear();
    });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(renderer->read_pixels(w, h), alone);
}

// Drawn every second frame (after the world, for the next ones), the shadow
// map is read with the box it was drawn in: as the camera pans, the shadows
// stay where a map drawn afresh each frame puts them.
TEST_F(WindowTest, AShadowMapDrawnEverySecondFrameKeepsTheShadowsInPlaceAsTheViewPans) {
    std::string error;
    RendererOptions every_second = quality_options(RenderQuality::Medium);
    // The comparison rests on this interval. If Medium's setting changes, the test stops here
    // instead of comparing two renderers that work alike.
    ASSERT_EQ(every_second.shadow_interval, 2);
    RendererOptions every = every_second;
    every.shadow_interval = 1;
    auto lagging = GlRenderer::create(every_second, error);
    ASSERT_TRUE(lagging) << error;
    auto fresh = GlRenderer::create(every, error);
    ASSERT_TRUE(fresh) << error;
    RenderFrame frame = smoke_scene();
    frame.hud_texts.clear();
    const Vec3 start = frame.camera.position;
    int drawn = 0;
    for (int k = 0; k < 8; ++k) {
        // The rotation stays as it was, so the view slides sideways, 4.9 units by the last frame.
        frame.camera.position = start + Vec3(0.7f * k, 0, 0);
        lagging->draw(frame);
        drawn += lagging->stats().shadow_map_drawn;
        int w = 0, h = 0;
        // Each renderer's picture is read before the other one draws.
        const auto a = lagging->read_pixels(w, h);
        fresh->draw(frame);
        const auto b = fresh->read_pixels(w, h);
        ASSERT_EQ(a.size(), b.size());
        int differ = 0, pixels = 0;
        for (int y = h / 4; y < 3 * h / 4; ++y)
            for (int x = w / 4; x < 3 * w / 4; ++x, ++pixels) {
                const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
                int d = 0;
                // The largest difference among red, green and blue; alpha is ignored. Up to 40 is
                // let pass, so slight differences at shadow edges do not count.
                for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[i + c] - b[i + c]));
                differ += d > 40;
            }
        // At 640 by 360 the middle half holds 320 * 180 = 57600 pixels, so fewer than 288 may
        // differ.
        EXPECT_LT(differ, pixels / 200) << "frame " << k << ": the shadows moved";
    }
    // Eight frames at an interval of two need four maps; the bound leaves room for one more.
    EXPECT_LE(drawn, 5) << "the map is drawn about every second frame";
}

TEST_F(WindowTest, InjectedEventsReachRawInput) {
    RawInput input;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = window->id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 100, e.button.y = 50;
    // SDL copies the event into its queue, so e can be altered and pushed again for the release.
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    window->poll(input);
    EXPECT_TRUE(input.pointer_held);
    // Mouse events come in window units, the pointer in drawable pixels. With a drawable 1280 wide
    // the scale is 2 and (100, 50) becomes (200, 100); the same scale serves both axes.
    float sx = static_cast<float>(window->drawable_width()) / 640.0f;
    EXPECT_FLOAT_EQ(input.pointer.x, 100 * sx);
    EXPECT_FLOAT_EQ(input.pointer.y, 50 * sx);
    window->poll(input);
    EXPECT_TRUE(input.pointer_held) << "held carries over until the button goes up";

    struct Key {
        SDL_Keycode key;
        // A pointer to member lets one loop read a different flag for each key; Escape and the
        // back key share one.
        bool RawInput::*flag;
    };
    const Key keys[] = {
        {SDLK_ESCAPE, &RawInput::back_pressed},  {SDLK_AC_BACK, &RawInput::back_pressed},
        {SDLK_p, &RawInput::pause_pressed},      {SDLK_F3, &RawInput::overlay_pressed},
        {SDLK_RETURN, &RawInput::enter_pressed}, {SDLK_BACKSPACE, &RawInput::backspace_pressed}};
    for (const Key& k : keys) {
        SDL_Event kd{};
        kd.type = SDL_KEYDOWN;
        kd.key.windowID = window->id();
        kd.key.state = SDL_PRESSED;
        kd.key.keysym.sym = k.key;
        SDL_PushEvent(&kd);
        window->poll(input);
        EXPECT_TRUE(input.*k.flag) << SDL_GetKeyName(k.key);
        window->poll(input);
        EXPECT_FALSE(input.*k.flag) << "pressed is for one frame";
    }

    SDL_Event wd{};
    wd.type = SDL_KEYDOWN;
    wd.key.keysym.sym = SDLK_w;
    SDL_PushEvent(&wd);
    SDL_Event left{};
    left.type = SDL_KEYDOWN;
    left.key.keysym.sym = SDLK_LEFT;
    SDL_PushEvent(&left);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text events carry UTF-8 in a fixed array, so the copy is bounded by the array's size.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "好");
    SDL_PushEvent(&text);
    window->poll(input);
    EXPECT_FALSE(input.pointer_held);
    EXPECT_TRUE(input.keys.forward);
    EXPECT_TRUE(input.keys.left);
    EXPECT_EQ(input.typed, "") << "no field is edited: letters are no text";
    // The same text event is pushed again, so text input being on is all that differs from the
    // check above.
    window->set_text_input(true);
    SDL_PushEvent(&text);
    window->poll(input);
    EXPECT_EQ(input.typed, "好");
    window->set_text_input(false);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window->poll(input);
    EXPECT_TRUE(input.quit_requested);
}

TEST(OpenAlLoopback, PlaysClipsIntoTheLoopbackDeterministically) {
    // Each run builds and destroys its own device, so equal samples show that nothing random or
    // left over reaches the mix.
    auto run = [] {
        OpenAlAudio audio(OpenAlAudio::Loopback{22050});
        EXPECT_TRUE(audio.active());
        SoundRecipe beep;
        beep.name = "beep";
        beep.duration = 0.2f;
        beep.layers = {SoundLayer{}};
        audio.add_clip(beep);
        audio.set_listener({0, 0, 0}, identity_rotation());
        // With the listener at the origin and unturned, +x is its right.
        audio.play("beep", {5, 0, 0}, 1.0f);     // to the right
        audio.play("missing", {0, 0, 0}, 1.0f);  // warns once, plays nothing
        EXPECT_EQ(audio.playing(), 1);
        // 2205 frames at 22050 Hz are 0.1 s, half the beep's length. Each frame holds a left and a
        // right sample, hence the 4410 checked below.
        return audio.render(2205);
    };
    auto a = run(), b = run();
    ASSERT_EQ(a.size(), 4410u);
    EXPECT_EQ(a, b);
    double left = 0, right = 0;
    for (std::size_t i = 0; i < a.size(); i += 2)
        left += std::abs(a[i]), right += std::abs(a[i + 1]);
    EXPECT_GT(right, 0);
    EXPECT_GT(right, left * 1.5) << "a sound on the right is louder in the right ear";
}

}  // namespace
}  // namespace engine

// The GL driver, D-Bus and ALSA, loaded by SDL and OpenAL with dlopen, keep
// allocations until exit; once unloaded LeakSanitizer cannot name them, so
// leak checking is off for this binary only (the core tests keep it).
extern "C" const char* __asan_default_options() {
    // AddressSanitizer's runtime looks this function up by its unmangled name at startup, which is
    // why it has C linkage and sits outside the namespaces. Options in ASAN_OPTIONS still override
    // it, and a build without the sanitizer never calls it.
    return "detect_leaks=0";
}
