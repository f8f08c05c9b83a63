/*
 * Holds the GLSL bodies for the mesh, shadow, HUD and upscale passes and turns a vertex and a
 * fragment body into a linked program. build_program sends both stages through compile, which gets
 * the full text from shader_source in the form of the current GL context, so a context must be
 * current by then. A failure comes back as handle 0 with GL's log in the caller's error string,
 * and the GL objects made on the way are deleted. all_shader_bodies needs no context: it lists the
 * bare bodies, those of the sky, billboards, shade map, trails and streaks included.
 */
#include "platform/gl/gl_shaders.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine::gl {

std::string shader_source(const char* body, bool es) {
    // GLSL ES gives fragment shaders no default precision for float, and gives sampler2DShadow
    // none in either stage; without these two lines the mesh fragment body would not compile
    // there.
    if (es)
        return std::string(
                   "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n") +
               body;
    return std::string("#version 330 core\n") + body;
}

namespace {

// Picks the GLSL form by asking epoxy about the context at run time, not by the build's kGlslEs.
// The caller owns the shader returned; on 0 nothing is left to delete and `error` holds the
// reason.
GLuint compile(GLenum type, const char* name, const char* body, std::string& error) {
    std::string src = shader_source(body, !epoxy_is_desktop_gl());
    const char* text = src.c_str();
    GLuint s = glCreateShader(type);
    // The null length array means the text is read up to its terminating zero. GL copies it here,
    // so `src` may go when the function returns.
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length counts the terminating zero and is 0 when there is no log. Keeping
        // at least one zeroed byte makes log.data() a valid empty string even then.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        // For example, a fragment stage that fails under the name "mesh" gives "mesh fragment
        // shader: " and then the log.
        error = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// The caller owns the program returned. `error` is written only on failure and not cleared on
// success, so judge by the handle. Attribute locations are fixed by layout qualifiers in the
// bodies, so none are bound before linking; outputs and inputs are matched by name, so renaming
// v_uv in kHudVertex means renaming it in both HUD fragment bodies.
unsigned build_program(const char* name, const char* vertex_body, const char* fragment_body,
                       std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, name, vertex_body, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, name, fragment_body, error);
    if (!fs) {
        // The vertex stage compiled but is not attached to a program yet, so it has to be deleted
        // here by hand.
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // A shader still attached is only marked for deletion and goes when its program does. Marking
    // both before the link check means neither the success nor the failure path has to free them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error = std::string(name) + " program link: " + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Meshes: per-vertex position and normal, per-instance model matrix and tint.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_model0;
layout(location = 3) in vec4 a_model1;
layout(location = 4) in vec4 a_model2;
layout(location = 5) in vec4 a_model3;
layout(location = 6) in vec4 a_tint;
uniform mat4 u_view_proj;
uniform mat4 u_light_view_proj;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_tint;
out vec4 v_light_pos;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // Cofactor matrix: the inverse transpose up to scale, safe for any scale.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    mat3 cof = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    float det = dot(c0, cross(c1, c2));
    v_normal = cof * a_normal * (det < 0.0 ? -1.0 : 1.0);
    v_world = world.xyz;
    v_tint = a_tint;
    v_light_pos = u_light_view_proj * world;
    gl_Position = u_view_proj * world;
}
)";

// Shadow map and cloud map are read only where the surface faces the sun. cloud_light fades the
// map out near its border: at uv.x 0.025 the smoothstep gives 0.5, so a map value of 0.6 counts as
// 0.8, and outside the box the light is full. draw_shade_map zeroes the box when the sun is low,
// which turns the lookup off through its w. Fog is mixed in last, so emissive surfaces are fogged
// too.
const char* const kMeshFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_tint;
in vec4 v_light_pos;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec3 u_camera_pos;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
uniform float u_lit;
uniform float u_emissive;
uniform float u_shadows;
uniform vec2 u_shadow_texel;
uniform sampler2DShadow u_shadow_map;
// The sunlight clouds leave on the ground, as seen along the sun's rays: a
// map over what the camera sees, made each frame (gl_shade_map.cpp).
uniform sampler2D u_shade_map;
uniform vec4 u_shade_box;  // xy: its corner (world x, z), z: 1 / its size, w: 1 when there is one
uniform vec3 u_sun_step;   // the way towards the sun per metre of height
layout(location = 0) out vec4 o_color;

// Bilinear shadow taps (each already a 2x2 comparison): four of them for
// soft edges with SOFT_SHADOWS, else one, which software GL shades much
// faster. Shadows fade out towards the edge of the shadowed area.
float sunlight() {
    if (u_shadows < 0.5) return 1.0;
    vec3 p = v_light_pos.xyz / v_light_pos.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float z = p.z - 0.0015;
#ifdef SOFT_SHADOWS
    float sum = texture(u_shadow_map, vec3(p.xy + vec2(-0.75, -0.75) * u_shadow_texel, z));
    sum += texture(u_shadow_map, vec3(p.xy + vec2(0.75, -0.75) * u_shadow_texel, z));
    sum += texture(u_shadow_map, vec3(p.xy + vec2(-0.75, 0.75) * u_shadow_texel, z));
    sum += texture(u_shadow_map, vec3(p.xy + vec2(0.75, 0.75) * u_shadow_texel, z));
    sum *= 0.25;
#else
    float sum = texture(u_shadow_map, vec3(p.xy, z));
#endif
    vec2 edge = min(p.xy, 1.0 - p.xy);
    return mix(1.0, sum, smoothstep(0.0, 0.08, min(edge.x, edge.y)));
}

// Followed along the sun's ray down to the ground, where the map is.
float cloud_light() {
    if (u_shade_box.w < 0.5) return 1.0;
    vec2 uv = (v_world.xz - u_sun_step.xz * v_world.y - u_shade_box.xy) * u_shade_box.z;
    vec2 edge = min(uv, 1.0 - uv);
    return mix(1.0, texture(u_shade_map, uv).r, smoothstep(0.0, 0.05, min(edge.x, edge.y)));
}

)" TORNADO_GLSL_FOG R"(
void main() {
    vec3 n = normalize(v_normal);
    float facing = max(dot(n, -u_sun_dir), 0.0);
    float light = facing > 0.0 ? sunlight() * cloud_light() : 0.0;
    vec3 lit = v_tint.rgb * (u_ambient + u_sun_color * facing * light);
    vec3 c = mix(v_tint.rgb, lit, u_lit);
    c = mix(c, v_tint.rgb, u_emissive);
    float d = distance(v_world, u_camera_pos);
    float fog = fog_amount(d, u_fog_range);
    o_color = vec4(mix(c, u_fog_color, fog), v_tint.a);
}
)";

