// The sky, billboard, trail and rain-streak shaders. Like the others they use only what
// GLSL ES 3.0 also accepts (no implicit int to float, precision set by
// shader_source).
#include "platform/gl/gl_shaders.h"

namespace engine::gl {

// The sky: one triangle over the whole screen at the far plane, drawn after
// the opaque world so only the pixels it shows are shaded. A gradient from
// the horizon up, the sun with its glow, and the cloud layer: the noise map
// laid on a plane at the clouds' height, lit on the side facing the sun and
// thinning into the haze at the horizon.
const char* const kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inv_view_proj;
uniform vec3 u_camera_pos;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_fog_color;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform float u_sun_size;
uniform sampler2D u_cloud_map;
uniform vec4 u_cloud;  // x: 1/scale, y: height, z: cover
uniform vec2 u_cloud_offset;
uniform vec3 u_cloud_color;
uniform vec3 u_cloud_shadow;
uniform vec4 u_far_ground;  // rgb: the level's ground, lit; w: its height (no ground: rgb < 0)
uniform vec2 u_fog_range;
layout(location = 0) out vec4 o_color;
)" TORNADO_GLSL_FOG R"(
void main() {
    vec4 far_point = u_inv_view_proj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far_point.xyz / far_point.w - u_camera_pos);
    vec3 to_sun = -u_sun_dir;
    float up = dir.y;
    vec3 sky = mix(u_sky_horizon, u_sky_top, pow(clamp(up, 0.0, 1.0), 0.55));
    float towards_sun = max(dot(dir, to_sun), 0.0);
    float sun_on = u_sun_size > 0.0 ? 1.0 : 0.0;
    sky += u_sun_color * sun_on * (0.22 * pow(towards_sun, 6.0) + 0.3 * pow(towards_sun, 48.0));
    float cos_disc = cos(radians(1.4 * u_sun_size));
    sky = mix(sky, vec3(1.0, 0.98, 0.92) * max(u_sun_color, vec3(0.8)), sun_on * smoothstep(cos_disc - 0.00015, cos_disc + 0.00005, towards_sun));
    float above = u_cloud.y - u_camera_pos.y;
    if (up > 0.005 && above > 0.0) {
        vec2 p = u_camera_pos.xz + dir.xz * (above / up);
        vec2 uv = p * u_cloud.x + u_cloud_offset;
        float n = texture(u_cloud_map, uv).r;
        float cover = smoothstep(1.0 - u_cloud.z - 0.12, 1.0 - u_cloud.z + 0.18, n);
        float toward = texture(u_cloud_map, uv + to_sun.xz * 0.02).r;
        float lit = clamp(0.55 + (toward - n) * 4.0, 0.0, 1.0);
        vec3 cloud = mix(u_cloud_shadow, u_cloud_color, lit);
        cloud += u_sun_color * 0.35 * pow(towards_sun, 10.0) * (1.0 - cover);
        sky = mix(sky, cloud, cover * smoothstep(0.005, 0.18, up));
    }
    sky = mix(sky, u_fog_color, smoothstep(0.0, -0.08, up));
    // Below the horizon, past the map's edge: the level's ground going on
    // into the fog, never a void of the sky's colour.
    if (up < 0.0 && u_far_ground.r >= 0.0 && u_camera_pos.y > u_far_ground.w) {
        float d = (u_camera_pos.y - u_far_ground.w) / -up;
        sky = mix(u_far_ground.rgb, u_fog_color, fog_amount(d, u_fog_range));
    }
    o_color = vec4(sky, 1.0);
}
)";

