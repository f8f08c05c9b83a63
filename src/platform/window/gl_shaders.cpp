/*
 * Turns GLSL text into linked OpenGL programs and holds the text for the mesh, shadow, sky,
 * particle, trail and HUD passes. The bodies carry no version line; shader_source puts one in
 * front, so the same text can serve desktop GL and GL ES. build_program sends both stages through
 * compile, links them and hands back a program id, or 0 with the reason in `error`. The two stages
 * of a pair meet through varyings of the same name and type, and attribute locations are fixed in
 * the text, so a change there must be matched in the vertex array set-up.
 */
#include "platform/window/gl_shaders.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine::gl {

std::string shader_source(const char* body, bool es) {
    if (es) return std::string("#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n") + body;
    return std::string("#version 330 core\n") + body;
}

namespace {

// Gives back a shader object the caller must delete, or 0 after writing the stage and the driver's
// log to `error`. On success `error` is left untouched.
GLuint compile(GLenum type, const char* name, const char* body, std::string& error) {
    std::string src = shader_source(body);
    // Points into `src`, which has to live until glShaderSource has copied the text; the null
    // length array there means the string is zero-terminated.
    const char* text = src.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length counts the terminator and is 0 when there is no log. Keeping at
        // least one zero byte makes log.data() a valid, empty string in that case.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Needs a current GL context. The program returned belongs to the caller; on failure nothing made
// here is left behind.
unsigned build_program(const char* name, const char* vertex_body, const char* fragment_body,
                       std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, name, vertex_body, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, name, fragment_body, error);
    if (!fs) {
        // The vertex shader has already compiled by now and would leak if only the fragment stage
        // failed.
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader just marks it: GL keeps it until the program goes. Doing it
    // before the link check covers both outcomes.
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
        // Comes after the log is read, since the log goes with the program; this also frees the
        // two marked shaders.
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
layout(location = 0) out vec4 o_color;

// Percentage-closer filtering over 4x4 taps for soft shadow edges.
float sunlight() {
    if (u_shadows < 0.5) return 1.0;
    vec3 p = v_light_pos.xyz / v_light_pos.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float sum = 0.0;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            vec2 offset = (vec2(float(x), float(y)) - 1.5) * u_shadow_texel;
            sum += texture(u_shadow_map, vec3(p.xy + offset, p.z - 0.0015));
        }
    }
    return sum / 16.0;
}

void main() {
    vec3 n = normalize(v_normal);
    float facing = max(dot(n, -u_sun_dir), 0.0);
    float light = facing > 0.0 ? sunlight() : 0.0;
    vec3 lit = v_tint.rgb * (u_ambient + u_sun_color * facing * light);
    vec3 c = mix(v_tint.rgb, lit, u_lit);
    c = mix(c, v_tint.rgb, u_emissive);
    float d = distance(v_world, u_camera_pos);
    float fog = clamp((d - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 0.001), 0.0, 1.0);
    o_color = vec4(mix(c, u_fog_color, fog), v_tint.a);
}
)";

// Uses the mesh shader's locations for position and model matrix, so the same vertex layout can
// feed both passes. The light matrix must equal the one given to the mesh pass, or its lookups
// land in the wrong place.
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

// No colour is written: the depth that rasterising stores is all the pass needs.
const char* const kShadowFragment = R"(
void main() {}
)";

// The sky: one triangle over the whole screen, coloured by view height.
const char* const kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Takes the pixel's point on the far plane back to world space to get the view direction. The
// clamp gives everything below the horizon the horizon colour and keeps pow away from negative
// bases. The 0.6 power brings the top colour in early: a direction height of 0.5 already mixes in
// about 0.66 of it.
const char* const kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inv_view_proj;
uniform vec3 u_camera_pos;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 far_point = u_inv_view_proj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far_point.xyz / far_point.w - u_camera_pos);
    float t = pow(clamp(dir.y, 0.0, 1.0), 0.6);
    o_color = vec4(mix(u_sky_horizon, u_sky_top, t), 1.0);
}
)";

