// The GL renderer: start-up, the order of a frame's passes, the sun's shadow
// box fitted to the view, and the mesh and shadow passes. The other passes
// live in gl_terrain.cpp, gl_sky.cpp, gl_billboards.cpp and gl_hud.cpp, the
// render targets in gl_targets.cpp.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/gl/gl_renderer_impl.h"
#include "platform/gl/gl_shaders.h"
#include "platform/gl/gl_streaks.h"

namespace engine {

using namespace gl_detail;

namespace {

// A sphere round a unit primitive drawn with `model`.
float bounding_radius(const Mat4& model) {
    return 0.5f * (glm::length(Vec3(model[0])) + glm::length(Vec3(model[1])) +
                   glm::length(Vec3(model[2])));
}

// Shapes with no open edge: from outside only their front faces can show.
bool is_closed(MeshKind kind) {
    return kind == MeshKind::Box || kind == MeshKind::Cylinder || kind == MeshKind::Cone ||
           kind == MeshKind::Sphere || kind == MeshKind::Prism;
}

// Back faces left out or not. The world is left-handed, so a face seen
// from its front runs clockwise on screen.
void set_culling(bool cull) {
    if (cull) {
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

InstanceData to_instance(const MeshInstance& m) {
    InstanceData d;
    std::memcpy(d.model, &m.model[0][0], sizeof d.model);
    d.tint[0] = m.tint.r, d.tint[1] = m.tint.g, d.tint[2] = m.tint.b, d.tint[3] = m.tint.a;
    return d;
}

}  // namespace

GlRenderer::GlRenderer(const RendererOptions& options)
    : options_(options), impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
    Impl& m = *impl_;
    for (int slot = 0; slot < kMeshSlots; ++slot) {
        auto& mesh = m.meshes[slot];
        if (slot % kDetailLevels > 0 && !has_details(static_cast<MeshKind>(slot / kDetailLevels)))
            continue;
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ebo);
    }
    for (auto& [id, t] : m.terrain) {
        glDeleteVertexArrays(1, &t.mesh.vao);
        glDeleteBuffers(1, &t.mesh.vbo);
        glDeleteBuffers(1, &t.mesh.ebo);
    }
    for (GLuint p :
         {m.mesh_programs[0], m.mesh_programs[1], m.shadow_program, m.sky_program,
          m.billboard_program, m.ribbon_program, m.hud_program, m.hud_picture_program,
          m.upscale_program, m.smooth_upscale_program, m.shade_cloud_program, m.shade_disc_program})
        glDeleteProgram(p);
    GLuint buffers[] = {m.instance_vbo, m.billboard_corner_vbo, m.billboard_vbo, m.ribbon_vbo,
                        m.hud_vbo};
    glDeleteBuffers(5, buffers);
    GLuint vaos[] = {m.empty_vao, m.billboard_vao, m.ribbon_vao, m.hud_vao};
    glDeleteVertexArrays(4, vaos);
    GLuint textures[] = {m.atlas_texture, m.shadow_texture, m.puff_texture,
                         m.cloud_texture, m.shade_texture,  m.world_texture};
    glDeleteTextures(6, textures);
    glDeleteBuffers(1, &m.shade_vbo);
    glDeleteVertexArrays(1, &m.shade_vao);
    for (auto& [file, tex] : m.pictures)
        if (tex) glDeleteTextures(1, &tex);
    GLuint fbos[] = {m.shadow_fbo, m.fbo, m.resolve_fbo, m.final_fbo, m.shade_fbo};
    glDeleteFramebuffers(5, fbos);
    GLuint rbs[] = {m.color_rb, m.depth_rb, m.resolve_rb, m.final_rb};
    glDeleteRenderbuffers(4, rbs);
}

std::unique_ptr<GlRenderer> GlRenderer::create(const RendererOptions& options, std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(options));
    if (!r->init(error)) return nullptr;
    return r;
}

