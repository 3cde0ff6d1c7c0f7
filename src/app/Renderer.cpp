/*
 * Draws a frame with OpenGL 3.3 for the world and Dear ImGui for most of what lies over it. Create
 * links the shaders and uploads the five meshes once; Draw then goes through sky, shapes,
 * particles, world labels, indicators, the game's UI, debug texts and developer windows. What to
 * draw comes mostly through lists in Gl that are rebuilt in each Draw, so order matters:
 * CollectCovered reads the built UI list, and the label batch reads its result. ReadPixels wants a
 * frame that has been drawn but not yet swapped.
 */
#include "app/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

// Has to precede the GL header, which otherwise declares just the function pointer types and not
// the functions called here.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/GlProgram.h"
#include "app/GlWindow.h"
#include "app/LabelBatch.h"
#include "app/OverlayDock.h"
#include "app/PngFile.h"
#include "app/SettingsPanel.h"
#include "platform/base/Log.h"
#include "platform/cameras/Camera.h"
#include "platform/content/Material.h"
#include "platform/content/Sprite.h"
#include "platform/loop/Engine.h"
#include "platform/objects/SceneObject.h"
#include "platform/rendering/IndicatorList.h"
#include "platform/rendering/ParticleList.h"
#include "platform/rendering/RenderList.h"
#include "platform/rendering/WorldLabelList.h"
#include "platform/scenes/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/DebugLabels.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiShown.h"

namespace app {
namespace {

constexpr float kPi = 3.14159265358979f;
// Towards the light: from above, a little to the right and behind the usual camera.
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(0.4f, 1.0f, -0.3f));
const glm::vec4 kDefaultBackground{0.19f, 0.30f, 0.47f, 1.0f};
// Sizes the per-kind arrays that are indexed by a PrimitiveMesh value, so a new kind needs a
// larger count here and a case in MeshFor.
constexpr int kMeshKinds = 5;

// A matrix attribute takes one location per column: iModel fills 2 to 5 and iNormalMatrix 7 to 9,
// with the colour at 6 between them. Create enables these numbers and DrawShapes points them at
// Instance, so the three must agree.
const char* kMeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
layout(location = 7) in mat3 iNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vNormal = iNormalMatrix * aNormal;
    vColor = iColor;
    gl_Position = uViewProjection * iModel * vec4(aPosition, 1.0);
}
)";

const char* kMeshFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float light = 0.35 + 0.65 * max(dot(n, uLight), 0.0);
    fragColor = vec4(vColor.rgb * light, vColor.a);
}
)";

// Turns the square towards the camera by moving its corners along the camera's right and up axes.
// Corners run from -1 to 1 and are halved, so iSize is the full width: size 2 puts the corner (1,
// 1) one unit right and one up.
const char* kBillboardVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 iPosition;
layout(location = 2) in float iSize;
layout(location = 3) in float iAge;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out float vAge;
void main() {
    vec3 p = iPosition + (uRight * aCorner.x + uUp * aCorner.y) * (0.5 * iSize);
    vCorner = aCorner;
    vAge = iAge;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Cuts the square to a disc and fades it towards the rim and with age: the centre has alpha 1 at
// age 0 and 0.2 at age 1, while the colour goes from warm yellow to grey.
const char* kBillboardFragmentShader = R"(#version 330 core
in vec2 vCorner;
in float vAge;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    if (d > 1.0) discard;
    vec3 colour = mix(vec3(1.0, 0.85, 0.45), vec3(0.55, 0.55, 0.55), vAge);
    fragColor = vec4(colour, (1.0 - d) * (1.0 - 0.8 * vAge));
}
)";

// One triangle over the whole screen, coloured from the top colour down to the bottom one.
const char* kSkyVertexShader = R"(#version 330 core
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The vertex shader above puts its three points at (-1, -1), (3, -1) and (-1, 3), so vHeight is 0
// at the bottom edge of the screen and 1 at the top, and 0.5 mixes the colours equally.
const char* kSkyFragmentShader = R"(#version 330 core
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uBottom.rgb, uTop.rgb, clamp(vHeight, 0.0, 1.0)), 1.0); }
)";

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// What each drawn shape adds to its mesh's instanced draw.
struct Instance {
    glm::mat4 model;
    glm::vec4 color;
    glm::mat3 normalMatrix;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        indices.insert(indices.end(), {a, b, c, a, c, d});
    }
};

