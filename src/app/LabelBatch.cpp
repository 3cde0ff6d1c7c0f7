/*
 * Draws world labels (text with an optional bar) over the frame in at most two draw calls. Draw
 * drops labels that touch a covered rectangle, then packs a short label into a single primitive
 * whose text, shadow and bar the fragment shader works out; other labels become one textured quad
 * per glyph and bar part. Both kinds share one vertex layout, shader program and font atlas, and
 * Upload streams them to the GPU. Init must succeed first, with the GL context current, and the
 * C++ packing of colour, characters and extra bits must stay in step with the shader's unpacking.
 */
#include "app/LabelBatch.h"

#include <algorithm>
#include <cmath>

// Must come before the GL header, which declares the functions themselves only when this is set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <imgui.h>

#include "app/GlProgram.h"

namespace app {
namespace {

// Positions come in pixels with y down: on an 800 by 600 screen (0, 0) maps to clip (-1, 1) and
// (800, 600) to (1, -1). Quad vertices carry 0 in aPoint, and the fragment shader tells them from
// points by that.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in uvec4 aData;
layout(location = 3) in vec2 aPoint;
uniform vec2 uScreen;
out vec2 vLocal;
flat out uvec4 vData;
flat out float vPointLocal;
void main() {
    vLocal = aLocal;
    vData = aData;
    vPointLocal = aPoint.y;
    gl_PointSize = max(aPoint.x, 1.0);
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// A label quad finds its character cell from the fixed advance and reads the glyph's box and
// atlas rectangle from the tables (printable ASCII from 32). Everything but the pixel's place is
// flat, so the software renderer sets up two inputs per triangle.
const char* kFragmentShader = R"(#version 330 core
in vec2 vLocal;
flat in uvec4 vData;
flat in float vPointLocal;
uniform sampler2D uFont;
uniform vec4 uGlyphUv[95];
uniform vec4 uGlyphBox[95];
uniform float uAdvance;
uniform float uFontSize;
out vec4 fragColor;
float glyphAlpha(vec2 p) {
    if (p.x < 0.0 || p.y < 0.0) return 0.0;
    int i = int(p.x / uAdvance);
    if (i >= 8) return 0.0;
    uint word = i < 4 ? vData.x : vData.y;
    uint c = (word >> (8u * uint(i & 3))) & 255u;
    if (c < 32u || c > 126u) return 0.0;
    int g = int(c) - 32;
    vec4 box = uGlyphBox[g];
    vec2 q = vec2(p.x - float(i) * uAdvance, p.y);
    if (q.x < box.x || q.x >= box.z || q.y < box.y || q.y >= box.w) return 0.0;
    vec4 uv = uGlyphUv[g];
    return textureLod(uFont, mix(uv.xy, uv.zw, (q - box.xy) / (box.zw - box.xy)), 0.0).a;
}
void main() {
    uint rgba = vData.z;
    vec4 color = vec4(float(rgba & 255u), float((rgba >> 8u) & 255u), float((rgba >> 16u) & 255u),
                      float(rgba >> 24u)) / 255.0;
    uint extra = vData.w;
    if ((extra >> 31u) != 0u) {
        fragColor = color * textureLod(uFont, vLocal, 0.0);
        return;
    }
    // A point's vLocal is its square's top-left corner; its side is vPointLocal font pixels.
    vec2 p = vPointLocal > 0.0 ? vLocal + gl_PointCoord * vPointLocal : vLocal;
    uint fill = extra & 65535u;
    if (fill != 65535u) {
        // 4 text heights wide, half a height high, its top half a height under the anchor.
        float centre = float((extra >> 27u) & 15u) * uAdvance * 0.5;
        float x0 = centre - 2.0 * uFontSize;
        float x1 = centre + 2.0 * uFontSize;
        if (p.x >= x0 && p.x < x1 && p.y >= uFontSize && p.y < 1.5 * uFontSize) {
            fragColor = p.x < x0 + (x1 - x0) * float(fill) / 65534.0 ? color : vec4(0.078, 0.078, 0.078, 0.784);
            return;
        }
    }
    float edge = float((extra >> 16u) & 2047u) / 128.0;
    float text = color.a * glyphAlpha(p);
    float shadow = 0.784 * color.a * glyphAlpha(p - vec2(edge));
    float a = text + shadow * (1.0 - text);
    if (a <= 0.0) discard;
    fragColor = vec4(color.rgb * text / a, a);
}
)";

// The top bit of `extra` marks a quad that simply multiplies the atlas texel by its colour. Packed
// labels keep it clear, since their length field ends at bit 30.
constexpr std::uint32_t kPlainQuad = 1u << 31;
// A label this much longer one way than the other is drawn as a quad, not a square point.
constexpr float kMaxPointAspect = 1.5f;
// One above the fullest bar, 65534, so a full bar is not mistaken for none.
constexpr std::uint32_t kNoBar = 65535u;

// Red goes in the low byte and alpha in the high one, the order in which the fragment shader takes
// them apart. Channels are clamped and rounded: 0.784 gives 199.92 + 0.5, stored as 200.
std::uint32_t Rgba(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
}

// The next code point of UTF-8 text; a broken sequence reads as one unknown character.
std::uint32_t NextCodepoint(std::string_view text, std::size_t& i) {
    // The caller must ensure i < text.size(). At least one byte is consumed per call, so loops
    // over broken text still end.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    // A stray continuation byte (0x80 to 0xBF) gets 0 here and ends as U+FFFD.
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // The mask keeps the lead byte's payload: 5 bits for a two-byte sequence, 4 for three, 3 for
    // four. For C3 A9 the lead gives 3, and 3 << 6 | 0x29 is U+00E9.
    std::uint32_t code = lead & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed; it starts the next character.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3Fu);
    }
    return extra == 0 ? 0xFFFD : code;
}

}  // namespace

