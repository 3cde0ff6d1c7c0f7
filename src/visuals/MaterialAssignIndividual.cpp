/*
 * Pairs renderer groups with a bin's materials by index, up to the end of the shorter list, so
 * surplus materials go unused and a null bin changes nothing.
 */
#include "visuals/MaterialAssignIndividual.h"

#include <algorithm>

#include "platform/reflection/TypeBuilder.h"

void MaterialAssignIndividual::replaceMats(MaterialBin* mats) {
    if (!mats) return;
    const std::size_t n = std::min(Individuals.size(), mats->materials.size());
    for (std::size_t i = 0; i < n; ++i) {
        for (const auto& sharer : Individuals[i].Sharers) {
            // A handle whose renderer is gone is skipped, and the rest of its group is still
            // dressed.
            if (platform::MeshRenderer* renderer = sharer.Get()) renderer->SetMaterial(mats->materials[i]);
        }
    }
}

STRONDEL_REGISTER(MaterialAssignIndividual, "MaterialAssignIndividual", platform::TypeKind::Component)
    .Field("Individuals", &MaterialAssignIndividual::Individuals)
    .Method("replaceMats", &MaterialAssignIndividual::replaceMats);