// Gives each face four vertices of its own, 24 in total, because a corner shared by three faces
// could carry just one normal and the edges would look rounded.
MeshData Box() {
    MeshData m;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Picks an axis not parallel to the normal, or the cross product below would be zero. For
        // n = (1, 0, 0), u is (0, 1, 0) and v is (0, 0, 1), so corner (1, 1) lands on (0.5, 0.5,
        // 0.5).
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            m.vertices.push_back({0.5f * (n + corner.x * u + corner.y * v), n});
        }
        m.Quad(base, base + 1, base + 2, base + 3);
    }
    return m;
}

// A sphere of radius 0.5 whose upper half is raised and lower half lowered by `halfGap`: a sphere
// for 0, a capsule otherwise (the gap between the two equator rings is its wall).
MeshData Revolved(float halfGap) {
    constexpr int kStacks = 10;
    constexpr int kSlices = 16;
    MeshData m;
    int rings = 0;
    for (int i = 0; i <= kStacks; ++i) {
        // The equator ring is made twice, first raised and then lowered, which makes 12 rings in
        // total. With a halfGap of 0.5 the two lie at y 0.5 and -0.5 and the poles at 1 and -1;
        // with 0 they coincide and the band between them has no area.
        const int copies = (i == kStacks / 2) ? 2 : 1;
        for (int c = 0; c < copies; ++c) {
            const float phi = kPi * static_cast<float>(i) / kStacks;
            const float offset = (i < kStacks / 2 || (i == kStacks / 2 && c == 0)) ? halfGap : -halfGap;
            for (int j = 0; j <= kSlices; ++j) {
                const float theta = 2.0f * kPi * static_cast<float>(j) / kSlices;
                const glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
                m.vertices.push_back({0.5f * n + glm::vec3(0, offset, 0), n});
            }
            ++rings;
        }
    }
    for (int r = 0; r + 1 < rings; ++r) {
        for (int j = 0; j < kSlices; ++j) {
            // Rings lie one after another with 17 vertices each, the last repeating the first so
            // that no wrap-around is needed: ring 2, slice 3 is vertex 2 * 17 + 3 = 37, and the
            // one below it is 54.
            const auto a = static_cast<std::uint32_t>(r * (kSlices + 1) + j);
            const auto b = static_cast<std::uint32_t>((r + 1) * (kSlices + 1) + j);
            m.Quad(a, a + 1, b + 1, b);
        }
    }
    return m;
}

// Radius 0.5 and height 2, from y -1 to 1. The rims exist twice, in the wall with sideways normals
// and in the caps with vertical ones, so the edge stays sharp.
MeshData Cylinder() {
    constexpr int kSlices = 16;
    MeshData m;
    for (int side = 0; side < 2; ++side) {  // the wall, bottom ring then top ring
        for (int j = 0; j <= kSlices; ++j) {
            const float theta = 2.0f * kPi * static_cast<float>(j) / kSlices;
            const glm::vec3 n{std::cos(theta), 0, std::sin(theta)};
            m.vertices.push_back({0.5f * n + glm::vec3(0, side == 0 ? -1.0f : 1.0f, 0), n});
        }
    }
    for (int j = 0; j < kSlices; ++j) {
        const auto a = static_cast<std::uint32_t>(j);
        const auto b = static_cast<std::uint32_t>(kSlices + 1 + j);
        m.Quad(a, a + 1, b + 1, b);
    }
    for (const float y : {-1.0f, 1.0f}) {  // the caps
        const glm::vec3 n{0, y, 0};
        const auto centre = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back({glm::vec3(0, y, 0), n});
        for (int j = 0; j <= kSlices; ++j) {
            const float theta = 2.0f * kPi * static_cast<float>(j) / kSlices;
            m.vertices.push_back({glm::vec3(0.5f * std::cos(theta), y, 0.5f * std::sin(theta)), n});
        }
        // A fan around the centre vertex, whose rim follows it directly. Both caps turn the same
        // way, so seen from outside they wind in opposite directions; that works because DrawWorld
        // leaves face culling off.
        for (int j = 0; j < kSlices; ++j) {
            m.indices.insert(m.indices.end(), {centre, centre + 1 + static_cast<std::uint32_t>(j),
                                               centre + 2 + static_cast<std::uint32_t>(j)});
        }
    }
    return m;
}

MeshData Plane() {
    MeshData m;
    const glm::vec3 n{0, 1, 0};
    for (const glm::vec2 c : {glm::vec2(-5, -5), glm::vec2(5, -5), glm::vec2(5, 5), glm::vec2(-5, 5)}) {
        m.vertices.push_back({glm::vec3(c.x, 0, c.y), n});
    }
    m.Quad(0, 1, 2, 3);
    return m;
}

