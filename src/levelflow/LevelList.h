#pragma once

#include <cstddef>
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

    // The most a stored order may hold; a longer one is treated as damaged. Every level load and
    // every win reads the order, so an unbounded one would cost each of them.
    static constexpr std::size_t kMaxLevels = 10000;
    static constexpr std::size_t kMaxTextBytes = 1 << 20;

    // FromJson for the stored text, within the bounds above (`tooLong`, when given, says whether
    // that is why none is given). The last text read and its result are kept, so reading the same
    // stored order again costs a comparison, not a parse.
    static std::optional<LevelList> FromStored(std::string_view text, bool* tooLong = nullptr);
};

}  // namespace Orbek::Managers::Scene
