#pragma once

#include "framework/variables/ListScriptable.h"

// A list asset that holds at most `limit` elements and tells its subclass about every change and
// about the moment it becomes full.
template <class T>
class LimitedListScriptable : public ListScriptable<T> {
public:
    int limit = 1;

    bool isFull() const { return this->Count() == limit; }

    void Add(const T& Candidate) override {
        if (isFull()) return;
        const T added = Candidate;  // Candidate may refer into the list, which may reallocate
        this->TheList.push_back(added);
        OnElementAdd(added);
        if (isFull()) OnFillStateChanged(added);
    }

    bool Remove(const T& Candidate) override {
        if (!this->Contains(Candidate)) return false;
        const T gone = Candidate;  // Candidate may refer to the element being erased
        const bool removed = ListScriptable<T>::Remove(gone);
        OnElementRemoved(gone);
        OnFillStateChanged(gone);
        return removed;
    }

    virtual void OnElementAdd(const T& NewElement) = 0;
    virtual void OnElementRemoved(const T& ElementRemoved) = 0;
    virtual void OnFillStateChanged(const T& LastActionElement) = 0;

protected:
    LimitedListScriptable() = default;
};