// Create calls this with the numbers 0 to 4 cast to the enum and stores the result under the same
// number, which DrawShapes later uses as index. A value outside the cases gets a box.
MeshData MeshFor(platform::PrimitiveMesh kind) {
    switch (kind) {
        case platform::PrimitiveMesh::Box:
            return Box();
        case platform::PrimitiveMesh::Sphere:
            return Revolved(0.0f);
        case platform::PrimitiveMesh::Capsule:
            return Revolved(0.5f);
        case platform::PrimitiveMesh::Cylinder:
            return Cylinder();
        case platform::PrimitiveMesh::Plane:
            return Plane();
    }
    return Box();
}

ImU32 Colour(const glm::vec4& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.x, 0.0f, 1.0f), std::clamp(c.y, 0.0f, 1.0f),
                                                 std::clamp(c.z, 0.0f, 1.0f), std::clamp(c.w, 0.0f, 1.0f)));
}

// Lists an object and, when its node is open, its children. Recursion stops at depth 12, where an
// object is shown as a leaf even if it has children. Leaves count as open too, so TreePop matches
// TreeNodeEx for them as well.
void TreeOf(const platform::SceneObject& object, int depth) {
    constexpr int kMaxDepth = 12;
    const bool leaf = object.children().empty() || depth >= kMaxDepth;
    const ImGuiTreeNodeFlags flags = leaf ? ImGuiTreeNodeFlags_Leaf : ImGuiTreeNodeFlags_None;
    if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
    // The object's address is the node's id, so siblings with the same name open and close apart
    // from each other; the name goes through %s so that a percent sign in it is printed as is.
    const bool open = ImGui::TreeNodeEx(static_cast<const void*>(&object), flags, "%s", object.GetName().c_str());
    if (!object.activeInHierarchy()) ImGui::PopStyleColor();
    if (!open) return;
    if (!leaf) {
        for (const auto& child : object.children()) TreeOf(*child, depth + 1);
    }
    ImGui::TreePop();
}

}  // namespace

// Handles start at 0, meaning not made yet, and the destructor skips those; so a Create that gives
// up halfway can drop the renderer and free just what exists.
struct Renderer::Gl {
    GLuint skyProgram = 0, skyVao = 0;
    GLint skyTop = -1, skyBottom = -1;
    GLuint program = 0;
    GLint viewProjection = -1, light = -1;
    GLuint billboardProgram = 0, billboardVao = 0, cornerBuffer = 0, billboardBuffer = 0;
    GLint billboardViewProjection = -1, billboardRight = -1, billboardUp = -1;
    GLsizeiptr billboardCapacity = 0;  // bytes
    platform::ParticleList particles;
    // Sprite textures by the sprite's id, loaded when first drawn; 0 for a file that did not load.
    std::unordered_map<std::uint64_t, GLuint> textures;
    GLuint instanceBuffer = 0;
    GLsizeiptr instanceCapacity = 0;  // bytes
    // The frame's instances grouped by mesh kind; kept between frames so steady play reuses them.
    std::vector<Instance> instances;
    // Instances of kind k lie from batchStart[k] up to batchStart[k + 1]; the extra last entry is
    // the total.
    std::size_t batchStart[kMeshKinds + 1] = {};
    struct Mesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
    };
    Mesh meshes[kMeshKinds];
    platform::RenderList renderList;
    platform::WorldLabelList labels;
    platform::IndicatorList indicators;
    std::vector<platform::UiShown::Element> shown;
    std::vector<platform::ScreenRect> avoid;
    platform::UiDrawList uiList;
    LabelBatch labelBatch;
    // The HUD's buttons and counters this frame, which world labels keep out of.
    std::vector<platform::ScreenRect> covered;
    // Set once the context and both backends are up; until then Create undoes its own ImGui steps.
    bool imgui = false;

    // Needs the GL context current, so the renderer has to go before the window. The ImGui
    // backends shut down before the context they store their data in.
    ~Gl() {
        if (imgui) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        for (Mesh& m : meshes) {
            if (m.vao) glDeleteVertexArrays(1, &m.vao);
            if (m.vbo) glDeleteBuffers(1, &m.vbo);
            if (m.ebo) glDeleteBuffers(1, &m.ebo);
        }
        for (const auto& [id, texture] : textures) {
            if (texture) glDeleteTextures(1, &texture);
        }
        if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
        if (billboardVao) glDeleteVertexArrays(1, &billboardVao);
        if (cornerBuffer) glDeleteBuffers(1, &cornerBuffer);
        if (billboardBuffer) glDeleteBuffers(1, &billboardBuffer);
        if (billboardProgram) glDeleteProgram(billboardProgram);
        if (program) glDeleteProgram(program);
        if (skyProgram) glDeleteProgram(skyProgram);
        if (skyVao) glDeleteVertexArrays(1, &skyVao);
    }
};

