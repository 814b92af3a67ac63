// Renders every dialog template and checks that no caption is cut off: each text must fit its
// control at the dialog font.
#include <gtest/gtest.h>

#include <string>

#include <QAbstractButton>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "GuiTestSupport.h"
#include "dialogs/DialogTemplates.h"
#include "gui/framework/TemplateDialog.h"

namespace {

using dialogs::ui::TemplateDialog;

// The int parameter is the id of one dialog template. The suite at the end supplies the ids, so a
// template gets a result of its own and a failure names the dialog.
class DialogScreenshotTest : public ::testing::TestWithParam<int> {
  protected:
    // Qt needs its application object before a widget can be built, so this has to happen ahead of
    // the test body.
    void SetUp() override { gui_testing::EnsureApplication(); }
};

// The height the text takes when wrapped to the label's text width, as the label lays it out.
int WrappedHeight(QLabel& label) {
    // heightForWidth answers for the whole widget, frame and margins included, so the part outside
    // contentsRect is taken off again. With a 40 pixel label whose contents are 38 high, an answer
    // of 28 leaves 26 for the text.
    return label.heightForWidth(label.width()) - (label.height() - label.contentsRect().height());
}

TEST_P(DialogScreenshotTest, RendersWithEveryCaptionInsideItsControl) {
    TemplateDialog dialog(GetParam());
    // Showing the dialog polishes its controls, which settles style and font before anything is
    // measured.
    dialog.show();
    const QString path =
        gui_testing::SaveScreenshot(dialog, QStringLiteral("template%1").arg(GetParam()));
    EXPECT_TRUE(QFileInfo::exists(path));

    for (QWidget* control : dialog.Builder().Controls()) {
        // A label without text has nothing to cut off and is skipped.
        if (auto* label = qobject_cast<QLabel*>(control); label && !label->text().isEmpty()) {
            EXPECT_LE(WrappedHeight(*label), label->contentsRect().height())
                << label->text().toStdString();
        }
        // Push buttons are asked first because they are QAbstractButtons too. Their bare text is
        // measured, since the size hint also holds padding. The other buttons use the hint because
        // it counts the indicator beside the text.
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()),
                      button->width())
                << button->text().toStdString();
        } else if (auto* option = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_LE(option->sizeHint().width(), option->width()) << option->text().toStdString();
        }
    }
    dialog.close();
}

INSTANTIATE_TEST_SUITE_P(AllTemplates, DialogScreenshotTest,
                         ::testing::Values(dialogs::kLibraryDialog, dialogs::kTemplatePage,
                                           dialogs::kPicturePage, dialogs::kCropPage,
                                           dialogs::kBlendPage, dialogs::kIntroPage,
                                           dialogs::kFinishPage),
                         [](const ::testing::TestParamInfo<int>& info) -> std::string {
                             // GoogleTest wants unique names made of letters, digits and
                             // underscores.
                             switch (info.param) {
                                 case dialogs::kLibraryDialog:
                                     return "Library";
                                 case dialogs::kTemplatePage:
                                     return "TemplatePage";
                                 case dialogs::kPicturePage:
                                     return "PicturePage";
                                 case dialogs::kCropPage:
                                     return "CropPage";
                                 case dialogs::kBlendPage:
                                     return "BlendPage";
                                 case dialogs::kIntroPage:
                                     return "IntroPage";
                                 case dialogs::kFinishPage:
                                     return "FinishPage";
                             }
                             return "Template" + std::to_string(info.param);
                         });

}  // namespace
