// A surface-to-air rocket: flies nose-first at "FireWorktarget", turning to
// face it every frame while its speed bleeds away, and explodes once when it
// has flown its range, when its speed has run out, when its target is gone or
// when it meets a "Scud"; its exhaust trail is left behind to fade.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/refs.h"
#include "platform/registry.h"
#include "platform/render/render_components.h"

class SAMrocket : public engine::Component {
  public:
    static constexpr std::string_view kType = "SAMrocket";
    engine::ComponentRef<engine::ParticleEmitter> emit;  // the exhaust trail, a child
    engine::TemplateList explosion;                      // one drawn per explosion
    engine::ObjectHandle LookAt;                         // "FireWorktarget", looked up every frame
    engine::ObjectHandle myTarget;  // the same object, whose place the rocket turns to
    float myRange = 0;              // distance after which it explodes
    float mySpeed = 0;              // falls by 1 every second
    static void describe(engine::Fields<SAMrocket>& f);

    void on_frame(float dt) override;
    void on_trigger_begin(engine::SceneObject& other) override;
    void on_collision_begin(engine::SceneObject& other) override;

    bool armed() const { return onoff; }
    float distance_flown() const { return myDist; }

  private:
    void Explode();
    void Detachparticals();

    bool onoff = true;  // armed; the explosion clears it
    float myDist = 0;   // distance flown so far
};
