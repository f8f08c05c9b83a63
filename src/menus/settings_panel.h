// The menu's settings panel: sound volume, fullscreen, render quality, the
// music's volume, the frame cap and the window's size, each a row of buttons
// that change it, and the bound keys: a key's button waits for the next key
// pressed (pressed again, it stops waiting). A change is stored at once
// (platform/settings.h), and the runtime applies what the store holds; the
// labels show the stored values.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class SettingsPanel : public engine::Component {
  public:
    static constexpr std::string_view kType = "SettingsPanel";

    engine::ObjectHandle VolumeText;      // label: "80%"
    engine::ObjectHandle FullscreenText;  // label: "On" or "Off"
    engine::ObjectHandle QualityText;     // label: "Low", "Medium" or "High"
    engine::ObjectHandle MusicText;       // label: "80%"
    engine::ObjectHandle FrameCapText;    // label: "60" or "Unlimited"
    engine::ObjectHandle WindowText;      // label: "1280 x 720"
    // The bound keys' buttons' labels: "W", or "..." while one waits for a key.
    engine::ObjectHandle ForwardKeyText, BackKeyText, LeftKeyText, RightKeyText, PauseKeyText;

    static void describe(engine::Fields<SettingsPanel>& f);

    void on_start() override;
    // The store can change under the panel (F11 toggles fullscreen), so the
    // labels follow it: read again whenever it was written.
    void on_frame(float dt) override;

    void VolumeUp();
    void VolumeDown();
    void FullscreenToggle();
    void QualityUp();
    void QualityDown();
    void MusicUp();
    void MusicDown();
    void FrameCapUp();  // 30, 60, 120, unlimited
    void FrameCapDown();
    void WindowSmaller();
    void WindowLarger();
    void RebindForward();
    void RebindBack();
    void RebindLeft();
    void RebindRight();
    void RebindPause();

  private:
    void show();
    void step_volume(int tenths);
    void step_quality(int by);
    void step_frame_cap(int by);
    void rebind(int key);
    int waiting_ = -1;  // the bound key waiting for a key press
    std::uint64_t shown_revision_ = 0;
    bool shown_ = false;
};
