#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/objects/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace physicstest {

// Writes down every trigger and collision callback its object gets, as "enter B", "stay B",
// "exit B" and "collision B" (B: the other collider's object), and can act from inside them.
struct Recorder : platform::Behaviour {
    std::vector<std::string> calls;
    std::function<void(const char* kind, platform::Collider& other)> onCall;
    platform::Collision lastCollision;

    void OnTriggerEnter(platform::Collider& other) override { Record("enter", other); }
    void OnTriggerStay(platform::Collider& other) override { Record("stay", other); }
    void OnTriggerExit(platform::Collider& other) override { Record("exit", other); }
    void OnCollisionEnter(const platform::Collision& collision) override {
        lastCollision = collision;
        Record("collision", *collision.collider);
    }

    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    // The calls other than stays, in order.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            if (c.rfind("stay ", 0) != 0) out.push_back(c);
        }
        return out;
    }
    void Clear() { calls.clear(); }

private:
    void Record(const char* kind, platform::Collider& other) {
        calls.push_back(std::string(kind) + " " + other.gameObject().GetName());
        if (onCall) onCall(kind, other);
    }
};

struct FixedStepCounter : platform::Behaviour {
    int steps = 0;
    void OnFixedUpdate() override { ++steps; }
};

// A test world whose physics is stepped through the engine's own loop.
class PhysicsWorldFixture {
public:
    PhysicsWorldFixture() : counter_(world.MakeWith<FixedStepCounter>("Steps")) {}

    // Runs frames until `count` more fixed steps (and so physics steps) have run.
    void FixedSteps(int count = 1) {
        const int target = counter_.steps + count;
        while (counter_.steps < target) world.Step();
    }

    platform::SceneObject& Object(const std::string& name, const glm::vec3& position) {
        platform::SceneObject& o = world.Make(name);
        o.transform().SetPosition(position);
        return o;
    }
    platform::SphereCollider& Sphere(const std::string& name, const glm::vec3& position, float radius,
                                     bool trigger = false) {
        auto& sphere = *Object(name, position).AddComponent<platform::SphereCollider>();
        sphere.radius = radius;
        sphere.isTrigger = trigger;
        return sphere;
    }
    static Recorder& RecorderOn(platform::Component& c) { return *c.gameObject().AddComponent<Recorder>(); }

    testsupport::TestWorld world;

private:
    FixedStepCounter& counter_;
};

}  // namespace physicstest
