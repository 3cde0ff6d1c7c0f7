#pragma once

namespace platform {

// Registers the engine's own types for content: SceneObject (with the built-in action
// SetActive(bool)), Component, Behaviour (SetEnabled(bool)), Transform, DataAsset, Template,
// Sprite and AudioClip. The registry calls it on its first lookup.
class BuiltinTypes {
public:
    static void Register();
};

}  // namespace platform
