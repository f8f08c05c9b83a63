// Keeps a 3D object that hangs in front of its camera (the on-screen steering
// controls, which the pointer's ray hits) at its place on screen whatever the
// window's shape: its place is measured from a corner or edge of the screen,
// in pixels of a screen 720 pixels high, so on a wider or narrower window it
// keeps its distance from that edge and its size against the screen's height.
// On the 16:9 screen it was placed for it stays exactly where it was placed.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

namespace engine {

class ScreenAnchor : public Component {
  public:
    static constexpr std::string_view kType = "ScreenAnchor";
    Vec3 anchor{0.5f, 0.5f, 0};  // the screen point it is measured from, 0..1 across and down
    Vec3 offset{0, 0, 0};        // pixels from the anchor on a 720-pixel-high screen (y down)
    float distance = 3.0f;       // metres in front of the camera it hangs under
    static void describe(Fields<ScreenAnchor>& f);

    void on_start() override;
    void on_frame(float dt) override;

    // Where it hangs under a camera of vertical field `fov` on a screen of `size` pixels.
    Vec3 local_position(Vec2 size, float fov) const;

  private:
    void place();
    Vec3 authored_{0};
    Vec2 placed_for_{0, 0};
};

void register_screen_anchor(ComponentRegistry& r);

}  // namespace engine
