/*
 * Holds the one shared workspace, built on the first TheWorkspace call.
 */
#include "skin/SkinWorkspace.h"

namespace skin {

SkinWorkspace& TheWorkspace() {
    static SkinWorkspace workspace;
    return workspace;
}

}  // namespace skin
