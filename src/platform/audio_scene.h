// What ties the sound to the scene shown: where the player hears from, and
// which music plays.
#pragma once

#include <cstddef>
#include <string>

#include "platform/audio.h"
#include "platform/math.h"

namespace engine {

class Camera;
class Engine;

struct ListenerPose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
};

// The view's focus: a camera that rides on an object and looks down on it
// (steeper than 45 degrees, the top view) hears from that object's foot, so a
// house breaking beside the tornado is near; any other camera (the side and
// the rotating views) hears from where it is. Either way the ears turn with
// the camera, so what is on the right of the screen is heard on the right.
ListenerPose listener_for(const Camera& camera);

// The scene's music: the clip "music SCENE" where the sounds have one (a
// level's bed, often another name for a mood's), else the menu theme.
std::string music_for(const AudioBackend& audio, const std::string& scene);

// Kept by whoever runs frames with sound (the window, sound tests): each
// frame it puts the listener on the main camera and starts the music of a
// newly loaded scene.
class SceneSound {
  public:
    void follow(Engine& engine);

  private:
    std::size_t loads_seen_ = 0;
};

}  // namespace engine
