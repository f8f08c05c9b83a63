// Draws Dear ImGui's draw lists (the level editor's panels) with our own GL
// calls, the same on desktop GL 3.3 and GL ES 3.0: one program, one vertex
// and index buffer, the font atlas as a texture, scissored draws.
#pragma once

#include <memory>
#include <string>

struct ImDrawData;

namespace engine::gl {

class ImGuiDrawer {
  public:
    ImGuiDrawer();
    ~ImGuiDrawer();
    ImGuiDrawer(const ImGuiDrawer&) = delete;
    ImGuiDrawer& operator=(const ImGuiDrawer&) = delete;

    // Draws into the bound framebuffer of `width` x `height` pixels; the GL
    // state it changes is set back. The font atlas of the current ImGui
    // context is uploaded on the first draw.
    void draw(ImDrawData* data, int width, int height);
    const std::string& error() const { return error_; }

  private:
    bool init();
    struct Gl;
    std::unique_ptr<Gl> gl_;
    std::string error_;
    bool tried_ = false;
};

}  // namespace engine::gl
