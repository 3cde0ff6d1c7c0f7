#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rendering/WorldLabelList.h"
#include "platform/ui/ScreenRect.h"

struct ImFont;

namespace app {

// Draws the frame's world labels from the UI font's atlas in one batch. With a fixed-width font a
// label of up to kShortText printable ASCII characters (a damage number, "5/12") is one primitive,
// its shadow and bar included: the fragment shader finds the character under each pixel from the
// packed characters. Such a label about as high as wide and wholly on the screen is a point sprite
// (one vertex), any other (a bar, a label at the edge) a quad shaped to it; the software renderer
// pays per vertex and primitive and per pixel covered, and a horde's thousands of labels would
// otherwise be tens of thousands of glyph quads. Longer or other texts fall back to a quad per
// glyph (over its shadow's) and per bar part. The points are drawn first, then the quads. The buffers are kept and
// rewritten each frame, so a steady scene draws without allocating, in GL or on the heap.
//
// A label whose box would touch one of the `covered` rectangles (the HUD's buttons and counters)
// is left out whole: a number half under the Restart button reads as part of the button.
//
// Needs the GL context current and the font's atlas uploaded (ImGui's first NewFrame does it).
class LabelBatch {
public:
    LabelBatch() = default;
    ~LabelBatch();
    LabelBatch(const LabelBatch&) = delete;
    LabelBatch& operator=(const LabelBatch&) = delete;

    // False, with the reason in `error`, when the shaders do not build.
    bool Init(std::string& error);
    // `items` farthest first, as WorldLabelList gives them; the screen is width × height pixels.
    void Draw(const std::vector<platform::WorldLabelItem>& items, const std::vector<platform::ScreenRect>& covered,
              ImFont& font, int width, int height);

    // Quads and points written by the last Draw (for the overlay and tests).
    std::size_t quads() const { return quads_; }
    std::size_t points() const { return pointCount_; }
    // Labels the last Draw left out because they touched a covered rectangle.
    std::size_t coveredLabels() const { return coveredLabels_; }

    static constexpr int kShortText = 8;

    struct Vertex {
        float x, y;  // pixels, y down
        // A label quad: where the pixel lies from the text's top-left corner, in font pixels.
        // A plain quad: the atlas coordinates.
        float u, v;
        std::uint32_t chars[2];  // a label quad's characters, a byte each, 0 past the end
        std::uint32_t color;     // RGBA bytes: the text's, and the bar's fill
        // A label quad: the bar's fill in 1/65534 (65535: no bar), the shadow's offset in 1/128
        // font pixels (11 bits), the character count (4 bits); the top bit marks a plain quad.
        std::uint32_t extra;
        // A point: its side in pixels and in font pixels (u, v then being its top-left corner).
        float side, sideLocal;
    };

private:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
        bool visible = false;
    };
    // Printable ASCII, looked up once per font; other characters go through the font.
    static constexpr int kFirstCached = 32;
    static constexpr int kCached = 95;

    void CacheGlyphs(ImFont& font);
    const Glyph& GlyphOf(ImFont& font, std::uint32_t codepoint);
    float TextWidth(ImFont& font, std::string_view text, float scale);
    void AddText(ImFont& font, std::string_view text, float x, float y, float scale, std::uint32_t color);
    void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, std::uint32_t color);
    // One label as one quad; false when its text does not fit that form.
    bool AddLabelQuad(const platform::WorldLabelItem& item, float textX, float textY, float scale, float width,
                      float height);
    void Upload(int width, int height, unsigned texture);

    unsigned program_ = 0, vao_ = 0, indexBuffer_ = 0;
    int screenLocation_ = -1, glyphUvLocation_ = -1, glyphBoxLocation_ = -1, advanceLocation_ = -1,
        fontSizeLocation_ = -1;
    // Rewritten in turn, so a GL that still reads last frame's buffer does not stall this one.
    static constexpr int kBuffers = 3;
    unsigned buffers_[kBuffers] = {};
    std::size_t capacity_[kBuffers] = {};  // bytes
    int next_ = 0;
    std::size_t indexQuads_ = 0;  // quads the index buffer covers

    const ImFont* cachedFont_ = nullptr;
    Glyph ascii_[kCached];
    Glyph scratchGlyph_;
    float whiteU_ = 0, whiteV_ = 0;
    bool fixedWidth_ = false;  // every cached glyph has the same advance
    float advance_ = 0.0f;

    std::vector<Vertex> vertices_;  // quads, four corners each
    std::vector<Vertex> points_;    // labels drawn as point sprites
    std::size_t pointCount_ = 0;
    float maxPointSize_ = 0.0f;
    std::vector<std::uint32_t> indices_;
    // Which cells of a coarse screen grid a covered rectangle touches, so most labels skip the
    // rectangle tests.
    static constexpr int kGrid = 32;
    std::uint32_t coveredCells_[kGrid] = {};  // a bit per column, a word per row
    std::size_t quads_ = 0;
    std::size_t coveredLabels_ = 0;
};

}  // namespace app
