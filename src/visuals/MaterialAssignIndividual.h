#pragma once

#include <vector>

#include "platform/objects/Behaviour.h"
#include "play/MaterialBin.h"
#include "visuals/MaterialSharers.h"

// Dresses a model from a material list: every renderer of group i takes material i. Groups beyond
// the list's end keep what they have.
class MaterialAssignIndividual : public platform::Behaviour {
public:
    std::vector<MaterialSharers> Individuals;

    void replaceMats(MaterialBin* mats);
};
