/*
 * Runs two colour walks over one shuffled list. Each BlockColor read advances the shared time,
 * which blends the block pair and also sets the background's targets; OnUpdate eases the shown
 * background towards those targets and writes it to the material. nextColor moves the background
 * pair on, called by the timed routine, by Reset and by OnUpdate on arrival. Methods that index
 * the list first return on an empty one.
 */
#include "visuals/ColorController.h"

#include <algorithm>
#include <utility>

#include "platform/base/Math.h"
#include "platform/base/Random.h"
#include "platform/loop/Time.h"
#include "platform/reflection/TypeBuilder.h"

namespace {

// Clamping matters after Reset, when time is slightly negative: the blend is then exactly `a`.
glm::vec4 Blend(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * platform::Math::Clamp01(t); }

}  // namespace

void ColorController::OnAwake() {
    if (ColorPalette* palette = colorPalette.Get()) colors = palette->colors;
    Reset();
}

// The cycle is a routine, so it starts when the controller goes live and stops with it.
void ColorController::OnEnable() { StartRoutine(Cycle()); }

platform::Routine ColorController::Cycle() {
    for (;;) {
        co_await platform::WaitSeconds{5.0f};
        nextColor();
    }
}

int ColorController::Next(int index) const {
    const int n = static_cast<int>(colors.size());
    return n == 0 ? 0 : (index + 1) % n;
}

// The list must not be empty: the upper bound would be -1, below the lower one. Callers check that
// first.
const ColorBP& ColorController::At(int index) const {
    return colors[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(colors.size()) - 1))];
}

void ColorController::Reset() {
    Shuffle();
    // One step before zero, so the first BlockColor read lands on 0 and returns the first entry's
    // colour unblended.
    time = -delta;
    nextColor();
    // Set after nextColor, whose targets stay: on a fresh controller with three entries the
    // background starts at entry 0 and eases towards entry 1.
    bgIndexFrom = 0;
    bgIndexTo = 1;
    blockIndexFrom = 0;
    blockIndexTo = 1;
    if (colors.empty()) return;
    bgTopColor = colors[0].TopColor;
    bgBottomColor = colors[0].BottomColor;
}

void ColorController::Shuffle() {
    for (int i = static_cast<int>(colors.size()) - 1; i >= 1; --i) {
        // Never with itself: a palette of two always swaps, so the cycle starts on either entry.
        const int j = platform::Random::Range(0, i);
        std::swap(colors[static_cast<std::size_t>(i)], colors[static_cast<std::size_t>(j)]);
    }
}

void ColorController::nextColor() {
    if (colors.empty()) return;
    bgIndexFrom = Next(bgIndexFrom);
    bgIndexTo = Next(bgIndexFrom);
    topBGTo = Blend(At(bgIndexFrom).TopColor, At(bgIndexTo).TopColor, time);
    bottomBGTo = Blend(At(bgIndexFrom).BottomColor, At(bgIndexTo).BottomColor, time);
}

glm::vec4 ColorController::BlockColor() {
    if (colors.empty()) return glm::vec4(1.0f);
    time += delta;
    // The old "to" entry becomes the new "from", so the block colour does not jump: with three
    // entries the pairs run 0-1, 1-2, 2-0. At a delta of 0.01 a pair lasts about a hundred reads.
    if (time > 1.0f) {
        time = 0.0f;
        blockIndexFrom = Next(blockIndexFrom);
        blockIndexTo = Next(blockIndexFrom);
        bgIndexFrom = Next(bgIndexFrom);
        bgIndexTo = Next(bgIndexFrom);
    }
    topBGTo = Blend(At(bgIndexFrom).TopColor, At(bgIndexTo).TopColor, time);
    bottomBGTo = Blend(At(bgIndexFrom).BottomColor, At(bgIndexTo).BottomColor, time);
    return Blend(At(blockIndexFrom).blockColor, At(blockIndexTo).blockColor, time);
}

void ColorController::OnUpdate() {
    if (colors.empty()) return;
    // The share of the remaining gap closed this frame: 0.02 s at speed 1 closes 2 percent. The
    // clamp keeps a long frame from overshooting the target.
    const float step = platform::Math::Clamp01(platform::Time::DeltaTime() * bgTransitionSpeed);
    bgTopColor += (topBGTo - bgTopColor) * step;
    bgBottomColor += (bottomBGTo - bgBottomColor) * step;
    const glm::vec4 d = bgBottomColor - bottomBGTo;
    // Easing only approaches its target, so arrival means a squared distance under 1e-10, about
    // 0.00001 in colour. The bottom colour alone is tested.
    if (glm::dot(d, d) < 1e-10f) nextColor();
    if (platform::Material* material = backgroundMat.Get()) {
        material->SetColor("_TopColor", bgTopColor);
        material->SetColor("_BottomColor", bgBottomColor);
    }
}

STRONDEL_REGISTER(ColorController, "ColorController", platform::TypeKind::Component)
    .Field("colorPalette", &ColorController::colorPalette)
    .Field("delta", &ColorController::delta)
    .Field("backgroundMat", &ColorController::backgroundMat)
    .Field("bgTransitionSpeed", &ColorController::bgTransitionSpeed)
    .Method("Reset", &ColorController::Reset)
    .Method("nextColor", &ColorController::nextColor);
