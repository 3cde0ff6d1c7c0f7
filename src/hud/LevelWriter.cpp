/*
 * Reads the count of won levels from the preferences and puts the next chapter's number into a
 * text.
 */
#include "hud/LevelWriter.h"

#include <string>

#include "platform/base/Math.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/store/Prefs.h"

namespace Orbek::Strondel {

void LevelWriter::Write() {
    platform::UiText* text = Level.Get();
    if (!text) return;
    const platform::Prefs* prefs = platform::Prefs::Current();
    // No store or no saved value counts as 0 and gives "Chapter 1".
    const int won = prefs ? prefs->GetInt(kLevelsWonKey, 0) : 0;
    text->text = "Chapter " + std::to_string(platform::Math::SaturatingAdd(won, 1));
}

STRONDEL_REGISTER(LevelWriter, "LevelWriter", platform::TypeKind::Component).Field("Level", &LevelWriter::Level);

}  // namespace Orbek::Strondel
