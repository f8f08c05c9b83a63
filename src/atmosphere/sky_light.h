// The light and the sky of a scene under its weather: the scene's own
// environment, as it was when the weather first touched it, darkened by the
// rain and lit up for a frame or two by lightning. Put on the scene as one
// system, applied once a frame before the frame is drawn.
#pragma once

#include "platform/render/render_frame.h"
#include "platform/scene.h"

namespace atmosphere {

// `base` under rain of strength `amount` (0 dry .. 1 the heaviest storm):
// weaker, greyer sun and a darker, greyer sky, nearer fog, and the cloud
// layer closing over the sun.
engine::Environment under_rain(const engine::Environment& base, float amount);
// `e` in the light of a lightning strike of `strength` (0..1).
engine::Environment in_flash(const engine::Environment& e, float strength);

class SkyLight : public engine::SceneSystem {
  public:
    explicit SkyLight(engine::Scene& scene) : scene_(scene), base_(scene.environment()) {}
    // How dark the rain makes it, 0..1.
    void set_rain(float amount);
    float rain() const { return rain_; }
    // Lights the scene for the next `frames` frames.
    void flash(float strength, int frames);
    bool flashing() const { return flash_frames_ > 0; }
    void frame(float dt) override;

  private:
    engine::Scene& scene_;
    engine::Environment base_;
    float rain_ = 0;
    float flash_ = 0;
    int flash_frames_ = 0;
};

}  // namespace atmosphere
