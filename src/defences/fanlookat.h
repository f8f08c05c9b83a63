// A yaw tracker (radar dishes, launcher turrets): while the tornado's volume
// ("SkySpecialforces") touches its trigger it turns about the vertical towards
// "Collider4(Far)", and keeps the rotation it reached when the tornado leaves.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

class fanlookat : public engine::Component {
  public:
    static constexpr std::string_view kType = "fanlookat";
    engine::ObjectHandle myTarget;      // "Collider4(Far)", found before the first step
    engine::ObjectHandle myTargetrans;  // the same object, whose place it turns to
    static void describe(engine::Fields<fanlookat>& f);

    void on_start() override;
    void on_step(float dt) override;
    void on_trigger_begin(engine::SceneObject& other) override;
    void on_trigger_end(engine::SceneObject& other) override;

    bool turning() const { return lookat; }

  private:
    bool lookat = false;
};
