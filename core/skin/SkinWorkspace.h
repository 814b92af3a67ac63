#pragma once
// The process-wide record the windows share instead of passing state between them.
//
// A memory drawing surface with its bitmap is one platform::Surface here: a bitmap handle that is
// null is an empty surface, whose every pixel reads as kInvalidColor (white).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/CLoadedPicture.h"
#include "imaging/PageSize.h"
#include "platform/ListModel.h"
#include "platform/Surface.h"
#include "platform/System.h"
#include "skin/SkinLimits.h"

namespace skin {

struct SkinWorkspace {
    std::string m_strAppDir;       // the executable's folder, ending in '/'
    std::string m_sharedDir;       // an installed program's share/paltrune/, else empty
    std::string m_strTemplateDir;  // m_strAppDir + "templates/" + name + "/"
    std::string m_strSkinName = "myskin";
    std::string m_strPicturePath;
    std::array<std::string, kMaxPages> m_aPageNumbers{};  // two characters each
    std::int16_t m_nPageCount = 0;
    std::int16_t m_nPageIndex = 0;
    platform::Color m_crFontColor = 0;
    // The description typed for the skin; nothing keeps the template's page-99 text as it is.
    std::optional<std::string> m_description;
    // The skin the running (or last) wizard placed in the archive; empty while it placed none.
    std::string m_builtSkin;
    // The staging folder's lock, held from staging until the staging folder is cleared, so two
    // builds in one app folder never share it.
    std::shared_ptr<platform::FileLock> m_stagingLock;

    imaging::CLoadedPicture m_picture;

    platform::Surface m_dcCanvas{imaging::kPageWidth, imaging::kPageHeight, 0xFFFFFF};
    platform::Surface m_dcTemplate;
    platform::Surface m_dcMask;
    platform::Surface m_dcMix;

    // Allocated by the wizard driver for a run, empty otherwise.
    std::vector<float> m_pMaskWeights;
    std::vector<platform::Color> m_pPictureColors;
    std::vector<platform::Color> m_pTemplateColors;

    // The library window's lists, valid only while it exists.
    platform::ListModel* m_pAvailableList = nullptr;
    platform::ListModel* m_pDeviceList = nullptr;

    platform::Surface m_hPreviewDC;
};

// The one workspace of the GUI process; the command line builds its own instance.
SkinWorkspace& TheWorkspace();

}  // namespace skin