// Reads the model matrix from the same locations as kMeshVertex, leaving out normal and tint. The
// position must be worked out as v_light_pos is there, or the stored depths would not match those
// sunlight() compares.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_model0;
layout(location = 3) in vec4 a_model1;
layout(location = 4) in vec4 a_model2;
layout(location = 5) in vec4 a_model3;
uniform mat4 u_light_view_proj;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    gl_Position = u_light_view_proj * model * vec4(a_position, 1.0);
}
)";

// Only depth is wanted, and that is written without any output here. Nothing is discarded, so a
// mesh with a see-through tint still casts a full shadow.
const char* const kShadowFragment = R"(
void main() {}
)";

// HUD: screen-pixel quads, solid, sampling the glyph atlas's coverage, or a
// picture (tinted, and greyed by its saturation).
const char* const kHudVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_mode;  // x: 0 solid, 1 glyph, 2 picture; y: saturation
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_mode;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_mode = a_mode;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Solid quads and glyphs (their coverage in the atlas's red channel).
const char* const kHudFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_mode;
uniform sampler2D u_atlas;
layout(location = 0) out vec4 o_color;
void main() {
    float coverage = v_mode.x > 0.5 ? texture(u_atlas, v_uv).r : 1.0;
    o_color = vec4(v_color.rgb, v_color.a * coverage);
}
)";

// Pictures, greyed towards their brightness as the saturation falls. A
// program of their own: software GL would otherwise fetch a picture's
// texels for every solid and glyph pixel too.
const char* const kHudPictureFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_mode;
uniform sampler2D u_picture;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 p = texture(u_picture, v_uv);
    float grey = dot(p.rgb, vec3(0.299, 0.587, 0.114));
    o_color = vec4(mix(vec3(grey), p.rgb, v_mode.y) * v_color.rgb, p.a * v_color.a);
}
)";

