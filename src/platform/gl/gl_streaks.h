// The rain pass of the GL renderer: the frame's streaks drawn as thin quads
// from tail to head that turn to face the camera, soft across their width and
// fading towards the tail, blended over the scene and fogged like it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/render_frame.h"

namespace engine {

class StreakPass {
  public:
    // Needs the GL context current; null with `error` set when the shader does not build.
    static std::unique_ptr<StreakPass> create(std::string& error);
    ~StreakPass();
    StreakPass(const StreakPass&) = delete;
    StreakPass& operator=(const StreakPass&) = delete;

    // Draws into the bound target, depth tested without depth writes. Returns
    // the draw calls made (0 without streaks).
    // `focal` is the view's focal length in pixels of the target: streaks
    // narrower than a pixel there are thinned out, the ones kept drawn
    // stronger, so the rain keeps its cover with fewer triangles.
    int draw(const RenderFrame& frame, const Mat4& view_proj, float focal);

  private:
    StreakPass() = default;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    std::vector<float> vertices_;
};

}  // namespace engine
