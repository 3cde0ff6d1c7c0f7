#pragma once

#include <memory>
#include <string>

#include "platform/content/JsonView.h"

namespace platform {

// The parsed text of one content file. The parse is strict and bounded: malformed JSON, a number
// no double holds (1e309), a key given twice in one object and values nested deeper than
// kMaxDepth are ContentErrors naming the file. The parse stops at the first of them, so no deeper
// value is ever built and every walk over a document stays within kMaxDepth levels.
class ContentDocument {
public:
    // Far beyond what authored data needs (a scene's 256 levels of objects take about 520), and
    // shallow enough that recursive readers and printers never come near the end of the stack.
    static constexpr int kMaxDepth = 1000;

    ContentDocument();
    ~ContentDocument();
    ContentDocument(ContentDocument&&) noexcept;
    ContentDocument& operator=(ContentDocument&&) noexcept;

    // Throws ContentError (file, the JSON path where it went wrong when there is one, what).
    static ContentDocument Parse(const std::string& file, const std::string& text);

    JsonView root() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
