// Renderers, cameras, particle emitters and trails (registered here).
#include "platform/render/render_components.h"

#include <algorithm>
#include <cmath>

#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/physics/physics_components.h"
#include "platform/render/cloud_mass.h"
#include "platform/render/funnel_cloud.h"
#include "platform/render/stage_view.h"
#include "platform/scene_object.h"
#include "platform/ui/hud_focus.h"
#include "platform/ui/ui.h"

namespace engine {

namespace {

// Keeps arrival order and ignores an item already listed, so adding twice does no harm. The search
// is linear in the length of the list.
template <class T>
void add_unique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Closes the gaps while keeping the order of the remaining items; an item that is not listed
// leaves the list as it was.
template <class T>
void erase_item(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Does not clamp `t`: both particle drawing methods clamp it first. Alpha is blended too, so from
// alpha 1 to alpha 0 at t = 0.25 the result has alpha 0.75.
Color lerp_color(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

// --- MeshRenderer -----------------------------------------------------------

void MeshRenderer::describe(Fields<MeshRenderer>& f) {
    f.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("casts_shadow", &MeshRenderer::casts_shadow);
}

void MeshRenderer::on_create() {
    // On an unknown name both `kind_` and `mesh` are set to the box, so that the text field and
    // the kind drawn keep agreeing, as they do after set_mesh.
    if (!parse_mesh_kind(mesh, kind_)) {
        engine().warn("MeshRenderer on \"" + object().name() + "\": unknown mesh \"" + mesh +
                      "\" (box, cylinder, cone, sphere, plane, quad or prism); drawing a box");
        kind_ = MeshKind::Box;
        mesh = "box";
    }
}

// Registers only with a RenderSystem that exists already. If there is none, nothing is lost: the
// system's constructor collects the renderers that are live when it is made.
void MeshRenderer::on_enable() {
    if (auto* rs = scene().find_system<RenderSystem>()) rs->add(this);
}

void MeshRenderer::on_disable() {
    if (auto* rs = scene().find_system<RenderSystem>()) rs->remove(this);
}

// Gives up any colour set by set_color, so color() follows the new material again.
void MeshRenderer::set_material(MaterialRef m) {
    material = m;
    own_color_ = false;
}

// A colour of its own wins, then the material's, then the default. The material is looked up at
// each call, so without an own colour the result follows the material list; an index below 0 or
// past its end gives the default.
Color MeshRenderer::color() const {
    if (own_color_) return color_;
    const auto& mats = engine().content().materials();
    if (material.index >= 0 && static_cast<std::size_t>(material.index) < mats.size())
        return mats[static_cast<std::size_t>(material.index)].color;
    return kDefaultMaterialColor;
}

void MeshRenderer::set_color(Color c) {
    color_ = c;
    own_color_ = true;
}

// --- PoseHistory ------------------------------------------------------------

void PoseHistory::record(const SceneObject& o) {
    std::uint64_t v = o.world_version();
    Vec3 p = o.position();
    Quat q = o.rotation();
    Vec3 s = o.lossy_scale();
    // Version 0 means that no snapshot has been taken. The first one fills both poses with the
    // same values, so a new object does not slide in from the origin.
    if (version == 0) {
        prev_position = p, prev_rotation = q, prev_scale = s;
    } else {
        // Must run before the current pose is overwritten below, or both snapshots would hold the
        // same pose and nothing would be interpolated.
        prev_position = position, prev_rotation = rotation, prev_scale = scale;
    }
    // Compares with the version of the last snapshot, so it has to come before `version = v`.
    // Versions 7 then 9 give moved; 9 then 9 give not moved, and the object is then drawn at its
    // live pose.
    moved = version != 0 && v != version;
    position = p, rotation = q, scale = s;
    version = v;
}

// Blends the two snapshots only while they still describe the object; otherwise the live position
// is returned. With x going from 2 to 4, an interpolation of 0.25 draws it at 2.5.
Vec3 PoseHistory::drawn_position(const SceneObject& o, float interpolation) const {
    if (!between_steps(o)) return o.position();
    float t = std::clamp(interpolation, 0.0f, 1.0f);
    return prev_position + (position - prev_position) * t;
}

Quat PoseHistory::drawn_rotation(const SceneObject& o, float interpolation) const {
    if (!between_steps(o)) return o.rotation();
    return slerp(prev_rotation, rotation, std::clamp(interpolation, 0.0f, 1.0f));
}

// Scale is blended here, position and rotation by the two methods above, with the same `t`;
// clamping it again there changes nothing. An object that is not between steps uses its own world
// matrix instead of one rebuilt from parts.
Mat4 PoseHistory::matrix(const SceneObject& o, float interpolation) const {
    if (!between_steps(o)) return o.world_matrix();
    float t = std::clamp(interpolation, 0.0f, 1.0f);
    Vec3 s = prev_scale + (scale - prev_scale) * t;
    return compose(drawn_position(o, t), drawn_rotation(o, t), s);
}

// --- TerrainRenderer --------------------------------------------------------

void TerrainRenderer::describe(Fields<TerrainRenderer>& f) {
    f.field("material", &TerrainRenderer::material)
        .field("color", &TerrainRenderer::color)
        .field("casts_shadow", &TerrainRenderer::casts_shadow);
}

void TerrainRenderer::on_enable() {
    if (auto* rs = scene().find_system<RenderSystem>()) rs->add(this);
}

void TerrainRenderer::on_disable() {
    if (auto* rs = scene().find_system<RenderSystem>()) rs->remove(this);
}

namespace {

// FNV-1a over the fields that decide a terrain's heights.
std::uint64_t terrain_shape_key(const TerrainCollider& t) {
    std::uint64_t h = 1469598103934665603ull;
    // Folds in the raw bytes of one field at a time. Only fields passed to it can cause the
    // heights to be sampled again, so a new collider field that shapes the ground must be added to
    // the calls below.
    auto mix = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(&t.size, sizeof t.size);
    mix(&t.resolution, sizeof t.resolution);
    mix(&t.hills, sizeof t.hills);
    mix(&t.hill_length, sizeof t.hill_length);
    mix(&t.seed, sizeof t.seed);
    return h | 1;  // never 0, which reads as "not sampled yet"
}

}  // namespace

// Fills `out` from the collider on the same object, reusing the sampled heights while the shape
// key stays the same. Pose, material and tint are read afresh on each call. When it returns false,
// `out` has not been touched.
bool TerrainRenderer::patch(TerrainPatch& out, std::uint32_t fallback_material) {
    const auto* terrain = object().get_component<TerrainCollider>();
    if (!terrain) {
        if (!warned_) {
            warned_ = true;
            engine().warn("TerrainRenderer on \"" + object().name() +
                          "\": no TerrainCollider on the object; nothing to draw");
        }
        return false;
    }
    const std::uint64_t key = terrain_shape_key(*terrain);
    if (key != shape_key_ || !heights_) {
        HeightFieldShape grid = terrain->height_grid();
        rows_ = grid.rows, columns_ = grid.columns, spacing_ = grid.spacing;
        // Makes a new vector instead of refilling the old one, so a patch that still shares the
        // earlier heights keeps them unchanged.
        heights_ = std::make_shared<const std::vector<float>>(std::move(grid.heights));
        shape_key_ = key;
    }
    out.id = object().sequence();
    // The version follows the shape alone: moving or tinting the terrain leaves it as it is, and a
    // change in a hashed field gives a new key.
    out.version = shape_key_;
    // The shift to the grid's origin is applied first, in the object's own space, and then the
    // object's world transform.
    out.model = object().world_matrix() * glm::translate(Mat4(1.0f), terrain->grid_origin());
    out.rows = rows_, out.columns = columns_, out.spacing = spacing_;
    out.heights = heights_;
    const auto& mats = engine().content().materials();
    const bool known =
        material.index >= 0 && static_cast<std::size_t>(material.index) < mats.size();
    // An unknown material takes the caller's fallback index, while its base colour is the default
    // one and not that of the fallback entry.
    out.material = known ? static_cast<std::uint32_t>(material.index) : fallback_material;
    const Color base =
        known ? mats[static_cast<std::size_t>(material.index)].color : kDefaultMaterialColor;
    // Multiplied channel by channel, alpha included: a base of 0.8 with a tint of 0.5 gives 0.4.
    out.tint = {base.r * color.r, base.g * color.g, base.b * color.b, base.a * color.a};
    out.casts_shadow = casts_shadow;
    return true;
}

// --- RenderSystem -----------------------------------------------------------

RenderSystem::RenderSystem(Scene& scene) : scene_(scene) {
    // Components enabled before this system existed found nothing to register with, so the live
    // ones are collected here. Those that are not live yet add themselves in on_enable.
    for (SceneObject* o : scene.all_objects())
        for (MeshRenderer* r : o->get_components<MeshRenderer>())
            if (r->is_live()) renderers_.push_back(r);
    for (SceneObject* o : scene.all_objects())
        for (TerrainRenderer* t : o->get_components<TerrainRenderer>())
            if (t->is_live()) terrains_.push_back(t);
    for (SceneObject* o : scene.all_objects())
        for (BillboardSource* b : o->get_components<BillboardSource>())
            if (b->is_live()) sources_.push_back(b);
}

void RenderSystem::add(BillboardSource* b) {
    add_unique(sources_, b);
}
void RenderSystem::remove(BillboardSource* b) {
    erase_item(sources_, b);
}

// A derived source that overrides this or on_disable has to call the base method too, or the
// system's list no longer matches what is live.
void BillboardSource::on_enable() {
    if (auto* rs = scene().find_system<RenderSystem>()) rs->add(this);
}

void BillboardSource::on_disable() {
    if (auto* rs = scene().find_system<RenderSystem>()) rs->remove(this);
}

void RenderSystem::add(MeshRenderer* r) {
    add_unique(renderers_, r);
}
void RenderSystem::remove(MeshRenderer* r) {
    erase_item(renderers_, r);
}
void RenderSystem::add(TerrainRenderer* t) {
    add_unique(terrains_, t);
}
void RenderSystem::remove(TerrainRenderer* t) {
    erase_item(terrains_, t);
}

// Takes the snapshots of meshes, billboard sources and cameras in one pass, so they are blended
// between the same two steps. Terrain is left out: patch() uses its current world matrix.
void RenderSystem::physics_step(float) {
    for (MeshRenderer* r : renderers_) r->pose_history().record(r->object());
    for (BillboardSource* b : sources_) b->pose_history().record(b->object());
    if (auto* cameras = scene_.find_system<CameraSet>())
        for (Camera* c : cameras->cameras()) c->pose_history().record(c->object());
}

// --- Camera -----------------------------------------------------------------

void Camera::describe(Fields<Camera>& f) {
    f.field("fov", &Camera::fov)
        .field("near", &Camera::near)
        .field("far", &Camera::far)
        .field("main", &Camera::main);
}

void Camera::on_create() {
    // The tests are written as negations so that NaN fails them too. One bad value replaces all
    // three, which keeps near and far consistent with each other.
    if (!(fov >= 1.0f && fov <= 170.0f) || !(near > 0.0f) || !(far > near)) {
        engine().warn("Camera on \"" + object().name() +
                      "\": fov must be 1..170 and 0 < near < far; using 60, 0.3, 1000");
        fov = 60.0f, near = 0.3f, far = 1000.0f;
    }
}

void Camera::on_enable() {
    scene().system<CameraSet>().add(this);
}
void Camera::on_disable() {
    scene().system<CameraSet>().remove(this);
}

// Works from the object's current pose, not the interpolated one. With a 90 degree fov on an
// 800x600 screen, the centre pixel gives x = y = 0, straight ahead, and the top right corner gives
// x = 1.333, y = 1.
Camera::Ray Camera::screen_ray(Vec2 pixel, Vec2 screen_size) const {
    // At least one pixel each way, so an empty screen does not divide by zero.
    float w = std::max(screen_size.x, 1.0f), h = std::max(screen_size.y, 1.0f);
    float tan_half = std::tan(glm::radians(std::clamp(fov, 1.0f, 170.0f)) * 0.5f);
    float x = (2.0f * pixel.x / w - 1.0f) * tan_half * (w / h);
    float y = (1.0f - 2.0f * pixel.y / h) * tan_half;
    Quat rot = object().rotation();
    Vec3 through = rot * Vec3(x, y, 1.0f);  // a point on the plane one unit ahead
    Ray ray;
    // Uses `through` before it is normalized: its depth is 1, so scaling by `near` lands exactly
    // on the near plane for any pixel. A unit vector would fall short of the plane away from the
    // centre.
    ray.origin = object().position() + through * near;
    ray.direction = glm::normalize(through);
    return ray;
}

// The reverse of screen_ray, with the same clamps so that the two agree. With a 90 degree fov on
// 800x600, a point at (2, 0, 3) in camera space has x = 2 / (3 * 1.333) = 0.5 and shows at pixel
// (600, 300).
bool Camera::world_to_screen(Vec3 world, Vec2 screen_size, Vec2& out) const {
    float w = std::max(screen_size.x, 1.0f), h = std::max(screen_size.y, 1.0f);
    Vec3 local = glm::inverse(object().rotation()) * (world - object().position());
    // Rejects points behind or level with the camera, which would also divide by zero below; `out`
    // is then left alone. The near and far planes are not tested.
    if (local.z <= 1e-6f) return false;
    float tan_half = std::tan(glm::radians(std::clamp(fov, 1.0f, 170.0f)) * 0.5f);
    float x = local.x / (local.z * tan_half * (w / h));
    float y = local.y / (local.z * tan_half);
    out = Vec2((x + 1.0f) * 0.5f * w, (1.0f - y) * 0.5f * h);
    return true;
}

CameraView Camera::view() const {
    // At 1 a blended pose equals the latest snapshot, and otherwise the live pose is used, so both
    // cases give the camera where it is now.
    return view(1.0f);
}

// Only position and rotation are interpolated; fov, the planes and the extra reach are taken as
// they stand.
CameraView Camera::view(float interpolation) const {
    CameraView v;
    v.position = history_.drawn_position(object(), interpolation);
    v.rotation = history_.drawn_rotation(object(), interpolation);
    v.fov_degrees = fov;
    v.near_plane = near;
    v.far_plane = far;
    v.extra_reach = extra_reach;
    return v;
}

void CameraSet::add(Camera* c) {
    add_unique(cameras_, c);
}
void CameraSet::remove(Camera* c) {
    erase_item(cameras_, c);
}

// Chooses by object sequence and not by place in the list, because a camera that is disabled and
// enabled again moves to the end. With sequences 5 (main), 3 and 8 (main) it returns 5; with none
// marked main, 3. Returns null when no camera is live.
Camera* CameraSet::main() const {
    Camera* first = nullptr;
    Camera* first_main = nullptr;
    for (Camera* c : cameras_) {
        if (!c->is_live()) continue;
        auto seq = c->object().sequence();
        if (!first || seq < first->object().sequence()) first = c;
        if (c->main && (!first_main || seq < first_main->object().sequence())) first_main = c;
    }
    return first_main ? first_main : first;
}

Camera* main_camera(Scene& scene) {
    auto* set = scene.find_system<CameraSet>();
    return set ? set->main() : nullptr;
}

// --- ParticleEmitter --------------------------------------------------------

void ParticleEmitter::describe(Fields<ParticleEmitter>& f) {
    f.field("emitting", &ParticleEmitter::emitting)
        .field("rate", &ParticleEmitter::rate)
        .range(0, 10000)  // per second
        .field("burst", &ParticleEmitter::burst)
        .range(0, 100000)
        .field("max_particles", &ParticleEmitter::max_particles)
        .range(0, 100000)
        .field("duration", &ParticleEmitter::duration)
        .field("remove_when_finished", &ParticleEmitter::remove_when_finished)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("speed", &ParticleEmitter::speed)
        .field("spread", &ParticleEmitter::spread)
        .field("size", &ParticleEmitter::size)
        .field("size_end", &ParticleEmitter::size_end)
        .field("color", &ParticleEmitter::color)
        .field("color_end", &ParticleEmitter::color_end)
        .field("gravity", &ParticleEmitter::gravity)
        .field("shape_box", &ParticleEmitter::shape_box)
        .field("streak", &ParticleEmitter::streak)
        .field("cluster", &ParticleEmitter::cluster)
        .field("cluster_radius", &ParticleEmitter::cluster_radius)
        .field("shape_radius", &ParticleEmitter::shape_radius)
        .field("local", &ParticleEmitter::local)
        .field("style", &ParticleEmitter::style);
}

void ParticleEmitter::on_create() {
    // Each emitter has its own random sequence, so the number of particles one emits does not
    // disturb another. Seeds are handed out in creation order, which is therefore part of what
    // makes a run repeat.
    random_.seed(scene().system<ParticleSystem>().next_seed());
    if (style == "puff")
        style_ = BillboardStyle::Puff;
    else if (style == "chunk")
        style_ = BillboardStyle::Chunk;
    else if (style == "disc")
        style_ = BillboardStyle::Disc;
    else {
        engine().warn("ParticleEmitter on \"" + object().name() + "\": unknown style \"" + style +
                      "\" (disc, puff or chunk); drawing discs");
        style = "disc";
    }
    if (max_particles < 0) max_particles = 0;
    // Also catches NaN. Drawing divides a particle's age by its lifetime, so zero must not get
    // through.
    if (!(lifetime > 0)) {
        engine().warn("ParticleEmitter on \"" + object().name() +
                      "\": lifetime must be above 0; using 1 s");
        lifetime = 1.0f;
    }
}

void ParticleEmitter::on_enable() {
    scene().system<ParticleSystem>().add(this);
}
void ParticleEmitter::on_disable() {
    scene().system<ParticleSystem>().remove(this);
}

// Worked out afresh each time, not latched: switching `emitting` back on or raising the cap
// resumes emission, unless the duration has run out.
bool ParticleEmitter::finished_emitting() const {
    return !emitting || max_particles <= 0 || (duration > 0 && emit_time_ >= duration);
}

// Does not look at `emitting` or `duration`; only the cap limits it. Particles beyond the cap are
// dropped, not postponed, and `emitted_` counts those really made.
void ParticleEmitter::emit(int n) {
    const SceneObject& o = object();
    // Local particles are stored in the object's space and only turned and placed when drawn, so
    // they follow the object. World particles take its pose once, at birth.
    Quat rot = local ? identity_rotation() : o.rotation();
    Vec3 origin = local ? Vec3(0) : o.position();
    // The cosine is what gets drawn at random, which spreads directions evenly over the cap. A
    // spread of 0 gives 1, straight up; 90 gives 0, a half sphere; 180 gives -1, all directions.
    float cos_max = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    std::size_t cap =
        std::min<std::size_t>(kHardCap, static_cast<std::size_t>(std::max(max_particles, 0)));
    for (int i = 0; i < n && particles_.size() < cap; ++i) {
        // A direction in the cone about up, uniform over its spherical cap.
        float cos_t = random_.range_float(cos_max, 1.0f);
        float sin_t = std::sqrt(std::max(0.0f, 1.0f - cos_t * cos_t));
        float phi = glm::radians(random_.range_float(0.0f, 360.0f));
        Vec3 dir(sin_t * std::cos(phi), cos_t, sin_t * std::sin(phi));
        Particle p;
        p.position = origin;
        // The box takes precedence over the sphere. One positive side is enough, so a flat sheet
        // with no height works.
        if (has_box()) {
            Vec3 at(random_.range_float(-0.5f, 0.5f) * shape_box.x,
                    random_.range_float(-0.5f, 0.5f) * shape_box.y,
                    random_.range_float(-0.5f, 0.5f) * shape_box.z);
            p.position += rot * at;
        } else if (shape_radius > 0) {
            Vec3 d(random_.range_float(-1, 1), random_.range_float(-1, 1),
                   random_.range_float(-1, 1));
            float len = glm::length(d);
            if (len > 1e-6f) d /= len;
            // Volume grows with the cube of the radius, so the cube root keeps particles from
            // crowding the centre: a draw of 0.125 lands at half the radius.
            p.position += rot * (d * (shape_radius * std::cbrt(random_.range_float(0, 1))));
        }
        p.velocity = rot * dir * speed;
        p.lifetime = lifetime;
        // Besides turning the billboard, this angle seeds the cluster scatter in add_streaks, so
        // it must stay fixed for the particle's life.
        p.rotation = random_.range_float(0.0f, 360.0f);
        particles_.push_back(p);
        ++emitted_;
    }
}

void ParticleEmitter::simulate(float dt) {
    // A frame without game time changes nothing: the burst and the removal check wait as well.
    if (dt <= 0) return;
    // Age and move what is there first, so a particle born now starts fresh.
    Vec3 g = engine().content().project().gravity * gravity;
    // Gravity is given in world space, so for local particles it is turned into the object's
    // space; otherwise it would tilt with the object.
    if (local) g = glm::inverse(object().rotation()) * g;
    // Survivors are moved down in place, in order. `keep` never passes `i`, so no particle is
    // overwritten before it is read.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        // Velocity is updated before position, so the new speed already counts in this step: from
        // rest, with -10 and dt 0.1, the velocity becomes -1 and the particle moves -0.1.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        particles_[keep++] = p;
    }
    particles_.resize(keep);

    // The one chance for the burst is the first step with time in it. The flag is set even when
    // the emitter is off, so switching it on later gives no burst.
    if (!burst_done_) {
        burst_done_ = true;
        if (emitting && burst > 0) emit(burst);
    }
    if (!finished_emitting()) {
        float t = dt;
        // Only the part of the step inside the duration counts. With duration 1, 0.95 already
        // spent and dt 0.1, `t` is 0.05, so a rate of 100 owes 5 more particles, not 10.
        if (duration > 0) t = std::min(t, duration - emit_time_);
        emit_time_ += dt;
        carry_ += static_cast<double>(std::max(rate, 0.0f)) * t;
        // The small term keeps rounding from delaying a particle that is due. At rate 10 and dt
        // 0.016 each step owes 0.16: after six steps 0.96 gives none, after seven 1.12 gives one
        // and leaves 0.12.
        int n = static_cast<int>(std::floor(carry_ + 1e-6));
        if (n > 0) {
            carry_ -= n;
            emit(n);
        }
    } else {
        // Drops the leftover fraction, so emission that resumes later starts from nothing owed.
        carry_ = 0;
    }

    // Checked after emission, so a particle born in this step still holds the object back. The
    // flag makes sure the removal is asked for only once, since it is merely queued.
    if (remove_when_finished && !removal_asked_ && finished_emitting() && particles_.empty()) {
        removal_asked_ = true;
        scene().remove(object());
    }
}

void ParticleEmitter::add_billboards(std::vector<Billboard>& out) const {
    if (streak > 0) return;  // drawn by add_streaks
    // Built with a scale of 1: the object's scale affects neither the spread nor the size of local
    // particles.
    Mat4 m = local ? compose(object().position(), object().rotation(), Vec3(1)) : Mat4(1.0f);
    for (const Particle& p : particles_) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Billboard b;
        b.position = local ? Vec3(m * Vec4(p.position, 1.0f)) : p.position;
        b.size = size + (size_end - size) * t;
        b.rotation_degrees = p.rotation;
        b.color = lerp_color(color, color_end, t);
        b.style = style_;
        out.push_back(b);
    }
}

void ParticleEmitter::add_streaks(std::vector<Streak>& out) const {
    if (!(streak > 0)) return;
    Mat4 m = local ? compose(object().position(), object().rotation(), Vec3(1)) : Mat4(1.0f);
    Quat rot = local ? object().rotation() : identity_rotation();
    // At least one streak is drawn even if `cluster` is 0 or negative, and 256 bounds the cost per
    // particle.
    const int per_particle = std::clamp(cluster, 1, 256);
    for (const Particle& p : particles_) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Streak s;
        const Vec3 head = local ? Vec3(m * Vec4(p.position, 1.0f)) : p.position;
        // Velocity times seconds gives the length: 10 units a second with a streak of 0.05 draws
        // 0.5 units, trailing behind the head.
        const Vec3 along = rot * p.velocity * streak;
        s.width = size + (size_end - size) * t;
        s.color = lerp_color(color, color_end, t);
        // The cluster's scatter is fixed per particle (its spin angle seeds it),
        // so a cell of rain keeps its shape as it falls.
        auto bits = static_cast<std::uint32_t>(p.rotation * 1000.0f) * 2654435761u + 1u;
        // Steps the bits and maps the low 24 of them to -1..1: 0 gives -1 and 0xFFFFFF gives 1.
        auto next = [&bits] {
            bits ^= bits << 13, bits ^= bits >> 17, bits ^= bits << 5;
            return static_cast<float>(bits & 0xFFFFFF) / static_cast<float>(0xFFFFFF) * 2.0f - 1.0f;
        };
        for (int i = 0; i < per_particle; ++i) {
            Vec3 offset(0);
            // The first streak stays on the particle itself; only the others are scattered.
            if (i > 0 && cluster_radius > 0) offset = Vec3(next(), next(), next()) * cluster_radius;
            s.head = head + offset;
            s.tail = s.head - along;
            out.push_back(s);
        }
    }
}

// --- TrailRenderer ----------------------------------------------------------

void TrailRenderer::describe(Fields<TrailRenderer>& f) {
    f.field("time", &TrailRenderer::time)
        .field("width", &TrailRenderer::width)
        .field("width_end", &TrailRenderer::width_end)
        .field("color", &TrailRenderer::color)
        .field("min_distance", &TrailRenderer::min_distance)
        .field("emitting", &TrailRenderer::emitting)
        .field("autodestruct", &TrailRenderer::autodestruct);
}

void TrailRenderer::on_enable() {
    scene().system<ParticleSystem>().add(this);
}
void TrailRenderer::on_disable() {
    scene().system<ParticleSystem>().remove(this);
}

// Points are stored in time order, so expired ones are dropped from the front until one is young
// enough. That comes first, so an object at rest gets a new point once its old ones have gone.
void TrailRenderer::simulate(double now) {
    while (!points_.empty() && now - points_.front().time >= time) points_.pop_front();
    if (emitting) {
        Vec3 p = object().position();
        if (points_.empty() || glm::length(p - points_.back().position) >= min_distance)
            points_.push_back({p, now});
    }
    if (autodestruct && !emitting && points_.empty() && !removal_asked_) {
        removal_asked_ = true;
        scene().remove(object());
    }
}

bool TrailRenderer::add_ribbon(std::vector<Ribbon>& out, double now) const {
    Ribbon r;
    r.color = color;
    for (const Point& p : points_) {
        r.points.push_back(p.position);
        // A `time` of 0 or less counts as fully aged, which avoids the division. With time 2, a
        // point 0.5 s old has age 0.25, so a width going from 0.5 to 0 is 0.375 there.
        float age = time > 0 ? static_cast<float>((now - p.time) / time) : 1.0f;
        r.widths.push_back(width + (width_end - width) * std::clamp(age, 0.0f, 1.0f));
    }
    // While emitting, the ribbon reaches the object itself.
    if (emitting) {
        Vec3 head = object().position();
        // Skips the head when it coincides with the last point, which would add a segment of no
        // length. The head has age 0 and so the full width.
        if (r.points.empty() || r.points.back() != head) {
            r.points.push_back(head);
            r.widths.push_back(width);
        }
    }
    // A single point makes no segment; `out` is then left unchanged.
    if (r.points.size() < 2) return false;
    out.push_back(std::move(r));
    return true;
}

// --- ParticleSystem ---------------------------------------------------------

ParticleSystem::ParticleSystem(Scene& scene)
    : scene_(scene), random_(scene.engine().random().next_u32()) {}

void ParticleSystem::add(ParticleEmitter* e) {
    add_unique(emitters_, e);
}
void ParticleSystem::remove(ParticleEmitter* e) {
    erase_item(emitters_, e);
}
void ParticleSystem::add(TrailRenderer* t) {
    add_unique(trails_, t);
}
void ParticleSystem::remove(TrailRenderer* t) {
    erase_item(trails_, t);
}

// Emitters advance by `dt`, while trails compare the time stored in their points with the game
// clock, the same clock add_ribbon's `now` has to come from.
void ParticleSystem::frame(float dt) {
    // Copies: a finished emitter asks for its removal, which only queues.
    auto emitters = emitters_;
    for (ParticleEmitter* e : emitters) e->simulate(dt);
    double now = scene_.engine().clock().game_time;
    auto trails = trails_;
    for (TrailRenderer* t : trails) t->simulate(now);
}

// BillboardSource is abstract and is not registered itself.
void register_render_components(ComponentRegistry& r) {
    r.add<MeshRenderer>();
    r.add<FunnelCloud>();
    r.add<CloudMass>();
    r.add<TerrainRenderer>();
    r.add<Camera>();
    r.add<StageView>();
    r.add<ParticleEmitter>();
    r.add<TrailRenderer>();
}

}  // namespace engine
