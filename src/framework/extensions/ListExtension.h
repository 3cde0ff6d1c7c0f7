#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/base/Random.h"

namespace Orbek::Extensions {

class ListExtension {
public:
    // In-place shuffle: while n >= 2, draw k from 0 .. n-1, decrease n, swap n and k.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n >= 2) {
            const int k = platform::Random::Range(0, n);
            --n;
            Swap(list, n, k);
        }
        return list;
    }

    template <class T>
    static void Swap(std::vector<T>& list, int indexA, int indexB) {
        using std::swap;
        swap(list.at(static_cast<std::size_t>(indexA)), list.at(static_cast<std::size_t>(indexB)));
    }

    // Removes the first occurrence and returns the object.
    template <class T>
    static T Qo_Remove(std::vector<T>& list, const T& objToRemove) {
        auto it = std::find(list.begin(), list.end(), objToRemove);
        if (it != list.end()) list.erase(it);
        return objToRemove;
    }
};

}  // namespace Orbek::Extensions