bool GlRenderer::init(std::string& error) {
    Impl& m = *impl_;
    const std::string soft_mesh_fragment = gl::with_soft_shadows(gl::kMeshFragment);
    struct {
        GLuint* program;
        const char* name;
        const char* vs;
        const char* fs;
    } programs[] = {
        {&m.mesh_programs[0], "mesh", gl::kMeshVertex, gl::kMeshFragment},
        {&m.mesh_programs[1], "mesh with soft shadows", gl::kMeshVertex,
         soft_mesh_fragment.c_str()},
        {&m.shadow_program, "shadow", gl::kShadowVertex, gl::kShadowFragment},
        {&m.sky_program, "sky", gl::kSkyVertex, gl::kSkyFragment},
        {&m.billboard_program, "billboard", gl::kBillboardVertex, gl::kBillboardFragment},
        {&m.ribbon_program, "ribbon", gl::kRibbonVertex, gl::kRibbonFragment},
        {&m.hud_program, "hud", gl::kHudVertex, gl::kHudFragment},
        {&m.hud_picture_program, "hud pictures", gl::kHudVertex, gl::kHudPictureFragment},
        {&m.upscale_program, "upscale", gl::kUpscaleVertex, gl::kUpscaleFragment},
        {&m.smooth_upscale_program, "smooth upscale", gl::kUpscaleVertex,
         gl::kSmoothUpscaleFragment},
        {&m.shade_cloud_program, "shade map clouds", gl::kSkyVertex, gl::kShadeCloudFragment},
        {&m.shade_disc_program, "shade map discs", gl::kShadeDiscVertex, gl::kShadeDiscFragment},
    };
    for (auto& p : programs) {
        *p.program = gl::build_program(p.name, p.vs, p.fs, error);
        if (!*p.program) return false;
    }
    streaks_ = StreakPass::create(error);
    if (!streaks_) return false;

    glGenBuffers(1, &m.instance_vbo);
    for (int slot = 0; slot < kMeshSlots; ++slot) {
        const auto kind = static_cast<MeshKind>(slot / kDetailLevels);
        const int detail = slot % kDetailLevels;
        // Shapes with one detail share it: the other slots draw the same mesh.
        if (detail > 0 && !has_details(kind)) {
            m.meshes[slot] = m.meshes[slot - detail];
            continue;
        }
        m.meshes[slot].upload(build_primitive(kind, detail));
        for (GLuint a = 2; a <= 6; ++a) glVertexAttribDivisor(a, 1);
    }

    glGenVertexArrays(1, &m.empty_vao);

    // Particles: a unit quad of corners plus per-instance centre/size, colour, rotation.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                             -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    glGenVertexArrays(1, &m.billboard_vao);
    glGenBuffers(1, &m.billboard_corner_vbo);
    glGenBuffers(1, &m.billboard_vbo);
    glBindVertexArray(m.billboard_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.billboard_corner_vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, m.billboard_vbo);
    const GLsizei bstride = 16 * sizeof(float);
    for (GLuint a = 1; a <= 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, bstride,
                              reinterpret_cast<void*>((a - 1) * 4 * sizeof(float)));
        glVertexAttribDivisor(a, 1);
    }

    glGenVertexArrays(1, &m.ribbon_vao);
    glGenBuffers(1, &m.ribbon_vbo);
    glBindVertexArray(m.ribbon_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.ribbon_vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));

    glGenVertexArrays(1, &m.hud_vao);
    glGenBuffers(1, &m.hud_vbo);
    glBindVertexArray(m.hud_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.hud_vbo);
    const GLsizei hstride = sizeof(HudVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, hstride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, hstride,
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, hstride,
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, hstride,
                          reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);

    glGenTextures(1, &m.atlas_texture);
    glBindTexture(GL_TEXTURE_2D, m.atlas_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    if (!make_shadow_map(options_.shadow_map_size, error)) return false;
    make_noise_textures();
    if (!make_shade_map(error)) return false;

    std::vector<std::string> font_errors;
    if (atlas_.load_first_font(options_.fonts, font_errors)) {
        atlas_.add_text(options_.preload_text);
        // Digits and Latin letters show up in every HUD; have them from the start.
        for (char32_t c = 0x20; c < 0x7F; ++c) atlas_.add_code_point(c);
    }
    font_warning_ = atlas_.font_warning(font_errors);
    return true;
}

