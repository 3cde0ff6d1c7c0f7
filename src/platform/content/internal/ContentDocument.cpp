#include "platform/content/internal/ContentDocument.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// Paths deeper than this are shortened in messages: "$[0][0][0]...".
constexpr std::size_t kPathSegmentsShown = 12;
// Objects with more keys than this check for duplicates with a hash set instead of a scan.
constexpr std::size_t kKeysScanned = 16;

std::string Clip(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    return std::string(text.substr(0, limit)) + "...";
}

// Builds the document from the parser's events, refusing what the library would let through: a
// second value for a key (it would keep the last one silently) and runaway nesting.
class Builder {
public:
    Builder(const std::string& file, const std::string& text, Json& root) : file_(file), text_(text), root_(root) {}

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool value) { return Add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Add(Json(value)); }
    bool string(Json::string_t& value) { return Add(Json(std::move(value))); }
    bool binary(Json::binary_t&) { return Refuse(Path(), "binary data is not JSON text"); }
    bool start_object(std::size_t) { return Open(Json::object(), true); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array(), false); }
    bool end_array() { return Close(); }

    bool key(Json::string_t& key) {
        Frame& frame = frames_[depth_ - 1];
        if (!frame.Remember(key)) {
            frame.key = key;
            return Refuse(Path(), "duplicate key '" + Clip(key, 60) + "' (each key is given once)");
        }
        frame.key = std::move(key);
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& e) {
        if (error_) return false;  // our own refusal stopped the parser
        std::string what;
        if (e.id == 406) {
            what = "the number " + Clip(lastToken, 40) + " is out of range";
        } else {
            what = e.what();
            // "[json.exception.parse_error.101] parse error at line 1, ...": the library's tag says nothing here.
            if (!what.empty() && what.front() == '[') {
                const auto close = what.find("] ");
                if (close != std::string::npos) what.erase(0, close + 2);
            }
        }
        what = Clip(what, 200);
        if (e.id == 406) what += " (" + Where(position) + ")";
        error_ = std::make_unique<ContentError>(file_, "", "malformed JSON: " + what);
        return false;
    }

    std::unique_ptr<ContentError> TakeError() { return std::move(error_); }

private:
    struct Frame {
        Json* value = nullptr;
        bool object = false;
        std::string key;  // objects: the key of the value being read
        std::vector<std::string> keys;
        std::unordered_set<std::string> manyKeys;

        void Reset(Json* v, bool isObject) {
            value = v;
            object = isObject;
            key.clear();
            keys.clear();
            if (!manyKeys.empty()) std::unordered_set<std::string>().swap(manyKeys);
        }
        // False when the key was seen before in this object.
        bool Remember(const std::string& k) {
            if (!manyKeys.empty()) return manyKeys.insert(k).second;
            if (std::find(keys.begin(), keys.end(), k) != keys.end()) return false;
            if (keys.size() < kKeysScanned) {
                keys.push_back(k);
                return true;
            }
            manyKeys.insert(keys.begin(), keys.end());
            keys.clear();
            return manyKeys.insert(k).second;
        }
    };

    Json* Place(Json&& value) {
        if (depth_ == 0) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& frame = frames_[depth_ - 1];
        if (frame.object) {
            // Keys are known to be new: append without the map's linear search.
            auto& members = frame.value->get_ref<Json::object_t&>();
            members.emplace_back(frame.key, std::move(value));
            return &members.back().second;
        }
        auto& elements = frame.value->get_ref<Json::array_t&>();
        elements.push_back(std::move(value));
        return &elements.back();
    }

    bool Add(Json&& value) {
        Place(std::move(value));
        return true;
    }

    bool Open(Json&& container, bool object) {
        if (depth_ >= static_cast<std::size_t>(ContentDocument::kMaxDepth)) {
            return Refuse(Path(true),
                          "the value nests deeper than " + std::to_string(ContentDocument::kMaxDepth) + " levels");
        }
        Json* placed = Place(std::move(container));
        if (depth_ == frames_.size()) frames_.emplace_back();
        frames_[depth_++].Reset(placed, object);
        return true;
    }

    bool Close() {
        if (depth_ > 0) --depth_;
        return true;
    }

    bool Refuse(const std::string& path, const std::string& message) {
        error_ = std::make_unique<ContentError>(file_, path, message);
        return false;
    }

    // The path of the value being read; with `opening`, of the container about to be opened.
    std::string Path(bool opening = false) const {
        std::string out = "$";
        for (std::size_t i = 0; i < depth_; ++i) {
            if (i == kPathSegmentsShown) return out + "...";
            const Frame& frame = frames_[i];
            if (frame.object) {
                out += "." + Clip(frame.key, 60);
            } else {
                std::size_t size = frame.value->size();
                // An open container below the top is its parent's last element; at the top the
                // next value goes after the last.
                const bool top = i + 1 == depth_;
                const std::size_t index = top && opening ? size : (size > 0 ? size - 1 : 0);
                if (top && !opening) break;
                out += "[" + std::to_string(index) + "]";
            }
        }
        return out;
    }

    std::string Where(std::size_t position) const {
        const std::size_t end = std::min(position, text_.size());
        std::size_t line = 1;
        std::size_t column = 1;
        for (std::size_t i = 0; i < end; ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    const std::string& file_;
    const std::string& text_;
    Json& root_;
    std::vector<Frame> frames_;  // reused: frames_[0, depth_) are the open containers
    std::size_t depth_ = 0;
    std::unique_ptr<ContentError> error_;
};

}  // namespace

struct ContentDocument::Impl {
    Json root;
};

ContentDocument::ContentDocument() : impl_(std::make_unique<Impl>()) {}
ContentDocument::~ContentDocument() = default;
ContentDocument::ContentDocument(ContentDocument&&) noexcept = default;
ContentDocument& ContentDocument::operator=(ContentDocument&&) noexcept = default;

ContentDocument ContentDocument::Parse(const std::string& file, const std::string& text) {
    ContentDocument document;
    Builder builder(file, text, document.impl_->root);
    const bool ok = Json::sax_parse(text, &builder, Json::input_format_t::json, true, false);
    if (std::unique_ptr<ContentError> error = builder.TakeError()) throw *error;
    if (!ok) throw ContentError(file, "", "malformed JSON");
    return document;
}

JsonView ContentDocument::root() const { return JsonView::FromNative(impl_ ? &impl_->root : nullptr); }

}  // namespace platform
