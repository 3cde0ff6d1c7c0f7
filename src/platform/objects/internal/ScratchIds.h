#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/objects/ObjectId.h"

namespace platform {

// A list of ids borrowed for the length of a scope from a stack of lists that is kept for the
// run, so activation, reparenting and destruction, which may nest inside each other's callbacks,
// allocate nothing once the stack has grown to their depth.
class ScratchIds {
public:
    ScratchIds() : list_(Acquire()) {}
    ~ScratchIds() { --Depth(); }
    ScratchIds(const ScratchIds&) = delete;
    ScratchIds& operator=(const ScratchIds&) = delete;

    std::vector<ObjectId>& operator*() { return list_; }
    std::vector<ObjectId>* operator->() { return &list_; }

private:
    static std::vector<ObjectId>& Acquire() {
        auto& stack = Stack();
        std::size_t& depth = Depth();
        if (depth == stack.size()) stack.push_back(std::make_unique<std::vector<ObjectId>>());
        std::vector<ObjectId>& list = *stack[depth++];
        list.clear();
        return list;
    }
    static std::vector<std::unique_ptr<std::vector<ObjectId>>>& Stack() {
        static std::vector<std::unique_ptr<std::vector<ObjectId>>> stack;
        return stack;
    }
    static std::size_t& Depth() {
        static std::size_t depth = 0;
        return depth;
    }

    std::vector<ObjectId>& list_;
};

}  // namespace platform