// Sun shadow map: depth compared in hardware, filtered for PCF.
bool GlRenderer::make_shadow_map(int size, std::string& error) {
    Impl& m = *impl_;
    size = std::clamp(size, 256, 4096);
    if (m.shadow_texture) glDeleteTextures(1, &m.shadow_texture);
    if (m.shadow_fbo) glDeleteFramebuffers(1, &m.shadow_fbo);
    glGenTextures(1, &m.shadow_texture);
    glBindTexture(GL_TEXTURE_2D, m.shadow_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    set_texture_sampling(false, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m.shadow_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m.shadow_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.shadow_texture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        error = "shadow map framebuffer is incomplete";
        return false;
    }
    m.shadow_size = size;
    m.shadow_age = Impl::kShadowNeverDrawn;  // drawn afresh at the next frame
    options_.shadow_map_size = size;
    return true;
}

void GlRenderer::draw(const RenderFrame& frame, const std::function<void()>& meanwhile) {
    Impl& m = *impl_;
    stats_ = RenderStats{};
    ensure_targets(frame.width, frame.height);
    stats_.world_width = m.world_width, stats_.world_height = m.world_height;

    // Camera: left-handed view and projection, as the world frame is.
    const CameraView& cam = frame.camera;
    Vec3 forward = cam.rotation * kForward, up = cam.rotation * kUp;
    m.view = glm::lookAtLH(cam.position, cam.position + forward, up);
    float aspect = static_cast<float>(m.width) / static_cast<float>(m.height);
    float near_plane = std::max(0.01f, cam.near_plane);
    float far_plane = std::max(near_plane + 0.01f, cam.far_plane);
    m.proj = glm::perspectiveLH_NO(glm::radians(std::clamp(cam.fov_degrees, 1.0f, 170.0f)), aspect,
                                   near_plane, far_plane);
    m.view_proj = m.proj * m.view;

    // Timing a pass waits for the GPU, so it is only done when asked.
    const auto cpu_ms = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
    };
    auto mark = std::chrono::steady_clock::now();
    double cpu_mark = options_.time_passes ? cpu_ms() : 0.0;
    const auto timed = [&](RenderStats::Pass pass) {
        if (!options_.time_passes) return;
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        const double cpu_now = cpu_ms();
        stats_.pass_ms[pass] += std::chrono::duration<double, std::milli>(now - mark).count();
        stats_.pass_cpu_ms[pass] += cpu_now - cpu_mark;
        mark = now, cpu_mark = cpu_now;
    };
    m.mesh_program = m.mesh_programs[options_.soft_shadows ? 1 : 0];
    fit_shadow_box(frame);
    sort_meshes(frame);
    sync_terrain(frame);
    if (m.shadow_due && !m.shadow_late) draw_shadows(frame);
    stats_.shadow_map_drawn = m.shadow_due;
    draw_shade_map(frame);
    timed(RenderStats::Shadows);

    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glViewport(0, 0, m.world_width, m.world_height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(frame.environment.fog_color.r, frame.environment.fog_color.g,
                 frame.environment.fog_color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The frame stays opaque (alpha 1 from the clear) whatever blends onto it,
    // so screenshots come out without holes.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    // Opaque first, then the sky where nothing covers it (so its pixels are
    // only shaded where it shows), then what blends over both.
    draw_meshes(frame, false);
    timed(RenderStats::Opaque);
    draw_sky(frame);
    timed(RenderStats::Sky);
    draw_meshes(frame, true);
    timed(RenderStats::Blended);
    draw_billboards(frame);
    draw_ribbons(frame);
    stats_.draw_calls +=
        streaks_->draw(frame, m.view_proj, focal_pixels(frame.camera, m.world_height));
    timed(RenderStats::Billboards);
    if (m.shadow_due && m.shadow_late) {
        draw_shadows(frame);
        timed(RenderStats::Shadows);
    }
    if (meanwhile) {
        // Sends the world to the rasteriser threads; scaling it up waits for them.
        glFlush();
        meanwhile();
        mark = std::chrono::steady_clock::now();
        if (options_.time_passes) cpu_mark = cpu_ms();
    }
    upscale_world();
    timed(RenderStats::Upscale);
    draw_hud(frame);
    timed(RenderStats::Hud);
    if (over_hud) over_hud(m.width, m.height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    present();
}

// The sun's orthographic box: around what the camera sees of the ground out
// to `shadow_distance` (and what stands on it), in a light frame fixed to
// the world, its edges on whole texels and its size in steps, so shadows
// neither crawl nor swim as the camera moves.
void GlRenderer::fit_shadow_box(const RenderFrame& frame) {
    Impl& m = *impl_;
    const CameraView& cam = frame.camera;
    const Vec3 sun = sun_direction(frame.environment);
    const Vec3 light_up = std::abs(sun.y) > 0.99f ? kForward : kUp;
    const Mat4 light_view = glm::lookAtLH(-sun * 2000.0f, Vec3(0), light_up);

    const float reach = std::max(options_.shadow_distance, 10.0f) + std::max(cam.extra_reach, 0.0f);
    const float tan_y = half_fov_tan(cam);
    const float tan_x =
        tan_y * static_cast<float>(m.width) / static_cast<float>(std::max(m.height, 1));
    const float ground = std::min(0.0f, cam.position.y - 1.0f);
    Vec3 lo(1e30f), hi(-1e30f);
    const auto add = [&](Vec3 p) {
        const Vec3 l = Vec3(light_view * Vec4(p, 1.0f));
        lo = glm::min(lo, l), hi = glm::max(hi, l);
    };
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            const Vec3 dir = glm::normalize(cam.rotation * Vec3(sx * tan_x, sy * tan_y, 1.0f));
            float t = reach;
            if (dir.y < -1e-3f) t = std::min(t, (cam.position.y - ground) / -dir.y);
            const Vec3 hit = cam.position + dir * t;
            // What stands on the ground there casts into the view too.
            add(hit), add(hit + Vec3(0, 30, 0)), add(cam.position + dir * std::min(t, 5.0f));
        }
    }
    const float size = static_cast<float>(m.shadow_size);
    const float step = 8.0f;
    const float w = std::ceil((hi.x - lo.x) / step) * step + step,
                h = std::ceil((hi.y - lo.y) / step) * step + step;
    // Between drawings the map and its box stay as they were, unless the sun
    // turned or the box grew or shrank (the view zoomed, a camera changed).
    const bool forced = m.shadow_age >= Impl::kShadowNeverDrawn || sun != m.shadow_sun ||
                        std::max(w, h) != m.shadow_box_size;
    m.shadow_due = ++m.shadow_age >= std::max(options_.shadow_interval, 1) || forced;
    // A regular redraw between frames that reuse the map goes after the
    // world, for the frames that follow: the rasteriser threads draw it
    // with the world while this thread is busy elsewhere. One forced by the
    // sun or the box (or a fresh map) is drawn before the world that needs it.
    m.shadow_late = m.shadow_due && !forced && options_.shadow_interval > 1;
    if (!m.shadow_due) return;
    m.shadow_age = 0;
    m.shadow_sun = sun;
    m.shadow_box_size = std::max(w, h);
    const float tx = w / size, ty = h / size;
    const float x0 = std::floor((lo.x - step * 0.5f) / tx) * tx,
                y0 = std::floor((lo.y - step * 0.5f) / ty) * ty;
    m.light_view_proj =
        glm::orthoLH_NO(x0, x0 + w, y0, y0 + h, lo.z - 300.0f, hi.z + 50.0f) * light_view;
    m.shadow_texel = 1.0f / size;
    m.shadow_texels_per_metre = size / std::max(w, h);
}

// Meshes into batches: shadow casters by mesh, opaque by (material, mesh)
// and near to far inside each (so the depth test spares the pixels behind),
// blended ones far to near so they layer correctly; their instance data
// uploaded. Round shapes small on screen (or in the shadow map) are drawn at
// a coarser detail, and what is smaller than a pixel there is left out.
void GlRenderer::sort_meshes(const RenderFrame& frame) {
    Impl& m = *impl_;
    const CameraView& cam = frame.camera;
    const Vec3 forward = cam.rotation * kForward;
    const auto material_of = [&](const MeshInstance& inst) -> const MaterialDesc* {
        return inst.material < frame.materials.size() ? &frame.materials[inst.material] : nullptr;
    };
    const auto blended = [&](const MeshInstance& inst) {
        const MaterialDesc* mat = material_of(inst);
        return mat && mat->blend != BlendMode::Opaque;
    };
    m.instances.clear();
    m.shadow_batches.clear();
    m.opaque_batches.clear();
    m.blended_batches.clear();
    const auto append = [&](std::vector<Batch>& batches, const MeshInstance& inst, int slot,
                            bool by_material, bool cull) {
        std::uint32_t mat = by_material ? inst.material : 0;
        if (batches.empty() || batches.back().mesh != slot || batches.back().material != mat ||
            batches.back().cull != cull)
            batches.push_back({slot, mat, m.instances.size(), 0, cull});
        m.instances.push_back(to_instance(inst));
        ++batches.back().count;
    };
    // The size in pixels (or texels) below which a round shape takes the next detail.
    constexpr float kDetailPixels[kDetailLevels - 1] = {36.0f, 12.0f};
    constexpr float kSmallest = 0.4f;  // radius in pixels below which nothing is drawn
    const auto slot_for = [&](const MeshInstance& inst, float pixels) {
        const int k = static_cast<int>(inst.mesh);
        const int kind = k >= 0 && k < kMeshCount ? k : 0;
        int detail = 0;
        if (has_details(static_cast<MeshKind>(kind)))
            while (detail < kDetailLevels - 1 && pixels < kDetailPixels[detail]) ++detail;
        return static_cast<std::uint8_t>(kind * kDetailLevels + detail);
    };
    const float focal = focal_pixels(cam, m.world_height);
    const auto& meshes = frame.meshes;
    // What lies outside the view (or, for the shadow map, outside the sun's
    // box) is not sent: software GL shades every vertex on one thread.
    const Frustum view(m.view_proj), sun_box(m.light_view_proj);
    auto& seen = m.visibility;
    auto& depth = m.scratch;
    seen.assign(meshes.size(), 0);
    depth.assign(meshes.size(), 0.0f);
    m.view_slot.resize(meshes.size());
    m.shadow_slot.resize(meshes.size());
    m.closed.resize(meshes.size());
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const MeshInstance& inst = meshes[i];
        const Vec3 centre(inst.model[3]);
        const float radius = bounding_radius(inst.model);
        const float z = glm::dot(centre - cam.position, forward);
        depth[i] = z;
        const float pixels = z > radius ? radius * focal / z : 1e9f;
        const float texels = radius * m.shadow_texels_per_metre;
        std::uint8_t bits = 0;
        if (pixels >= kSmallest && view.touches(centre, radius)) bits |= 1;
        if (m.shadow_due && inst.casts_shadow && texels >= kSmallest &&
            sun_box.touches(centre, radius))
            bits |= 2;
        seen[i] = bits;
        m.view_slot[i] = slot_for(inst, pixels);
        m.shadow_slot[i] = slot_for(inst, texels);
        // A mirroring matrix turns the faces' winding round: those are drawn with both sides.
        const Vec3 c0(inst.model[0]), c1(inst.model[1]), c2(inst.model[2]);
        m.closed[i] = static_cast<std::uint8_t>(is_closed(inst.mesh) &&
                                                glm::dot(c0, glm::cross(c1, c2)) > 0.0f);
    }
    // Sorted by a key: the high bits the batch, the low ones the order inside it.
    auto& keys = m.sort_keys;
    // Opaque meshes near to far in sixteenths of a metre; blended ones far to
    // near in 256ths out to 4 km, as they layer by it: a control's arrow 2 cm
    // in front of its pad must be drawn after the pad.
    const auto depth_bits = [](float z, bool far_first) {
        const auto q = far_first
                           ? static_cast<std::uint32_t>(std::clamp(z, 0.0f, 4095.99f) * 256.0f)
                           : static_cast<std::uint32_t>(std::clamp(z, 0.0f, 65535.0f) * 16.0f);
        return static_cast<std::uint64_t>(far_first ? 0xFFFFFu - q : q) & 0xFFFFFu;
    };
    const auto run = [&](std::vector<Batch>& batches, auto take, auto key_of,
                         const std::vector<std::uint8_t>& slots, bool by_material, bool cull) {
        keys.clear();
        for (std::uint32_t i = 0; i < meshes.size(); ++i)
            if (take(i)) keys.push_back(key_of(i) << 20 | i);
        std::sort(keys.begin(), keys.end());
        for (std::uint64_t key : keys) {
            const auto i = static_cast<std::uint32_t>(key & 0xFFFFFu);
            append(batches, meshes[i], slots[i], by_material, cull && m.closed[i]);
        }
    };
    // Indices fit in 20 bits: a frame holds far fewer meshes than a million.
    const std::size_t limit = std::min<std::size_t>(meshes.size(), 0xFFFFFu);
    const auto index_ok = [&](std::uint32_t i) { return i < limit; };
    run(
        m.shadow_batches,
        [&](std::uint32_t i) { return index_ok(i) && (seen[i] & 2) && !blended(meshes[i]); },
        [&](std::uint32_t i) {
            return static_cast<std::uint64_t>(m.shadow_slot[i]) << 1 | m.closed[i];
        },
        m.shadow_slot, false, true);
    // Wide flat pieces lying on the ground (the ground itself, fields, yards,
    // roads) go after everything else, the highest first: each one then
    // covers those under it before they are drawn, so software GL shades a
    // pixel of the ground once instead of once a layer.
    auto& is_flat = m.flat;
    is_flat.assign(meshes.size(), 0);
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const MeshInstance& inst = meshes[i];
        if (inst.mesh != MeshKind::Plane) continue;
        const Vec3 x(inst.model[0]), z(inst.model[2]);
        const Vec3 n = glm::cross(z, x);
        if (glm::length(x) * glm::length(z) < 400.0f || glm::length(n) < 1e-6f) continue;
        is_flat[i] = std::abs(glm::normalize(n).y) > 0.95f;
    }
    const auto flat_rank = [&](std::uint32_t i) -> std::uint64_t {
        const MeshInstance& inst = meshes[i];
        // Centimetres from 40 m under the ground to 123 m over it, highest first.
        const auto cm =
            static_cast<std::uint64_t>(std::clamp(inst.model[3].y + 40.0f, 0.0f, 163.83f) * 100.0f);
        return 0x3FFFu - std::min<std::uint64_t>(cm, 0x3FFFu);
    };
    run(
        m.opaque_batches,
        [&](std::uint32_t i) { return index_ok(i) && (seen[i] & 1) && !blended(meshes[i]); },
        // 44 bits: whether flat on the ground, then its height's rank and
        // material, or else material, mesh slot, culling and depth.
        [&](std::uint32_t i) {
            const std::uint64_t material = meshes[i].material & 0x3FFu;
            if (is_flat[i]) return std::uint64_t{1} << 43 | flat_rank(i) << 29 | material << 19;
            return material << 33 | static_cast<std::uint64_t>(m.view_slot[i]) << 25 |
                   static_cast<std::uint64_t>(m.closed[i]) << 24 | depth_bits(depth[i], false);
        },
        m.view_slot, true, true);
    // Blended: far to near over every batch, so they layer; both sides drawn, as
    // the far side shows through the near one.
    run(
        m.blended_batches,
        [&](std::uint32_t i) { return index_ok(i) && (seen[i] & 1) && blended(meshes[i]); },
        [&](std::uint32_t i) { return depth_bits(depth[i], true); }, m.view_slot, true, false);

    glBindBuffer(GL_ARRAY_BUFFER, m.instance_vbo);
    std::size_t bytes = m.instances.size() * sizeof(InstanceData);
    // Orphan the old storage so the driver need not wait for last frame's draws.
    if (bytes > m.instance_capacity) m.instance_capacity = std::max(bytes, m.instance_capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.instance_capacity), nullptr,
                 GL_STREAM_DRAW);
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m.instances.data());
}

