/*
 * Fills a detection query and formats it as text. The longer set binds the callback and leaves the
 * point and range to the shorter one.
 */
#include "weapons/DetectorArgument.h"

#include <cstdio>

#include "platform/objects/Transform.h"

DetectorArgument::DetectorArgument(const platform::Transform& myTransform, signalBack signal, float range_) {
    set(myTransform, std::move(signal), range_);
}

void DetectorArgument::set(const platform::Transform& myTransform, signalBack signal, float range_) {
    back = std::move(signal);
    set(myTransform, range_);
}

void DetectorArgument::set(const platform::Transform& myTransform, float range_) {
    // This is a snapshot: if the transform moves later, the query's centre stays until the next
    // set.
    controllPoint = myTransform.position();
    range = range_;
}

std::string DetectorArgument::ToString() const {
    char text[128];
    // Text past 127 characters is cut off to fit the buffer, and %g prints a range of 5.0 as 5.
    std::snprintf(text, sizeof text, "Range:%g -  Center : (%.2f, %.2f, %.2f)", static_cast<double>(range),
                  static_cast<double>(controllPoint.x), static_cast<double>(controllPoint.y),
                  static_cast<double>(controllPoint.z));
    return text;
}
