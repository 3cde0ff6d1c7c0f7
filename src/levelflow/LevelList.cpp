#include "levelflow/LevelList.h"

#include <cctype>
#include <charconv>
#include <cstddef>

namespace Orbek::Managers::Scene {
namespace {

// A cursor over the stored text; every step either consumes what it expects or fails.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    void SkipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    bool Take(char c) {
        SkipSpace();
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool TakeWord(std::string_view word) {
        SkipSpace();
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }
    // A JSON integer: optional minus, no leading zeros, no fraction or exponent, within 32 bits.
    bool TakeInt(std::int32_t& out) {
        SkipSpace();
        const std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        const std::size_t digits = at_;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
        if (at_ == digits) return false;
        if (at_ - digits > 1 && text_[digits] == '0') return false;
        if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E')) return false;
        const char* first = text_.data() + start;
        const char* last = text_.data() + at_;
        const auto [end, error] = std::from_chars(first, last, out);
        return error == std::errc() && end == last;
    }
    bool AtEnd() {
        SkipSpace();
        return at_ == text_.size();
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

std::string LevelList::ToJson() const {
    std::string text = "{\"levels\":[";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(levels[i]);
    }
    text += "]}";
    return text;
}

std::optional<LevelList> LevelList::FromJson(std::string_view text) {
    Reader in(text);
    LevelList list;
    if (!in.Take('{') || !in.TakeWord("\"levels\"") || !in.Take(':') || !in.Take('[')) return std::nullopt;
    if (!in.Take(']')) {
        do {
            std::int32_t level = 0;
            if (!in.TakeInt(level)) return std::nullopt;
            list.levels.push_back(level);
        } while (in.Take(','));
        if (!in.Take(']')) return std::nullopt;
    }
    if (!in.Take('}') || !in.AtEnd()) return std::nullopt;
    return list;
}

}  // namespace Orbek::Managers::Scene
