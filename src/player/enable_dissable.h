// Switches a level between its three camera views (top, side and rotating)
// from three HUD buttons: each view is a camera and the screen controls that
// belong to it, and only the shown view's controls are live. The tornado's
// upper cloud cap shows in the side and rotating views.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

class EnableDissable : public engine::Component {
  public:
    static constexpr std::string_view kType = "EnableDissable";
    // The cloud cap every level holds, found by this name before the first frame.
    static constexpr std::string_view kClouds = "TornadoUPPERclouds (2)";

    engine::ObjectHandle Cam1, Cam2, Cam3;  // top, side and rotating cameras
    engine::ObjectHandle Cav1, Cav2, Cav3;  // the screen controls of each view
    engine::ObjectHandle Clouds;
    static void describe(engine::Fields<EnableDissable>& f);

    void TopView();
    void SideView();
    void CamRotate();

    void on_start() override;

  private:
    void show(bool top, bool side, bool rotating, bool clouds);
    engine::Routine DisableClouds();
};
