#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/PlatformError.h"
#include "platform/content/DataAsset.h"

// A data asset that is an authored list. Reads outside the list yield the default value (none for
// references) and writes outside it do nothing, so a short table never takes a reader down.
template <class T>
class ListScriptable : public platform::DataAsset {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    std::vector<T> TheList;

    ListScriptable() = default;

    // this[index]
    T operator[](int index) const { return Get(index); }
    virtual T Get(int index) const { return InRange(index) ? TheList[static_cast<std::size_t>(index)] : T{}; }
    virtual void Set(int index, const T& item) {
        if (InRange(index)) TheList[static_cast<std::size_t>(index)] = item;
    }
    // -1 when absent.
    virtual int IndexOf(const T& item) const {
        for (std::size_t i = 0; i < TheList.size(); ++i) {
            if (TheList[i] == item) return static_cast<int>(i);
        }
        return -1;
    }
    // Throws IndexOutOfRangeError for an index outside 0 … Count.
    virtual void Insert(int index, const T& item) {
        if (index < 0 || index > Count()) throw platform::IndexOutOfRangeError(OutOfRange("Insert", index));
        TheList.insert(TheList.begin() + index, item);
    }
    // Throws IndexOutOfRangeError for an index outside the list.
    virtual void RemoveAt(int index) {
        if (!InRange(index)) throw platform::IndexOutOfRangeError(OutOfRange("RemoveAt", index));
        TheList.erase(TheList.begin() + index);
    }
    virtual int Count() const { return static_cast<int>(TheList.size()); }
    virtual bool IsReadOnly() const { return false; }
    virtual void Clear() { TheList.clear(); }
    virtual bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    // Writes the elements into `array` from `arrayIndex` on; throws IndexOutOfRangeError when they
    // do not fit.
    virtual void CopyTo(std::vector<T>& array, int arrayIndex) const {
        if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) + TheList.size() > array.size()) {
            throw platform::IndexOutOfRangeError(OutOfRange("CopyTo", arrayIndex));
        }
        std::copy(TheList.begin(), TheList.end(), array.begin() + arrayIndex);
    }
    virtual void Add(const T& item) { TheList.push_back(item); }
    virtual bool Remove(const T& item) {
        const int at = IndexOf(item);
        if (at < 0) return false;
        TheList.erase(TheList.begin() + at);
        return true;
    }

    iterator begin() { return TheList.begin(); }
    iterator end() { return TheList.end(); }
    const_iterator begin() const { return TheList.begin(); }
    const_iterator end() const { return TheList.end(); }

protected:
    bool InRange(int index) const { return index >= 0 && static_cast<std::size_t>(index) < TheList.size(); }

private:
    std::string OutOfRange(const char* operation, int index) const {
        return GetName() + "." + operation + ": index " + std::to_string(index) + " is out of range (count " +
               std::to_string(TheList.size()) + ")";
    }
};
