// Builds the frame a backend draws from the scene: meshes between physics
// poses, terrain, billboards of emitters and of the look components, trails,
// the main camera as drawn, the environment and the HUD in drawing order.
#include <algorithm>

#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/render/render_components.h"
#include "platform/scene_object.h"
#include "platform/ui/hud_focus.h"
#include "platform/ui/ui.h"

namespace engine {

namespace {

// Matching is case-sensitive, and any other text, the empty string included, means left.
TextAlign parse_align(const std::string& a) {
    if (a == "center" || a == "centre") return TextAlign::Center;
    if (a == "right") return TextAlign::Right;
    return TextAlign::Left;
}

// HUD objects in drawing order: depth first from the top level, siblings by
// their ScreenRect order, then scene order.
void walk_hud(SceneObject& o, Vec2 screen, RenderFrame& frame, int& sort, bool blink_on) {
    if (!o.active_in_scene() || o.removing()) return;
    if (auto* rect = o.get_component<ScreenRect>(); rect && rect->is_live()) {
        ScreenBox box = rect->box(screen);
        if (auto* img = o.get_component<Image>(); img && img->is_live()) {
            HudQuad q;
            q.min = box.min, q.max = box.max;
            q.color = img->color;
            q.color.a = img->shown_alpha(img->color.a);
            q.texture = img->texture_file();
            if (img->desaturate && !q.texture.empty()) {
                // A dim tint greys the picture and keeps it light enough to make out.
                const float bright = std::max({q.color.r, q.color.g, q.color.b});
                q.saturation = std::clamp((bright - 0.4f) / 0.55f, 0.0f, 1.0f);
                const float keep = 0.55f + 0.45f * q.saturation;
                q.color.r = keep * (q.saturation * q.color.r + (1 - q.saturation));
                q.color.g = keep * (q.saturation * q.color.g + (1 - q.saturation));
                q.color.b = keep * (q.saturation * q.color.b + (1 - q.saturation));
            }
            q.sort = sort++;
            if (q.color.a > 0) frame.hud_quads.push_back(std::move(q));
        }
        // The text a field is being typed into ends in a blinking caret.
        const InputField* typing = nullptr;
        if (SceneObject* p = o.parent())
            if (auto* field = p->get_component<InputField>();
                field && field->focused() && field->text_label.get() == &o)
                typing = field;
        const bool caret = typing && blink_on;
        if (auto* label = o.get_component<Label>();
            label && label->is_live() && (!label->text.empty() || caret)) {
            HudText t;
            t.text = label->text + (caret ? "|" : "");
            t.min = box.min;
            t.max = box.max;
            t.size = label->font_size * ui_scale(screen);
            t.color = label->color;
            t.color.a = label->shown_alpha(label->color.a);
            t.align = parse_align(label->align);
            t.shadow = label->shadow;
            t.shadow.a = label->shadow.a > 0 ? label->shown_alpha(label->shadow.a) : 0.0f;
            t.sort = sort++;
            if (t.color.a > 0) frame.hud_texts.push_back(std::move(t));
        }
    }
    // Most objects' children are already in drawing order (no rectangle
    // ordered, in scene order): walked as they are, without a sorted copy.
    const std::vector<SceneObject*>& children = o.children();
    const auto order_of = [](const SceneObject* c) {
        const auto* r = c->get_component<ScreenRect>();
        return r ? r->order : 0;
    };
    bool in_order = true;
    for (std::size_t i = 0; i < children.size() && in_order; ++i)
        in_order = order_of(children[i]) == 0 &&
                   (i == 0 || children[i - 1]->sequence() < children[i]->sequence());
    if (in_order) {
        for (SceneObject* c : children) walk_hud(*c, screen, frame, sort, blink_on);
        return;
    }
    std::vector<SceneObject*> kids = children;
    std::stable_sort(kids.begin(), kids.end(), [&](SceneObject* a, SceneObject* b) {
        int oa = order_of(a), ob = order_of(b);
        if (oa != ob) return oa < ob;
        return a->sequence() < b->sequence();
    });
    for (SceneObject* c : kids) walk_hud(*c, screen, frame, sort, blink_on);
}

// While the game is paused: the view dimmed and a sign over its middle, in
// the HUD's 720-pixel units, drawn over everything else.
void add_paused_sign(Vec2 screen, RenderFrame& frame, int& sort) {
    const float s = ui_scale(screen);
    HudQuad dim;
    dim.min = Vec2(0), dim.max = screen;
    dim.color = {0.02f, 0.03f, 0.06f, 0.45f};
    dim.sort = sort++;
    frame.hud_quads.push_back(dim);
    const Vec2 mid = screen * 0.5f;
    HudQuad plate;
    plate.min = mid - Vec2(280, 120) * s, plate.max = mid + Vec2(280, 120) * s;
    plate.color = {0.05f, 0.07f, 0.12f, 0.88f};
    plate.sort = sort++;
    frame.hud_quads.push_back(plate);
    const auto line = [&](std::string text, float top, float height, float size, Color c) {
        HudText t;
        t.text = std::move(text);
        t.min = Vec2(plate.min.x, mid.y + top * s),
        t.max = Vec2(plate.max.x, mid.y + (top + height) * s);
        t.size = size * s;
        t.color = c;
        t.align = TextAlign::Center;
        t.shadow = {0, 0, 0, 0.6f};
        t.sort = sort++;
        frame.hud_texts.push_back(std::move(t));
    };
    line("Paused", -100, 110, 96, {1.0f, 0.88f, 0.45f, 1.0f});
    line("P: resume", 30, 44, 34, {1, 1, 1, 0.95f});
}

}  // namespace

void build_render_frame(Scene& scene, RenderFrame& frame, float interpolation) {
    Engine& eng = scene.engine();
    frame.environment = scene.environment();
    frame.materials = eng.content().materials();
    const std::uint32_t default_material = static_cast<std::uint32_t>(frame.materials.size());
    frame.materials.push_back({"(none)", kDefaultMaterialColor, BlendMode::Opaque, true, 0.0f});

    frame.meshes.clear();
    RenderSystem& rs = scene.system<RenderSystem>();
    frame.meshes.reserve(rs.renderers().size());
    for (MeshRenderer* r : rs.renderers()) {
        if (!r->is_live() || r->object().removing()) continue;
        MeshInstance m;
        m.mesh = r->mesh_kind();
        m.material = r->material.index >= 0 &&
                             static_cast<std::uint32_t>(r->material.index) < default_material
                         ? static_cast<std::uint32_t>(r->material.index)
                         : default_material;
        m.model = r->drawn_matrix(interpolation);
        m.tint = r->color();
        m.casts_shadow = r->casts_shadow;
        frame.meshes.push_back(m);
    }

    frame.terrain.clear();
    for (TerrainRenderer* t : rs.terrains()) {
        if (!t->is_live() || t->object().removing()) continue;
        TerrainPatch p;
        if (t->patch(p, default_material)) frame.terrain.push_back(std::move(p));
    }

    // Before the billboards: the look components shape what they show by the view.
    if (Camera* cam = main_camera(scene)) frame.camera = cam->view(interpolation);
    frame.time = eng.clock().game_time;
    frame.billboards.clear();
    frame.ground_shades.clear();
    frame.ribbons.clear();
    for (BillboardSource* b : rs.sources()) {
        if (!b->is_live() || b->object().removing()) continue;
        b->add_billboards(b->drawn_matrix(interpolation), frame.time, frame);
    }
    if (auto* ps = scene.find_system<ParticleSystem>()) {
        for (ParticleEmitter* e : ps->emitters())
            if (e->is_live()) e->add_billboards(frame.billboards);
        double now = eng.clock().game_time;
        for (TrailRenderer* t : ps->trails())
            if (t->is_live()) t->add_ribbon(frame.ribbons, now);
    }

    frame.streaks.clear();
    if (auto* ps = scene.find_system<ParticleSystem>())
        for (ParticleEmitter* e : ps->emitters())
            if (e->is_live() && e->streak > 0) e->add_streaks(frame.streaks);

    frame.hud_quads.clear();
    frame.hud_texts.clear();
    Vec2 screen(static_cast<float>(frame.width), static_cast<float>(frame.height));
    int sort = 0;
    // A caret blinks half a second on, half off (frames of 1/60 s).
    const bool blink_on = eng.clock().frame / 30 % 2 == 0;
    for (SceneObject* o : scene.all_objects())
        if (!o->parent()) walk_hud(*o, screen, frame, sort, blink_on);
    if (auto* focus = scene.find_system<HudFocus>()) focus->add_highlight(frame);
    if (eng.clock().time_scale == 0.0f) add_paused_sign(screen, frame, sort);
}

}  // namespace engine
