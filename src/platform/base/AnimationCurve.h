#pragma once

#include <vector>

namespace platform {

// One key of an authored curve. Tangents are slopes (value per unit of time); a non-finite
// tangent holds the key's value until the next key (a step).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A curve of value over time, authored as keys. Between two neighbouring keys it is a cubic
// Hermite spline using the left key's outgoing and the right key's incoming tangent; outside the
// key range it holds the first or last key's value.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // No keys gives 0, one key gives its value everywhere. A NaN time reads as the first key.
    float Evaluate(float time) const;

    // Keys stay sorted by time; a key at the time of an existing one goes after it.
    void AddKey(const Keyframe& key);
    void SetKeys(std::vector<Keyframe> keys);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

    // A straight line from (t0, v0) to (t1, v1), flat outside.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // The same value everywhere.
    static AnimationCurve Constant(float value);
    // From (t0, v0) to (t1, v1) with zero slope at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

private:
    void Sort();

    std::vector<Keyframe> keys_;
};

}  // namespace platform
