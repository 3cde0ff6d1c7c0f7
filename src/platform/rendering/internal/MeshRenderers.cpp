/*
 * Holds the one live list of mesh renderers, created on first use.
 */
#include "platform/rendering/internal/MeshRenderers.h"

namespace platform {

UpdateList<MeshRenderer>& MeshRenderers::Live() {
    static UpdateList<MeshRenderer> live;
    return live;
}

}  // namespace platform
