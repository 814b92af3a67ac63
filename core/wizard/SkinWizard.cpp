#include "wizard/SkinWizard.h"

#include <vector>

#include "imaging/PageSize.h"
#include "library/ArchiveCatalogue.h"
#include "wizard/ClearStagingFolder.h"
#include "wizard/StageSkinFiles.h"

namespace wizard {

namespace {

constexpr int kEndStep = 10;

template <typename T>
void Release(std::vector<T>& buffer) {
    std::vector<T>().swap(buffer);
}

}  // namespace

void RunSkinWizard(skin::SkinWorkspace& workspace, std::array<WizardPage*, kWizardPageCount> pages,
                   platform::ListModel& availableList) {
    workspace.m_builtSkin.clear();
    workspace.m_pMaskWeights.assign(imaging::kMixBufferElements, 0.0f);
    workspace.m_pPictureColors.assign(imaging::kMixBufferElements, 0);
    workspace.m_pTemplateColors.assign(imaging::kMixBufferElements, 0);

    // Summed as int: a code that would carry the 16-bit step past its range simply ends the run.
    int step = 0;
    while (step < kEndStep) {
        if (step < 0 || step >= kWizardPageCount ||
            pages[static_cast<std::size_t>(step)] == nullptr)
            break;
        step += pages[static_cast<std::size_t>(step)]->DoModal();
    }

    Release(workspace.m_pMaskWeights);
    Release(workspace.m_pPictureColors);
    Release(workspace.m_pTemplateColors);
    // The picture and its levels, a few hundred megabytes for a large photograph, are not kept
    // for a next run: the picture page loads its path again then.
    workspace.m_picture.FreePicture();
    // Only a staging folder no other build holds is cleared.
    std::string busy;
    if (HoldStagingLock(workspace, busy))
        ClearStagingFolder(workspace.m_strAppDir);
    ReleaseStagingLock(workspace);
    workspace.m_description.reset();  // the next run's skin starts from its template's words
    library::ListArchiveSkins(workspace, availableList);
}

}  // namespace wizard
