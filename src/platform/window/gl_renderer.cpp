// The GL renderer: start-up, render targets, the order of a frame's passes,
// and the mesh, shadow, sky, particle and trail passes, then read-back. The
// terrain and HUD passes live in gl_terrain.cpp and gl_hud.cpp.
#include "platform/window/gl_renderer_impl.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "platform/window/gl_shaders.h"
#include "platform/window/gl_streaks.h"

namespace engine {

using namespace gl_detail;

namespace {

// Packs the matrix as 16 floats, column by column, followed by the tint. bind_instances reads the
// same layout by offset, so the two must change together.
InstanceData to_instance(const MeshInstance& m) {
    InstanceData d;
    std::memcpy(d.model, &m.model[0][0], sizeof d.model);
    d.tint[0] = m.tint.r, d.tint[1] = m.tint.g, d.tint[2] = m.tint.b, d.tint[3] = m.tint.a;
    return d;
}

}  // namespace

// Makes no GL objects; init() does that, and create() runs both so that a caller gets either a
// working renderer or null.
GlRenderer::GlRenderer(const RendererOptions& options)
    : options_(options), impl_(std::make_unique<Impl>()) {}

// The GL context has to be current here. GL ignores zero names when deleting, so the resolve
// objects need no test when multisampling is off.
GlRenderer::~GlRenderer() {
    Impl& m = *impl_;
    for (auto& mesh : m.meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ebo);
    }
    for (auto& [id, t] : m.terrain) {
        glDeleteVertexArrays(1, &t.mesh.vao);
        glDeleteBuffers(1, &t.mesh.vbo);
        glDeleteBuffers(1, &t.mesh.ebo);
    }
    for (GLuint p : {m.mesh_program, m.shadow_program, m.sky_program, m.billboard_program,
                     m.ribbon_program, m.hud_program})
        glDeleteProgram(p);
    // The counts passed to the delete calls from here on are written by hand and have to match the
    // length of each array.
    GLuint buffers[] = {m.instance_vbo, m.billboard_corner_vbo, m.billboard_vbo, m.ribbon_vbo, m.hud_vbo};
    glDeleteBuffers(5, buffers);
    GLuint vaos[] = {m.empty_vao, m.billboard_vao, m.ribbon_vao, m.hud_vao};
    glDeleteVertexArrays(4, vaos);
    GLuint textures[] = {m.atlas_texture, m.shadow_texture};
    glDeleteTextures(2, textures);
    GLuint fbos[] = {m.shadow_fbo, m.fbo, m.resolve_fbo};
    glDeleteFramebuffers(3, fbos);
    GLuint rbs[] = {m.color_rb, m.depth_rb, m.resolve_rb};
    glDeleteRenderbuffers(3, rbs);
}

std::unique_ptr<GlRenderer> GlRenderer::create(const RendererOptions& options, std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(options));
    // On failure r goes out of scope, and its destructor releases whatever init() had made up to
    // that point.
    if (!r->init(error)) return nullptr;
    return r;
}

