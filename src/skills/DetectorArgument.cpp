/*
 * Fills a detection query with a callback, a centre and a range, and formats it for text output.
 */
#include "skills/DetectorArgument.h"

#include <utility>

#include "platform/objects/Transform.h"
#include "skills/SkillText.h"

DetectorArgument::DetectorArgument(const platform::Transform& myTransform, signalBack signal, float range) {
    set(myTransform, std::move(signal), range);
}

void DetectorArgument::set(const platform::Transform& myTransform, signalBack signal, float range) {
    back = std::move(signal);
    // The position is copied, so the centre does not follow the transform afterwards; call set
    // again before each raise from a moving asker.
    controllPoint = myTransform.position();
    this->range = range;
}

std::string DetectorArgument::ToString() const {
    return "Range:" + SkillText::Number(range) + " -  Center : " + SkillText::Vector(controllPoint);
}
