// The menus keep their layout on any window: at 4:3, 16:9 and 21:9, small
// and large, every button of the level menu (level tiles, the bottom row,
// the settings and confirmation panels' buttons once shown) lies on the
// screen and clear of every other button shown with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene_object.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

namespace {

struct Shown {
    std::string name;
    engine::ScreenBox box;
};

std::vector<Shown> shown_buttons(engine::Scene& scene, engine::Vec2 screen) {
    std::vector<Shown> out;
    for (engine::SceneObject* o : scene.all_objects()) {
        if (!o->active_in_scene() || !o->get_component<engine::Button>()) continue;
        if (auto* r = o->get_component<engine::ScreenRect>())
            out.push_back({o->name(), r->box(screen)});
    }
    return out;
}

bool overlap(const engine::ScreenBox& a, const engine::ScreenBox& b) {
    return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f &&
           b.min.y < a.max.y - 0.5f;
}

void expect_clear(engine::Scene& scene, engine::Vec2 screen, const std::string& what) {
    const std::vector<Shown> buttons = shown_buttons(scene, screen);
    ASSERT_GT(buttons.size(), 3u) << what;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const engine::ScreenBox& a = buttons[i].box;
        EXPECT_TRUE(a.min.x >= 0 && a.min.y >= 0 && a.max.x <= screen.x && a.max.y <= screen.y)
            << what << ": " << buttons[i].name << " runs off the screen";
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(overlap(a, buttons[j].box))
                << what << ": " << buttons[i].name << " overlaps " << buttons[j].name;
    }
}

TEST(MenuLayout, NoButtonOverlapsAnotherOnAnyScreenShape) {
    const engine::Vec2 screens[] = {{1024, 768},  {1280, 720},  {2560, 1440},
                                    {3840, 2160}, {2560, 1080}, {1600, 1200}};
    auto e = testing_support::make_engine();
    ASSERT_TRUE(e->load_scene_now("Menu"));
    e->frame();
    engine::Scene& scene = *e->scene();
    for (const engine::Vec2 s : screens) {
        const std::string size =
            std::to_string(static_cast<int>(s.x)) + "x" + std::to_string(static_cast<int>(s.y));
        expect_clear(scene, s, "menu at " + size);
    }
    // The settings panel's own buttons, with the panel (and its backdrop) shown.
    for (engine::SceneObject* o : scene.all_objects())
        if (o->name() == "SettingsPanel" || o->name() == "SettingsBackdrop") o->set_active(true);
    std::vector<engine::SceneObject*> under;
    for (engine::SceneObject* o : scene.all_objects()) {
        bool in_panel = false;
        for (engine::SceneObject* p = o; p; p = p->parent())
            in_panel |= p->name() == "SettingsPanel";
        if (!in_panel && o->get_component<engine::Button>()) under.push_back(o);
    }
    for (engine::SceneObject* o : under) o->set_active(false);
    expect_clear(scene, {1024, 768}, "settings panel at 1024x768");
}

}  // namespace
