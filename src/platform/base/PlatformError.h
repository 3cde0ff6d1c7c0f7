#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// The engine's own failures. Each is caught at the containment point around the callback, routine
// step, timer action or button press that raised it, logged, and only that callback is abandoned.
// The family is kept in one header: each member is a one-line subtype.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string& message) : std::runtime_error(message) {}
};

// A handle to a destroyed (or never set) object was dereferenced.
class MissingReferenceError : public PlatformError {
public:
    explicit MissingReferenceError(const std::string& message) : PlatformError(message) {}
};

class NullReferenceError : public PlatformError {
public:
    explicit NullReferenceError(const std::string& message) : PlatformError(message) {}
};

class KeyNotFoundError : public PlatformError {
public:
    explicit KeyNotFoundError(const std::string& message) : PlatformError(message) {}
};

class IndexOutOfRangeError : public PlatformError {
public:
    explicit IndexOutOfRangeError(const std::string& message) : PlatformError(message) {}
};

}  // namespace platform
