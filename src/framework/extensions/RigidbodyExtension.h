#pragma once

#include "platform/base/Random.h"
#include "platform/physics/Rigidbody.h"

namespace Orbek::Extensions {

class RigidbodyExtension {
public:
    // A force whose components are each GetRandomValue(minForce, maxForce), drawn x, y, z.
    static void RandomDash(platform::Rigidbody& rb, float minForce, float maxForce) {
        const float x = GetRandomValue(minForce, maxForce);
        const float y = GetRandomValue(minForce, maxForce);
        const float z = GetRandomValue(minForce, maxForce);
        rb.AddForce({x, y, z});
    }
    // Uniform between the bounds, then negated when a second draw from {0, 1} gives 0.
    static float GetRandomValue(float minForce, float maxForce) {
        const float value = platform::Random::Range(minForce, maxForce);
        return platform::Random::Range(0, 2) == 0 ? -value : value;
    }
};

}  // namespace Orbek::Extensions
