/*
 * Turns the property's level into the index of the last visible entry, and reload switches each
 * entry on or off against it.
 */
#include "weapons/Defences.h"

#include <cmath>
#include <limits>

#include "platform/reflection/TypeBuilder.h"

int Defences::LastShownAt(int level) {
    // Computed in double so the largest levels neither round nor overflow the conversion.
    const double last = std::ceil(static_cast<double>(level) * 0.25);
    if (last >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(last);
}

void Defences::reload() {
    // Without a property the level is 0 and entry 0 alone shows; level 5 gives ceil(1.25) = 2, so
    // entries 0 to 2 show.
    const int last = LastShownAt(Life ? Life->Level : 0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The comparison is signed because last can be negative: level -4 gives -1, which hides
        // them all.
        if (platform::SceneObject* entry = list[i].Get()) entry->SetActive(static_cast<long long>(i) <= last);
    }
}

STRONDEL_REGISTER(Defences, "Defences", platform::TypeKind::Component)
    .Field("list", &Defences::list)
    .Field("Life", &Defences::Life)
    .Method("reload", &Defences::reload);
