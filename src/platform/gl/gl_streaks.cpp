#include "platform/gl/gl_streaks.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/gl/gl_renderer_impl.h"
#include "platform/gl/gl_shaders.h"

namespace engine {

namespace {

// Per vertex: world position, colour, then where it lies across the streak
// (-1..1) and along it (0 at the tail, 1 at the head).
constexpr int kFloatsPerVertex = 9;

}  // namespace

std::unique_ptr<StreakPass> StreakPass::create(std::string& error) {
    std::unique_ptr<StreakPass> pass(new StreakPass());
    pass->program_ = gl::build_program("streak", gl::kStreakVertex, gl::kStreakFragment, error);
    if (!pass->program_) return nullptr;
    glGenVertexArrays(1, &pass->vao_);
    glGenBuffers(1, &pass->vbo_);
    glBindVertexArray(pass->vao_);
    glBindBuffer(GL_ARRAY_BUFFER, pass->vbo_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(7 * sizeof(float)));
    glBindVertexArray(0);
    return pass;
}

StreakPass::~StreakPass() {
    glDeleteProgram(program_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

int StreakPass::draw(const RenderFrame& frame, const Mat4& view_proj, float focal) {
    if (frame.streaks.empty()) return 0;
    const Vec3 eye = frame.camera.position;
    const Vec3 camera_right = frame.camera.rotation * kRight;
    std::vector<float>& v = vertices_;
    v.clear();
    v.reserve(frame.streaks.size() * 3 * kFloatsPerVertex);
    // Only what the view holds: the rain falls in a wide box round the
    // tornado, much of it off screen, and software GL sets up every corner.
    const gl_detail::Frustum view(view_proj);
    const Vec3 forward = frame.camera.rotation * kForward;
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < frame.streaks.size(); ++i) {
        const Streak& s = frame.streaks[i];
        if (!view.touches((s.head + s.tail) * 0.5f,
                          0.5f * (glm::length(s.head - s.tail) + s.width)))
            continue;
        // Under a pixel wide a streak shows only as its cover: one in two
        // (under half a pixel one in four) is drawn, that much stronger. A
        // particle's streaks come in a run, so every cell keeps its share.
        const float depth = glm::dot(s.head - eye, forward);
        const float pixels = depth > 0.0f ? s.width * focal / depth : 1e9f;
        const std::size_t every = pixels >= 1.0f ? 1 : pixels >= 0.5f ? 2 : 4;
        if (i % every != 0) continue;
        ++drawn;
        // Spread across the streak, square to it and to the line of sight; a
        // streak seen end on spreads along the camera's right.
        Vec3 side = glm::cross(s.head - s.tail, eye - s.head);
        float len = glm::length(side);
        side = len > 1e-6f ? side / len : camera_right;
        side *= s.width * 0.5f;
        Color c = s.color;
        c.a = std::min(1.0f, c.a * static_cast<float>(every));
        auto put = [&](Vec3 p, float across, float along) {
            v.insert(v.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, across, along});
        };
        // One triangle, its point at the tail, where the streak has faded
        // out anyway: software GL sets up half as many as a quad's two.
        put(s.tail, 0, 0), put(s.head + side, 1, 1), put(s.head - side, -1, 1);
    }
    if (drawn == 0) return 0;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STREAM_DRAW);
    glUseProgram(program_);
    glUniformMatrix4fv(glGetUniformLocation(program_, "u_view_proj"), 1, GL_FALSE,
                       &view_proj[0][0]);
    glUniform3f(glGetUniformLocation(program_, "u_camera_pos"), eye.x, eye.y, eye.z);
    const Environment& env = frame.environment;
    glUniform3f(glGetUniformLocation(program_, "u_fog_color"), env.fog_color.r, env.fog_color.g,
                env.fog_color.b);
    glUniform2f(glGetUniformLocation(program_, "u_fog_range"), env.fog_start, env.fog_end);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(drawn * 3));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return 1;
}

}  // namespace engine