namespace {

// Points the per-instance attributes of the bound mesh VAO at a batch's range.
void bind_instances(std::size_t first) {
    auto base = first * sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(2 + c);
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + 16 * sizeof(float)));
}

}  // namespace

// Depth only, with the bound program's matrix set: the sun's shadow map.
void GlRenderer::draw_depth_batches(const std::vector<Batch>& batches) {
    Impl& m = *impl_;
    glBindBuffer(GL_ARRAY_BUFFER, m.instance_vbo);
    for (const Batch& b : batches) {
        const auto& mesh = m.meshes[b.mesh];
        glBindVertexArray(mesh.vao);
        set_culling(b.cull);
        stats_.shadow_instances += static_cast<int>(b.count);
        stats_.shadow_triangles += static_cast<long long>(b.count) * mesh.index_count / 3;
        if (options_.instancing) {
            bind_instances(b.first);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b.count));
            ++stats_.draw_calls, ++stats_.shadow_draw_calls;
            continue;
        }
        for (GLuint a = 2; a <= 6; ++a) glDisableVertexAttribArray(a);
        for (std::size_t i = b.first; i < b.first + b.count; ++i) {
            for (GLuint c = 0; c < 4; ++c) glVertexAttrib4fv(2 + c, m.instances[i].model + 4 * c);
            glDrawElements(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr);
            ++stats_.draw_calls, ++stats_.shadow_draw_calls;
        }
    }
}

