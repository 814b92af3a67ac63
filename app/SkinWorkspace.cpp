/*
 * Holds the one workspace the program shares, built on the first call.
 */
#include "app/SkinWorkspace.h"

namespace app {

SkinWorkspace& TheWorkspace() {
    static SkinWorkspace workspace;
    return workspace;
}

}  // namespace app