// The context that owns these objects must still be current. Objects that Init did not get to make
// are 0 and skipped.
LabelBatch::~LabelBatch() {
    for (GLuint buffer : buffers_) {
        if (buffer) glDeleteBuffers(1, &buffer);
    }
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

// On failure `program_` stays 0, which makes Draw return at once.
bool LabelBatch::Init(std::string& error) {
    program_ = LinkGlProgram("label", kVertexShader, kFragmentShader, error);
    if (!program_) return false;
    screenLocation_ = glGetUniformLocation(program_, "uScreen");
    glyphUvLocation_ = glGetUniformLocation(program_, "uGlyphUv");
    glyphBoxLocation_ = glGetUniformLocation(program_, "uGlyphBox");
    advanceLocation_ = glGetUniformLocation(program_, "uAdvance");
    fontSizeLocation_ = glGetUniformLocation(program_, "uFontSize");
    glUseProgram(program_);
    // Sampler unit 0 matches the unit on which Upload binds the atlas. glUniform calls write to
    // the program in use, hence the glUseProgram around them.
    glUniform1i(glGetUniformLocation(program_, "uFont"), 0);
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(kBuffers, buffers_);
    glGenBuffers(1, &indexBuffer_);
    GLfloat range[2] = {1.0f, 1.0f};
    glGetFloatv(GL_POINT_SIZE_RANGE, range);
    // A point larger than the driver's limit would be clamped and cut its label, so AddLabelQuad
    // sends bigger labels as quads.
    maxPointSize_ = std::max(0.0f, range[1]);
    // Sprite coordinates count from the top, as the vertices' y does.
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_UPPER_LEFT);
    return true;
}

// Copies the font's glyph metrics into the CPU table and into the shader's uniforms, which stay in
// the program between frames. Draw calls it when it is handed a different font object from the
// last one, so both copies describe the same font.
void LabelBatch::CacheGlyphs(ImFont& font) {
    cachedFont_ = &font;
    for (int i = 0; i < kCached; ++i) {
        ascii_[i] = {};
        if (const ImFontGlyph* g = font.FindGlyph(static_cast<ImWchar>(kFirstCached + i))) {
            ascii_[i] = {g->X0, g->Y0, g->X1, g->Y1, g->U0, g->V0, g->U1, g->V1, g->AdvanceX, g->Visible != 0};
        }
    }
    // The atlas's white texel lets bars go through the same texture and shader as glyphs: white
    // times the colour is the colour.
    const ImVec2 white = font.ContainerAtlas ? font.ContainerAtlas->TexUvWhitePixel : ImVec2(0.0f, 0.0f);
    whiteU_ = white.x;
    whiteV_ = white.y;
    advance_ = ascii_[0].advance;
    fixedWidth_ = advance_ > 0.0f;
    float uv[kCached * 4];
    float box[kCached * 4];
    for (int i = 0; i < kCached; ++i) {
        const Glyph& g = ascii_[i];
        // The shader finds a character's cell by dividing by one advance, so a single glyph that
        // differs by more than 0.001 sends the font's labels down the glyph-by-glyph path.
        if (std::fabs(g.advance - advance_) > 1e-3f) fixedWidth_ = false;
        // An invisible glyph (the space) gets an empty box, so the shader draws nothing there.
        const float values[4] = {g.x0, g.y0, g.visible ? g.x1 : g.x0, g.visible ? g.y1 : g.y0};
        std::copy(std::begin(values), std::end(values), box + i * 4);
        const float coords[4] = {g.u0, g.v0, g.u1, g.v1};
        std::copy(std::begin(coords), std::end(coords), uv + i * 4);
    }
    glUseProgram(program_);
    glUniform4fv(glyphUvLocation_, kCached, uv);
    glUniform4fv(glyphBoxLocation_, kCached, box);
    // The shader divides by the advance, so a font without a usable one gets 1 in place of 0.
    glUniform1f(advanceLocation_, advance_ > 0.0f ? advance_ : 1.0f);
    glUniform1f(fontSizeLocation_, font.FontSize > 0.0f ? font.FontSize : 13.0f);
    glUseProgram(0);
}