// Builds the programs first, then the vertex layouts, textures and shadow target. A program,
// streak pass or shadow framebuffer that cannot be made ends start-up with false; a missing font
// does not, and is kept as a warning instead.
bool GlRenderer::init(std::string& error) {
    Impl& m = *impl_;
    struct {
        GLuint* program;
        const char* name;
        const char* vs;
        const char* fs;
    } programs[] = {
        {&m.mesh_program, "mesh", gl::kMeshVertex, gl::kMeshFragment},
        {&m.shadow_program, "shadow", gl::kShadowVertex, gl::kShadowFragment},
        {&m.sky_program, "sky", gl::kSkyVertex, gl::kSkyFragment},
        {&m.billboard_program, "billboard", gl::kBillboardVertex, gl::kBillboardFragment},
        {&m.ribbon_program, "ribbon", gl::kRibbonVertex, gl::kRibbonFragment},
        {&m.hud_program, "hud", gl::kHudVertex, gl::kHudFragment},
    };
    for (auto& p : programs) {
        *p.program = gl::build_program(p.name, p.vs, p.fs, error);
        if (!*p.program) return false;
    }
    streaks_ = StreakPass::create(error);
    if (!streaks_) return false;

    glGenBuffers(1, &m.instance_vbo);
    // Divisors are stored in the bound VAO, so this loop relies on upload() leaving the mesh's VAO
    // bound. Attributes 2 to 5 hold the matrix columns and 6 the tint; their pointers are set
    // later, for each batch, by bind_instances.
    for (int k = 0; k < kMeshCount; ++k) {
        m.meshes[k].upload(build_primitive(static_cast<MeshKind>(k)));
        for (GLuint a = 2; a <= 6; ++a) glVertexAttribDivisor(a, 1);
    }

    // The sky pass reads no vertex attributes, but a core profile still refuses to draw without a
    // VAO bound.
    glGenVertexArrays(1, &m.empty_vao);

    // Particles: a unit quad of corners plus per-instance centre/size, colour, rotation.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &m.billboard_vao);
    glGenBuffers(1, &m.billboard_corner_vbo);
    glGenBuffers(1, &m.billboard_vbo);
    glBindVertexArray(m.billboard_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.billboard_corner_vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, m.billboard_vbo);
    // Nine floats per particle: centre and size in the first four, colour in the next four,
    // rotation last. draw_billboards writes them in this order.
    const GLsizei bstride = 9 * sizeof(float);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, bstride, nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, bstride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, bstride, reinterpret_cast<void*>(8 * sizeof(float)));
    // Attribute 0 keeps its divisor of 0, so the six corners are walked again for each particle
    // while these three advance once per particle.
    for (GLuint a = 1; a <= 3; ++a) glVertexAttribDivisor(a, 1);

    glGenVertexArrays(1, &m.ribbon_vao);
    glGenBuffers(1, &m.ribbon_vbo);
    glBindVertexArray(m.ribbon_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.ribbon_vbo);
    glEnableVertexAttribArray(0);
    // Seven floats per vertex, position then colour, matching what draw_ribbons appends and the 7
    // it divides by to get the vertex count.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));

    glGenVertexArrays(1, &m.hud_vao);
    glGenBuffers(1, &m.hud_vbo);
    glBindVertexArray(m.hud_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.hud_vbo);
    // The offsets below count floats in HudVertex: position at 0, atlas coordinates at 2, colour
    // at 4, textured at 8. Reordering that struct means changing them too.
    const GLsizei hstride = sizeof(HudVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, hstride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, hstride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, hstride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, hstride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);

    glGenTextures(1, &m.atlas_texture);
    glBindTexture(GL_TEXTURE_2D, m.atlas_texture);
    // The default minifying filter expects mipmaps, and without them the texture would count as
    // incomplete. Storage is not allocated here; draw_hud uploads the image when the atlas version
    // differs from the one last sent.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Sun shadow map: depth compared in hardware, filtered for PCF.
    int size = std::max(256, options_.shadow_map_size);
    glGenTextures(1, &m.shadow_texture);
    glBindTexture(GL_TEXTURE_2D, m.shadow_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m.shadow_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m.shadow_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.shadow_texture, 0);
    // This framebuffer has depth and no colour attachment, so drawing and reading colour are both
    // switched off before its completeness is checked.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "shadow map framebuffer is incomplete";
        return false;
    }
    // Keeps the clamped size, since the shadow viewport and both texel calculations read this
    // option. A request for 100 makes a 256 texture, and 100 must not be used afterwards.
    options_.shadow_map_size = size;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    std::vector<std::string> font_errors;
    if (atlas_.load_first_font(options_.fonts, font_errors)) {
        atlas_.add_text(options_.preload_text);
        // Digits and Latin letters show up in every HUD; have them from the start.
        for (char32_t c = 0x20; c < 0x7F; ++c) atlas_.add_code_point(c);
    }
    font_warning_ = atlas_.font_warning(font_errors);
    return true;
}

