#include "platform/rendering/WorldLabelList.h"

#include <algorithm>
#include <cmath>

#include "platform/cameras/Camera.h"
#include "platform/loop/Time.h"
#include "platform/objects/SceneObject.h"
#include "platform/rendering/WorldLabel.h"
#include "platform/rendering/internal/WorldLabels.h"

namespace platform {
namespace {

// No font's glyph is wider than this share of its height; culling uses it as an upper bound.
constexpr float kGlyphWidth = 0.75f;
// The bar is this many text heights wide.
constexpr float kBarWidth = 4.0f;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void WorldLabelList::Build(const glm::mat4& view, const glm::mat4& projection, int width, int height) {
    items_.clear();
    placed_.clear();
    keys_.clear();
    if (width <= 0 || height <= 0) return;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // The camera's up axis in the world: the view matrix's second row.
    const glm::vec3 up{view[0][1], view[1][1], view[2][1]};
    const glm::mat4 viewProjection = projection * view;
    const double now = Time::GameTimePrecise();
    // What a world unit up the screen adds in clip space (the camera's up has no depth, so this
    // is the label's top without a second full projection).
    const glm::vec4 clipUp = viewProjection * glm::vec4(up, 0.0f);
    WorldLabels::Live().Step([&](WorldLabel& label) {
        if (!label.isActiveAndEnabled()) return;
        const bool hasBar = label.bar >= 0.0f;
        if (label.text.empty() && !hasBar) return;
        if (!std::isfinite(label.size) || label.size <= 0.0f) return;
        const glm::vec3 anchor = label.AnchorPosition();
        if (!Finite(anchor)) return;
        const glm::vec4 clip = viewProjection * glm::vec4(anchor, 1.0f);
        // Behind the camera, or past the far plane.
        if (!(clip.w > 0.0f) || clip.z > clip.w) return;
        const glm::vec4 top = clip + clipUp * label.size;
        if (!(top.w > 0.0f)) return;
        const glm::vec2 at{(clip.x / clip.w + 1.0f) * 0.5f * w, (clip.y / clip.w + 1.0f) * 0.5f * h};
        const float topY = (top.y / top.w + 1.0f) * 0.5f * h;
        const float pixels = std::min(std::fabs(topY - at.y), kMaxPixelSize);
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || !(pixels >= 1.0f)) return;
        const float chars = static_cast<float>(label.text.size());
        const float halfWidth = 0.5f * pixels * std::max(chars * kGlyphWidth, hasBar ? kBarWidth : 0.0f);
        const float halfHeight = pixels;  // the text's half height, or the bar below the centre
        if (at.x + halfWidth < 0.0f || at.x - halfWidth > w || at.y + halfHeight < 0.0f || at.y - halfHeight > h) {
            return;
        }
        keys_.push_back({clip.w, label.Id().index, static_cast<std::uint32_t>(placed_.size())});
        WorldLabelItem& item = placed_.emplace_back();
        item.label = label.Id();
        item.screen = at;
        item.depth = clip.w;
        item.pixelSize = pixels;
        item.color = label.ShownColor(now);
        item.text = label.text;
        item.bar = hasBar ? std::min(label.bar, 1.0f) : -1.0f;
    });
    // Farthest first; labels at one depth in a fixed order, so they do not swap from frame to frame.
    // The small keys are sorted, not the items. (std::sort: a stable sort would take a buffer from
    // the heap every frame.)
    std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.label < b.label;
    });
    items_.reserve(placed_.size());
    for (const Key& key : keys_) items_.push_back(placed_[key.placed]);
}

void WorldLabelList::Build(const Camera& camera) {
    Build(camera.ViewMatrix(), camera.ProjectionMatrix(), camera.pixelWidth(), camera.pixelHeight());
}

std::size_t WorldLabelList::ListedCount() { return WorldLabels::Live().size(); }

}  // namespace platform
