#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

struct GradientColorKey {
    float time = 0.0f;
    glm::vec3 color{1.0f};
};

struct GradientAlphaKey {
    float time = 0.0f;
    float alpha = 1.0f;
};

// An authored colour ramp over [0, 1]: colour and alpha keyed separately, blended linearly between
// neighbouring keys and held at the end keys outside their range.
class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    // Without colour keys the colour is white; without alpha keys the alpha is 1.
    glm::vec4 Evaluate(float time) const;

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace platform