Renderer::Renderer(GlWindow& window) : window_(window), gl_(std::make_unique<Gl>()) {}

Renderer::~Renderer() = default;

// Returns null when a shader, the label batch or ImGui fails; the half-built renderer then frees
// its GL objects as it goes out of scope. The window's GL context must be current.
std::unique_ptr<Renderer> Renderer::Create(GlWindow& window, std::string& error) {
    std::unique_ptr<Renderer> renderer(new Renderer(window));
    Gl& gl = *renderer->gl_;
    gl.program = LinkGlProgram("mesh", kMeshVertexShader, kMeshFragmentShader, error);
    // Each link is tried only if the one before worked, so error keeps the first failure and the
    // single test of skyProgram below covers the three programs.
    gl.billboardProgram =
        gl.program ? LinkGlProgram("billboard", kBillboardVertexShader, kBillboardFragmentShader, error) : 0;
    gl.skyProgram = gl.billboardProgram ? LinkGlProgram("sky", kSkyVertexShader, kSkyFragmentShader, error) : 0;
    if (!gl.skyProgram || !gl.labelBatch.Init(error)) return nullptr;
    gl.skyTop = glGetUniformLocation(gl.skyProgram, "uTop");
    gl.skyBottom = glGetUniformLocation(gl.skyProgram, "uBottom");
    // Stays without attributes, since the sky shader works from gl_VertexID, but a core profile
    // draws nothing unless some vertex array is bound.
    glGenVertexArrays(1, &gl.skyVao);
    gl.viewProjection = glGetUniformLocation(gl.program, "uViewProjection");
    gl.light = glGetUniformLocation(gl.program, "uLight");
    gl.billboardViewProjection = glGetUniformLocation(gl.billboardProgram, "uViewProjection");
    gl.billboardRight = glGetUniformLocation(gl.billboardProgram, "uRight");
    gl.billboardUp = glGetUniformLocation(gl.billboardProgram, "uUp");
    {
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        glGenVertexArrays(1, &gl.billboardVao);
        glBindVertexArray(gl.billboardVao);
        glGenBuffers(1, &gl.cornerBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, gl.cornerBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
        glGenBuffers(1, &gl.billboardBuffer);
        // An attribute pointer remembers the buffer bound when it is set: location 0 above keeps
        // reading the corners while 1 to 3 read from this buffer. It has no storage until
        // DrawParticles first has something to draw.
        glBindBuffer(GL_ARRAY_BUFFER, gl.billboardBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(platform::Billboard));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(platform::Billboard, position)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(platform::Billboard, size)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(platform::Billboard, age)));
        for (GLuint location = 1; location <= 3; ++location) glVertexAttribDivisor(location, 1);
        glBindVertexArray(0);
    }

    glGenBuffers(1, &gl.instanceBuffer);
    for (int k = 0; k < kMeshKinds; ++k) {
        const MeshData data = MeshFor(static_cast<platform::PrimitiveMesh>(k));
        Gl::Mesh& mesh = gl.meshes[k];
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &mesh.ebo);
        // The index buffer binding belongs to the vertex array, so it has to be made while
        // mesh.vao is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        mesh.count = static_cast<GLsizei>(data.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, gl.instanceBuffer);
        // Just switched on here. The pointers are set in DrawShapes, because the place where a
        // kind's instances begin changes with the scene.
        for (GLuint location = 2; location <= 9; ++location) {
            glEnableVertexAttribArray(location);
            glVertexAttribDivisor(location, 1);
        }
    }
    glBindVertexArray(0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the binary
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext())) {
        ImGui::DestroyContext();
        error = "ImGui cannot use the window";
        return nullptr;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330")) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        error = "ImGui cannot use the GL context";
        return nullptr;
    }
    gl.imgui = true;
    return renderer;
}

