/*
 * Places an object under a parent camera so that it projects to a chosen point on the screen.
 * Starting saves the authored position, and every frame then asks for a placement, which does its
 * work only when the screen size differs from the last one handled. A 16:9 screen gets the
 * authored position back, and other shapes get one computed from the camera's field of view.
 */
#include "platform/ui/screen_anchor.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/render/render_components.h"
#include "platform/scene_object.h"

namespace engine {

namespace {
constexpr float kDesignAspect = 16.0f / 9.0f;
constexpr float kDesignHeight = 720.0f;
}  // namespace

void ScreenAnchor::describe(Fields<ScreenAnchor>& f) {
    f.field("anchor", &ScreenAnchor::anchor)
        .field("offset", &ScreenAnchor::offset)
        .field("distance", &ScreenAnchor::distance);
}

void ScreenAnchor::on_start() {
    // Saved before place(), which may overwrite the local position.
    authored_ = object().local_position();
    place();
}

void ScreenAnchor::on_frame(float) {
    place();
}

Vec3 ScreenAnchor::local_position(Vec2 size, float fov) const {
    const float w = std::max(size.x, 1.0f), h = std::max(size.y, 1.0f);
    // Half the height of the view at that distance; multiplying by w / h gives half the width.
    const float hh = distance * std::tan(glm::radians(std::clamp(fov, 1.0f, 170.0f)) * 0.5f);
    const float hw = hh * w / h;
    // Both offsets scale by height: 100 becomes 150 pixels on a 1080-high screen.
    const Vec2 pixel(anchor.x * w + offset.x * h / kDesignHeight,
                     anchor.y * h + offset.y * h / kDesignHeight);
    return {(2.0f * pixel.x / w - 1.0f) * hw, (1.0f - 2.0f * pixel.y / h) * hh, distance};
}

void ScreenAnchor::place() {
    const Vec2 size = engine().screen_size();
    if (size == placed_for_) return;
    placed_for_ = size;
    const SceneObject* parent = object().parent();
    const Camera* camera = parent ? parent->get_component<Camera>() : nullptr;
    if (!camera || size.x <= 0 || size.y <= 0) return;
    // The shape it was placed for keeps the placed position to the millimetre.
    if (std::abs(size.x / size.y - kDesignAspect) < 1e-3f) {
        object().set_local_position(authored_);
        return;
    }
    object().set_local_position(local_position(size, camera->fov));
}

void register_screen_anchor(ComponentRegistry& r) {
    r.add<ScreenAnchor>();
}

}  // namespace engine
