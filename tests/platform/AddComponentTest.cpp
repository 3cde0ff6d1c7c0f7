/*
 * Checks what the handle from AddComponent reads after the new component's own callbacks destroy
 * it or its object. On an active object the callbacks run inside AddComponent; on an inactive one
 * they wait until it is activated.
 */
#include <gtest/gtest.h>

#include "platform/loop/Engine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "support/TestWorld.h"

using platform::Handle;
using platform::SceneObject;
using testsupport::TestWorld;

namespace {

enum class Kill { Nothing, ObjectOnAwake, SelfOnAwake, ObjectOnEnable, SelfOnEnable };

// Destroys its object, or itself, from the callback that AddComponent runs.
class Doomed : public platform::Behaviour {
public:
    explicit Doomed(Kill kill) : kill_(kill) {}
    void OnAwake() override { Maybe(Kill::ObjectOnAwake, Kill::SelfOnAwake); }
    void OnEnable() override { Maybe(Kill::ObjectOnEnable, Kill::SelfOnEnable); }

private:
    // The destroy call comes last on either path, because no member may be read once this
    // component is gone.
    void Maybe(Kill object, Kill self) {
        platform::Engine& engine = platform::Engine::Require();
        if (kill_ == object) {
            engine.DestroyImmediate(gameObject());
        } else if (kill_ == self) {
            engine.DestroyImmediate(*this);
        }
    }
    Kill kill_;
};

}  // namespace

TEST(AddComponent, GivesAHandleThatReadsNoneWhenTheNewComponentsCallbacksDestroyedIt) {
    struct Row {
        Kill kill;
        bool componentLives;
        bool objectLives;
    };
    // Destroying the object takes its component along; destroying the component leaves the object
    // alive.
    const Row rows[] = {{Kill::Nothing, true, true},
                        {Kill::ObjectOnAwake, false, false},
                        {Kill::SelfOnAwake, false, true},
                        {Kill::ObjectOnEnable, false, false},
                        {Kill::SelfOnEnable, false, true}};
    TestWorld world;
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.kill));
        SceneObject& object = world.Make("Holder");
        // Taken before AddComponent, because the plain reference may be left pointing at a
        // destroyed object. The later checks go through this handle.
        Handle<SceneObject> holder(object);
        Handle<Doomed> added(object.AddComponent<Doomed>(row.kill));
        EXPECT_EQ(static_cast<bool>(added), row.componentLives);
        EXPECT_EQ(static_cast<bool>(holder), row.objectLives);
        if (row.objectLives) {
            EXPECT_EQ(holder->GetComponent<Doomed>() != nullptr, row.componentLives);
        }
        if (!row.componentLives) {
            // A handle to a destroyed component throws on access instead of reaching dead memory.
            EXPECT_THROW(added->enabled(), platform::MissingReferenceError);
        }
    }
}

TEST(AddComponent, OnAnInactiveObjectTheHandleLivesAndTheCallbacksWait) {
    TestWorld world;
    SceneObject& object = world.Make("Asleep");
    object.SetActive(false);
    Handle<Doomed> added(object.AddComponent<Doomed>(Kill::ObjectOnAwake));
    ASSERT_TRUE(added);
    EXPECT_FALSE(added->IsCreated());
    Handle<SceneObject> holder(object);
    // Activation runs the delayed OnAwake, which destroys the object, so from here on the test
    // consults the handles and not the reference.
    object.SetActive(true);
    EXPECT_FALSE(added);
    EXPECT_FALSE(holder);
}