// A character outside the cached range comes back in the shared scratch glyph, which the next such
// lookup overwrites; use the reference before calling again.
const LabelBatch::Glyph& LabelBatch::GlyphOf(ImFont& font, std::uint32_t codepoint) {
    if (codepoint >= kFirstCached && codepoint < kFirstCached + kCached) return ascii_[codepoint - kFirstCached];
    scratchGlyph_ = {};
    // Where ImWchar has 16 bits, the cast alone would turn U+1F600 into U+F600, a different
    // character; the replacement character is looked up instead.
    const ImWchar c = codepoint <= IM_UNICODE_CODEPOINT_MAX ? static_cast<ImWchar>(codepoint) : ImWchar(0xFFFD);
    if (const ImFontGlyph* g = font.FindGlyph(c)) {
        scratchGlyph_ = {g->X0, g->Y0, g->X1, g->Y1, g->U0, g->V0, g->U1, g->V1, g->AdvanceX, g->Visible != 0};
    }
    return scratchGlyph_;
}

// Decodes the text and looks up advances just as AddText does, so centring by this width agrees
// with the glyphs drawn.
float LabelBatch::TextWidth(ImFont& font, std::string_view text, float scale) {
    float width = 0.0f;
    for (std::size_t i = 0; i < text.size();) width += GlyphOf(font, NextCodepoint(text, i)).advance;
    return width * scale;
}

// Corners run clockwise from the top left, the order Upload's index pattern expects. The local
// coordinates hold atlas coordinates here, which the shader reads that way because of kPlainQuad.
void LabelBatch::AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                         std::uint32_t color) {
    const Vertex corners[4] = {{x0, y0, u0, v0, {0, 0}, color, kPlainQuad, 0, 0},
                               {x1, y0, u1, v0, {0, 0}, color, kPlainQuad, 0, 0},
                               {x1, y1, u1, v1, {0, 0}, color, kPlainQuad, 0, 0},
                               {x0, y1, u0, v1, {0, 0}, color, kPlainQuad, 0, 0}};
    vertices_.insert(vertices_.end(), std::begin(corners), std::end(corners));
}

