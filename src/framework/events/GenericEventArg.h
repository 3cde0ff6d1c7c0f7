#pragma once

#include <utility>

#include "framework/events/EventArgs.h"
#include "framework/events/GenericEventType.h"

// A record carrying any one value and what it is about.
template <class T>
class GenericEventArg : public Orbek::Managers::Events::EventArgs {
public:
    explicit GenericEventArg(T data) : Data(std::move(data)) {}
    GenericEventArg(T data, GenericEventType eventType) : Data(std::move(data)), EventType(eventType) {}

    static GenericEventArg ConvertToArgs(T data) { return GenericEventArg(std::move(data)); }

    T Data;
    GenericEventType EventType = GenericEventType::OnGameStateChanged;
};
