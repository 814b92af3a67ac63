/*
 * Checks the built-in dialog templates in two ways. The first tests hold them to general rules:
 * the lookup by id, controls that stay inside their window, unique ids and the conversion from
 * dialog units to pixels. The last one compares the windows field by field with a second copy of
 * the tables kept in this file. A deliberate change to a dialog therefore has to be made in both
 * places, with the controls in the same order.
 */
#include "dialogs/DialogTemplates.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using dialogs::AllDialogTemplates;
using dialogs::ControlKind;
using dialogs::DialogTemplate;
using dialogs::FindDialogTemplate;

TEST(DialogTemplatesTest, EveryWindowHasItsTemplate) {
    for (int id : {102, 103, 105, 107, 108, 110, 140}) {
        const DialogTemplate* found = FindDialogTemplate(id);
        ASSERT_NE(found, nullptr) << id;
        EXPECT_EQ(found->id, id);
        EXPECT_EQ(found->fontFace, "MS Sans Serif");
        EXPECT_EQ(found->fontPoints, 8);
    }
    // An id between two used ones must give null and not the nearest template. Together with the
    // count of seven, this shows that the list above is complete.
    EXPECT_EQ(FindDialogTemplate(104), nullptr);
    EXPECT_EQ(AllDialogTemplates().size(), 7u);
}

TEST(DialogTemplatesTest, EveryControlLiesInsideItsWindowAndIdsAreUnique) {
    for (const DialogTemplate* dialog : AllDialogTemplates()) {
        // A new set for each dialog, because ids are unique only within a window: 1000 is a list
        // box in one and a button in another.
        std::set<int> ids;
        for (const auto& control : dialog->controls) {
            EXPECT_GE(control.x, 0) << dialog->id << " " << control.caption;
            EXPECT_GE(control.y, 0) << dialog->id << " " << control.caption;
            // A control may touch the right or bottom edge, so the sum can equal the window's
            // size.
            EXPECT_LE(control.x + control.cx, dialog->cx) << dialog->id << " " << control.caption;
            EXPECT_LE(control.y + control.cy, dialog->cy) << dialog->id << " " << control.caption;
            // Labels that code never looks up share kNoId, so they are left out of the uniqueness
            // check.
            if (control.id != dialogs::kNoId) {
                EXPECT_TRUE(ids.insert(control.id).second) << dialog->id << " " << control.id;
            }
        }
    }
}

TEST(DialogTemplatesTest, FindLooksUpByIdAndNeverFindsUnnamedControls) {
    const DialogTemplate& library = *FindDialogTemplate(dialogs::kLibraryDialog);
    // The checks below dereference the result, so a missing control has to end the test here.
    ASSERT_NE(library.Find(1013), nullptr);
    EXPECT_EQ(library.Find(1013)->caption, "Create a Custom Skin ...");
    EXPECT_EQ(library.Find(1013)->kind, ControlKind::PushButton);
    // The library window does hold controls with kNoId. Finding one would hand back an arbitrary
    // label, so the lookup must refuse the value itself.
    EXPECT_EQ(library.Find(dialogs::kNoId), nullptr);
    EXPECT_EQ(library.Find(1), nullptr);
}

// One length in dialog units with the pixels expected for it across and down; the two directions
// scale differently.
struct UnitCase {
    int units;
    int pixelsX;
    int pixelsY;
};

// The rows fit x = units * 6 / 4 and y = units * 13 / 8 with the fraction dropped. For 3 units
// that is 4.5 and 4.875, both 4, where rounding would give 5. The last two rows hold the library
// window's size: 440 across gives 660 pixels and 295 down gives 479.
TEST(DialogTemplatesTest, DialogUnitsBecomePixelsAtTheBaseUnitsTruncated) {
    const UnitCase cases[] = {
        {0, 0, 0}, {1, 1, 1}, {3, 4, 4}, {7, 10, 11}, {295, 442, 479}, {440, 660, 715},
    };
    for (const UnitCase& row : cases) {
        EXPECT_EQ(dialogs::DialogUnitsToPixelsX(row.units), row.pixelsX) << row.units;
        EXPECT_EQ(dialogs::DialogUnitsToPixelsY(row.units), row.pixelsY) << row.units;
    }
}