// Packs a whole label into one point or quad. Returns false with nothing added if the font is not
// fixed-width, the text is too long or a character lies outside the cached range; Draw then builds
// it from glyph quads. The negated scale test also refuses NaN.
bool LabelBatch::AddLabelQuad(const platform::WorldLabelItem& item, float textX, float textY, float scale, float width,
                              float height) {
    if (!fixedWidth_ || item.text.size() > static_cast<std::size_t>(kShortText) || !(scale > 0.0f)) return false;
    std::uint32_t chars[2] = {0, 0};
    for (std::size_t i = 0; i < item.text.size(); ++i) {
        const auto c = static_cast<unsigned char>(item.text[i]);
        if (c < kFirstCached || c >= kFirstCached + kCached) return false;
        // Four characters per word, the first in the low byte: "AB" gives 0x4241, and a fifth
        // character starts the second word. Unused bytes stay 0, which the shader draws as
        // nothing.
        chars[i / 4] |= static_cast<std::uint32_t>(c) << (8 * (i % 4));
    }
    const float size = item.pixelSize;
    // The shadow's offset in screen pixels: 2 for 32-pixel text, and 1 for 16 pixels or less.
    // Draw's glyph path uses the same formula, so both kinds of label look alike.
    const float edge = std::max(1.0f, size / 16.0f);
    const float textWidth = static_cast<float>(item.text.size()) * advance_ * scale;
    // The primitive covers the text and its shadow, and the bar (as the shader places it), and
    // no more: on the software renderer every pixel covered runs the shader.
    float x0 = textX, y0 = textY;
    float x1 = textX + textWidth + edge, y1 = textY + size + edge;
    std::uint32_t fill = kNoBar;
    // textY lies about half a text height above the anchor, so textY + size is where the bar
    // begins, half a height below it. Without text the box shrinks to the bar alone.
    if (item.bar >= 0.0f) {
        const float centre = textX + 0.5f * textWidth;
        if (item.text.empty()) {
            x0 = centre - 2.0f * size;
            x1 = centre + 2.0f * size;
            y0 = textY + size;
            y1 = textY + 1.5f * size;
        } else {
            x0 = std::min(x0, centre - 2.0f * size);
            x1 = std::max(x1, centre + 2.0f * size);
            y1 = std::max(y1, textY + 1.5f * size);
        }
        // The bar's share in 65534 steps: 0.5 becomes 32767 and 1 becomes 65534, which the shader
        // divides by 65534 again.
        fill = static_cast<std::uint32_t>(std::clamp(item.bar, 0.0f, 1.0f) * 65534.0f + 0.5f);
    }
    // Rounding outwards covers partly touched pixels. The text does not shift, because local
    // coordinates are measured from textX and textY and not from the box.
    x0 = std::floor(x0);
    y0 = std::floor(y0);
    x1 = std::ceil(x1);
    y1 = std::ceil(y1);
    // The shadow offset in font pixels, in steps of 1/128: size 26 with a 13-pixel font has scale
    // 2 and edge 1.625, so 0.8125 is stored as 104. The clamp keeps it within its 11 bits.
    const auto edgeBits = static_cast<std::uint32_t>(std::clamp(edge / scale * 128.0f, 0.0f, 2047.0f));
    // Bits 0 to 15 hold the bar, 16 to 26 the shadow offset and 27 to 30 the text length, from
    // which the shader finds the bar's centre.
    const std::uint32_t extra = fill | (edgeBits << 16) | (static_cast<std::uint32_t>(item.text.size()) << 27);
    const std::uint32_t color = Rgba(item.color.x, item.color.y, item.color.z, item.color.w);
    auto corner = [&](float x, float y) {
        return Vertex{x, y, (x - textX) / scale, (y - textY) / scale, {chars[0], chars[1]}, color, extra, 0, 0};
    };
    // A point is one vertex and one primitive where a quad is four and two, and the software
    // renderer's cost is per vertex and primitive; but a point is square, so a long label (a bar)
    // would shade many times its own pixels. A point whose centre leaves the screen is dropped
    // whole, so only labels wholly on the screen go as points.
    const float w = x1 - x0;
    const float h = y1 - y0;
    // The square starts at the box's top left corner and overhangs its shorter side: a 24 by 18
    // box becomes a 24-pixel point, and the shader discards the empty strip below.
    const float side = std::max(w, h);
    if (side <= maxPointSize_ && w <= kMaxPointAspect * h && h <= kMaxPointAspect * w && x0 >= 0.0f && y0 >= 0.0f &&
        x0 + side <= width && y0 + side <= height) {
        const Vertex point{x0 + 0.5f * side,
                           y0 + 0.5f * side,
                           (x0 - textX) / scale,
                           (y0 - textY) / scale,
                           {chars[0], chars[1]},
                           color,
                           extra,
                           side,
                           side / scale};
        points_.push_back(point);
        return true;
    }
    const Vertex corners[4] = {corner(x0, y0), corner(x1, y0), corner(x1, y1), corner(x0, y1)};
    vertices_.insert(vertices_.end(), std::begin(corners), std::end(corners));
    return true;
}

// Adds one quad per visible glyph; a space just moves the pen. x and y are the text's top left
// corner in pixels, and glyph boxes are scaled from font pixels.
void LabelBatch::AddText(ImFont& font, std::string_view text, float x, float y, float scale, std::uint32_t color) {
    for (std::size_t i = 0; i < text.size();) {
        const Glyph& g = GlyphOf(font, NextCodepoint(text, i));
        if (g.visible) {
            AddQuad(x + g.x0 * scale, y + g.y0 * scale, x + g.x1 * scale, y + g.y1 * scale, g.u0, g.v0, g.u1, g.v1,
                    color);
        }
        x += g.advance * scale;
    }
}

