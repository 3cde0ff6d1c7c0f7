#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/base/LayerMask.h"
#include "platform/objects/Handle.h"
#include "platform/objects/ObjectId.h"
#include "platform/physics/Physics.h"
#include "platform/physics/internal/CrowdGrid.h"
#include "platform/physics/internal/WorldShape.h"

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace platform {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// The machinery behind Physics, colliders and rigid bodies: one per engine, stepped by the
// engine after each fixed step's OnFixedUpdate. Bullet does the broadphase, the contacts and the dynamics; this
// class keeps the records that tie Bullet's objects to the engine's, finds the trigger pairs of a
// step exactly, and delivers the step's callbacks.
//
// A collider or body is registered only between its OnEnable and its OnDisable (or its
// destructor), so its record's id resolves, and the addresses the record keeps of it, its object
// and its transform stay good, for as long as the record lives. The step, which runs no game code,
// reads through the addresses; every callback is followed by a fresh lookup of the ids.
//
// The crowd: colliders on a layer that ignores itself (standing alone, or the parts of a kinematic
// body) stay out of Bullet's broadphase, where every move of a horde member would search the tree
// and find its neighbours only for the layer matrix to refuse them one by one. They live in a
// grid rebuilt after they moved; the other colliders, which are few, ask it for the crowd members
// they may pair with, and a crowd member near a dynamic body joins Bullet's world for as long as
// it is near, so that body still bounces off it.
//
// Costs: a step compares every registered collider's fields and its transform's change stamp, and
// reads the pose only where the stamp moved (again after the simulation, only on and below the
// bodies it moved); it lets Bullet update the boxes of the moved ones and tests exactly only the
// pairs that involve a trigger. A pair's callbacks go only to the behaviours that handle them,
// listed per collider until its object's components change. A query walks the broadphase trees
// with a kept stack and the crowd's grid. Nothing allocates in a steady step or query.
class PhysicsWorld {
public:
    // The running engine's world, or null when no engine runs.
    static PhysicsWorld* Instance();
    static PhysicsWorld& Require();
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // From the components' own callbacks.
    void AddCollider(Collider& collider);
    // Ends the collider's overlaps with exits delivered before it returns (see Collider.h).
    void RemoveCollider(Collider& collider);
    // A collider that goes without its disabled callback: no exits, nothing to call.
    void ForgetCollider(Collider& collider);
    void ColliderParentChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // A body destroyed without its disabled callback: its parts stand alone again.
    void ForgetBody(Rigidbody& body);
    bool IsSleeping(const Rigidbody& body) const;

    void Step(float seconds);
    void SyncTransforms();
    // `tag`: when set, only colliders whose object carries it.
    std::size_t OverlapSphere(const glm::vec3& centre, float radius, std::vector<Handle<Collider>>& results,
                              LayerMask layers, QueryTriggers triggers, const std::string_view* tag);

    void SetLayersCollide(int layerA, int layerB, bool collide);
    LayerMask CollisionMask(int layer) const { return LayerMask{layerMasks_[static_cast<unsigned>(layer) & 31u]}; }
    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity);
    PhysicsStats Stats() const;

    // For Bullet's pair filter and near callback: whether two broadphase objects may make a pair.
    bool MayPair(const btCollisionObject& a, const btCollisionObject& b) const;

    void SetCrowdBroadphase(CrowdBroadphase design);

private:
    struct Bullet;

    // What a collider's Bullet shape was built from: its size after its object's scale.
    struct ShapeParams {
        glm::vec3 halfExtents{0.0f};
        float radius = 0.0f;
        float halfSegment = 0.0f;
        int direction = 1;
        glm::vec3 offset{0.0f};  // the centre, scaled, in the object's frame
        friend bool operator==(const ShapeParams&, const ShapeParams&) = default;
    };

    // What a collider's fields held when the step last read them: a step rebuilds its shape only
    // when they or its object's scale changed.
    struct ColliderFields {
        glm::vec3 center{0.0f};
        glm::vec3 size{0.0f};  // box
        float radius = 0.0f;   // sphere, capsule
        float height = 0.0f;   // capsule
        int direction = 0;     // capsule
        friend bool operator==(const ColliderFields&, const ColliderFields&) = default;
    };

    // A behaviour on a collider's object that handles physics messages, and the ones it handles.
    struct Listener {
        ObjectId behaviour;
        unsigned messages = 0;
    };

    struct ColliderRecord {
        ObjectId collider;  // none: a free slot
        ObjectId object;
        // The collider and its object's transform, for the sync: both outlive the registration,
        // which the collider's disabled callback or its destructor ends.
        Collider* component = nullptr;
        const SceneObject* owner = nullptr;
        const Transform* transform = nullptr;
        std::uint32_t serial = 0;   // tells one registration from a later one in the same slot
        std::uint32_t pairKey = 0;  // colliders with the same key never pair (same object or same body)
        std::int32_t body = -1;     // the body whose shape this collider is a part of
        std::int32_t nextFree = -1;
        int layer = 0;
        bool trigger = false;
        bool crowd = false;    // kept in the grid, not in Bullet's broadphase
        bool inWorld = false;  // its standalone object is in Bullet's world
        ShapeParams params;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};        // its object's lossy scale
        std::uint64_t seenStamp = 0;  // its transform's change stamp when last read
        ColliderFields fields;
        WorldShape world;
        // The behaviours on its object that handle physics messages, gathered when the objects'
        // component counter stood at `listenersVersion` (see SceneObject::componentsVersion).
        bool listenersKnown = false;
        std::uint64_t listenersVersion = 0;
        unsigned listening = 0;  // the messages any of them handles
        std::vector<Listener> listeners;
        btCollisionShape* shape = nullptr;        // owned
        btCollisionObject* standalone = nullptr;  // owned; null while it is a part of a body
    };

    struct BodyRecord {
        ObjectId rigidbody;  // none: a free slot
        ObjectId object;
        Rigidbody* component = nullptr;  // as for colliders: valid while registered
        const SceneObject* owner = nullptr;
        const Transform* transform = nullptr;
        std::int32_t nextFree = -1;
        std::vector<std::int32_t> parts;  // collider slots, in the order of the compound's children
        int layer = 0;
        bool kinematic = false;
        bool crowd = false;    // a kinematic body whose parts are in the grid
        bool inWorld = false;  // its Bullet body is in Bullet's world
        // A crowd body out of Bullet's world is not moved there; it takes its pose on entering.
        bool poseStale = false;
        bool gravity = true;
        float mass = 1.0f;
        // The pose and velocities last exchanged with the components, to tell game writes apart.
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec3 angularVelocity{0.0f};
        std::uint64_t seenStamp = 0;          // its transform's change stamp when last read or written
        glm::vec3 approach{0.0f};             // its velocity as the step began, for the contacts it makes
        btRigidBody* rigid = nullptr;         // owned
        btCompoundShape* compound = nullptr;  // owned; its children are the parts' shapes
    };

    enum class EventKind : std::uint8_t { TriggerExit, TriggerEnter, TriggerStay, CollisionEnter };
    struct Event {
        EventKind kind = EventKind::TriggerEnter;
        std::int32_t a = -1;
        std::int32_t b = -1;
        std::uint32_t serialA = 0;
        std::uint32_t serialB = 0;
        ObjectId colliderA;
        ObjectId colliderB;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};            // towards a
        glm::vec3 relativeVelocity{0.0f};  // a's velocity minus b's
    };
    struct Contact {
        std::uint64_t key = 0;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};  // towards the lower slot
    };

    Bullet& EnsureBullet();
    std::int32_t AllocateCollider();
    std::int32_t AllocateBody();
    bool Owns(const Collider& collider) const;
    bool Owns(const Rigidbody& body) const;

    // Records and their Bullet objects.
    ShapeParams ParamsOf(const Collider& collider, const glm::vec3& scale) const;
    static ColliderFields FieldsOf(const Collider& collider);
    void BuildShape(ColliderRecord& record, ColliderShape kind);
    void UpdateWorldShape(ColliderRecord& record);
    void PlaceCollider(std::int32_t slot);  // Bullet's object at the record's pose
    void Restructure(std::int32_t slot);    // a part of its object's body, or standing alone
    void MakeStandalone(std::int32_t slot);
    void DropStandalone(std::int32_t slot);
    void ReaddStandalone(std::int32_t slot);
    void RebuildBody(std::int32_t slot);
    void ReaddBody(std::int32_t slot);
    void ApplyMass(BodyRecord& record);
    void FreeCollider(std::int32_t slot);
    void ReleaseBody(Rigidbody& body);
    std::int32_t BodyOn(const SceneObject& object) const;
    std::uint32_t PairKeyOf(const SceneObject& object) const;
    void RekeySubtree(SceneObject& root);
    void ReaddAll();
    int GroupOf(int layer) const { return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)); }
    int MaskOf(int layer) const { return static_cast<int>(layerMasks_[static_cast<unsigned>(layer) & 31u]); }
    bool LayersPair(int a, int b) const {
        return (layerMasks_[static_cast<unsigned>(a) & 31u] & (1u << (static_cast<unsigned>(b) & 31u))) != 0;
    }
    bool IsCrowdLayer(int layer) const { return crowdDesign_ == CrowdBroadphase::Grid && !LayersPair(layer, layer); }
    void EnterWorld(std::int32_t bodySlot);  // into Bullet's world, or the grid for a crowd body
    void LeaveWorld(std::int32_t bodySlot);
    void AddRigid(BodyRecord& record);  // into Bullet's world at its record's pose

    // The crowd.
    void RebuildGrid();
    // Puts the crowd members near a dynamic body into Bullet's world, and takes out the others.
    void MaterialiseNearDynamics(float seconds);
    void SetInWorld(std::uint32_t owner, bool in);
    void FindCrowdPairs();
    // The step.
    bool SyncCollider(std::int32_t slot);  // true when it moved or changed
    void SyncAll();
    // After the simulation: the colliders whose transforms the bodies moved, which are those on
    // and below the moved bodies' objects (nothing else ran in between).
    void SyncMovedColliders();
    void SyncBody(std::int32_t slot);
    bool WriteBackBodies();
    void FindTriggerPairs();
    void FindContacts();
    void Deliver();

    // Callbacks.
    // The messages the behaviours on a registered collider's object handle (gathered again when
    // its component list changed).
    unsigned ListeningOn(ColliderRecord& record);
    bool StillValid(const Event& event) const;
    void SendToSide(const Event& event, bool toA);
    // Who hears of the end of an overlap: the behaviours on `receiver`'s object, that `other` has
    // gone (all of them, none, or the first `heard` of the delivery in progress).
    struct ExitPlan {
        ObjectId receiver;
        ObjectId other;
        std::int32_t heard = -1;
    };
    static constexpr std::int32_t kHeardAll = -1;
    static constexpr std::int32_t kHeardNone = -2;
    // Drops the collider's pairs and, when `plans` is given, adds who is to hear of each end.
    void EndPairsOf(std::int32_t slot, std::vector<ExitPlan>* plans);
    void SendExit(ExitPlan plan);

    static std::uint64_t KeyOf(std::int32_t a, std::int32_t b);

    std::uint32_t runId_ = 0;
    std::unique_ptr<Bullet> bullet_;
    std::vector<ColliderRecord> colliders_;
    std::vector<BodyRecord> bodies_;
    std::int32_t freeCollider_ = -1;
    std::int32_t freeBody_ = -1;
    std::size_t colliderCount_ = 0;
    std::size_t bodyCount_ = 0;
    std::uint32_t nextSerial_ = 1;
    std::array<std::uint32_t, 32> layerMasks_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};

    std::vector<std::uint64_t> triggerPairs_;  // sorted: the overlapping trigger pairs of the last step
    std::vector<std::uint64_t> scratchPairs_;
    std::vector<Contact> contacts_;  // sorted by key: the touching solid pairs of the last step
    std::vector<Contact> scratchContacts_;
    std::vector<Event> events_;
    bool inStep_ = false;
    double stepMilliseconds_ = 0.0;
    // The delivery in progress: the event, its side, that side's behaviours and the one called.
    std::size_t delivering_ = SIZE_MAX;
    bool deliveringB_ = false;
    const std::vector<ObjectId>* deliveryReceivers_ = nullptr;
    std::size_t deliveryReceiver_ = 0;
    std::vector<ExitPlan> exitPlans_;

    CrowdBroadphase crowdDesign_ = CrowdBroadphase::Grid;
    CrowdGrid grid_;
    bool gridDirty_ = false;
    std::size_t crowdTriggers_ = 0;
    // Crowd members in Bullet's world for a dynamic body's sake: a collider slot, or a body slot
    // with kBodyOwner set; sorted.
    static constexpr std::uint32_t kBodyOwner = 0x80000000u;
    std::vector<std::uint32_t> materialised_;
    // The colliders outside the crowd, or triggers, that look for crowd members in the grid: as
    // the step's sync found them.
    std::vector<std::int32_t> crowdAskers_;
    std::vector<std::uint32_t> scratchMaterialised_;
    // The bodies whose poses the simulation wrote back in this step, by slot.
    std::vector<std::int32_t> movedBodies_;
};

}  // namespace platform
