#include "dialogs/DialogTemplates.h"

#include <gtest/gtest.h>

#include <set>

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
    EXPECT_EQ(FindDialogTemplate(104), nullptr);
    EXPECT_EQ(AllDialogTemplates().size(), 7u);
}

TEST(DialogTemplatesTest, EveryControlLiesInsideItsWindowAndIdsAreUnique) {
    for (const DialogTemplate* dialog : AllDialogTemplates()) {
        std::set<int> ids;
        for (const auto& control : dialog->controls) {
            EXPECT_GE(control.x, 0) << dialog->id << " " << control.caption;
            EXPECT_GE(control.y, 0) << dialog->id << " " << control.caption;
            EXPECT_LE(control.x + control.cx, dialog->cx) << dialog->id << " " << control.caption;
            EXPECT_LE(control.y + control.cy, dialog->cy) << dialog->id << " " << control.caption;
            if (control.id != dialogs::kNoId) {
                EXPECT_TRUE(ids.insert(control.id).second) << dialog->id << " " << control.id;
            }
        }
    }
}

TEST(DialogTemplatesTest, FindLooksUpByIdAndNeverFindsUnnamedControls) {
    const DialogTemplate& library = *FindDialogTemplate(dialogs::kLibraryDialog);
    ASSERT_NE(library.Find(1013), nullptr);
    EXPECT_EQ(library.Find(1013)->caption, "Create a Custom Skin ...");
    EXPECT_EQ(library.Find(1013)->kind, ControlKind::PushButton);
    EXPECT_EQ(library.Find(dialogs::kNoId), nullptr);
    EXPECT_EQ(library.Find(1), nullptr);
}

struct UnitCase {
    int units;
    int pixelsX;
    int pixelsY;
};

TEST(DialogTemplatesTest, DialogUnitsBecomePixelsAtTheBaseUnitsTruncated) {
    const UnitCase cases[] = {
        {0, 0, 0}, {1, 1, 1}, {3, 4, 4}, {7, 10, 11}, {295, 442, 479}, {440, 660, 715},
    };
    for (const UnitCase& row : cases) {
        EXPECT_EQ(dialogs::DialogUnitsToPixelsX(row.units), row.pixelsX) << row.units;
        EXPECT_EQ(dialogs::DialogUnitsToPixelsY(row.units), row.pixelsY) << row.units;
    }
}

}  // namespace
