/*
 * Joins the two parts without adding a separator, so appDir must already end in a slash.
 */
#include "wizard/StagingFolder.h"

namespace wizard {

std::string StagingFolder(const std::string& appDir) {
    return appDir + "temp123/";
}

}  // namespace wizard