// Rebuilds the batch from scratch on each call. Labels keep the order of `items` within the quads
// and within the points, so later ones of the same kind blend over earlier ones.
void LabelBatch::Draw(const std::vector<platform::WorldLabelItem>& items,
                      const std::vector<platform::ScreenRect>& covered, ImFont& font, int width, int height) {
    quads_ = 0;
    coveredLabels_ = 0;
    vertices_.clear();
    points_.clear();
    if (!program_ || width <= 0 || height <= 0 || !font.ContainerAtlas || !font.ContainerAtlas->TexID) return;
    if (cachedFont_ != &font) CacheGlyphs(font);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);

    // Mark the grid cells the covered rectangles touch (y up, as they come).
    std::fill(std::begin(coveredCells_), std::end(coveredCells_), 0u);
    const float cellW = w / kGrid;
    const float cellH = h / kGrid;
    auto cellX = [&](float x) { return std::clamp(static_cast<int>(std::floor(x / cellW)), 0, kGrid - 1); };
    auto cellY = [&](float y) { return std::clamp(static_cast<int>(std::floor(y / cellH)), 0, kGrid - 1); };
    // Sets bits c0 to c1: for 2 and 4, (1 << 5) - 1 is 31, and clearing the low two bits leaves
    // 28. The last column is a case of its own because shifting a 32-bit value by 32 is undefined.
    auto columns = [](int c0, int c1) { return (c1 >= 31 ? ~0u : ((1u << (c1 + 1)) - 1u)) & ~((1u << c0) - 1u); };
    for (const platform::ScreenRect& r : covered) {
        // Clamping would push an off-screen rectangle into the edge cells, so it is skipped first.
        // The negated form also skips one with NaN coordinates.
        if (!(r.max.x > 0.0f && r.min.x < w && r.max.y > 0.0f && r.min.y < h)) continue;
        const std::uint32_t mask = columns(cellX(r.min.x), cellX(r.max.x));
        for (int row = cellY(r.min.y); row <= cellY(r.max.y); ++row) coveredCells_[row] |= mask;
    }
    // The grid cheaply rules out labels far from any cover; those sharing a marked cell are then
    // tested against the exact rectangles. Merely touching edges do not count as overlap.
    auto touchesCover = [&](float x0, float y0, float x1, float y1) {  // y up
        const std::uint32_t mask = columns(cellX(x0), cellX(x1));
        bool any = false;
        for (int row = cellY(y0); row <= cellY(y1) && !any; ++row) any = (coveredCells_[row] & mask) != 0;
        if (!any) return false;
        for (const platform::ScreenRect& r : covered) {
            if (x1 > r.min.x && x0 < r.max.x && y1 > r.min.y && y0 < r.max.y) return true;
        }
        return false;
    };

    const float fontSize = font.FontSize > 0.0f ? font.FontSize : 13.0f;
    for (const platform::WorldLabelItem& item : items) {
        const float size = item.pixelSize;
        const float scale = size / fontSize;
        // ImGui's y points down, and so do these vertices.
        const float ax = item.screen.x;
        const float ay = h - item.screen.y;
        const float textWidth = item.text.empty() ? 0.0f : TextWidth(font, item.text, scale);
        // Text starts on a whole pixel: 21 pixels of text centred on 100 start at 89, not 89.5.
        const float textX = std::floor(ax - 0.5f * textWidth);
        const float textY = std::floor(ay - 0.5f * size);
        const bool hasBar = item.bar >= 0.0f;
        const float barHalf = 2.0f * size;
        float x0 = textX, x1 = textX + textWidth, y0 = textY, y1 = textY + size;
        // The box tested for cover must include the bar, which is four text heights wide and ends
        // one height below the anchor.
        if (hasBar) {
            x0 = std::min(x0, ax - barHalf);
            x1 = std::max(x1, ax + barHalf);
            y1 = std::max(y1, ay + size);
        }
        // The covered rectangles have y up, so the box is flipped and its ends swap: with h = 600,
        // y from 100 to 120 becomes 480 to 500.
        if (touchesCover(x0, h - y1, x1, h - y0)) {
            ++coveredLabels_;
            continue;
        }
        if (AddLabelQuad(item, textX, textY, scale, w, h)) continue;
        if (!item.text.empty()) {
            // A dark edge keeps light text readable over light ground.
            const float edge = std::max(1.0f, size / 16.0f);
            AddText(font, item.text, textX + edge, textY + edge, scale, Rgba(0.0f, 0.0f, 0.0f, 0.784f * item.color.w));
            AddText(font, item.text, textX, textY, scale, Rgba(item.color.x, item.color.y, item.color.z, item.color.w));
        }
        if (hasBar) {
            // The bar's place and dark background repeat the numbers in the fragment shader;
            // change them together.
            const float top = ay + 0.5f * size;
            const float bottom = top + 0.5f * size;
            const float fill = std::clamp(item.bar, 0.0f, 1.0f);
            AddQuad(ax - barHalf, top, ax + barHalf, bottom, whiteU_, whiteV_, whiteU_, whiteV_,
                    Rgba(0.078f, 0.078f, 0.078f, 0.784f));
            if (fill > 0.0f) {
                AddQuad(ax - barHalf, top, ax - barHalf + 2.0f * barHalf * fill, bottom, whiteU_, whiteV_, whiteU_,
                        whiteV_, Rgba(item.color.x, item.color.y, item.color.z, item.color.w));
            }
        }
    }
    quads_ = vertices_.size() / 4;
    pointCount_ = points_.size();
    if (quads_ == 0 && pointCount_ == 0) return;
    Upload(width, height, static_cast<unsigned>(reinterpret_cast<std::intptr_t>(font.ContainerAtlas->TexID)));
}

