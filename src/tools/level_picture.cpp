/*
 * Prepares a loaded level for a still picture by changing the scene in place: objects go on or
 * off, a camera may be added and the fog pushed back. show_stage picks which of the objects F2 to
 * F5 is on, and frame_picture then sets the viewpoint. Choose the stage before the Side view,
 * because that camera's distance comes from the funnels active at that moment. Nothing is switched
 * back, so a later call starts from what an earlier one left.
 */
#include "tools/level_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/render/funnel_cloud.h"
#include "platform/render/render_components.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

namespace tools {

namespace {

// By name, switched on or not: lookups by name only find live objects.
engine::SceneObject* any_named(engine::Scene& scene, const std::string& name) {
    for (engine::SceneObject* o : scene.all_objects())
        if (o->name() == name && !o->removing()) return o;
    return nullptr;
}

// The walk starts at `o`, so `root` counts as under itself. A null `root` matches nothing.
bool under(const engine::SceneObject& o, const engine::SceneObject* root) {
    for (const engine::SceneObject* p = &o; p; p = p->parent())
        if (p == root) return true;
    return false;
}

void add_camera(engine::Scene& scene, engine::Vec3 at, engine::Vec3 look_at, float fov) {
    engine::SceneObject& o = scene.create_object("PictureCamera");
    auto& cam = o.add_component<engine::Camera>();
    cam.main = true;
    cam.fov = fov;
    cam.far = 2500.0f;
    o.set_position(at);
    o.set_rotation(engine::look_rotation(look_at - at));
    scene.bring_into_being(o);
}

}  // namespace

bool parse_picture_view(const std::string& name, PictureView& out) {
    if (name == "play")
        out = PictureView::Play;
    else if (name == "top")
        out = PictureView::Top;
    else if (name == "overview")
        out = PictureView::Overview;
    else if (name == "side")
        out = PictureView::Side;
    else
        return false;
    return true;
}

bool show_stage(engine::Scene& scene, const std::string& name) {
    static const char* kStages[] = {"EF2", "EF3", "EF4", "EF5"};
    static const std::string kBare = ":bare";
    // The strict comparison keeps ":bare" alone from counting as a suffix; it then fails as an
    // unknown stage.
    const bool bare = name.size() > kBare.size() &&
                      name.compare(name.size() - kBare.size(), kBare.size(), kBare) == 0;
    const std::string stage = bare ? name.substr(0, name.size() - kBare.size()) : name;
    if (bare && stage == "none") return false;
    // Stays -1 for "none", which no index equals, so the loop below switches all four objects off.
    int chosen = -1;
    for (int i = 0; i < 4; ++i)
        if (stage == kStages[i]) chosen = i;
    if (chosen < 0 && stage != "none") return false;
    bool found = false;
    for (int i = 0; i < 4; ++i) {
        // Index 0 is F2, so "EF4" gives chosen = 2 and switches on F4.
        engine::SceneObject* o = any_named(scene, "F" + std::to_string(i + 2));
        if (!o) continue;
        found = true;
        o->set_active(i == chosen);
        // Only the component is disabled. The object stays active, so frame_picture still counts
        // this funnel's height.
        if (auto* f = o->get_component<engine::FunnelCloud>(); f && bare) f->set_enabled(false);
    }
    if (engine::SceneObject* small = any_named(scene, "Small Vortex"))
        small->set_active(chosen >= 1 && !bare);
    return found;
}

bool frame_picture(engine::Scene& scene, PictureView view) {
    if (view == PictureView::Play) return true;
    engine::SceneObject* tornado = any_named(scene, "Tornado");
    const int ui = scene.engine().content().project().layer_named("UI");
    engine::SceneObject* game_camera = nullptr;
    // Found before anything is switched off and before add_camera brings in a second main camera.
    if (engine::Camera* cam = engine::main_camera(scene)) game_camera = &cam->object();
    for (engine::SceneObject* o : scene.all_objects())
        if (!o->parent() && o->layer() == ui && o->get_component<engine::ScreenRect>())
            o->set_active(false);
    if (view == PictureView::Top) return true;
    if (game_camera) game_camera->set_active(false);

    if (view == PictureView::Side) {
        // By now the HUD and the game's camera are already off, even though the call fails.
        if (!tornado) return false;
        // Beside the tornado, far enough to see the whole funnel and its cloud.
        float height = 30.0f;
        for (engine::SceneObject* o : scene.all_objects())
            if (o->active_in_scene() && under(*o, tornado))
                if (auto* f = o->get_component<engine::FunnelCloud>())
                    height = std::max(height, f->height);
        const engine::Vec3 base = tornado->position();
        const engine::Vec3 target = base + engine::Vec3(0, height * 0.5f, 0);
        // With a height of 100 the eye stands 115 and 155 to the side and 32 up, aimed at a point
        // 50 up, so it looks slightly upwards.
        const engine::Vec3 from =
            base + engine::Vec3(-height * 1.15f, height * 0.32f, -height * 1.55f);
        add_camera(scene, from, target, 50.0f);
        return true;
    }
    // Over the middle of what stands on the map: every mesh that is not
    // the tornado's and not a ground as wide as the map.
    engine::Vec3 lo(1e9f), hi(-1e9f);
    for (engine::SceneObject* o : scene.all_objects()) {
        if (!o->active_in_scene() || (tornado && under(*o, tornado))) continue;
        auto* r = o->get_component<engine::MeshRenderer>();
        if (!r || !r->is_live()) continue;
        const engine::Vec3 s = o->lossy_scale();
        // Absolute values, so a mirrored object with a negative scale is judged by its size too.
        if (std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}) > 40.0f) continue;
        lo = glm::min(lo, o->position()), hi = glm::max(hi, o->position());
    }
    // Still inverted when no mesh counted; without this the centre and reach would come from the
    // 1e9 start values.
    if (lo.x > hi.x) lo = hi = tornado ? tornado->position() : engine::Vec3(0);
    const engine::Vec3 centre = (lo + hi) * 0.5f;
    // Objects spread over 200 by 100 give a reach of 100, so the camera goes 125 up and 70 back.
    // The floor of 40 keeps it 50 up over a single object.
    const float reach = std::max({(hi.x - lo.x) * 0.5f, (hi.z - lo.z) * 0.5f, 40.0f});
    add_camera(scene, centre + engine::Vec3(0, reach * 1.25f, -reach * 0.7f), centre, 55.0f);
    // From that far up the level's haze would grey everything out.
    engine::Environment env = scene.environment();
    // The maximum only ever moves the fog away: a reach of 100 asks for a start of at least 400
    // and an end of at least 800.
    env.fog_start = std::max(env.fog_start, reach * 4.0f);
    env.fog_end = std::max(env.fog_end, reach * 8.0f);
    scene.set_environment(env);
    return true;
}

}  // namespace tools
