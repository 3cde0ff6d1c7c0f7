#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "platform/content/Material.h"
#include "platform/loop/Routine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "visuals/ColorPalette.h"

// Cycles the level's colours through a palette: the block colour advances `delta` per read of
// BlockColor, blending one entry into the next; the background's gradient (the material's
// "_TopColor" and "_BottomColor") eases towards a blend of two entries every frame and moves on
// to the next pair when it gets there, and at least every 5 seconds. The controller shuffles its
// own copy of the palette when created, so levels differ. With an empty palette it does nothing;
// with one entry it stays on it.
class ColorController : public platform::Behaviour {
public:
    platform::Handle<ColorPalette> colorPalette;
    std::vector<ColorBP> colors;
    float delta = 0.01f;
    float time = 0.0f;
    int blockIndexFrom = 0;
    int blockIndexTo = 1;
    platform::Handle<platform::Material> backgroundMat;
    float bgTransitionSpeed = 1.0f;
    glm::vec4 bgTopColor{1.0f};
    glm::vec4 bgBottomColor{1.0f};
    glm::vec4 topBGTo{1.0f};
    glm::vec4 bottomBGTo{1.0f};
    int bgIndexFrom = 0;
    int bgIndexTo = 1;

    void OnAwake() override;
    void OnEnable() override;
    void OnUpdate() override;
    void Reset();
    void Shuffle();
    void nextColor();
    glm::vec4 BlockColor();

private:
    platform::Routine Cycle();
    // The entry after `index`, wrapping.
    int Next(int index) const;
    const ColorBP& At(int index) const;
};