// Streams the vertices and draws them. Blending is switched off and the program, texture and
// vertex array are unbound at the end, but depth test, culling and scissor stay off and the
// viewport stays as set here.
void LabelBatch::Upload(int width, int height, unsigned texture) {
    // Bound first because the index buffer binding and the attribute layout below are recorded in
    // the vertex array.
    glBindVertexArray(vao_);
    if (quads_ > indexQuads_) {
        // The quads' index pattern never changes: it is grown, never rewritten per frame.
        indexQuads_ = std::max<std::size_t>(quads_ * 2, 1024);
        indices_.resize(indexQuads_ * 6);
        for (std::size_t q = 0; q < indexQuads_; ++q) {
            const auto base = static_cast<std::uint32_t>(q * 4);
            std::uint32_t* at = &indices_[q * 6];
            // Two triangles share the diagonal from corner 0 to corner 2; quad 1 gets 4, 5, 6 and
            // 4, 6, 7.
            at[0] = base;
            at[1] = base + 1;
            at[2] = base + 2;
            at[3] = base;
            at[4] = base + 2;
            at[5] = base + 3;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                     indices_.data(), GL_STATIC_DRAW);
        indices_.clear();
        indices_.shrink_to_fit();
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    // Taking the buffers in turn lowers the chance that the driver must wait for an earlier draw
    // still reading the one written now.
    const int slot = next_;
    next_ = (next_ + 1) % kBuffers;
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[slot]);
    const std::size_t quadBytes = vertices_.size() * sizeof(Vertex);
    const std::size_t bytes = quadBytes + points_.size() * sizeof(Vertex);
    if (bytes > capacity_[slot]) {
        capacity_[slot] = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_[slot]), nullptr, GL_STREAM_DRAW);
    }
    // Quads go first so that their indices can count from 0; the points follow, starting at vertex
    // vertices_.size().
    if (quadBytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quadBytes), vertices_.data());
    if (!points_.empty()) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(quadBytes),
                        static_cast<GLsizeiptr>(points_.size() * sizeof(Vertex)), points_.data());
    }
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // The integer form hands the packed bits over unchanged, where a float conversion would lose
    // some. It reads four words in a row, so the two character words, the colour and `extra` must
    // stay adjacent in Vertex.
    glVertexAttribIPointer(2, 4, GL_UNSIGNED_INT, stride, reinterpret_cast<const void*>(offsetof(Vertex, chars)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, side)));

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that the target gathers coverage: 0.5 drawn over 0 leaves 0.5,
    // where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screenLocation_, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The points (the small labels) first: the quads are the labels too big for a point, the
    // nearest ones, which belong on top.
    if (pointCount_ > 0) {
        // Without this GL ignores the size the vertex shader writes and uses the fixed point size.
        glEnable(GL_PROGRAM_POINT_SIZE);
        glDrawArrays(GL_POINTS, static_cast<GLint>(vertices_.size()), static_cast<GLsizei>(pointCount_));
        glDisable(GL_PROGRAM_POINT_SIZE);
    }
    if (quads_ > 0) glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads_ * 6), GL_UNSIGNED_INT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace app
