/*
 * Constructs scenes, numbering them from 1 so that a handle can outlive its scene.
 */
#include "platform/scenes/Scene.h"

#include "platform/objects/SceneObject.h"

namespace platform {

namespace {
int g_nextSceneHandle = 1;
}

Scene::Scene(std::string name, std::string path)
    : name_(std::move(name)), path_(std::move(path)), handle_(g_nextSceneHandle++) {}

// Defined here because destroying the roots needs the complete SceneObject type.
Scene::~Scene() = default;

}  // namespace platform