// Makes the off-screen colour and depth buffers the frame is drawn into, and does nothing while
// the size stays the same. It leaves framebuffer bindings changed, so callers bind what they need
// afterwards.
void GlRenderer::ensure_targets(int width, int height) {
    Impl& m = *impl_;
    // A zero or negative size becomes 1, which keeps the storage valid and the aspect ratio in
    // draw() free of division by zero.
    width = std::max(1, width), height = std::max(1, height);
    if (m.fbo && m.width == width && m.height == height) return;
    if (m.fbo) {
        GLuint fbos[] = {m.fbo, m.resolve_fbo};
        glDeleteFramebuffers(2, fbos);
        GLuint rbs[] = {m.color_rb, m.depth_rb, m.resolve_rb};
        glDeleteRenderbuffers(3, rbs);
        // The resolve names must return to zero because they are only made again when samples is
        // above 0, and draw() tests resolve_fbo to decide whether to resolve.
        m.fbo = m.resolve_fbo = m.color_rb = m.depth_rb = m.resolve_rb = 0;
    }
    int samples = std::max(0, options_.msaa_samples);
    glGenFramebuffers(1, &m.fbo);
    glGenRenderbuffers(1, &m.color_rb);
    glGenRenderbuffers(1, &m.depth_rb);
    glBindRenderbuffer(GL_RENDERBUFFER, m.color_rb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m.depth_rb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.color_rb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m.depth_rb);
    // glReadPixels cannot read a multisampled framebuffer, and a multisampled blit cannot change
    // size, so the samples are first resolved into this plain buffer.
    if (samples > 0) {
        glGenFramebuffers(1, &m.resolve_fbo);
        glGenRenderbuffers(1, &m.resolve_rb);
        glBindRenderbuffer(GL_RENDERBUFFER, m.resolve_rb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, m.resolve_fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.resolve_rb);
    }
    m.width = width, m.height = height;
}

