// A helicopter's shadow: a flat object kept on the ground under the nearest
// "Heli" (searched again every 0.4 s) or under a given object, turned with its
// heading or kept in one orientation; it goes when its target is gone or when
// it meets a "DeleteShaddow" volume.
#pragma once

#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

class FlyShaddow : public engine::Component {
  public:
    static constexpr std::string_view kType = "FlyShaddow";
    engine::ObjectHandle FollowT;  // the object shadowed with FollowParent
    bool Findclosest = false;      // shadow the nearest "Heli"
    bool FollowParent = false;     // shadow FollowT
    bool turn = false;             // take the target's heading
    bool dontturn = false;         // keep one orientation (wins over turn)
    static void describe(engine::Fields<FlyShaddow>& f);

    void on_frame(float dt) override;
    void on_trigger_begin(engine::SceneObject& other) override;

    engine::SceneObject* shadowed() const { return myTarget.get(); }

  private:
    void find_closest();

    engine::ObjectHandle myTarget;
    std::vector<engine::ObjectHandle> target;  // the last search's finds
    float timeUpdate = 0;                      // seconds to the next search
};