// Billboards: camera-facing quads, one instance each. Particles are soft
// discs; puffs have a cloudy edge from the puff map (four shapes side by
// side) and are lit as small balls, the light worked out at their corners
// and blended across (cheap on software GL, where every pixel costs); chunks
// are flat bits of debris. Fog is worked out per vertex too. A swirl lies
// flat, seen from above: a disc of cloud bands winding into a dark eye,
// turning by its rotation, thinned inside a stretch of its own plane (where
// it would hide the ground round the tornado's foot from the eye).
const char* const kBillboardVertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_center_size;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_params;  // x: rotation (radians), y: style, z: shape, w: clear radius
layout(location = 4) in vec4 a_clear;   // a swirl's thinned stretch, ends in its own half-sizes
uniform mat4 u_view_proj;
uniform vec3 u_cam_right;
uniform vec3 u_cam_up;
uniform vec3 u_cam_forward;
uniform vec3 u_camera_pos;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
out vec2 v_corner;
out vec2 v_uv;
out vec4 v_color;
flat out int v_style;
flat out int v_shape;
flat out vec4 v_clear;
flat out float v_clear_radius;
flat out float v_spin;
)" TORNADO_GLSL_FOG R"(
void main() {
    int style = int(a_params.y + 0.5);
    float c = cos(a_params.x), s = sin(a_params.x);
    vec2 r = vec2(c * a_corner.x - s * a_corner.y, s * a_corner.x + c * a_corner.y);
    vec3 world = style == 3
        ? a_center_size.xyz + vec3(a_corner.x, 0.0, a_corner.y) * a_center_size.w
        : a_center_size.xyz + (u_cam_right * r.x + u_cam_up * r.y) * a_center_size.w;
    int shape = int(a_params.z + 0.5);
    vec3 rgb = a_color.rgb;
    if (style == 1) {
        // Drawn at its front, half its size nearer the eye, so the ground
        // does not cut a straight edge through it.
        world += normalize(u_camera_pos - a_center_size.xyz) * (0.45 * a_center_size.w);
        vec3 n = normalize(u_cam_right * r.x * 1.6 + u_cam_up * r.y * 1.6 - u_cam_forward * 0.55);
        float sun = max(dot(n, -u_sun_dir), 0.0);
        rgb *= u_ambient * (0.9 + 0.2 * n.y) + u_sun_color * (0.35 + 0.75 * sun);
    } else if (style == 2) {
        rgb *= u_ambient + u_sun_color * 0.6;
    } else if (style == 3) {
        rgb *= u_ambient + u_sun_color * (0.3 + 0.6 * max(-u_sun_dir.y, 0.0));
    }
    float d = distance(world, u_camera_pos);
    float fog = fog_amount(d, u_fog_range);
    v_color = vec4(mix(rgb, u_fog_color, fog), a_color.a);
    v_corner = a_corner;
    v_uv = (a_corner + 0.5) * 0.5 + vec2(float(shape % 2), float(shape / 2)) * 0.5;
    v_style = style;
    v_shape = shape;
    v_clear = a_clear;
    v_clear_radius = a_params.w;
    v_spin = a_params.x;
    gl_Position = u_view_proj * vec4(world, 1.0);
}
)";

const char* const kBillboardFragment = R"(
in vec2 v_corner;
in vec2 v_uv;
in vec4 v_color;
flat in int v_style;
flat in int v_shape;
flat in vec4 v_clear;
flat in float v_clear_radius;
flat in float v_spin;
uniform sampler2D u_puff;
uniform sampler2D u_noise;
layout(location = 0) out vec4 o_color;
void main() {
    float alpha = v_color.a;
    vec3 rgb = v_color.rgb;
    if (v_style == 3) {
        vec2 p = v_corner * 2.0;
        float r = length(p);
        if (r >= 1.0) discard;
        // Bands winding inwards: along a band the angle runs with the log
        // of the radius. Three arms; the noise is read along them, so its
        // streaks spiral too (three turns of the tiling map per round, so
        // the seam at the back meets itself).
        float phase = atan(p.y, p.x) - v_spin + 2.4 * log(max(r, 0.02));
        float n = texture(u_noise, vec2(phase * 0.477465, r * 1.3)).r;
        float arms = 0.5 + 0.5 * sin(phase * 3.0);
        float dens = clamp(0.5 + 0.45 * arms + 0.8 * (n - 0.45), 0.0, 1.0);
        alpha *= dens * (1.0 - smoothstep(0.5, 1.0, r));
        rgb *= (0.62 + 0.6 * arms * n) * mix(0.3, 1.0, smoothstep(0.04, 0.32, r));
        vec2 ab = v_clear.zw - v_clear.xy;
        float h = clamp(dot(p - v_clear.xy, ab) / max(dot(ab, ab), 1e-6), 0.0, 1.0);
        float d = length(p - v_clear.xy - ab * h);
        alpha *= mix(0.12, 1.0, smoothstep(0.4 * v_clear_radius, v_clear_radius, d));
        if (alpha < 0.004) discard;
    } else if (v_style == 1) {
        float density = texture(u_puff, v_uv).r;
        if (density < 0.01) discard;
        alpha *= density;
    } else if (v_style == 2) {
        vec2 half_size = v_shape == 0 ? vec2(0.5, 0.3) : v_shape == 1 ? vec2(0.22, 0.5)
                       : v_shape == 2 ? vec2(0.45, 0.45) : vec2(0.5, 0.14);
        if (abs(v_corner.x) > half_size.x || abs(v_corner.y) > half_size.y) discard;
    } else {
        float edge = 1.0 - smoothstep(0.25, 0.5, length(v_corner));
        if (edge <= 0.0) discard;
        alpha *= edge;
    }
    o_color = vec4(rgb, alpha);
}
)";