// Runs a whole frame: matrices, batches and the instance upload come first because later passes
// read them, and the shadow map is drawn before the meshes that sample it. The finished picture is
// then copied to the default framebuffer.
void GlRenderer::draw(const RenderFrame& frame) {
    Impl& m = *impl_;
    stats_ = RenderStats{};
    ensure_targets(frame.width, frame.height);

    // Camera: left-handed view and projection, as the world frame is.
    const CameraView& cam = frame.camera;
    Vec3 forward = cam.rotation * kForward, up = cam.rotation * kUp;
    m.view = glm::lookAtLH(cam.position, cam.position + forward, up);
    float aspect = static_cast<float>(m.width) / static_cast<float>(m.height);
    // A near plane of 0 would break the perspective divide, and equal planes would divide by zero.
    // With both given as 0 they become 0.01 and 0.02.
    float near_plane = std::max(0.01f, cam.near_plane);
    float far_plane = std::max(near_plane + 0.01f, cam.far_plane);
    m.proj = glm::perspectiveLH_NO(glm::radians(std::clamp(cam.fov_degrees, 1.0f, 170.0f)), aspect,
                                   near_plane, far_plane);
    m.view_proj = m.proj * m.view;

    // Sun: an orthographic box around the point the camera looks at.
    Vec3 sun = frame.environment.sun_direction;
    // A zero-length sun direction cannot be normalised, so it falls back to straight down. The
    // vector points the way the light travels, which is why the light's eye sits at focus minus
    // sun.
    sun = glm::length(sun) > 1e-6f ? glm::normalize(sun) : Vec3(0, -1, 0);
    float radius = options_.shadow_radius;
    // Moves the box forward so that more of it lies in view: with a radius of 50 the centre is 30
    // units ahead of the camera.
    Vec3 focus = cam.position + forward * (radius * 0.6f);
    // An up vector parallel to the sun would give lookAtLH a zero cross product, so a nearly
    // vertical sun uses the forward axis.
    Vec3 light_up = std::abs(sun.y) > 0.99f ? kForward : kUp;
    Mat4 light_view = glm::lookAtLH(focus - sun * (radius * 3.0f), focus, light_up);
    // Snap to whole shadow-map texels so shadows do not crawl as the camera moves.
    float texel = 2.0f * radius / static_cast<float>(options_.shadow_map_size);
    // The world origin in light space is moved down to a whole number of texels. With radius 64
    // and a 1024 map a texel is 0.125, so 10.3 becomes 10.25 and the view shifts by 0.05.
    Vec4 origin = light_view * Vec4(0, 0, 0, 1);
    light_view[3][0] -= origin.x - std::floor(origin.x / texel) * texel;
    light_view[3][1] -= origin.y - std::floor(origin.y / texel) * texel;
    // The eye stands three radii before the focus and the far plane is at six, so depth reaches
    // about as far beyond the focus as before it.
    m.light_view_proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.1f, radius * 6.0f) * light_view;

    // Sort meshes into batches: shadow casters by mesh, opaque by (mesh,
    // material), blended ones far to near so they layer correctly.
    const auto material_of = [&](const MeshInstance& inst) -> const MaterialDesc* {
        // A material index past the list yields null, which blended() treats as opaque.
        // draw_meshes then supplies its fallback material for that batch.
        return inst.material < frame.materials.size() ? &frame.materials[inst.material] : nullptr;
    };
    const auto blended = [&](const MeshInstance& inst) {
        const MaterialDesc* mat = material_of(inst);
        return mat && mat->blend != BlendMode::Opaque;
    };
    const auto mesh_index = [](const MeshInstance& inst) {
        int k = static_cast<int>(inst.mesh);
        // A mesh kind outside the known range draws as mesh 0, keeping the later lookups in
        // m.meshes within bounds.
        return k >= 0 && k < kMeshCount ? k : 0;
    };
    // The three batch lists hold ranges into this one shared array. A mesh that casts a shadow and
    // is opaque is stored twice, once for each list.
    m.instances.clear();
    m.shadow_batches.clear();
    m.opaque_batches.clear();
    m.blended_batches.clear();
    // Extends the last batch while mesh and material match, otherwise starts a new one: meshes A,
    // A, B give ranges 0 to 1 and 2. Input must already be grouped, and one list has to be filled
    // before the next is begun, or a range would cover another list's instances.
    const auto append = [&](std::vector<Batch>& batches, const MeshInstance& inst, bool by_material) {
        int mesh = mesh_index(inst);
        // Shadow batches ignore the material, so instances of one mesh merge whatever they are
        // made of.
        std::uint32_t mat = by_material ? inst.material : 0;
        if (batches.empty() || batches.back().mesh != mesh || batches.back().material != mat)
            batches.push_back({mesh, mat, m.instances.size(), 0});
        m.instances.push_back(to_instance(inst));
        ++batches.back().count;
    };
    const auto& meshes = frame.meshes;
    auto& order = m.order;
    order.resize(meshes.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return mesh_index(meshes[a]) < mesh_index(meshes[b]);
    });
    for (std::uint32_t i : order)
        if (meshes[i].casts_shadow && !blended(meshes[i])) append(m.shadow_batches, meshes[i], false);
    // Being stable, this sort keeps the mesh order within each material. As (mesh, material)
    // pairs, (0,1), (0,0), (1,0) become (0,0), (1,0), (0,1).
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return meshes[a].material < meshes[b].material;
    });
    for (std::uint32_t i : order)
        if (!blended(meshes[i])) append(m.opaque_batches, meshes[i], true);
    order.clear();
    // Borrows the scratch array that draw_billboards and draw_ribbons refill later, so these
    // depths are valid only until the batches are built.
    std::vector<float>& depth = m.scratch;
    depth.assign(meshes.size(), 0.0f);
    for (std::uint32_t i = 0; i < meshes.size(); ++i) {
        if (!blended(meshes[i])) continue;
        order.push_back(i);
        // Distance is measured along the view direction from the matrix's translation column, so a
        // large mesh is sorted by its origin, not its nearest face.
        depth[i] = glm::dot(Vec3(meshes[i].model[3]) - cam.position, forward);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return depth[a] > depth[b]; });
    for (std::uint32_t i : order) append(m.blended_batches, meshes[i], true);

    glBindBuffer(GL_ARRAY_BUFFER, m.instance_vbo);
    std::size_t bytes = m.instances.size() * sizeof(InstanceData);
    if (bytes > m.instance_capacity) {
        // Growing at least twofold avoids a new size for each small increase: with 8000 bytes held
        // and 9000 needed, the buffer becomes 16000.
        m.instance_capacity = std::max(bytes, m.instance_capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.instance_capacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.instance_capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m.instances.data());

    // Terrain is brought up to date before the shadow pass, which draws it as well as the main
    // pass does.
    sync_terrain(frame);
    draw_shadows(frame);

    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glViewport(0, 0, m.width, m.height);
    // glClear obeys the write masks, so depth writes must be on here and the alpha mask may only
    // be set after the clear.
    glDepthMask(GL_TRUE);
    glClearColor(frame.environment.sky_horizon.r, frame.environment.sky_horizon.g,
                 frame.environment.sky_horizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The frame stays opaque (alpha 1 from the clear) whatever blends onto it,
    // so screenshots come out without holes.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    draw_sky(frame);
    draw_meshes(frame);
    draw_billboards(frame);
    draw_ribbons(frame);
    // The streak pass counts its own draw calls and returns them, unlike the other passes, which
    // add to stats_ directly.
    stats_.draw_calls += streaks_->draw(frame, m.view_proj);
    draw_hud(frame);
    // Without this the next frame's clear could not write alpha.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    if (m.resolve_fbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.resolve_fbo);
        glBlitFramebuffer(0, 0, m.width, m.height, 0, 0, m.width, m.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // An output size that is not positive means the render size. When the two differ, the final
    // blit scales with linear filtering.
    int out_w = output_w_ > 0 ? output_w_ : m.width, out_h = output_h_ > 0 ? output_h_ : m.height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.read_fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m.width, m.height, 0, 0, out_w, out_h, GL_COLOR_BUFFER_BIT,
                      out_w == m.width && out_h == m.height ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
}

namespace {

// Points the per-instance attributes of the bound mesh VAO at a batch's range.
void bind_instances(std::size_t first) {
    // The batch start is folded into the attribute offsets, so the draw itself always begins at
    // instance 0. The pointers capture whatever is bound to GL_ARRAY_BUFFER, so callers bind
    // instance_vbo first.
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

// Draws depth from the sun's view into the shadow map. It leaves its own framebuffer and viewport
// set, and draw() replaces both before the main pass.
void GlRenderer::draw_shadows(const RenderFrame& frame) {
    Impl& m = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, m.shadow_fbo);
    glViewport(0, 0, options_.shadow_map_size, options_.shadow_map_size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // With culling off, surfaces cast a shadow whichever way they face the sun.
    glDisable(GL_CULL_FACE);
    // Slope-scaled offset keeps lit faces from shadowing themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(m.shadow_program);
    set_mat4(m.shadow_program, "u_light_view_proj", m.light_view_proj);
    glBindBuffer(GL_ARRAY_BUFFER, m.instance_vbo);
    for (const Batch& b : m.shadow_batches) {
        const auto& mesh = m.meshes[b.mesh];
        glBindVertexArray(mesh.vao);
        stats_.shadow_instances += static_cast<int>(b.count);
        if (options_.instancing) {
            bind_instances(b.first);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b.count));
            ++stats_.draw_calls;
            ++stats_.shadow_draw_calls;
            continue;
        }
        // Once an attribute array is disabled, GL takes the constant set by glVertexAttrib4fv for
        // it, so each instance gets its matrix that way. The tint is not set in this pass.
        for (GLuint a = 2; a <= 6; ++a) glDisableVertexAttribArray(a);
        for (std::size_t i = b.first; i < b.first + b.count; ++i) {
            for (GLuint c = 0; c < 4; ++c) glVertexAttrib4fv(2 + c, m.instances[i].model + 4 * c);
            glDrawElements(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr);
            ++stats_.draw_calls;
            ++stats_.shadow_draw_calls;
        }
    }
    draw_terrain(frame, true);
    // Left on, the offset would also push back the depths of the main pass.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Drawn first and without touching depth, so later passes simply paint over it. It leaves depth
// testing and depth writes off, and draw_meshes turns them back on.
void GlRenderer::draw_sky(const RenderFrame& frame) {
    Impl& m = *impl_;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(m.sky_program);
    set_mat4(m.sky_program, "u_inv_view_proj", glm::inverse(m.view_proj));
    set_vec3(m.sky_program, "u_camera_pos", frame.camera.position);
    set_rgb(m.sky_program, "u_sky_top", frame.environment.sky_top);
    set_rgb(m.sky_program, "u_sky_horizon", frame.environment.sky_horizon);
    glBindVertexArray(m.empty_vao);
    // Three vertices with no buffers behind them: the vertex shader has to work out their
    // positions by itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.draw_calls;
}

void GlRenderer::draw_meshes(const RenderFrame& frame) {
    Impl& m = *impl_;
    const Environment& env = frame.environment;
    GLuint p = m.mesh_program;
    glUseProgram(p);
    set_mat4(p, "u_view_proj", m.view_proj);
    set_mat4(p, "u_light_view_proj", m.light_view_proj);
    // Uses the same fallback as draw(), so the shading and the shadow map agree on where the sun
    // is.
    Vec3 sun = glm::length(env.sun_direction) > 1e-6f ? glm::normalize(env.sun_direction) : Vec3(0, -1, 0);
    set_vec3(p, "u_sun_dir", sun);
    set_rgb(p, "u_sun_color", env.sun_color);
    set_rgb(p, "u_ambient", env.ambient);
    set_fog(p, frame);
    glUniform1f(uniform(p, "u_shadows"), 1.0f);
    float texel = 1.0f / static_cast<float>(options_.shadow_map_size);
    glUniform2f(uniform(p, "u_shadow_texel"), texel, texel);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m.shadow_texture);
    glUniform1i(uniform(p, "u_shadow_map"), 0);
    GLint lit_loc = uniform(p, "u_lit"), emissive_loc = uniform(p, "u_emissive");

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glBindBuffer(GL_ARRAY_BUFFER, m.instance_vbo);

    const MaterialDesc fallback{};  // an index past the list draws plain white, lit
    // Blend and depth state is chosen per batch, which works because append() never mixes
    // materials in a batch outside the shadow list.
    auto run = [&](const std::vector<Batch>& batches) {
        for (const Batch& b : batches) {
            const MaterialDesc& mat = b.material < frame.materials.size() ? frame.materials[b.material] : fallback;
            glUniform1f(lit_loc, mat.lit ? 1.0f : 0.0f);
            glUniform1f(emissive_loc, std::clamp(mat.emissive, 0.0f, 1.0f));
            if (mat.blend == BlendMode::Opaque) {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            } else {
                glEnable(GL_BLEND);
                // Blended surfaces are still tested against depth but do not write it, so they
                // cannot hide something drawn after them.
                glDepthMask(GL_FALSE);
                if (mat.blend == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            const auto& mesh = m.meshes[b.mesh];
            glBindVertexArray(mesh.vao);
            ++stats_.batches;
            stats_.instances += static_cast<int>(b.count);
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
    draw_terrain(frame, false);
    // Opaque batches fill the depth buffer before the blended ones, which need it to be hidden
    // correctly and need the colours behind them to mix with.
    run(m.opaque_batches);
    run(m.blended_batches);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Particles are drawn in the order the frame lists them, with no sorting by distance, as one
// instanced draw.
void GlRenderer::draw_billboards(const RenderFrame& frame) {
    Impl& m = *impl_;
    if (frame.billboards.empty()) return;
    std::vector<float>& data = m.scratch;
    data.clear();
    for (const Billboard& b : frame.billboards) {
        data.insert(data.end(), {b.position.x, b.position.y, b.position.z, b.size, b.color.r, b.color.g,
                                 b.color.b, b.color.a, glm::radians(b.rotation_degrees)});
    }
    glBindBuffer(GL_ARRAY_BUFFER, m.billboard_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
    GLuint p = m.billboard_program;
    glUseProgram(p);
    set_mat4(p, "u_view_proj", m.view_proj);
    // The camera's own right and up axes let the shader spread each quad parallel to the view, so
    // it faces the camera.
    set_vec3(p, "u_cam_right", frame.camera.rotation * kRight);
    set_vec3(p, "u_cam_up", frame.camera.rotation * kUp);
    set_fog(p, frame);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m.billboard_vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(frame.billboards.size()));
    ++stats_.draw_calls;
    stats_.billboards = static_cast<int>(frame.billboards.size());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Trails are turned into plain triangles on the CPU each frame, because their sides depend on
// where the camera is. All of them share one buffer and one draw.
void GlRenderer::draw_ribbons(const RenderFrame& frame) {
    Impl& m = *impl_;
    std::vector<float>& v = m.scratch;
    v.clear();
    const Vec3 eye = frame.camera.position;
    for (const Ribbon& r : frame.ribbons) {
        std::size_t n = r.points.size();
        // One point has no direction, and the fade below would divide by n - 1 = 0.
        if (n < 2) continue;
        // Each point gets two vertices, spread across the trail and facing the
        // camera; the oldest end fades out.
        std::vector<Vec3> left(n), right(n);
        std::vector<float> alpha(n);
        for (std::size_t i = 0; i < n; ++i) {
            // The direction at a point runs from its previous to its next neighbour, which smooths
            // the bends. At the ends the missing neighbour is replaced by the point itself.
            Vec3 along = r.points[std::min(i + 1, n - 1)] - r.points[i == 0 ? 0 : i - 1];
            Vec3 side = glm::cross(along, eye - r.points[i]);
            float len = glm::length(side);
            // Repeated points, or a trail aimed straight at the eye, give no sideways direction.
            // Zero collapses the strip there instead of producing NaN.
            side = len > 1e-6f ? side / len : Vec3(0);
            // Points beyond the width list reuse its last entry: widths 0.4 and 0.2 over four
            // points give half-widths 0.2, 0.1, 0.1, 0.1. An empty list means a width of 0.1.
            float w = (i < r.widths.size() ? r.widths[i] : (r.widths.empty() ? 0.1f : r.widths.back())) * 0.5f;
            left[i] = r.points[i] - side * w;
            right[i] = r.points[i] + side * w;
            // Alpha rises from 0 at the first point to full at the last, so of five points the
            // second has a quarter.
            alpha[i] = r.color.a * static_cast<float>(i) / static_cast<float>(n - 1);
        }
        auto put = [&](Vec3 p, float a) { v.insert(v.end(), {p.x, p.y, p.z, r.color.r, r.color.g, r.color.b, a}); };
        // Three points make two segments, so 12 vertices and 84 floats.
        for (std::size_t i = 0; i + 1 < n; ++i) {
            put(left[i], alpha[i]), put(right[i], alpha[i]), put(right[i + 1], alpha[i + 1]);
            put(left[i], alpha[i]), put(right[i + 1], alpha[i + 1]), put(left[i + 1], alpha[i + 1]);
            stats_.ribbon_triangles += 2;
        }
    }
    if (v.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, m.ribbon_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    GLuint p = m.ribbon_program;
    glUseProgram(p);
    set_mat4(p, "u_view_proj", m.view_proj);
    set_fog(p, frame);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m.ribbon_vao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 7));
    ++stats_.draw_calls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Blocks until the GL has completed the commands issued so far.
void GlRenderer::finish() { glFinish(); }

// Returns tightly packed RGBA rows, top row first. Before the first draw there is no framebuffer,
// and the buffer comes back zero-filled.
std::vector<std::uint8_t> GlRenderer::read_pixels(int& width, int& height) const {
    const Impl& m = *impl_;
    width = m.width, height = m.height;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    if (!m.fbo) return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.read_fbo());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run bottom-up; images and the HUD run top-down.
    std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in: with a height of 5, rows 0 and 4, then 1 and 3, while the
    // middle row stays put.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + y * row;
        std::uint8_t* b = pixels.data() + (height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return pixels;
}

bool GlRenderer::save_png(const std::string& path, std::string& error) const {
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels = read_pixels(w, h);
    // read_pixels does not report failure, so the framebuffer is checked here to avoid writing an
    // image of nothing.
    if (!impl_->fbo) {
        error = path + ": nothing drawn yet";
        return false;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        error = path + ": cannot write PNG";
        return false;
    }
    return true;
}

}  // namespace engine
