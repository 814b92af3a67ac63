/*
 * Constant tables describe each dialog as plain data, and small functions at the end hand them
 * out. Control rows sit in one array per dialog; a DialogTemplate views its array through a span
 * and adds an id, title, size and font; kAllTemplates points to the templates. A caller finds a
 * template by id, then asks it for a control by control id, and must expect a null pointer at
 * either step. Everything is constexpr at namespace scope, so the spans and pointers handed out
 * stay valid for the whole run and nobody frees them.
 */
#include "dialogs/DialogTemplates.h"

#include <array>

namespace dialogs {
namespace {

using enum ControlKind;
using namespace style;

// The pixel conversions in the header are fixed to the base units of this face at this size, 6 by
// 13 pixels. With another font here the text would change but the rectangles would still be
// converted by the old ratio.
constexpr std::string_view kFontFace = "MS Sans Serif";
constexpr int kFontPoints = 8;
// Shared by the six page templates so that their titles stay the same; kLibrary carries its own
// title.
constexpr std::string_view kWizardTitle = "Morlith 1.0";

// Both skin lists of the library dialog use this one set, so they sort, scroll and report
// selections alike. kDisableNoScroll keeps the scroll bar in place even when a list is short.
constexpr std::uint32_t kSkinList =
    kBorder | kVScroll | kDisableNoScroll | kSorted | kNotify | kNoIntegralHeight | kTabStop;

// Rows are filled by position: id, kind, caption, x, y, cx, cy, styles and, for pictures, a
// bitmap. A member inserted into DialogControl before the last one would shift the values of every
// row. The two "Update" buttons share a caption, so only their ids tell them apart. The status
// panel spans x 235 to 390 and y 78 to 139, which covers the progress bar at 242 to 383 and 121 to
// 133 as well as the Transfer button; panel and bar therefore start hidden. Of the radio buttons
// only the first has kGroup, which makes "CF" and "Nand" one choice.
constexpr std::array kLibraryControls = {
    DialogControl{ids::library::kAvailableList, ListBox, "", 184, 18, 100, 242, kSkinList},
    DialogControl{ids::library::kDeviceList, ListBox, "", 333, 18, 100, 226, kSkinList},
    DialogControl{ids::library::kTransfer, PushButton, "Transfer", 291, 95, 33, 12, kTabStop},
    DialogControl{ids::library::kProgressBar, ProgressBar, "Progress1", 242, 121, 141, 12,
                  kHidden | kBorder},
    DialogControl{ids::library::kStatusPanel, StaticText, "Connecting to your BE...", 235, 78, 155,
                  61, kHidden | kAlignCenter | kCenterVertical | kDialogFrame | kClientEdge},
    DialogControl{ids::library::kDescription, StaticText, "", 9, 207, 162, 53, 0},
    DialogControl{kNoId, StaticText, "Skin Preview", 56, 194, 55, 8, kAlignCenter},
    DialogControl{kNoId, StaticText, "Available Skins", 202, 7, 55, 8, kAlignCenter},
    DialogControl{kNoId, StaticText, "Loaded Skins", 333, 7, 95, 8, kAlignCenter},
    DialogControl{ids::library::kRemove, PushButton, "Remove", 386, 267, 33, 12, kTabStop},
    DialogControl{ids::library::kDelete, PushButton, "Delete", 235, 267, 33, 12, kTabStop},
    DialogControl{ids::library::kUpdateArchive, PushButton, "Update", 194, 267, 33, 12, kTabStop},
    DialogControl{ids::library::kUpdateDevice, PushButton, "Update", 344, 267, 33, 12, kTabStop},
    DialogControl{ids::library::kCard, RadioButton, "CF", 364, 250, 25, 10, kAuto | kGroup},
    DialogControl{ids::library::kNand, RadioButton, "Nand", 395, 250, 32, 10, kAuto},
    DialogControl{kNoId, StaticText, "Source:", 326, 250, 34, 11, kAlignRight},
    DialogControl{ids::library::kCreateSkin, PushButton, "Create a Custom Skin ...", 41, 267, 89,
                  12, kTabStop},
};

// Long captions are split into adjacent literals that the compiler joins without adding anything,
// so each piece has to end in its own space. Picture rows must spell out a style of 0 to reach the
// bitmap member behind it; all other rows leave bitmap at 0. Continue uses the general kIdOk here,
// while the later pages give it an id of their own.
constexpr std::array kIntroControls = {
    DialogControl{kIdOk, PushButton, "Continue", 293, 249, 50, 14, kDefaultButton | kTabStop},
    DialogControl{kIdCancel, PushButton, "Exit", 7, 249, 50, 14, kTabStop},
    DialogControl{kNoId, StaticText,
                  "The Morlith Wizard will help you create a custom skin for use in Quorvi on "
                  "your BE300.",
                  13, 10, 299, 11, 0},
    DialogControl{kNoId, StaticText,
                  "To create a custom skin you will need to combine a picture(s) of your choice "
                  "with a layout template for the skin.",
                  13, 30, 322, 20, 0},
    DialogControl{kNoId, StaticText, "+", 143, 114, 8, 18, 0},
    DialogControl{kNoId, StaticText, "=", 240, 114, 8, 18, 0},
    DialogControl{kNoId, Picture, "", 253, 75, 80, 90, 0, kBitmapSkin},
    DialogControl{kNoId, Picture, "", 155, 75, 80, 90, 0, kBitmapTemplate},
    DialogControl{kNoId, Picture, "", 15, 75, 85, 90, 0, kBitmapPicture},
    DialogControl{kNoId, StaticText, "Picture", 64, 168, 31, 11, 0},
    DialogControl{kNoId, StaticText, "Template", 179, 168, 31, 11, 0},
    DialogControl{kNoId, StaticText, "Quorvi Skin", 270, 168, 53, 11, 0},
};

// Row order is tab order, not screen order: the tab stops run Exit, template list, Continue, skin
// name. Moving a row for tidiness changes how the keyboard walks the page. Unlike the library
// lists, this list has no kDisableNoScroll, so its scroll bar shows only when needed.
constexpr std::array kTemplatePageControls = {
    DialogControl{kIdCancel, PushButton, "Exit", 7, 249, 50, 14, kTabStop},
    DialogControl{kNoId, StaticText,
                  "Select a layout template for your skin.  This template will be combined with "
                  "your picture(s). ",
                  18, 14, 146, 19, 0},
    DialogControl{ids::templates::kTemplateList, ListBox, "", 18, 49, 146, 114,
                  kBorder | kVScroll | kSorted | kNotify | kNoIntegralHeight | kTabStop},
    DialogControl{kNoId, StaticText, "Template Preview", 238, 196, 64, 12, 0},
    DialogControl{ids::templates::kContinue, PushButton, "Continue", 293, 249, 50, 14,
                  kDefaultButton | kTabStop},
    DialogControl{kNoId, StaticText, "Template:", 18, 37, 32, 8, 0},
    DialogControl{kNoId, StaticText, "Enter a name for your new skin.", 19, 185, 146, 10, 0},
    DialogControl{ids::templates::kSkinName, EditBox, "", 65, 200, 99, 14,
                  kBorder | kAutoHScroll | kTabStop},
    DialogControl{kNoId, StaticText, "Skin Name:", 13, 202, 47, 10, kAlignRight},
};

// Exit, Back and Continue repeat the same rectangles on the pages that have them, so the buttons
// do not jump from page to page. A change to one of these positions has to be made in each table.
constexpr std::array kPicturePageControls = {
    DialogControl{kNoId, StaticText,
                  "Select a picture which will be combined with the template shown below.  \n\n"
                  "You will be able to crop and scale the picture in the next step.",
                  15, 34, 122, 52, 0},
    DialogControl{kIdCancel, PushButton, "Exit", 7, 249, 50, 14, kTabStop},
    DialogControl{ids::picture::kBack, PushButton, "Back", 230, 249, 50, 14, kTabStop},
    DialogControl{ids::picture::kContinue, PushButton, "Continue", 293, 249, 50, 14,
                  kDefaultButton | kTabStop},
    DialogControl{ids::picture::kBrowse, PushButton, "Browse", 230, 217, 75, 14, kTabStop},
    DialogControl{kNoId, StaticText, "Your Picture (scaled)", 235, 204, 70, 12, 0},
    DialogControl{kNoId, StaticText, "Template (1/2 scale)", 27, 204, 78, 12, 0},
    DialogControl{ids::picture::kCounter, StaticText, "Static", 15, 14, 121, 13,
                  kAlignCenter | kCenterVertical | kClientEdge},
};

// The two scroll bars differ in kVertical alone as far as direction goes: a bar without it is
// horizontal, whatever its rectangle looks like. Neither has kTabStop, so the Tab key reaches the
// scale trackbar and the check box but not the scroll bars.
constexpr std::array kCropPageControls = {
    DialogControl{kNoId, StaticText, "Select the cropping and scaling for the background picture. ",
                  7, 7, 145, 18, 0},
    DialogControl{kIdCancel, PushButton, "Exit", 7, 249, 50, 14, kTabStop},
    DialogControl{ids::crop::kBack, PushButton, "Back", 230, 249, 50, 14, kTabStop},
    DialogControl{ids::crop::kContinue, PushButton, "Continue", 293, 249, 50, 14,
                  kDefaultButton | kTabStop},
    DialogControl{kNoId, StaticText, "Preview", 251, 213, 34, 9, 0},
    DialogControl{ids::crop::kHorzBar, ScrollBar, "", 183, 195, 160, 10, 0},
    DialogControl{ids::crop::kVertBar, ScrollBar, "", 165, 10, 10, 178, kVertical},
    DialogControl{kNoId, StaticText, "Template (1/2 scale)", 25, 211, 78, 10, 0},
    DialogControl{ids::crop::kScaleBar, Trackbar, "Slider1", 138, 68, 18, 119,
                  kVertical | kBothSides | kNoTicks | kTabStop},
    DialogControl{kNoId, StaticText, "Scale", 137, 60, 19, 8, 0},
    DialogControl{kNoId, StaticText,
                  "Some templates include visibility and transparency masks which affect how the "
                  "skin is drawn.  You will be able to adjust the transparency in the next step.",
                  7, 29, 114, 46, 0},
    DialogControl{ids::crop::kShowMask, CheckBox, "Show Visibility Mask", 225, 224, 92, 14,
                  kAuto | kTabStop},
};

// The progress bar, x 82 to 269 and y 112 to 126, lies inside the mixing notice, x 75 to 275 and y
// 73 to 131, so the two have to be moved together. As in the library dialog, kGroup on the first
// radio button alone ties the two pixel depths into one choice.
constexpr std::array kBlendPageControls = {
    DialogControl{ids::blend::kSixteenBits, RadioButton, "16-bits per pixel (recommended)", 17, 197,
                  118, 15, kAuto | kGroup},
    DialogControl{ids::blend::kTwentyFourBits, RadioButton, "24-bits per pixel ", 17, 214, 118, 15,
                  kAuto},
    DialogControl{kNoId, StaticText,
                  "Select how you would like the skin to be saved.  16-bit pictures results in "
                  "smaller files with slightly less color definition than 24 bit pictures.",
                  13, 158, 129, 37, 0},
    DialogControl{ids::blend::kCurrentColor, StaticText, "Current Color:", 13, 132, 48, 11, 0},
    DialogControl{ids::blend::kChange, PushButton, "Change", 90, 130, 36, 12, kTabStop},
    DialogControl{kNoId, StaticText,
                  "Select a font color.  The same color will be used on all pages of the skin. To "
                  "achieve more advanced font control you will need to edit the skin file "
                  "directly.",
                  13, 91, 130, 34, 0},
    DialogControl{kNoId, StaticText,
                  "Adjust the blending of your picture and the skin template using the slider "
                  "below the picture. \n\nWhen you press Continue you will be asked to create the "
                  "next page of the skin if multiple pages exist in this skin.",
                  14, 11, 132, 66, 0},
    DialogControl{ids::blend::kProgressBar, ProgressBar, "Progress1", 82, 112, 187, 14, kBorder},
    DialogControl{ids::blend::kMixingNotice, StaticText, "   Mixing skin data...", 75, 73, 200, 58,
                  kAlignCenter | kCenterVertical | kClientEdge | kDialogFrame},
    DialogControl{ids::blend::kBlendBar, Trackbar, "Slider1", 187, 212, 151, 17,
                  kThumbTop | kNoTicks | kTabStop},
    DialogControl{kNoId, StaticText, "Picture", 298, 199, 45, 8, kAlignRight},
    DialogControl{kNoId, StaticText, "Template", 182, 199, 45, 8, 0},
    DialogControl{kIdCancel, PushButton, "Exit", 7, 249, 50, 14, kTabStop},
    DialogControl{ids::blend::kBack, PushButton, "Back", 230, 249, 50, 14, kTabStop},
    DialogControl{ids::blend::kContinue, PushButton, "Continue", 293, 249, 50, 14,
                  kDefaultButton | kTabStop},
};

// The wide button ends at 246 + 97 = 343, the same right edge as Continue on the other pages at
// 293 + 50. It also takes over kDefaultButton from Continue.
constexpr std::array kFinishPageControls = {
    DialogControl{ids::finish::kCreateAnother, PushButton, "Create another skin ...", 246, 249, 97,
                  14, kDefaultButton | kTabStop},
    DialogControl{kIdCancel, PushButton, "Exit", 7, 249, 50, 14, kTabStop},
    DialogControl{kNoId, StaticText,
                  "Your custom skin has been completed and placed in the skin archive "
                  "directory.\n\nYou can use the Paltrune to transfer your new skin to your BE300.",
                  48, 86, 279, 42, 0},
    DialogControl{kNoId, StaticText,
                  "If you want to make more advanced changes to your skin, you can directly edit "
                  "the skin's txt and bmp files.  Refer to the Quorvi II online help for more "
                  "information.",
                  48, 126, 262, 31, 0},
};

// Sizes are in dialog units: 440 by 295 becomes 440 * 6 / 4 = 660 by 295 * 13 / 8 = 479 pixels,
// the fraction being dropped. The last member turns the control array into a span, so the row
// count always follows the table.
constexpr DialogTemplate kLibrary{kLibraryDialog, "Paltrune 2.00", 440, 295, kFontFace,
                                  kFontPoints,    kLibraryControls};
// The six pages share one size, 350 by 270 units or 525 by 438 pixels, so a window showing them in
// turn need not resize.
constexpr DialogTemplate kTemplate{kTemplatePage, kWizardTitle,         350, 270, kFontFace,
                                   kFontPoints,   kTemplatePageControls};
constexpr DialogTemplate kPicture{kPicturePage, kWizardTitle,        350, 270, kFontFace,
                                  kFontPoints,  kPicturePageControls};
constexpr DialogTemplate kCrop{kCropPage,   kWizardTitle,     350, 270, kFontFace,
                               kFontPoints, kCropPageControls};
constexpr DialogTemplate kBlend{kBlendPage,  kWizardTitle,      350, 270, kFontFace,
                                kFontPoints, kBlendPageControls};
constexpr DialogTemplate kIntro{kIntroPage, kWizardTitle, 350,           270,
                                kFontFace,  kFontPoints,  kIntroControls};
constexpr DialogTemplate kFinish{kFinishPage, kWizardTitle,       350, 270, kFontFace,
                                 kFontPoints, kFinishPageControls};

// Sorted by template id, as AllDialogTemplates promises, which puts the intro page (110) behind
// the blend page (108). The length is written out: a new template needs both a larger number and
// an entry, since a slot without an entry would be a null pointer that FindDialogTemplate
// dereferences.
constexpr std::array<const DialogTemplate*, 7> kAllTemplates = {
    &kLibrary, &kTemplate, &kPicture, &kCrop, &kBlend, &kIntro, &kFinish};

}  // namespace

// The result points into the array that the template views, so it lives as long as that array.
const DialogControl* DialogTemplate::Find(int controlId) const {
    // Many labels share kNoId, so a search for it would return an arbitrary first label, such as
    // "Skin Preview" in the library dialog.
    if (controlId == kNoId)
        return nullptr;
    // The first match wins, so a control id has to be unique within its template. It may recur in
    // other templates, as kIdCancel does on the wizard pages.
    for (const DialogControl& control : controls)
        if (control.id == controlId)
            return &control;
    return nullptr;
}

// A linear walk is enough for so short a table, and it does not depend on the ids being sorted.
const DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate* dialog : kAllTemplates)
        if (dialog->id == id)
            return dialog;
    return nullptr;
}

// The span views the static array itself, so callers may keep it, and neither the pointers nor the
// templates can be changed through it.
std::span<const DialogTemplate* const> AllDialogTemplates() {
    return kAllTemplates;
}

}  // namespace dialogs