// The world's picture scaled up over the window: a rectangle of two
// triangles, its texture coordinates passed straight through and the texels
// written as they are (the world is opaque), which software GL copies on a
// quick path of its own.
const char* const kUpscaleVertex = R"(
out vec2 v_uv;
void main() {
    int i = gl_VertexID;
    vec2 p = vec2(i == 1 || i == 2 || i == 4 ? 1.0 : 0.0, i == 2 || i == 4 || i == 5 ? 1.0 : 0.0);
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Passes the texel's alpha on unchanged, where the smoothing version below writes 1. How texels
// blend when enlarged depends on the filter set on the world texture.
const char* const kUpscaleFragment = R"(
in vec2 v_uv;
uniform sampler2D u_world;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = texture(u_world, v_uv);
}
)";

// The same with the world's edges smoothed on the way (after the idea of
// fast approximate anti-aliasing): where the brightness of the four
// neighbouring texels spans enough, two to four taps are taken along the
// edge, across the gradient, and their mean used unless it strays out of the
// neighbours' range. Flat areas cost the five taps only.
const char* const kSmoothUpscaleFragment = R"(
in vec2 v_uv;
uniform sampler2D u_world;
uniform vec2 u_texel;  // one world texel in texture coordinates
layout(location = 0) out vec4 o_color;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 c = texture(u_world, v_uv).rgb;
    float n = luma(texture(u_world, v_uv + vec2(0.0, u_texel.y)).rgb);
    float s = luma(texture(u_world, v_uv - vec2(0.0, u_texel.y)).rgb);
    float e = luma(texture(u_world, v_uv + vec2(u_texel.x, 0.0)).rgb);
    float w = luma(texture(u_world, v_uv - vec2(u_texel.x, 0.0)).rgb);
    float m = luma(c);
    float lo = min(m, min(min(n, s), min(e, w)));
    float hi = max(m, max(max(n, s), max(e, w)));
    if (hi - lo < max(0.04, hi * 0.125)) {
        o_color = vec4(c, 1.0);
        return;
    }
    vec2 dir = vec2(-(n - s), e - w);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + max((n + s + e + w) * 0.03125, 0.008));
    dir = clamp(dir * scale, vec2(-4.0), vec2(4.0)) * u_texel;
    vec3 a = 0.5 * (texture(u_world, v_uv - dir * (1.0 / 6.0)).rgb +
                    texture(u_world, v_uv + dir * (1.0 / 6.0)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(u_world, v_uv - dir * 0.5).rgb +
                               texture(u_world, v_uv + dir * 0.5).rgb);
    float lb = luma(b);
    o_color = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
)";

// Apply this to the bare body, before shader_source: the other way round the define would stand
// ahead of the version line. The define switches sunlight() from one tap to the mean of four.
std::string with_soft_shadows(const char* mesh_fragment_body) {
    return std::string("#define SOFT_SHADOWS 1\n") + mesh_fragment_body;
}

// Built on the first call and kept from then on. The bodies come without a version line, so a
// check has to pass them through shader_source first. Some fragment rows have no vertex row of the
// same name, such as "hud_picture" and "smooth_upscale", so rows cannot be paired by name alone. A
// new shader has to be added here by hand or the checks will not see it.
const std::vector<ShaderBody>& all_shader_bodies() {
    // Static because the table keeps only a pointer into this string; a temporary would leave that
    // row dangling. It must also stay ahead of `bodies`, which takes its c_str().
    static const std::string soft_mesh_fragment = with_soft_shadows(kMeshFragment);
    static const std::vector<ShaderBody> bodies = {
        {"mesh", false, kMeshVertex},
        {"mesh", true, kMeshFragment},
        {"mesh_soft_shadows", true, soft_mesh_fragment.c_str()},
        {"shadow", false, kShadowVertex},
        {"shadow", true, kShadowFragment},
        {"sky", false, kSkyVertex},
        {"sky", true, kSkyFragment},
        {"billboard", false, kBillboardVertex},
        {"billboard", true, kBillboardFragment},
        {"ribbon", false, kRibbonVertex},
        {"ribbon", true, kRibbonFragment},
        {"hud", false, kHudVertex},
        {"hud", true, kHudFragment},
        {"hud_picture", true, kHudPictureFragment},
        {"upscale", false, kUpscaleVertex},
        {"upscale", true, kUpscaleFragment},
        {"smooth_upscale", true, kSmoothUpscaleFragment},
        {"shade_clouds", true, kShadeCloudFragment},
        {"shade_discs", false, kShadeDiscVertex},
        {"shade_discs", true, kShadeDiscFragment},
        {"streak", false, kStreakVertex},
        {"streak", true, kStreakFragment},
    };
    return bodies;
}

}  // namespace engine::gl
