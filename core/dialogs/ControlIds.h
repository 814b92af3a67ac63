#pragma once
// The ids of the controls in the dialog templates, one namespace per window. The templates, the
// windows that handle the controls and the tests that drive them all name a control from here.
// An id is unique within its window only: 1000 is a list in one window and a button in another.

namespace dialogs {

// The id of a control that has none.
inline constexpr int kNoId = -1;
// The platform's own ids of the OK and Cancel commands.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

namespace ids {

// The library window.
namespace library {
inline constexpr int kAvailableList = 1000;  // "Available Skins"
inline constexpr int kDeviceList = 1001;     // "Loaded Skins"
inline constexpr int kDescription = 1003;    // the selected skin's description
inline constexpr int kRemove = 1004;
inline constexpr int kDelete = 1005;
inline constexpr int kTransfer = 1006;
inline constexpr int kUpdateArchive = 1007;  // "Update" under the archive list
inline constexpr int kUpdateDevice = 1008;   // "Update" under the handheld list
inline constexpr int kCard = 1009;           // "CF"
inline constexpr int kNand = 1010;
inline constexpr int kStatusPanel = 1011;
inline constexpr int kProgressBar = 1012;
inline constexpr int kCreateSkin = 1013;  // "Create a Custom Skin ..."
}  // namespace library

// The wizard's intro page.
namespace intro {
inline constexpr int kContinue = kIdOk;
inline constexpr int kExit = kIdCancel;
}  // namespace intro

// The template page.
namespace templates {
inline constexpr int kExit = kIdCancel;
inline constexpr int kContinue = 3;
inline constexpr int kTemplateList = 1000;
inline constexpr int kSkinName = 1030;
}  // namespace templates

// The picture page.
namespace picture {
inline constexpr int kExit = kIdCancel;
inline constexpr int kBack = 1003;
inline constexpr int kContinue = 1005;
inline constexpr int kBrowse = 1006;
inline constexpr int kCounter = 1027;  // "Template layout 1 of 3"
}  // namespace picture

// The crop and scale page.
namespace crop {
inline constexpr int kExit = kIdCancel;
inline constexpr int kBack = 1003;
inline constexpr int kContinue = 1004;
inline constexpr int kHorzBar = 1024;
inline constexpr int kVertBar = 1025;
inline constexpr int kScaleBar = 1029;  // "Scale"
inline constexpr int kShowMask = 1032;  // "Show Visibility Mask"
}  // namespace crop

// The blend page.
namespace blend {
inline constexpr int kExit = kIdCancel;
inline constexpr int kBack = 1003;
inline constexpr int kContinue = 1004;
inline constexpr int kSixteenBits = 1013;     // "16-bits per pixel (recommended)"
inline constexpr int kTwentyFourBits = 1014;  // "24-bits per pixel "
inline constexpr int kCurrentColor = 1017;    // "Current Color:", the swatch to its right
inline constexpr int kBlendBar = 1018;        // "Template" … "Picture"
inline constexpr int kChange = 1019;          // the font colour's "Change"
inline constexpr int kMixingNotice = 1022;    // "   Mixing skin data..."
inline constexpr int kProgressBar = 1023;
}  // namespace blend

// The finish page.
namespace finish {
inline constexpr int kExit = kIdCancel;
inline constexpr int kCreateAnother = 1000;  // "Create another skin ..."
}  // namespace finish

}  // namespace ids
}  // namespace dialogs
