#pragma once

#include <string>
#include <vector>

#include "platform/objects/Handle.h"
#include "platform/objects/Object.h"
#include "platform/reflection/FieldCodec.h"
#include "platform/reflection/MethodArgument.h"

namespace platform {

// An authored list of calls (a button's click, a pickup's collect list): each names a target
// object, a method registered on the target's type, and its optional argument. Invoke() calls
// them in order; a call whose target is gone or whose method is unknown is skipped with a log
// line, and a call that fails is logged without stopping the others.
//
// In content: [{"target": {"ref": "panel", "component": "WinPanel"}, "method": "HandleNextLevel"},
//              {"target": {"ref": "chooser"}, "method": "SetActive", "argument": true}]
class EventList {
public:
    struct Call {
        Handle<Object> target;
        std::string method;
        MethodArgument argument;
    };

    void Add(Object& target, std::string method, MethodArgument argument = {});
    void Clear() { calls_.clear(); }
    const std::vector<Call>& calls() const { return calls_; }
    std::size_t size() const { return calls_.size(); }
    bool empty() const { return calls_.empty(); }

    void Invoke() const;

private:
    std::vector<Call> calls_;
};

template <>
struct FieldCodec<EventList> {
    static void Read(const JsonView& value, EventList& out, ContentReader& reader);
};

}  // namespace platform
