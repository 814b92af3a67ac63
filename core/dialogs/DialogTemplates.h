#pragma once
// The dialog templates of every window: the controls with their ids, captions, rectangles in
// dialog units and styles. The Qt builder turns a template into widgets; the core only holds data.
#include <cstdint>
#include <span>
#include <string_view>

#include "dialogs/ControlIds.h"

namespace dialogs {

// Template ids.
inline constexpr int kLibraryDialog = 102;
inline constexpr int kTemplatePage = 103;
inline constexpr int kPicturePage = 105;
inline constexpr int kCropPage = 107;
inline constexpr int kBlendPage = 108;
inline constexpr int kIntroPage = 110;
inline constexpr int kFinishPage = 140;

// Bitmap resources of the intro page and the application icon.
inline constexpr int kBitmapTemplate = 129;
inline constexpr int kBitmapPicture = 130;
inline constexpr int kBitmapSkin = 131;
inline constexpr int kAppIcon = 128;

enum class ControlKind {
    PushButton,
    StaticText,
    ListBox,
    EditBox,
    RadioButton,
    CheckBox,
    ProgressBar,
    ScrollBar,
    Trackbar,
    Picture,
};

// Control styles, combined as bits.
namespace style {
inline constexpr std::uint32_t kTabStop = 1u << 0;
inline constexpr std::uint32_t kDefaultButton = 1u << 1;
inline constexpr std::uint32_t kGroup = 1u << 2;   // starts a radio group
inline constexpr std::uint32_t kHidden = 1u << 3;  // not visible at start
inline constexpr std::uint32_t kBorder = 1u << 4;
// List boxes.
inline constexpr std::uint32_t kSorted = 1u << 5;  // kept sorted without regard to case
inline constexpr std::uint32_t kNotify = 1u << 6;  // reports selection changes
inline constexpr std::uint32_t kNoIntegralHeight = 1u << 7;
inline constexpr std::uint32_t kVScroll = 1u << 8;          // vertical scroll bar when needed
inline constexpr std::uint32_t kDisableNoScroll = 1u << 9;  // ... always shown, disabled if idle
// Static text alignment; left when neither is given.
inline constexpr std::uint32_t kAlignCenter = 1u << 10;
inline constexpr std::uint32_t kAlignRight = 1u << 11;
inline constexpr std::uint32_t kCenterVertical = 1u << 12;
// Edges.
inline constexpr std::uint32_t kClientEdge = 1u << 13;   // sunken edge
inline constexpr std::uint32_t kDialogFrame = 1u << 14;  // raised frame around the client edge
// Edit box.
inline constexpr std::uint32_t kAutoHScroll = 1u << 15;
// Scroll bars and trackbars.
inline constexpr std::uint32_t kVertical = 1u << 16;  // horizontal when not given
inline constexpr std::uint32_t kBothSides = 1u << 17;
inline constexpr std::uint32_t kNoTicks = 1u << 18;
inline constexpr std::uint32_t kThumbTop = 1u << 19;
// Radio buttons and check boxes that change their own state.
inline constexpr std::uint32_t kAuto = 1u << 20;
}  // namespace style

struct DialogControl {
    int id;
    ControlKind kind;
    std::string_view caption;  // for a picture: empty, see bitmap
    int x, y, cx, cy;          // dialog units
    std::uint32_t styles;
    int bitmap = 0;  // bitmap resource of a picture control
};

struct DialogTemplate {
    int id;
    std::string_view title;
    int cx, cy;  // client size in dialog units
    std::string_view fontFace;
    int fontPoints;
    std::span<const DialogControl> controls;  // template order, which is the tab order

    // The control with this id, or nullptr; ids of -1 are not looked up.
    const DialogControl* Find(int controlId) const;
};

// Every template above, by id; nullptr for an unknown id.
const DialogTemplate* FindDialogTemplate(int id);
// The seven templates in id order.
std::span<const DialogTemplate* const> AllDialogTemplates();

// Dialog units to pixels at the base units of 8-point "MS Sans Serif" (6 × 13 pixels).
constexpr int DialogUnitsToPixelsX(int x) {
    return x * 6 / 4;
}
constexpr int DialogUnitsToPixelsY(int y) {
    return y * 13 / 8;
}

}  // namespace dialogs