// The shade map: first the cloud layer's shadows, the noise followed up the
// sun's ray from each point of the ground to the clouds' height ...
const char* const kShadeCloudFragment = R"(
in vec2 v_ndc;
uniform vec4 u_shade_box;  // xy: corner, z: 1 / size
uniform vec3 u_sun_step;
uniform sampler2D u_cloud_map;
uniform vec4 u_cloud;  // x: 1/scale, y: height, z: cover, w: shade strength
uniform vec2 u_cloud_offset;
layout(location = 0) out vec4 o_color;
void main() {
    vec2 p = u_shade_box.xy + (v_ndc * 0.5 + 0.5) / u_shade_box.z + u_sun_step.xz * u_cloud.y;
    float n = texture(u_cloud_map, p * u_cloud.x + u_cloud_offset).r;
    float cover = smoothstep(1.0 - u_cloud.z - 0.12, 1.0 - u_cloud.z + 0.18, n);
    o_color = vec4(1.0 - u_cloud.w * cover);
}
)";

// ... then each cloud's own shade, a soft disc where its shadow falls,
// multiplied in.
const char* const kShadeDiscVertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_disc;  // x, z on the ground, radius, strength
uniform vec4 u_shade_box;
out vec2 v_offset;
flat out float v_strength;
void main() {
    vec2 p = a_disc.xy + a_corner * 2.0 * a_disc.z;
    v_offset = a_corner * 2.0;
    v_strength = a_disc.w;
    gl_Position = vec4((p - u_shade_box.xy) * u_shade_box.z * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kShadeDiscFragment = R"(
in vec2 v_offset;
flat in float v_strength;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = vec4(1.0 - v_strength * (1.0 - smoothstep(0.2, 1.0, dot(v_offset, v_offset))));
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

const char* const kRibbonFragment = R"(
in vec4 v_color;
in vec3 v_world;
uniform vec3 u_camera_pos;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
layout(location = 0) out vec4 o_color;
)" TORNADO_GLSL_FOG R"(
void main() {
    float d = distance(v_world, u_camera_pos);
    float fog = fog_amount(d, u_fog_range);
    o_color = vec4(mix(v_color.rgb, u_fog_color, fog), v_color.a);
}
)";

// Rain streaks: triangles built on the CPU, pointed at the tail, soft across
// and fading towards the tail.
const char* const kStreakVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_across_along;
uniform mat4 u_view_proj;
uniform vec3 u_camera_pos;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
out vec4 v_color;
out vec2 v_across_along;
)" TORNADO_GLSL_FOG R"(
void main() {
    // Fogged at the corners: a streak is short beside the fog's depth.
    float d = distance(a_position, u_camera_pos);
    float fog = fog_amount(d, u_fog_range);
    v_color = vec4(mix(a_color.rgb, u_fog_color, fog), a_color.a);
    v_across_along = a_across_along;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

const char* const kStreakFragment = R"(
in vec4 v_color;
in vec2 v_across_along;
layout(location = 0) out vec4 o_color;
void main() {
    // The triangle narrows to the tail: across measured against its width there.
    float along = v_across_along.y;
    float x = v_across_along.x / max(along, 0.001);
    float across = 1.0 - x * x;
    o_color = vec4(v_color.rgb, v_color.a * max(across, 0.0) * along);
}
)";

}  // namespace engine::gl