// Every window and every control as the dialog tables give them, typed anew from those tables
// rather than from the data, so a slip in either shows here.
namespace expected {

using dialogs::DialogControl;
using enum dialogs::ControlKind;
using namespace dialogs::style;
using dialogs::kNoId;

// The fields are id, kind, caption, x, y, width, height and styles, with an optional bitmap number
// at the end. Rows are compared by position, so their order matters. The progress bar 1012 lies
// inside the text box 1011, and both cover the Transfer button; they carry kHidden, so the button
// is free at first. Of the two radio buttons, the first carries kGroup and the second belongs to
// it by following it, as is usual in Windows dialogs.
const std::vector<DialogControl> kLibraryControls = {
    {1000, ListBox, "", 184, 18, 100, 242,
     kBorder | kVScroll | kDisableNoScroll | kSorted | kNotify | kNoIntegralHeight | kTabStop},
    {1001, ListBox, "", 333, 18, 100, 226,
     kBorder | kVScroll | kDisableNoScroll | kSorted | kNotify | kNoIntegralHeight | kTabStop},
    {1006, PushButton, "Transfer", 291, 95, 33, 12, kTabStop},
    {1012, ProgressBar, "Progress1", 242, 121, 141, 12, kHidden | kBorder},
    {1011, StaticText, "Connecting to your BE...", 235, 78, 155, 61,
     kHidden | kAlignCenter | kCenterVertical | kClientEdge | kDialogFrame},
    {1003, StaticText, "", 9, 207, 162, 53, 0},
    {kNoId, StaticText, "Skin Preview", 56, 194, 55, 8, kAlignCenter},
    {kNoId, StaticText, "Available Skins", 202, 7, 55, 8, kAlignCenter},
    {kNoId, StaticText, "Loaded Skins", 333, 7, 95, 8, kAlignCenter},
    {1004, PushButton, "Remove", 386, 267, 33, 12, kTabStop},
    {1005, PushButton, "Delete", 235, 267, 33, 12, kTabStop},
    {1007, PushButton, "Update", 194, 267, 33, 12, kTabStop},
    {1008, PushButton, "Update", 344, 267, 33, 12, kTabStop},
    {1009, RadioButton, "CF", 364, 250, 25, 10, kAuto | kGroup},
    {1010, RadioButton, "Nand", 395, 250, 32, 10, kAuto},
    {kNoId, StaticText, "Source:", 326, 250, 34, 11, kAlignRight},
    {1013, PushButton, "Create a Custom Skin ...", 41, 267, 89, 12, kTabStop},
};

// The last number in the three picture rows is the bitmap to show; the other rows leave it at its
// default. The rows do not run from left to right: the picture at x = 253 comes first and the one
// at 15 last. Read by position, the line is picture, plus sign, template, equals sign, skin.
const std::vector<DialogControl> kIntroControls = {
    {1, PushButton, "Continue", 293, 249, 50, 14, kDefaultButton | kTabStop},
    {2, PushButton, "Exit", 7, 249, 50, 14, kTabStop},
    {kNoId, StaticText,
     "The Morlith Wizard will help you create a custom skin for use in Quorvi on your BE300.", 13,
     10, 299, 11, 0},
    {kNoId, StaticText,
     "To create a custom skin you will need to combine a picture(s) of your choice with a layout "
     "template for the skin.",
     13, 30, 322, 20, 0},
    {kNoId, StaticText, "+", 143, 114, 8, 18, 0},
    {kNoId, StaticText, "=", 240, 114, 8, 18, 0},
    {kNoId, Picture, "", 253, 75, 80, 90, 0, 131},
    {kNoId, Picture, "", 155, 75, 80, 90, 0, 129},
    {kNoId, Picture, "", 15, 75, 85, 90, 0, 130},
    {kNoId, StaticText, "Picture", 64, 168, 31, 11, 0},
    {kNoId, StaticText, "Template", 179, 168, 31, 11, 0},
    {kNoId, StaticText, "Quorvi Skin", 270, 168, 53, 11, 0},
};

// Continue has id 3 here but 1 on the intro page, so a handler must go by window and id together.
// The captions are compared exactly, including the double space and the space at the end of the
// first text.
const std::vector<DialogControl> kTemplatePageControls = {
    {2, PushButton, "Exit", 7, 249, 50, 14, kTabStop},
    {kNoId, StaticText,
     "Select a layout template for your skin.  This template will be combined with your "
     "picture(s). ",
     18, 14, 146, 19, 0},
    {1000, ListBox, "", 18, 49, 146, 114,
     kBorder | kVScroll | kSorted | kNotify | kNoIntegralHeight | kTabStop},
    {kNoId, StaticText, "Template Preview", 238, 196, 64, 12, 0},
    {3, PushButton, "Continue", 293, 249, 50, 14, kDefaultButton | kTabStop},
    {kNoId, StaticText, "Template:", 18, 37, 32, 8, 0},
    {kNoId, StaticText, "Enter a name for your new skin.", 19, 185, 146, 10, 0},
    {1030, EditBox, "", 65, 200, 99, 14, kTabStop | kBorder | kAutoHScroll},
    {kNoId, StaticText, "Skin Name:", 13, 202, 47, 10, kAlignRight},
};

// Ids 1003, 1005 and 1006 are Back, Continue and Browse here, while in the library window the same
// numbers are a text field, Delete and Transfer.
const std::vector<DialogControl> kPicturePageControls = {
    {kNoId, StaticText,
     "Select a picture which will be combined with the template shown below.  \n\nYou will be able "
     "to crop and scale the picture in the next step.",
     15, 34, 122, 52, 0},
    {2, PushButton, "Exit", 7, 249, 50, 14, kTabStop},
    {1003, PushButton, "Back", 230, 249, 50, 14, kTabStop},
    {1005, PushButton, "Continue", 293, 249, 50, 14, kDefaultButton | kTabStop},
    {1006, PushButton, "Browse", 230, 217, 75, 14, kTabStop},
    {kNoId, StaticText, "Your Picture (scaled)", 235, 204, 70, 12, 0},
    {kNoId, StaticText, "Template (1/2 scale)", 27, 204, 78, 12, 0},
    {1027, StaticText, "Static", 15, 14, 121, 13, kAlignCenter | kCenterVertical | kClientEdge},
};

// The scroll bar 1024 has no kVertical and so lies flat, 160 wide and 10 high, while 1025 carries
// the flag and is 10 wide and 178 high. In the long text the literals join to two spaces before
// "You", one from each side of the break.
const std::vector<DialogControl> kCropPageControls = {
    {kNoId, StaticText, "Select the cropping and scaling for the background picture. ", 7, 7, 145,
     18, 0},
    {2, PushButton, "Exit", 7, 249, 50, 14, kTabStop},
    {1003, PushButton, "Back", 230, 249, 50, 14, kTabStop},
    {1004, PushButton, "Continue", 293, 249, 50, 14, kDefaultButton | kTabStop},
    {kNoId, StaticText, "Preview", 251, 213, 34, 9, 0},
    {1024, ScrollBar, "", 183, 195, 160, 10, 0},
    {1025, ScrollBar, "", 165, 10, 10, 178, kVertical},
    {kNoId, StaticText, "Template (1/2 scale)", 25, 211, 78, 10, 0},
    {1029, Trackbar, "Slider1", 138, 68, 18, 119, kTabStop | kVertical | kBothSides | kNoTicks},
    {kNoId, StaticText, "Scale", 137, 60, 19, 8, 0},
    {kNoId, StaticText,
     "Some templates include visibility and transparency masks which affect how the skin is drawn. "
     " You will be able to adjust the transparency in the next step.",
     7, 29, 114, 46, 0},
    {1032, CheckBox, "Show Visibility Mask", 225, 224, 92, 14, kTabStop | kAuto},
};

// The progress bar 1023 and the text box 1022 overlap like the pair in the library window, but
// their styles here do not include kHidden. The caption of 1014 ends in a space, which is part of
// the expected text.
const std::vector<DialogControl> kBlendPageControls = {
    {1013, RadioButton, "16-bits per pixel (recommended)", 17, 197, 118, 15, kAuto | kGroup},
    {1014, RadioButton, "24-bits per pixel ", 17, 214, 118, 15, kAuto},
    {kNoId, StaticText,
     "Select how you would like the skin to be saved.  16-bit pictures results in smaller files "
     "with slightly less color definition than 24 bit pictures.",
     13, 158, 129, 37, 0},
    {1017, StaticText, "Current Color:", 13, 132, 48, 11, 0},
    {1019, PushButton, "Change", 90, 130, 36, 12, kTabStop},
    {kNoId, StaticText,
     "Select a font color.  The same color will be used on all pages of the skin. To achieve more "
     "advanced font control you will need to edit the skin file directly.",
     13, 91, 130, 34, 0},
    {kNoId, StaticText,
     "Adjust the blending of your picture and the skin template using the slider below the "
     "picture. \n\nWhen you press Continue you will be asked to create the next page of the skin "
     "if multiple pages exist in this skin.",
     14, 11, 132, 66, 0},
    {1023, ProgressBar, "Progress1", 82, 112, 187, 14, kBorder},
    {1022, StaticText, "   Mixing skin data...", 75, 73, 200, 58,
     kAlignCenter | kCenterVertical | kClientEdge | kDialogFrame},
    {1018, Trackbar, "Slider1", 187, 212, 151, 17, kTabStop | kNoTicks | kThumbTop},
    {kNoId, StaticText, "Picture", 298, 199, 45, 8, kAlignRight},
    {kNoId, StaticText, "Template", 182, 199, 45, 8, 0},
    {2, PushButton, "Exit", 7, 249, 50, 14, kTabStop},
    {1003, PushButton, "Back", 230, 249, 50, 14, kTabStop},
    {1004, PushButton, "Continue", 293, 249, 50, 14, kDefaultButton | kTabStop},
};

// The first text ends at 86 + 42 = 128 and the second starts at 126, so the two boxes overlap by
// two units. The bounds test allows that, since it compares controls with their window and not
// with one another.
const std::vector<DialogControl> kFinishPageControls = {
    {1000, PushButton, "Create another skin ...", 246, 249, 97, 14, kDefaultButton | kTabStop},
    {2, PushButton, "Exit", 7, 249, 50, 14, kTabStop},
    {kNoId, StaticText,
     "Your custom skin has been completed and placed in the skin archive directory.\n\nYou can use "
     "the Paltrune to transfer your new skin to your BE300.",
     48, 86, 279, 42, 0},
    {kNoId, StaticText,
     "If you want to make more advanced changes to your skin, you can directly edit the skin's txt "
     "and bmp files.  Refer to the Quorvi II online help for more information.",
     48, 126, 262, 31, 0},
};
// Ties a window's own fields to its control table. The table is only pointed to, which works
// because these vectors live as long as the program.
struct Window {
    int id;
    std::string_view title;
    int cx, cy;
    const std::vector<DialogControl>* controls;
};

// Listed by id, not in the order the pages are shown: the intro page is 110 and comes near the
// end. On the six smaller windows the Continue buttons end at 293 + 50 = 343, inside the width of
// 350.
const Window kWindows[] = {
    {102, "Paltrune 2.00", 440, 295, &kLibraryControls},
    {103, "Morlith 1.0", 350, 270, &kTemplatePageControls},
    {105, "Morlith 1.0", 350, 270, &kPicturePageControls},
    {107, "Morlith 1.0", 350, 270, &kCropPageControls},
    {108, "Morlith 1.0", 350, 270, &kBlendPageControls},
    {110, "Morlith 1.0", 350, 270, &kIntroControls},
    {140, "Morlith 1.0", 350, 270, &kFinishPageControls},
};

}  // namespace expected

