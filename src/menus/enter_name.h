// The results screen's name field: shows the stored name as the field's
// placeholder and stores what the player types when an edit ends, as the
// player's name and as the name a next record will carry.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/refs.h"
#include "platform/registry.h"
#include "platform/ui/ui.h"

class EnterName : public engine::Component {
  public:
    static constexpr std::string_view kType = "EnterName";
    engine::ComponentRef<engine::InputField> Playername35;  // the field the player types in
    static void describe(engine::Fields<EnterName>& f);

    // When an edit of the field ends.
    void ValueChangeCheck();

    void on_start() override;
    void on_frame(float dt) override;

  private:
    std::string username = "Enter Name";  // the stored name as read in the last frame
    std::string username2;                // the name held when the scene started
    std::string Blank;                    // the empty name
};