// One instanced draw per mesh kind.
void Renderer::DrawShapes() {
    // Groups the items by kind with a counting sort. For items of kinds 0, 1, 0 the counts are 2
    // and 1, the starts 0 and 2, and the instances end up in places 0, 2 and 1.
    Gl& gl = *gl_;
    const auto& items = gl.renderList.items();
    std::size_t counts[kMeshKinds] = {};
    for (const platform::RenderItem& item : items) ++counts[static_cast<int>(item.mesh)];
    gl.batchStart[0] = 0;
    for (int k = 0; k < kMeshKinds; ++k) gl.batchStart[k + 1] = gl.batchStart[k] + counts[k];
    gl.instances.resize(items.size());
    std::size_t next[kMeshKinds];
    for (int k = 0; k < kMeshKinds; ++k) next[k] = gl.batchStart[k];
    for (const platform::RenderItem& item : items) {
        Instance& instance = gl.instances[next[static_cast<int>(item.mesh)]++];
        instance.model = item.localToWorld;
        instance.color = item.color;
        // The model matrix itself would tilt normals on unevenly scaled shapes: a scale of (2, 1,
        // 1) has to halve a normal's x, not double it. The length is put right in the fragment
        // shader.
        instance.normalMatrix = glm::inverseTranspose(glm::mat3(item.localToWorld));
    }
    if (items.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, gl.instanceBuffer);
    const auto bytes = static_cast<GLsizeiptr>(gl.instances.size() * sizeof(Instance));
    // Grows to twice the need and does not shrink: 100 instances make room for 200, so small rises
    // cost no new storage.
    if (bytes > gl.instanceCapacity) {
        gl.instanceCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, gl.instanceCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, gl.instances.data());
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (int k = 0; k < kMeshKinds; ++k) {
        const std::size_t count = gl.batchStart[k + 1] - gl.batchStart[k];
        if (count == 0) continue;
        const Gl::Mesh& mesh = gl.meshes[k];
        glBindVertexArray(mesh.vao);
        const std::size_t base = gl.batchStart[k] * sizeof(Instance);
        // GL 3.3 has no draw call that starts at a given instance, so the attributes are moved
        // instead: base skips the kinds before this one. The pointers take the buffer bound to
        // GL_ARRAY_BUFFER above, which binding a vertex array does not change.
        auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(Instance, model) + column * sizeof(glm::vec4)));
        }
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
        for (GLuint column = 0; column < 3; ++column) {
            glVertexAttribPointer(7 + column, 3, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(Instance, normalMatrix) + column * sizeof(glm::vec3)));
        }
        glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    }
}

// Loads the sprite's file the first time it is asked for and keeps the result until the renderer
// goes. Returns 0 for a missing sprite or an unreadable file, which DrawUi takes as a plain
// rectangle.
unsigned Renderer::TextureOf(const platform::Handle<platform::Sprite>& handle) {
    const platform::Sprite* sprite = handle.Get();
    if (!sprite) return 0;
    const platform::ObjectId id = sprite->Id();
    // Both parts of the id go in the key, index in the upper 32 bits, so a sprite with the same
    // index and another generation does not get the old texture.
    const std::uint64_t key = (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
    auto found = gl_->textures.find(key);
    if (found != gl_->textures.end()) return found->second;
    GLuint texture = 0;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    if (PngFile::Read(sprite->file(), width, height, rgba)) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        platform::Log::Warning("sprite " + sprite->path() + ": cannot read " + sprite->file() +
                               "; drawn as a plain colour");
    }
    // A failure is stored too, as 0, so the file is tried and the warning logged once and not at
    // each draw.
    gl_->textures.emplace(key, texture);
    return texture;
}