TEST(DialogTemplatesTest, EveryWindowAndControlIsAsTheDialogTablesGiveThem) {
    for (const expected::Window& window : expected::kWindows) {
        SCOPED_TRACE("template " + std::to_string(window.id));
        const DialogTemplate* dialog = FindDialogTemplate(window.id);
        // A failed ASSERT leaves the whole test, so windows further down the list are then not
        // compared at all.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->title, window.title);
        EXPECT_EQ(dialog->cx, window.cx);
        EXPECT_EQ(dialog->cy, window.cy);
        // The counts must agree before the loop, because one index is used for both lists. A
        // control added on one side only stops here and does not produce a mismatch in each row
        // after it.
        ASSERT_EQ(dialog->controls.size(), window.controls->size());
        for (std::size_t i = 0; i < window.controls->size(); ++i) {
            const dialogs::DialogControl& want = (*window.controls)[i];
            const dialogs::DialogControl& got = dialog->controls[i];
            // Names the row in every failure below by position, id and caption; the position is
            // needed because many rows share kNoId and some have no caption.
            SCOPED_TRACE("control " + std::to_string(i) + " (" + std::to_string(want.id) + " \"" +
                         std::string(want.caption) + "\")");
            EXPECT_EQ(got.id, want.id);
            EXPECT_EQ(got.kind, want.kind);
            EXPECT_EQ(got.caption, want.caption);
            // Comparing the four numbers as one array puts the whole rectangle into a single
            // failure message. The extra parentheses keep the macro from splitting its arguments
            // at the commas inside the braces.
            EXPECT_EQ((std::array{got.x, got.y, got.cx, got.cy}),
                      (std::array{want.x, want.y, want.cx, want.cy}));
            // The exclusive or leaves just the bits that differ. If kTabStop | kAuto is wanted and
            // only kTabStop is there, the message shows the bit of kAuto in hex.
            EXPECT_EQ(got.styles, want.styles) << std::hex << (got.styles ^ want.styles);
            // Checked for controls without a picture too, so a stray bitmap number on a label or
            // button would fail.
            EXPECT_EQ(got.bitmap, want.bitmap);
        }
    }
}

}  // namespace