void GlRenderer::draw_shadows(const RenderFrame& frame) {
    Impl& m = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, m.shadow_fbo);
    glViewport(0, 0, m.shadow_size, m.shadow_size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Slope-scaled offset keeps lit faces from shadowing themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(m.shadow_program);
    set_mat4(m.shadow_program, "u_light_view_proj", m.light_view_proj);
    draw_depth_batches(m.shadow_batches);
    set_culling(false);
    draw_terrain(frame, TerrainPass::Shadow);
    glDisable(GL_POLYGON_OFFSET_FILL);
    m.map_light_view_proj = m.light_view_proj;
}

void GlRenderer::draw_meshes(const RenderFrame& frame, bool blended) {
    Impl& m = *impl_;
    GLuint p = m.mesh_program;
    glUseProgram(p);
    set_mat4(p, "u_view_proj", m.view_proj);
    set_mat4(p, "u_light_view_proj", m.map_light_view_proj);
    set_world_uniforms(p, frame);
    glUniform1f(uniform(p, "u_shadows"), 1.0f);
    glUniform2f(uniform(p, "u_shadow_texel"), m.shadow_texel, m.shadow_texel);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m.shadow_texture);
    glUniform1i(uniform(p, "u_shadow_map"), 0);
    GLint lit_loc = uniform(p, "u_lit"), emissive_loc = uniform(p, "u_emissive");

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glBindBuffer(GL_ARRAY_BUFFER, m.instance_vbo);

    const MaterialDesc fallback{};  // an index past the list draws plain white, lit
    auto run = [&](const std::vector<Batch>& batches) {
        for (const Batch& b : batches) {
            const MaterialDesc& mat =
                b.material < frame.materials.size() ? frame.materials[b.material] : fallback;
            glUniform1f(lit_loc, mat.lit ? 1.0f : 0.0f);
            glUniform1f(emissive_loc, std::clamp(mat.emissive, 0.0f, 1.0f));
            if (mat.blend == BlendMode::Opaque) {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            } else {
                glEnable(GL_BLEND);
                glDepthMask(GL_FALSE);
                if (mat.blend == BlendMode::Additive)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            const auto& mesh = m.meshes[b.mesh];
            glBindVertexArray(mesh.vao);
            set_culling(b.cull);
            ++stats_.batches;
            stats_.instances += static_cast<int>(b.count);
            stats_.triangles += static_cast<long long>(b.count) * mesh.index_count / 3;
            if (options_.instancing) {
                bind_instances(b.first);
                glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr,
                                        static_cast<GLsizei>(b.count));
                ++stats_.draw_calls;
            } else {
                // One draw per mesh, the instance data given as constant attributes.
                for (GLuint a = 2; a <= 6; ++a) glDisableVertexAttribArray(a);
                for (std::size_t i = b.first; i < b.first + b.count; ++i) {
                    const InstanceData& d = m.instances[i];
                    for (GLuint c = 0; c < 4; ++c) glVertexAttrib4fv(2 + c, d.model + 4 * c);
                    glVertexAttrib4fv(6, d.tint);
                    glDrawElements(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr);
                    ++stats_.draw_calls;
                }
            }
        }
    };
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    if (blended) {
        run(m.blended_batches);
        set_culling(false);
    } else {
        // The ground after what stands on it: the depth test then spares its
        // pixels under them. Strictly nearer only, so a mark lying flat on
        // the ground keeps winning there as when the ground went first.
        run(m.opaque_batches);
        // Software GL rasterises what it was sent only once it is flushed:
        // the meshes are drawn on its threads while the ground is sent.
        glFlush();
        set_culling(false);
        glDepthFunc(GL_LESS);
        draw_terrain(frame, TerrainPass::Lit);
        glDepthFunc(GL_LEQUAL);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