// After the shapes: blended, depth-tested against them but not writing depth.
void Renderer::DrawParticles(const glm::mat4& viewProjection, const glm::mat4& view) {
    Gl& gl = *gl_;
    gl.particles.Build();
    const auto& items = gl.particles.items();
    if (items.empty()) return;
    glUseProgram(gl.billboardProgram);
    glUniformMatrix4fv(gl.billboardViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The rows of a view matrix's rotation are the camera's axes in world space. glm stores
    // columns, so row 0 is gathered from view[0][0], view[1][0] and view[2][0].
    const glm::vec3 right{view[0][0], view[1][0], view[2][0]};
    const glm::vec3 up{view[0][1], view[1][1], view[2][1]};
    glUniform3fv(gl.billboardRight, 1, glm::value_ptr(right));
    glUniform3fv(gl.billboardUp, 1, glm::value_ptr(up));
    glBindVertexArray(gl.billboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.billboardBuffer);
    const auto bytes = static_cast<GLsizeiptr>(items.size() * sizeof(platform::Billboard));
    if (bytes > gl.billboardCapacity) {
        gl.billboardCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, gl.billboardCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, items.data());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Particles are still hidden by nearer shapes but do not cut each other out. The mask must be
    // back on afterwards, or the next frame's glClear would leave the old depths in place.
    glDepthMask(GL_FALSE);
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(items.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The HUD's parts a world label must not show under: every image and text of the UI that can be
// seen, except those as large as a quarter of the screen (a panel's dimmed backdrop, a fade).
void Renderer::CollectCovered(int w, int h) {
    Gl& gl = *gl_;
    gl.covered.clear();
    // On 1280 x 720 the limit is 230400 pixels; an image of 640 x 360 reaches it exactly and is
    // left out.
    const float quarter = 0.25f * static_cast<float>(w) * static_cast<float>(h);
    for (const platform::UiDrawItem& item : gl.uiList.items()) {
        if (!(item.color.w > 0.1f)) continue;
        if (item.kind == platform::UiDrawItem::Kind::Text && item.text.empty()) continue;
        const platform::ScreenRect& r = item.rect;
        if (!(r.width() > 0.0f && r.height() > 0.0f) || r.width() * r.height() >= quarter) continue;
        gl.covered.push_back(r);
    }
}

// Arrows at the screen's edge for the indicator targets out of view: a triangle pointing at the
// target over a dark outline, so it reads on any ground, with the target's label inside the screen.
void Renderer::DrawIndicators(ImDrawList& draw, float screenH, float scale) {
    // Sizes are given for a screen whose shorter side is 720 pixels; at 1440 the scale is 2 and
    // the arrow 68 pixels long.
    const float length = 34.0f * scale;
    const float halfWidth = 16.0f * scale;
    for (const platform::IndicatorItem& item : gl_->indicators.items()) {
        const float a = glm::radians(item.placement.angleDegrees);
        // ImGui's y points down.
        const glm::vec2 along(std::cos(a), -std::sin(a));
        // At 90 degrees along is (0, -1), up on the screen, and across is (1, 0).
        const glm::vec2 across(-along.y, along.x);
        const glm::vec2 tip(item.placement.screen.x, screenH - item.placement.screen.y);
        const glm::vec2 base = tip - along * length;
        auto v = [](glm::vec2 p) { return ImVec2(p.x, p.y); };
        const float edge = 3.0f * scale;
        draw.AddTriangleFilled(v(tip + along * edge), v(base + across * (halfWidth + edge) - along * edge),
                               v(base - across * (halfWidth + edge) - along * edge), IM_COL32(20, 20, 20, 220));
        draw.AddTriangleFilled(v(tip), v(base + across * halfWidth), v(base - across * halfWidth), Colour(item.color));
        if (!item.label.empty()) {
            const char* begin = item.label.data();
            const char* end = begin + item.label.size();
            const float size = 24.0f * scale;
            ImFont* font = ImGui::GetFont();
            const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end);
            // Sets the text's centre behind the base, on the side away from the tip. Half of the
            // text's longer side is added so that it clears the arrow at whatever angle: a 60 x 24
            // text at scale 1 is centred 17 + 30 = 47 pixels from the base.
            const glm::vec2 at = base - along * (0.5f * length + 0.5f * std::max(extent.x, extent.y));
            draw.AddText(font, size, ImVec2(at.x - 0.5f * extent.x + 1.5f, at.y - 0.5f * extent.y + 1.5f),
                         IM_COL32(0, 0, 0, 200), begin, end);
            draw.AddText(font, size, ImVec2(at.x - 0.5f * extent.x, at.y - 0.5f * extent.y), Colour(item.color), begin,
                         end);
        }
    }
}

void Renderer::Draw() {
    const auto start = std::chrono::steady_clock::now();
    Gl& gl = *gl_;
    const int w = std::max(1, window_.width());
    const int h = std::max(1, window_.height());

    glm::mat4 view;
    glm::mat4 projection;
    glm::vec4 background = kDefaultBackground;
    sky_ = false;
    if (const platform::Camera* camera = platform::Camera::Main()) {
        view = camera->ViewMatrix();
        projection = camera->ProjectionMatrix();
        background = camera->backgroundColor;
        if (const platform::Material* sky = camera->background.Get()) {
            sky_ = true;
            skyTop_ = sky->topColor;
            skyBottom_ = sky->bottomColor;
        }
    } else {
        // No camera: look at the origin from above and behind, as a camera at the origin's -Z would.
        view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) *
               glm::lookAtLH(glm::vec3(0, 8, -12), glm::vec3(0), glm::vec3(0, 1, 0));
        // glm::perspective expects a view that looks along -Z, which is why the left-handed view
        // above has its z negated.
        projection =
            glm::perspective(glm::radians(60.0f), static_cast<float>(w) / static_cast<float>(h), 0.3f, 1000.0f);
    }

    const glm::mat4 viewProjection = projection * view;
    DrawWorld(viewProjection, view, background, w, h);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The UI is laid out in drawable pixels; ImGui draws in the same units.
    io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    // Both values have to be set after the SDL backend's NewFrame, which writes its own, and
    // before ImGui::NewFrame, which reads them.
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    ImGui::NewFrame();
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    const float screenH = static_cast<float>(h);
    gl.uiList.Build(w, h);
    CollectCovered(w, h);
    gl.labels.Build(view, projection, w, h);
    // Straight to GL, so under everything ImGui draws at the end of the frame.
    gl.labelBatch.Draw(gl.labels.items(), gl.covered, *ImGui::GetFont(), w, h);
    gl.indicators.Build(viewProjection, w, h, kIndicatorInset * std::min(w, h) / 720.0f);
    DrawIndicators(*draw, screenH, std::min(w, h) / 720.0f);
    DrawUi(*draw, h);
    DrawDebugLabels();
    if (overlay_) DrawOverlay(w, h);
    if (settings_) settings_ = SettingsPanel::Draw(static_cast<float>(w), screenH);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Set at the end, so the overlay shows the drawing time of the frame before. It is the
    // processor's time; the GPU may still be at work.
    drawMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The mesh renderers and the particles, through the depth buffer.
void Renderer::DrawWorld(const glm::mat4& viewProjection, const glm::mat4& view, const glm::vec4& background, int w,
                         int h) {
    Gl& gl = *gl_;
    glViewport(0, 0, w, h);
    glClearColor(background.x, background.y, background.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (sky_) {
        // The sky lies at depth 1, the value just cleared to, and would fail a GL_LESS test; with
        // the test off it also leaves the depth buffer untouched for the shapes.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(gl.skyProgram);
        glUniform4fv(gl.skyTop, 1, glm::value_ptr(skyTop_));
        glUniform4fv(gl.skyBottom, 1, glm::value_ptr(skyBottom_));
        glBindVertexArray(gl.skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The view flips the world's handedness, and mirrored scales flip it again per object.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(gl.program);
    glUniformMatrix4fv(gl.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(gl.light, 1, glm::value_ptr(kLightDirection));
    gl.renderList.Build();
    DrawShapes();
    DrawParticles(viewProjection, view);
    glBindVertexArray(0);
    glUseProgram(0);
}

// The UI's images and texts, in the order the UI lists them.
void Renderer::DrawUi(ImDrawList& drawList, int h) {
    Gl& gl = *gl_;
    ImDrawList* draw = &drawList;
    const float screenH = static_cast<float>(h);
    // Screen pixels are y up; ImGui's are y down.
    auto topLeft = [screenH](const platform::ScreenRect& r) { return ImVec2(r.min.x, screenH - r.max.y); };
    // Top and bottom trade places with the flip: on a screen 720 high, a rectangle from (10, 20)
    // to (110, 60) goes to ImGui as (10, 660) and (110, 700).
    auto bottomRight = [screenH](const platform::ScreenRect& r) { return ImVec2(r.max.x, screenH - r.min.y); };
    for (const platform::UiDrawItem& item : gl.uiList.items()) {
        const ImU32 colour = Colour(item.color);
        if (item.kind == platform::UiDrawItem::Kind::Image) {
            if (item.imageType == platform::UiImage::Type::Filled &&
                item.fillMethod == platform::UiImage::FillMethod::Radial360) {
                if (item.fillAmount <= 0.0f) continue;
                const ImVec2 centre(item.rect.center().x, screenH - item.rect.center().y);
                // Half the diagonal reaches the corners, so a full pie fills the whole rectangle
                // and the clip cuts off the rest; 30 x 40 gives 25.
                const float radius = 0.5f * std::hypot(item.rect.width(), item.rect.height());
                draw->PushClipRect(topLeft(item.rect), bottomRight(item.rect), true);
                // In pieces of at most 90 degrees, each convex; angles negate going to y down.
                const float total = item.radialSweepDegrees;
                // The sign of the sweep gives its direction, hence abs: -270 degrees makes 3
                // pieces of -90 each.
                const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(total) / 90.0f)));
                for (int p = 0; p < pieces; ++p) {
                    const float a0 = item.radialStartDegrees + total * static_cast<float>(p) / pieces;
                    const float a1 = item.radialStartDegrees + total * static_cast<float>(p + 1) / pieces;
                    draw->PathLineTo(centre);
                    draw->PathArcTo(centre, radius, -glm::radians(a0), -glm::radians(a1), 12);
                    draw->PathFillConvex(colour);
                }
                draw->PopClipRect();
            } else if (const GLuint texture = TextureOf(item.sprite)) {
                // Sprite UVs count from the bottom; the texture's first row is the picture's top.
                draw->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)),
                               topLeft(item.fillRect), bottomRight(item.fillRect), ImVec2(item.uv.x, 1.0f - item.uv.w),
                               ImVec2(item.uv.z, 1.0f - item.uv.y), colour);
            } else {
                draw->AddRectFilled(topLeft(item.fillRect), bottomRight(item.fillRect), colour);
            }
            continue;
        }
        if (item.text.empty()) continue;
        const char* begin = item.text.data();
        const char* end = begin + item.text.size();
        ImFont* font = ImGui::GetFont();
        const float size = item.fontSize > 0.0f ? item.fontSize : font->FontSize;
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end);
        // The nine alignments count row by row, three to a row: 5 gives column 2 and row 1, right
        // and middle.
        const int a = static_cast<int>(item.alignment);
        const float column = static_cast<float>(a % 3);  // left, centre, right
        const float row = static_cast<float>(a / 3);     // upper, middle, lower
        const ImVec2 tl = topLeft(item.rect);
        const ImVec2 br = bottomRight(item.rect);
        // Column and row times half the spare room: with 100 pixels for a text of 40, the offset
        // is 0, 30 or 60. A text too long for its rectangle gets a negative offset and, when
        // centred, sticks out equally on both sides.
        const ImVec2 at(tl.x + (br.x - tl.x - extent.x) * 0.5f * column, tl.y + (br.y - tl.y - extent.y) * 0.5f * row);
        draw->AddText(font, size, at, colour, begin, end);
    }
}

