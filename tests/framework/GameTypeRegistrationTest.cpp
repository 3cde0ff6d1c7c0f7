/*
 * Checks that the type registry, filled by registrations spread over the game's namespaces, leads
 * to one record per type however it is asked. A table pairs C++ types with the names content uses
 * for them, and the registry's own list of problems must be empty at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>

#include "framework/boot/ControllerType.h"
#include "framework/boot/MainManager.h"
#include "levelflow/SceneUnloader.h"
#include "persistence/PrefIntData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/reflection/TypeRegistry.h"
#include "play/GameParameters.h"
#include "play/WaveInfo.h"
#include "pooling/PoolElement.h"
#include "pooling/PoolObject.h"
#include "pooling/ScriptableObjectPool.h"
#include "skills/UpgradeTag.h"

// Game types register inside their own namespaces with short names; content still knows each by
// its short name and by its full dotted name, and nothing is registered twice.
TEST(GameTypeRegistration, TypesRegisteredInsideTheirNamespacesKeepTheirDottedNames) {
    // Types in the global namespace have the same short and full name. A type that moves to
    // another namespace changes its full name, and content that uses the old one would no longer
    // find it.
    const struct {
        std::type_index type;
        const char* name;
        const char* fullName;
    } cases[] = {
        {typeid(Orbek::Managers::MainManager), "MainManager", "Orbek.Managers.MainManager"},
        {typeid(Orbek::Managers::Pool::PoolElement), "PoolElement", "Orbek.Managers.Pool.PoolElement"},
        {typeid(Orbek::Managers::Pool::PoolObject), "PoolObject", "Orbek.Managers.Pool.PoolObject"},
        {typeid(Orbek::Extra::Pooling::ScriptableObjectPool), "ScriptableObjectPool",
         "Orbek.Extra.Pooling.ScriptableObjectPool"},
        {typeid(Orbek::Managers::Scene::SceneUnloader), "SceneUnloader", "Orbek.Managers.Scene.SceneUnloader"},
        {typeid(Orbek::Strondel::WaveInfo), "WaveInfo", "Orbek.Strondel.WaveInfo"},
        {typeid(Qo::Data::Incremental::UpgradeTag), "UpgradeTag", "Qo.Data.Incremental.UpgradeTag"},
        {typeid(GameParameters), "GameParameters", "GameParameters"},
        {typeid(PrefIntData), "PrefIntData", "PrefIntData"},
        {typeid(platform::BoxCollider), "BoxCollider", "platform.BoxCollider"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fullName);
        const platform::TypeInfo* info = platform::TypeRegistry::Find(c.type);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->name(), c.name);
        EXPECT_EQ(info->fullName(), c.fullName);
        // Compares addresses, not contents: a second record with equal names would still fail
        // here.
        EXPECT_EQ(platform::TypeRegistry::Find(std::string(c.name)), info);
        EXPECT_EQ(platform::TypeRegistry::Find(std::string(c.fullName)), info);
    }
    // Enums are found through a lookup of their own, so the table above cannot cover them.
    const platform::EnumInfo* controller = platform::TypeRegistry::FindEnum(typeid(Orbek::Managers::ControllerType));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->fullName(), "Orbek.Managers.ControllerType");
    // The message after the macro is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(platform::TypeRegistry::Problems().empty()) << platform::TypeRegistry::Problems().front();
}
