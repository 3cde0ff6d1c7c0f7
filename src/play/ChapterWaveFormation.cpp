/*
 * Registers a chapter's wave list, boss template, pickup settings and boss reward as named fields
 * of a data asset. The names are matched as text, so odd spellings such as HealtCooldown must stay
 * in step with the data that uses them.
 */
#include "play/ChapterWaveFormation.h"

#include "platform/reflection/TypeBuilder.h"
#include "platform/scenes/Template.h"

namespace Orbek::Strondel {

STRONDEL_REGISTER(ChapterWaveFormation, "ChapterWaveFormation", platform::TypeKind::DataAsset)
    .Field("TheList", &ChapterWaveFormation::TheList)
    .Field("LevelBoss", &ChapterWaveFormation::LevelBoss)
    .Field("CoinCooldown", &ChapterWaveFormation::CoinCooldown)
    .Field("CoinCount", &ChapterWaveFormation::CoinCount)
    .Field("CoinMax", &ChapterWaveFormation::CoinMax)
    .Field("HealtCooldown", &ChapterWaveFormation::HealtCooldown)
    .Field("HealthPercent", &ChapterWaveFormation::HealthPercent)
    .Field("HealtCountMax", &ChapterWaveFormation::HealtCountMax)
    .Field("BossValue", &ChapterWaveFormation::BossValue);

}  // namespace Orbek::Strondel
