// A gun's pan: turns smoothly, in yaw and pitch, towards the "Player" inside
// its tracking range, and keeps its last rotation once the target is gone.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

class lookattag : public engine::Component {
  public:
    static constexpr std::string_view kType = "lookattag";
    engine::ObjectHandle turretpan;  // the part that turns
    static void describe(engine::Fields<lookattag>& f);

    void on_frame(float dt) override;
    void on_trigger_begin(engine::SceneObject& other) override;
    void on_trigger_stay(engine::SceneObject& other) override;
    void on_trigger_end(engine::SceneObject& other) override;

    engine::SceneObject* tracked() const { return mytarget1.get(); }

  private:
    engine::ObjectHandle mytarget1;
};