// Particles: camera-facing quads, one instance each.
const char* const kBillboardVertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_center_size;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_rotation;
uniform mat4 u_view_proj;
uniform vec3 u_cam_right;
uniform vec3 u_cam_up;
out vec2 v_corner;
out vec4 v_color;
out vec3 v_world;
void main() {
    float c = cos(a_rotation), s = sin(a_rotation);
    vec2 r = vec2(c * a_corner.x - s * a_corner.y, s * a_corner.x + c * a_corner.y) * a_center_size.w;
    vec3 world = a_center_size.xyz + u_cam_right * r.x + u_cam_up * r.y;
    v_corner = a_corner;
    v_color = a_color;
    v_world = world;
    gl_Position = u_view_proj * vec4(world, 1.0);
}
)";

// Rounds the quad off by distance from its centre in unscaled corner units: solid up to 0.25, half
// opaque at 0.375, gone at 0.5. Discarded pixels write no depth either.
const char* const kBillboardFragment = R"(
in vec2 v_corner;
in vec4 v_color;
in vec3 v_world;
uniform vec3 u_camera_pos;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
layout(location = 0) out vec4 o_color;
void main() {
    float edge = 1.0 - smoothstep(0.25, 0.5, length(v_corner));
    if (edge <= 0.0) discard;
    float d = distance(v_world, u_camera_pos);
    float fog = clamp((d - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 0.001), 0.0, 1.0);
    o_color = vec4(mix(v_color.rgb, u_fog_color, fog), v_color.a * edge);
}
)";

// Trails: triangle strips built on the CPU, coloured per vertex.
const char* const kRibbonVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_view_proj;
out vec4 v_color;
out vec3 v_world;
void main() {
    v_color = a_color;
    v_world = a_position;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// Fog alters the colour but not the alpha, so a distant trail takes on the fog colour at its own
// opacity. The formula matches the mesh and particle shaders; change them together or objects at
// the same distance will fog differently.
const char* const kRibbonFragment = R"(
in vec4 v_color;
in vec3 v_world;
uniform vec3 u_camera_pos;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
layout(location = 0) out vec4 o_color;
void main() {
    float d = distance(v_world, u_camera_pos);
    float fog = clamp((d - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 0.001), 0.0, 1.0);
    o_color = vec4(mix(v_color.rgb, u_fog_color, fog), v_color.a);
}
)";

// HUD: screen-pixel quads, solid or sampling the glyph atlas's coverage.
const char* const kHudVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_textured;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out float v_textured;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_textured = a_textured;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// v_textured 0 gives coverage 1 and 1 gives the atlas's red channel, so solid quads and glyphs can
// share a draw call. The four corners of a quad must agree on it, or the two would blend across
// the quad.
const char* const kHudFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_textured;
uniform sampler2D u_atlas;
layout(location = 0) out vec4 o_color;
void main() {
    float coverage = mix(1.0, texture(u_atlas, v_uv).r, v_textured);
    o_color = vec4(v_color.rgb, v_color.a * coverage);
}
)";

// Lists the bodies by program name, with the flag true for the fragment stage. The table is built
// on the first call and lives until the program ends, so the reference stays valid. A new pair of
// bodies has to be added here to be seen by callers.
const std::vector<ShaderBody>& all_shader_bodies() {
    static const std::vector<ShaderBody> bodies = {
        {"mesh", false, kMeshVertex},           {"mesh", true, kMeshFragment},
        {"shadow", false, kShadowVertex},       {"shadow", true, kShadowFragment},
        {"sky", false, kSkyVertex},             {"sky", true, kSkyFragment},
        {"billboard", false, kBillboardVertex}, {"billboard", true, kBillboardFragment},
        {"ribbon", false, kRibbonVertex},       {"ribbon", true, kRibbonFragment},
        {"hud", false, kHudVertex},             {"hud", true, kHudFragment},
    };
    return bodies;
}

}  // namespace engine::gl
