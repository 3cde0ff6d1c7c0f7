#pragma once

#include <string>

namespace Orbek::Data {

// An authored key/value pair.
template <class T>
struct DictionaryData {
    std::string key;
    T value{};

    void Dispose() {}
};

}  // namespace Orbek::Data