// The behaviours' immediate debug texts, over the game and its HUD.
void Renderer::DrawDebugLabels() {
    // The foreground list lies over ImGui's windows too. Labels carry y down already, so they are
    // not flipped.
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    for (const platform::DebugLabels::Label& label : platform::DebugLabels::Frame()) {
        if (label.length == 0 || !(label.fontSize > 0.0f) || !(label.width > 0.0f) || !(label.height > 0.0f)) continue;
        const ImVec2 min(label.x, label.y);
        const ImVec2 max(label.x + label.width, label.y + label.height);
        draw->PushClipRect(min, max, true);
        draw->AddText(font, label.fontSize, min, Colour(label.color), label.text, label.text + label.length);
        draw->PopClipRect();
    }
}

// The developer overlay: frame figures and the scenes' object trees.
void Renderer::DrawOverlay(int w, int h) {
    Gl& gl = *gl_;
    const float screenH = static_cast<float>(h);
    // Docked where it covers none of the game's buttons or counters, whatever the window's shape.
    platform::UiShown::Collect(glm::vec2(w, h), gl.shown);
    gl.avoid.clear();
    for (const auto& e : gl.shown) gl.avoid.push_back(e.rect);
    const platform::ScreenRect dock =
        OverlayDock::Place(glm::vec2(w, h), glm::vec2(kOverlayWidth, kOverlayHeight), gl.avoid);
    ImGui::SetNextWindowPos(ImVec2(dock.min.x, screenH - dock.max.y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(dock.width(), dock.height()), ImGuiCond_Always);
    ImGui::Begin("Developer (F1)", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
    ImGui::Text("frame %.2f ms: simulation %.2f ms, drawing %.2f ms", simulationMs_ + drawMs_, simulationMs_, drawMs_);
    ImGui::Text("%zu shapes, %zu UI items, %d x %d", gl.renderList.items().size(), gl.uiList.items().size(), w, h);
    ImGui::Text("%zu world labels: %zu points, %zu quads, %zu under the HUD", gl.labels.items().size(),
                gl.labelBatch.points(), gl.labelBatch.quads(), gl.labelBatch.coveredLabels());
    if (overlayStatus_) ImGui::TextUnformatted(overlayStatus_().c_str());
    ImGui::Separator();
    if (platform::Engine* engine = platform::Engine::Current()) {
        for (int i = 0; i < engine->scenes().sceneCount(); ++i) {
            const platform::Scene* scene = engine->scenes().GetSceneAt(i);
            if (!scene) continue;
            if (ImGui::TreeNode(static_cast<const void*>(scene), "%s", scene->name().c_str())) {
                for (const auto& root : scene->roots()) TreeOf(*root, 0);
                ImGui::TreePop();
            }
        }
    }
    // ImGui wants End for each Begin, even when the window is collapsed.
    ImGui::End();
}

// ImGui gets the event in every case, so its mouse and key state is current when a window opens.
// The result is true only for mouse and keyboard events that it wants while the overlay or the
// settings are open; the caller then keeps them from the game.
bool Renderer::ProcessEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!overlay_ && !settings_) return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void Renderer::WaitForGl() const { glFinish(); }

// Reads the back buffer, so it has to come after Draw and before the swap, which leaves its
// content undefined.
void Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    width = std::max(1, window_.width());
    height = std::max(1, window_.height());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(row * static_cast<std::size_t>(height));
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's first row is the bottom one.
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in; in an odd height the middle row stays: 5 rows swap 0 with 4
    // and 1 with 3.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + row * static_cast<std::size_t>(y);
        std::uint8_t* b = rgba.data() + row * static_cast<std::size_t>(height - 1 - y);
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
}

}  // namespace app
