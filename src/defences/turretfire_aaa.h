// An anti-aircraft gun: while an "Enemy" is in its range it fires a shell
// along its own forward axis, ejects a casing to its right and shows a
// muzzle effect, once per cool-down. It does not aim: its pan does.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/refs.h"
#include "platform/registry.h"

class TurretfireAAA : public engine::Component {
  public:
    static constexpr std::string_view kType = "TurretfireAAA";
    engine::TemplateRef projectile;        // the shell, a rigid body
    float projectileSpeed = 0;             // along the gun's forward axis
    float emptyshellspeed = 0;             // the casing's speed along the gun's right axis
    float coolDown = 0;                    // least time between two shots
    float timer = 0;                       // time since the last shot
    engine::TemplateRef particleTemplate;  // the firing effect, removed 5 s after the shot
    engine::TemplateRef emptyshell;        // the casing, a rigid body
    engine::ObjectHandle shellcasepos;     // the ejection port
    engine::ObjectHandle mytarget;         // a shot needs one
    static void describe(engine::Fields<TurretfireAAA>& f);

    void on_frame(float dt) override;
    void on_trigger_begin(engine::SceneObject& other) override;
    void on_trigger_stay(engine::SceneObject& other) override;
    void on_trigger_end(engine::SceneObject& other) override;

  private:
    void Fire();
};
