// Sets a level up for a picture: which tornado stage shows, and where the
// camera looks from (the game's own view, above the whole map, or beside the
// tornado). `tornado picture` uses it to render the menu's level tiles and
// tornado pictures, and the screenshot tests to compare the stages.
#pragma once

#include <string>

#include "platform/scene.h"

namespace tools {

enum class PictureView { Play, Top, Overview, Side };
bool parse_picture_view(const std::string& name, PictureView& out);

// Shows only the funnel of `stage` ("EF2" ... "EF5"; "none" hides them all)
// and the side vortex from EF3 on. "EF5:bare" (any stage with ":bare") has
// the stage on, so the view is that stage's, but its funnel not drawn: the
// same view without the storm, to compare with. False when the scene has no
// such stage objects or the name is not a stage.
bool show_stage(engine::Scene& scene, const std::string& stage);

// Play keeps the game's camera and HUD, Top the camera without the HUD.
// Overview and Side switch the HUD and
// the game's camera with its controls off and add a camera of their own:
// high over the middle of what stands on the map, or beside the tornado at
// the height of its funnel. False when there is no tornado for Side.
bool frame_picture(engine::Scene& scene, PictureView view);

}  // namespace tools
