#pragma once

#include <algorithm>
#include <climits>

#include "framework/variables/ListScriptable.h"
#include "platform/base/Log.h"

// A list asset with its own cursor. The cursor lives in the asset, so everyone reading the same
// asset shares it; it goes back before the first element when the asset is enabled.
template <class T>
class IterableListScriptable : public ListScriptable<T> {
public:
    // -1: before the first element.
    int Index = -1;

    bool IterationBegan() const { return Index >= 0; }
    bool IterationEnd() const { return Index >= this->Count() - 1; }
    void Reset() { Index = -1; }
    bool NextExists() const { return Index < this->Count() - 1; }
    int getIndex() const { return Index; }

    void OnAssetEnable() override { Reset(); }

    // Moves on and returns the element there. Past the end it logs a plain line and returns the
    // last element again (the cursor keeps counting): the wave executor repeats a chapter's last
    // wave this way in normal play. On an empty list it logs an error and returns none.
    T GetNext() {
        Advance();
        if (Index <= this->Count() - 1) return this->Get(Index);
        if (this->TheList.empty()) {
            platform::Log::Error("Index Error!!" + this->GetName());
            return T{};
        }
        platform::Log::Info("Index Error!!" + this->GetName());
        return this->TheList.back();
    }

    // Like GetNext, but past the end it quietly returns the last element.
    T GetNextOrTop() {
        Advance();
        if (Index <= this->Count() - 1) return this->Get(Index);
        if (this->TheList.empty()) {
            platform::Log::Error("Index Error!!" + this->GetName());
            return T{};
        }
        return this->Get(std::clamp(Index, 0, this->Count() - 1));
    }

protected:
    IterableListScriptable() = default;

private:
    void Advance() {
        if (Index < INT_MAX) ++Index;
    }
};
