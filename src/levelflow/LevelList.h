#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orbek::Managers::Scene {

// The order in which level numbers are played, stored as the preference "LevelList".
class LevelList {
public:
    // Level numbers in play order; each is an index into the authored levels.
    std::vector<std::int32_t> levels;

    // {"levels":[0,1,2,3]}: no spaces, the form every run reads back (the record's stored form,
    // see platform/reflection/RecordJson.h).
    std::string ToJson() const;
    // Reads that shape (whitespace between tokens allowed): one object whose only member "levels"
    // is an array of 32-bit integers; {} reads as an empty order. Anything else gives none, so a
    // damaged store is noticed instead of half-read.
    static std::optional<LevelList> FromJson(std::string_view text);
};

}  // namespace Orbek::Managers::Scene
