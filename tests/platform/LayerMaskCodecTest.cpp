/*
 * Loads a small asset from JSON to check how a layer mask and an event type are read from content.
 * A registered asset type carries one field of each kind, and a table pairs each JSON body with
 * either the values expected or a refusal. Each case gets its own temporary content and world, so
 * nothing loaded for one case reaches the next.
 */
#include <gtest/gtest.h>

#include "framework/events/EventTypes.h"
#include "platform/base/LayerMask.h"
#include "platform/content/ContentError.h"
#include "platform/content/DataAsset.h"
#include "platform/reflection/TypeBuilder.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

namespace {
struct MaskHolder : platform::DataAsset {
    platform::LayerMask mask;
    EventTypes listen = EventTypes::LevelStart;
};
}  // namespace

STRONDEL_REGISTER(MaskHolder, "TestMaskHolder", platform::TypeKind::DataAsset)
    .Field("mask", &MaskHolder::mask)
    .Field("listen", &MaskHolder::listen);

TEST(ContentCodecs, LayerMasksAndEventTypesReadFromContent) {
    struct Case {
        const char* json;
        bool ok;
        std::uint32_t bits;
        EventTypes listen;
    };
    // A plain number is the mask's bits, so 6 stays 6, while a list gives bit positions, so [8, 9]
    // becomes 256 + 512 = 768; position 32 does not fit in 32 bits.
    const Case cases[] = {
        {R"({"mask": 6, "listen": "OnActiveSkillAdded"})", true, 6u, EventTypes::OnActiveSkillAdded},
        {R"({"mask": [8, 9], "listen": 53})", true, (1u << 8) | (1u << 9), EventTypes::WagonCam},
        {R"({"mask": [32]})", false, 0, EventTypes::LevelStart},
        {R"({"mask": -1})", false, 0, EventTypes::LevelStart},
        {R"({"listen": "NoSuchEvent"})", false, 0, EventTypes::LevelStart},
        {R"({"listen": 54})", false, 0, EventTypes::LevelStart},
    };
    for (const Case& c : cases) {
        testsupport::TempContent content;
        content.Write("assets/Holder.json", std::string(R"({"type": "TestMaskHolder", "fields": )") + c.json + "}");
        testsupport::TestWorld world;
        if (!c.ok) {
            EXPECT_THROW(content.LoadOrThrow(), platform::ContentError) << c.json;
            continue;
        }
        content.LoadOrThrow();
        auto* holder = content.library().GetAsset<MaskHolder>("Holder");
        ASSERT_NE(holder, nullptr) << c.json;
        EXPECT_EQ(holder->mask.value, c.bits) << c.json;
        EXPECT_EQ(holder->listen, c.listen) << c.json;
    }
}
