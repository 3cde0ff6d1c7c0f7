/*
 * Gives the content tests a data asset, one derived from it, a record, an enum and a component,
 * which together cover many kinds of field that JSON can fill. The asset and the component also
 * record when the engine calls them, so tests can check the order of loading and start-up as well
 * as the values.
 */
#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/content/DataAsset.h"
#include "platform/content/Sprite.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/EventList.h"
#include "platform/scenes/Template.h"

// Small types registered for content by the content tests (see ContentTestTypes.cpp).
namespace contenttest {

// Sleepy is 5 although it stands third, so code that confuses an enum's position with its value
// gives a wrong result.
enum class Mood { Calm = 0, Angry = 1, Sleepy = 5 };

struct Entry {
    std::string name;
    int count = 0;
};

class Params : public platform::DataAsset {
public:
    float speed = 1.0f;
    int lives = 3;
    std::string title;
    Mood mood = Mood::Calm;
    glm::vec3 offset{0.0f};
    // glm takes w first here, so this is the identity rotation.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<Entry> entries;
    std::vector<int> numbers;
    platform::Handle<Params> other;
    platform::Handle<platform::Template> prefab;
    platform::Handle<platform::Sprite> icon;
    int enableCalls = 0;
    // A copy of other taken inside the callback. It shows whether that reference was already
    // filled in when the asset was enabled, which other alone could not tell afterwards.
    platform::Handle<Params> otherAtEnable;

    void OnAssetEnable() override {
        ++enableCalls;
        otherAtEnable = other;
    }
};

// Inherits Params' fields through its registered base.
class BossParams : public Params {
public:
    float rage = 0.0f;
};

// A behaviour that notes its callbacks in a shared journal and offers methods to content.
class Probe : public platform::Behaviour {
public:
    static std::vector<std::string>& Journal();

    // Starts each journal line and is read when the callback runs, so a label set after OnAwake is
    // missing from the ".create" line.
    std::string label;
    int value = 0;
    float scale = 1.0f;
    Mood mood = Mood::Calm;
    platform::Handle<platform::SceneObject> target;
    platform::Handle<Probe> peer;
    platform::Handle<platform::Transform> anchor;
    platform::Handle<Params> params;
    platform::Handle<platform::Template> prefab;
    platform::EventList onClick;
    bool startedFlag = false;

    void OnAwake() override { Journal().push_back(label + ".create"); }
    void OnEnable() override { Journal().push_back(label + ".enable"); }
    void OnStart() override {
        startedFlag = true;
        Journal().push_back(label + ".start");
    }

    void Ping() { Journal().push_back(label + ".Ping"); }
    void SetValue(int v) { value = v; }
    void SetScale(float s) { scale = s; }
    // Later journal lines use the new label, while lines already written keep the old one.
    void Rename(const std::string& text) { label = text; }
    void SetMood(Mood m) { mood = m; }
    void Follow(platform::Handle<platform::SceneObject> object) { target = object; }
    // Takes a plain pointer where Follow takes a handle, so both ways of passing a reference are
    // covered.
    void Pair(Probe* other) { peer = other; }
    // Throws on each call, so tests can see what happens when a method called from content fails.
    void Fail() { throw platform::KeyNotFoundError("probe failure"); }
};

}  // namespace contenttest
