/*
 * Evaluates a colour ramp by interpolating two independent key lists, one for colour and one for
 * alpha. SetKeys takes both lists over and sorts them, because the shared blend relies on time
 * order to find neighbours by binary search. Evaluate runs that blend once for each list and joins
 * the results.
 */
#include "platform/base/Gradient.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Linear blend of whatever the keys carry, held at the ends. Keys are sorted by time.
template <class Key, class Value, class Get>
Value Blend(const std::vector<Key>& keys, float time, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (std::isnan(time) || time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    // The first key strictly later than time. The end checks above guarantee that it and its left
    // neighbour exist: with keys at 0, 0.5 and 1, time 0.75 blends the last two with s = 0.5.
    auto right = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& k1 = *right;
    const Key& k0 = *(right - 1);
    const float dt = k1.time - k0.time;
    if (!(dt > 0.0f)) return get(k1);
    const float s = (time - k0.time) / dt;
    return get(k0) + (get(k1) - get(k0)) * s;
}

template <class Key>
void SortByTime(std::vector<Key>& keys) {
    // Stable, so keys sharing a time keep their given order, which decides the side of a hard step
    // each one colours.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
    SortByTime(colorKeys_);
    SortByTime(alphaKeys_);
}

glm::vec4 Gradient::Evaluate(float time) const {
    const glm::vec3 rgb = Blend(colorKeys_, time, glm::vec3(1.0f), [](const GradientColorKey& k) { return k.color; });
    const float alpha = Blend(alphaKeys_, time, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb, alpha};
}

}  // namespace platform
