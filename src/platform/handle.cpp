/*
 * Builds a handle from the engine-wide table and the object's key, not its address.
 */
#include "platform/handle.h"

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace engine {

ObjectHandle::ObjectHandle(SceneObject* object) {
    if (!object) return;
    table_ = &object->scene().engine().objects();
    key_ = object->key();
}

}  // namespace engine
