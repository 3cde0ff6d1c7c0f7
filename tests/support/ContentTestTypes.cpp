/*
 * Registers the content tests' types so that JSON files can name them, set their fields and call
 * their methods, and adds one rule that looks across all loaded assets. The registered strings are
 * the names content uses; a member that is not listed cannot be authored.
 */
#include "support/ContentTestTypes.h"

#include "platform/content/ContentCheck.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentValidators.h"
#include "platform/reflection/TypeBuilder.h"

namespace contenttest {

// Built on first use and shared by all probes. Nothing here empties it, so lines from earlier
// probes stay until a test clears them.
std::vector<std::string>& Probe::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

STRONDEL_REGISTER_ENUM(Mood, "TestMood")
    .Value("Calm", Mood::Calm)
    .Value("Angry", Mood::Angry)
    .Value("Sleepy", Mood::Sleepy);

STRONDEL_REGISTER(Entry, "TestEntry", platform::TypeKind::Record)
    .Field("name", &Entry::name)
    .Field("count", &Entry::count);

// enableCalls and otherAtEnable are not listed, so they hold just what OnAssetEnable recorded.
STRONDEL_REGISTER(Params, "TestParams", platform::TypeKind::DataAsset)
    .Field("speed", &Params::speed)
    .Field("lives", &Params::lives)
    .Field("title", &Params::title)
    .Field("mood", &Params::mood)
    .Field("offset", &Params::offset)
    .Field("turn", &Params::turn)
    .Field("entries", &Params::entries)
    .Field("numbers", &Params::numbers)
    .Field("other", &Params::other)
    .Field("prefab", &Params::prefab)
    .Field("icon", &Params::icon);

// The base brings in the fields of Params; without it, content could set only rage on this type.
STRONDEL_REGISTER(BossParams, "TestBossParams", platform::TypeKind::DataAsset)
    .Base<Params>()
    .Field("rage", &BossParams::rage);

// Between them the methods take no argument, a number, text, an enum, an object and a component,
// so calls from content can be tried with each kind.
STRONDEL_REGISTER(Probe, "TestProbe", platform::TypeKind::Component)
    .Field("label", &Probe::label)
    .Field("value", &Probe::value)
    .Field("scale", &Probe::scale)
    .Field("mood", &Probe::mood)
    .Field("target", &Probe::target)
    .Field("peer", &Probe::peer)
    .Field("anchor", &Probe::anchor)
    .Field("params", &Probe::params)
    .Field("prefab", &Probe::prefab)
    .Field("onClick", &Probe::onClick)
    .Method("Ping", &Probe::Ping)
    .Method("SetValue", &Probe::SetValue)
    .Method("SetScale", &Probe::SetScale)
    .Method("Rename", &Probe::Rename)
    .Method("SetMood", &Probe::SetMood)
    .Method("Follow", &Probe::Follow)
    .Method("Pair", &Probe::Pair)
    .Method("Fail", &Probe::Fail);

}  // namespace contenttest

namespace {

// Content rules beyond single fields: a negative number of lives is reported against its asset.
const bool kLivesCheck = platform::ContentValidators::Add("test lives", [](platform::ContentCheck& check) {
    // A check may come without a library, and then there are no assets to look through.
    if (!check.content()) return;
    for (auto* params : check.content()->FindAll<contenttest::Params>()) {
        // Zero lives passes and -1 is reported. Reporting does not stop the loop, so one run names
        // each offending asset.
        if (params->lives < 0) check.Report(*params, "$.fields.lives", "lives must not be negative");
    }
});

}  // namespace
