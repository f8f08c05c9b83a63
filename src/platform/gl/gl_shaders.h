// The renderer's GLSL sources and the small helpers that compile them. Shader
// bodies use only what GLSL ES 3.0 also accepts; the version line is added in
// one place (shader_source) so the Android build only changes that.
#pragma once

#include <string>
#include <vector>

namespace engine::gl {

#ifdef TORNADO_GLES
inline constexpr bool kGlslEs = true;
#else
inline constexpr bool kGlslEs = false;
#endif

// Prepends the version line (and, for GLSL ES, default precisions) to a body;
// `es` picks the GLSL ES 3.00 form; programs are built in the form of the
// context they are built in.
std::string shader_source(const char* body, bool es = kGlslEs);

// Every shader body with its name and stage, for checks that compile them
// without a GL context (the GLSL ES check in the tests).
struct ShaderBody {
    const char* name;
    bool fragment;
    const char* body;
};
const std::vector<ShaderBody>& all_shader_bodies();
// Compiles and links a program; 0 with `error` set on failure. `name` goes into the error.
unsigned build_program(const char* name, const char* vertex_body, const char* fragment_body,
                       std::string& error);

// GLSL shared by the shaders that fog, pasted into their bodies: how much of
// the fog colour shows at distance d, given the fog's start and end.
#define TORNADO_GLSL_FOG                                                           \
    "float fog_amount(float d, vec2 range) {\n"                                    \
    "    return clamp((d - range.x) / max(range.y - range.x, 0.001), 0.0, 1.0);\n" \
    "}\n"

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kShadeCloudFragment;
extern const char* const kShadeDiscVertex;
extern const char* const kShadeDiscFragment;
extern const char* const kRibbonVertex;
extern const char* const kRibbonFragment;
extern const char* const kHudVertex;
extern const char* const kHudFragment;
extern const char* const kHudPictureFragment;
extern const char* const kUpscaleVertex;
extern const char* const kUpscaleFragment;
extern const char* const kSmoothUpscaleFragment;
extern const char* const kStreakVertex;
extern const char* const kStreakFragment;

// The mesh fragment shader with soft shadow edges (several shadow taps).
std::string with_soft_shadows(const char* mesh_fragment_body);

}  // namespace engine::gl
