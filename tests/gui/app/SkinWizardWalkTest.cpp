// The whole wizard as a user walks it from the library window's "Create a Custom Skin ...": real
// windows for the intro, template, picture and finish pages, stand-ins for the crop and blend
// pages, a scripted file chooser and scripted boxes, in a temporary app folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "GuiTestSupport.h"
#include "WizardTestSupport.h"
#include "device/FolderDeviceLink.h"
#include "dialogs/ControlIds.h"
#include "gui/app/LibraryServices.h"
#include "gui/framework/QtListModel.h"
#include "gui/library/CLibraryDlg.h"
#include "skin/SkinWorkspace.h"
#include "support/FileFixture.h"
#include "support/PhotoJpeg.h"
#include "support/ScriptedChoosers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using dialogs::ui::TemplateDialog;
using gui_testing::Ending;
using gui_testing::PageScript;
using library::ui::CLibraryDlg;
using platform::MessageResult;
using testing_support::EntryNames;
using testing_support::ReadFileBytes;
using testing_support::WriteTextFile;

namespace ids = dialogs::ids;
constexpr int kIntro = dialogs::kIntroPage, kTemplate = dialogs::kTemplatePage,
              kPicture = dialogs::kPicturePage, kCrop = dialogs::kCropPage,
              kBlend = dialogs::kBlendPage, kFinish = dialogs::kFinishPage;
// "Exit" on every page.
constexpr int kExit = dialogs::kIdCancel;
// The text of the box expected when "Continue" is pressed on the template page with an empty name.
constexpr char kNoName[] = "You must enter a name for your new skin";

// A picture with detail in both directions, so every pixel of a page depends on the geometry.
void MakeGradientPicture(const fs::path& path, int width, int height) {
    platform::Surface picture(width, height);
    // Red and green grow slowly: at a width of 640 red is 0 for x = 0 to 2, 1 from x = 3 and 254
    // at x = 639. Alone they would leave neighbouring pixels equal, so blue takes the low byte of
    // x ^ y, which changes with each single step in x or y. A crop that is off by one pixel then
    // gives other bytes.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y,
                             platform::Rgb(static_cast<unsigned>(x * 255 / width),
                                           static_cast<unsigned>(y * 255 / height),
                                           static_cast<unsigned>((x ^ y) & 0xFF)));
    testing_support::WriteBmp24(path, picture);
}

// "Continue" has a control id of its own on each page. Whatever is neither the intro nor the
// template page gets the picture page's id, so this must not be used for the crop, blend or finish
// page.
PageScript::Action Continue(int page) {
    return gui_testing::ClickOn(page == kIntro      ? ids::intro::kContinue
                                : page == kTemplate ? ids::templates::kContinue
                                                    : ids::picture::kContinue);
}

// The action keeps the pointer, not a copy of the text, and runs later, inside RunWizard. The name
// must live until then, which the string literals passed here do.
PageScript::Action NameAndContinue(const char* name) {
    return [name](TemplateDialog& page) {
        auto* edit = page.ControlAs<QLineEdit>(ids::templates::kSkinName);
        // The box may still hold a name, as after a refused one, and typed keys would be added to
        // it: "Mo*n" followed by "Moon" has to end as "Moon".
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(name));
        page.ControlAs<QAbstractButton>(ids::templates::kContinue)->click();
    };
}

// Gives each test its own app folder, workspace and scripted answers. A test first puts templates
// and archived skins in place and scripts the choosers, then calls OpenWindow, fills a PageScript
// and hands both to RunWizard. The window keeps pointers to the fixture's prompter, choosers and
// link, so it has to go before the fixture does; as a local of the test body it is destroyed
// first.
class SkinWizardWalkTest : public ::testing::Test {
  protected:
    // The application must exist before a test builds its first widget. The archive folder starts
    // out empty but present, so that AddOldMoon can write into it and EntryNames can list it.
    void SetUp() override {
        gui_testing::EnsureApplication();
        fs::create_directories(Archive());
        MakeGradientPicture(m_pictures.path() / "gradient.bmp", 640, 480);
    }

    fs::path Archive() const { return m_appDir.path() / "archive"; }
    // An archived skin named Moon: Moon00.bmp and Moon00.txt.
    void AddOldMoon() const {
        testing_support::WriteBmp24(Archive() / "Moon00.bmp", platform::Surface(240, 294, 0));
        WriteTextFile(Archive() / "Moon00.txt", "000,000,000 an older skin");
    }
    // Where the pages of a skin in the making lie. Tests expect it to be gone once the wizard has
    // ended, whether by finishing or by leaving early.
    fs::path Staging() const { return m_appDir.path() / "temp123"; }
    std::string Picture() const { return (m_pictures.path() / "gradient.bmp").string(); }

    void CopyClassic(const fs::path& appDir) {
        // fs::copy makes the Classic folder itself but not the folders above it, so templates must
        // exist first. With its default options it copies the files directly in Classic and does
        // not go down into subfolders.
        fs::create_directories(appDir / "templates");
        fs::copy(fs::path(PALTRUNE_APP_DIR) / "templates" / "Classic",
                 appDir / "templates" / "Classic");
    }

    // The library window as DoModal opens it, without its loop; standIns: the wizard's crop and
    // blend pages are the stand-ins.
    std::unique_ptr<CLibraryDlg> OpenWindow(bool standIns = true) {
        // The wizard gets the same prompter and choosers the test has scripted, so boxes and file
        // choosers raised by its pages are answered from the fixture.
        wizard::ui::WizardServices pages{&m_prompter, &m_choosers, nullptr, {}};
        if (standIns) {
            pages.standIns[3] = &m_crop;
            pages.standIns[4] = &m_blend;
        }
        // The prompter, link and app folder are set after this call, so the test's own take the
        // place of whatever LibraryServices filled in.
        CLibraryDlg::Services services = app::ui::LibraryServices(m_workspace, pages);
        services.prompter = &m_prompter;
        services.link = &m_link;
        services.appDir = m_appDir.str();
        auto window = std::make_unique<CLibraryDlg>(m_workspace, services);
        gui_testing::OpenWithoutLoop(*window);
        return window;
    }

    // "Continue" on the picture page once the file chooser it opens has given the picture.
    PageScript::Action ContinueOnceThePictureIsChosen() {
        // Waits for a total of exactly one chooser in the whole test, so it fits the first picture
        // page that asks for a file. After a second chooser the count would be 2 and the wait
        // would fail.
        return [this](TemplateDialog& page) {
            EXPECT_TRUE(
                gui_testing::WaitFor([this] { return m_choosers.FileChoosersShown() == 1; }));
            page.ControlAs<QAbstractButton>(ids::picture::kContinue)->click();
        };
    }

    // A walk over the real crop and blend pages of the four-page Classic template: the skin
    // "sunset" from the chosen picture; on every page onCrop(page, crop) before the crop page's
    // "Continue", the blend page left at its starting values; "Exit" on the finish page.
    void WalkTheRealPages(PageScript& script,
                          std::function<void(int page, TemplateDialog& crop)> onCrop,
                          std::function<void(int page, TemplateDialog& blend)> onBlend = {}) {
        // The blend page shows the layout image until it mixes, 100 ms after it shows.
        const auto blendContinue = [this, onBlend](int index) -> PageScript::Action {
            // Everything is captured by value, because the action runs in RunWizard, when
            // WalkTheRealPages and its locals are gone. Only the fixture, through this, is still
            // there to be pointed at.
            return [this, onBlend, index](TemplateDialog& page) {
                // The mix differing from the layout image is the sign that mixing has happened.
                // Pressing "Continue" earlier would leave before the page had done its work.
                EXPECT_TRUE(gui_testing::WaitFor(
                    [this] { return !(m_workspace.m_dcMix == m_workspace.m_dcTemplate); }));
                // onBlend is optional, and calling an empty std::function throws.
                if (onBlend)
                    onBlend(index, page);
                page.ControlAs<QAbstractButton>(ids::blend::kContinue)->click();
            };
        };
        // The file chooser is waited for here alone, on the first picture page. The later picture
        // pages keep the chosen file, so a plain "Continue" does for them.
        script.Then(Continue(kIntro))
            .Then(NameAndContinue("sunset"))
            .Then(ContinueOnceThePictureIsChosen());
        // The first picture page is scripted above, so the loop adds one only from the second
        // layout on. Four layouts make 2 + 4 * 3 + 1 = 15 windows: intro and template, then
        // picture, crop and blend four times, then finish.
        for (int page = 0; page < 4; ++page) {
            if (page > 0)
                script.Then(Continue(kPicture));
            script.Then([onCrop, page](TemplateDialog& crop) {
                // Unlike onBlend this is called without a check, so a caller with nothing to do on
                // the crop page must still pass an empty lambda.
                onCrop(page, crop);
                crop.ControlAs<QAbstractButton>(ids::crop::kContinue)->click();
            });
            script.Then(blendContinue(page));
        }
        script.Then(gui_testing::ClickOn(kExit));
    }

    // Presses "Create a Custom Skin ..." and returns when the wizard has ended.
    void RunWizard(CLibraryDlg& window, PageScript& script) {
        // The click returns after the wizard's modal windows have closed, so the script must be
        // complete before this call. No action added later would run.
        window.ControlAs<QAbstractButton>(ids::library::kCreateSkin)->click();
        // The two checks meet from both sides: a wizard that ended too early leaves actions over,
        // and one that showed more pages than expected has pages without an action.
        EXPECT_TRUE(script.Done()) << "every scripted action ran";
        EXPECT_EQ(script.Unscripted(), 0);
    }

    // The archive holds the files of the skin "sunset" exactly as the command line builds it
    // from the Classic template and the picture at the wizard's starting values.
    void ExpectSameAsCommandLine(const std::string& picture = {}, const QStringList& extra = {}) {
        // Two files for each of the layouts 00, 01, 02 and 99, written in name order because the
        // vectors are compared position by position.
        const std::vector<std::string> skinFiles = {"sunset00.bmp", "sunset00.txt", "sunset01.bmp",
                                                    "sunset01.txt", "sunset02.bmp", "sunset02.txt",
                                                    "sunset99.bmp", "sunset99.txt"};
        // Some walks start with the older skin Moon in the archive. Its files are taken out of the
        // list first; where there are none, std::erase changes nothing.
        std::vector<std::string> archived = EntryNames(Archive());
        std::erase(archived, "Moon00.bmp");
        std::erase(archived, "Moon00.txt");
        EXPECT_EQ(archived, skinFiles);

        // The command line builds into a folder of its own, with a fresh copy of the template, so
        // it can neither overwrite nor reuse what the wizard wrote.
        testing_support::TempDir cliDir;
        CopyClassic(cliDir.path());
        fs::create_directories(cliDir.path() / "archive");
        QProcess cli;
        // Without a picture argument the gradient is used. The extra options come last and must
        // say the same as what the test did in the wizard, such as --dither for a ticked box.
        const QStringList arguments =
            QStringList{QStringLiteral("build"),
                        QStringLiteral("--app-dir"),
                        QString::fromStdString(cliDir.str()),
                        QStringLiteral("--template"),
                        QStringLiteral("Classic"),
                        QStringLiteral("--name"),
                        QStringLiteral("sunset"),
                        QStringLiteral("--picture"),
                        QString::fromStdString(picture.empty() ? Picture() : picture)} +
            extra;
        cli.start(QStringLiteral(PALTRUNE_CLI), arguments);
        // False after 60 seconds or when the program could not be started. The exit code means
        // something only once the process has finished, hence the order of these checks. A failed
        // ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(cli.waitForFinished(60000));
        ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        // Checked before the bytes are compared, so that a file the command line did not write is
        // reported as such and not as a difference in content.
        ASSERT_EQ(EntryNames(cliDir.path() / "archive"), skinFiles);
        for (const std::string& name : skinFiles)
            EXPECT_EQ(ReadFileBytes(Archive() / name),
                      ReadFileBytes(cliDir.path() / "archive" / name))
                << name;
    }

    static QStringList Entries(const CLibraryDlg& window) {
        return gui_testing::ListEntries(window, ids::library::kAvailableList);
    }

    testing_support::TempDir m_appDir;
    // The source pictures lie outside the app folder, so the wizard has to take them from the
    // chosen path.
    testing_support::TempDir m_pictures;
    skin::SkinWorkspace m_workspace;
    testing_support::ScriptedPrompter m_prompter;
    testing_support::ScriptedChoosers m_choosers;
    device::FolderDeviceLink m_link{m_appDir.path() / "device"};
    gui_testing::StandInPage m_crop = gui_testing::CropStandIn(m_workspace);
    gui_testing::StandInPage m_blend = gui_testing::BlendStandIn(m_workspace);
};

TEST_F(SkinWizardWalkTest, AFourPageSkinLandsInTheArchiveAsTheCommandLineBuildsIt) {
    CopyClassic(m_appDir.path());
    // With Moon already listed, the new skin has to be put in beside it and selected in row 1,
    // which a list of one entry could not show.
    AddOldMoon();
    m_choosers.ChooseFile(Picture());
    auto window = OpenWindow();
    ASSERT_EQ(Entries(*window), QStringList{QStringLiteral("Moon")});

    PageScript script;
    script
        .Then([&window](TemplateDialog& page) {
            // Checked while the page is up: the wizard's window is modal over the library window,
            // which RunWizard's click is still waiting in.
            EXPECT_EQ(QApplication::activeModalWidget(), &page);
            EXPECT_TRUE(page.isWindow()) << "a window of its own";
            EXPECT_EQ(page.windowTitle(), QStringLiteral("Morlith 1.0"));
            EXPECT_EQ(page.parentWidget(), window.get()) << "shown over the library window";
            EXPECT_EQ(page.windowModality(), Qt::ApplicationModal) << "which takes no input";
            gui_testing::SaveScreenshot(page, QStringLiteral("walk_intro"));
            page.ControlAs<QAbstractButton>(ids::intro::kContinue)->click();
        })
        .Then([](TemplateDialog& page) {
            auto* edit = page.ControlAs<QLineEdit>(ids::templates::kSkinName);
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("sunset"));
            gui_testing::SaveScreenshot(page, QStringLiteral("walk_template"));
            page.ControlAs<QAbstractButton>(ids::templates::kContinue)->click();
        })
        .Then([this](TemplateDialog& page) {
            EXPECT_TRUE(
                gui_testing::WaitFor([this] { return m_choosers.FileChoosersShown() == 1; }));
            gui_testing::SaveScreenshot(page, QStringLiteral("walk_picture"));
            page.ControlAs<QAbstractButton>(ids::picture::kContinue)->click();
        })
        .Then(gui_testing::Inspect(
            [](TemplateDialog& page) {
                // One round of picture, crop and blend is done by now, so the second picture page
                // counts layout 2. The total of 4 includes layout 99.
                EXPECT_EQ(page.ControlAs<QLabel>(ids::picture::kCounter)->text(),
                          QStringLiteral("Template layout 2 of 4"));
            },
            ids::picture::kContinue))
        .Then(Continue(kPicture))
        .Then(Continue(kPicture))  // page 99, the skin's preview, is blended too
        .Then([this](TemplateDialog& page) {
            EXPECT_FALSE(EntryNames(Archive()).empty());
            gui_testing::SaveScreenshot(page, QStringLiteral("walk_finish"));
            page.ControlAs<QAbstractButton>(kExit)->click();
        });
    RunWizard(*window, script);

    EXPECT_EQ(script.Shown(), (std::vector<int>{kIntro, kTemplate, kPicture, kPicture, kPicture,
                                                kPicture, kFinish}));
    EXPECT_EQ(m_crop.Showings(), 4);
    EXPECT_EQ(m_blend.Showings(), 4);
    EXPECT_TRUE(m_prompter.Messages().empty());
    EXPECT_FALSE(fs::exists(Staging())) << "the staging folder is gone";
    EXPECT_EQ(Entries(*window), (QStringList{QStringLiteral("Moon"), QStringLiteral("sunset")}));
    // The names are listed as Moon, sunset, so row 1 is the skin just made.
    EXPECT_EQ(m_workspace.m_pAvailableList->GetCurSel(), 1) << "the new skin at hand";
    EXPECT_TRUE(window->isEnabled());

    ExpectSameAsCommandLine();
}

// Words typed into the template page's description box are the skin's description, byte for
// byte as the command line's --description writes it; the pages window then shows the skin.
TEST_F(SkinWizardWalkTest, ATypedDescriptionIsTheCommandLinesDescription) {
    CopyClassic(m_appDir.path());
    m_choosers.ChooseFile(Picture());
    auto window = OpenWindow();
    const QString typed = QStringLiteral("Sunset over the lake * my own");
    const QString pasted = QStringLiteral(", \u00e0 la mode");  // keys cannot type it
    const QString words = typed + pasted;
    PageScript script;
    script.Then(Continue(kIntro))
        .Then([&typed, &pasted](TemplateDialog& page) {
            auto* box = page.findChild<QPlainTextEdit*>();
            ASSERT_NE(box, nullptr);
            // Emptied first so that nothing the box already holds gets into the description.
            box->clear();
            QTest::keyClicks(box, typed);
            // Goes in at the text cursor, which stands behind the last typed key, so the box reads
            // typed + pasted.
            box->insertPlainText(pasted);
            // NameAndContinue only builds an action. It is called at once here, on the same page,
            // so one scripted step fills both boxes.
            NameAndContinue("sunset")(page);
        })
        .Then(ContinueOnceThePictureIsChosen())
        .Then(Continue(kPicture))
        .Then(Continue(kPicture))
        .Then(Continue(kPicture))
        .Then(gui_testing::ClickOn(kExit));
    RunWizard(*window, script);
    EXPECT_TRUE(m_prompter.Messages().empty());
    // The size counts UTF-8 bytes, not characters: 29 typed characters and 11 pasted ones, of
    // which the accented letter takes two bytes, make 41. The file holds one byte more than the
    // words, so 42.
    EXPECT_EQ(ReadFileBytes(Archive() / "sunset99.txt").size(), words.toUtf8().size() + 1);
    ExpectSameAsCommandLine({}, {QStringLiteral("--description"), words});

    auto& list = *window->ControlAs<QListWidget>(ids::library::kAvailableList);
    // No older skin was added in this test, so row 0 is sunset. Making it current puts its
    // description in the label.
    list.setCurrentRow(0);
    EXPECT_EQ(window->ControlAs<QLabel>(ids::library::kDescription)->text(), words);
    // Item rectangles are in the viewport's coordinates, so the clicks go to the viewport and not
    // to the list around it.
    const QRect sunset = list.visualItemRect(list.item(0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, sunset.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, sunset.center());
    QWidget* pages = window->PagesWindow();
    // The double click opens the window; the lines below use the pointer, so the test stops here
    // if there is none.
    ASSERT_NE(pages, nullptr);
    pages->resize(1100, 560);
    gui_testing::SaveScreenshot(*pages, QStringLiteral("walk_pages"));
    pages->close();
}

// The same walk over the real crop and blend pages, left at their starting values.
TEST_F(SkinWizardWalkTest, WithTheRealCropAndBlendPagesTheSkinIsTheCommandLinesToo) {
    CopyClassic(m_appDir.path());
    m_choosers.ChooseFile(Picture());
    auto window = OpenWindow(/*standIns=*/false);
    PageScript script;
    // Takes a picture of the page and moves no control, so the command line needs no extra options
    // to build the same skin.
    WalkTheRealPages(script, [](int, TemplateDialog& crop) {
        gui_testing::SaveScreenshot(crop, QStringLiteral("walk_crop"));
    });
    RunWizard(*window, script);
    EXPECT_EQ(script.Shown(),
              (std::vector<int>{kIntro, kTemplate, kPicture, kCrop, kBlend, kPicture, kCrop, kBlend,
                                kPicture, kCrop, kBlend, kPicture, kCrop, kBlend, kFinish}));
    EXPECT_TRUE(m_prompter.Messages().empty());
    EXPECT_FALSE(fs::exists(Staging()));
    ExpectSameAsCommandLine();
}

// "Smooth colours (dither)" ticked on the first blend page (it stays ticked for the others):
// the skin is the bytes of build --dither.
TEST_F(SkinWizardWalkTest, DitheredPagesAreTheCommandLinesDitheredPages) {
    CopyClassic(m_appDir.path());
    m_choosers.ChooseFile(Picture());
    auto window = OpenWindow(/*standIns=*/false);
    PageScript script;
    // Counts the blend pages on which the box is found ticked. It is clicked on the first page
    // alone, so 4 proves that the tick was carried over to the other three; a tick that was lost
    // would give 1.
    int ticked = 0;
    WalkTheRealPages(
        script, [](int, TemplateDialog&) {},
        [&ticked](int page, TemplateDialog& blend) {
            for (QCheckBox* box : blend.findChildren<QCheckBox*>())
                if (box->accessibleName() == QStringLiteral("Smooth colours (dither)")) {
                    // A click toggles the box, so clicking again on a later page would take the
                    // tick away.
                    if (page == 0)
                        box->click();
                    ticked += box->isChecked() ? 1 : 0;
                }
        });
    RunWizard(*window, script);
    EXPECT_EQ(ticked, 4);
    EXPECT_TRUE(m_prompter.Messages().empty());
    ExpectSameAsCommandLine({}, {QStringLiteral("--dither")});
}

// The wizard draws a JPEG from its DCT scales decoded whole, the command line decodes only the
// block each page shows: at every scale their skins must be the same bytes. The photograph is
// stored on its side (EXIF orientation 6) and of odd sizes, so every reduction has a partly
// covered edge.
class WalkAtScale : public SkinWizardWalkTest, public ::testing::WithParamInterface<int> {
  protected:
    // Written on each crop page, so after the walk it holds the last page's scale. It starts at 0,
    // which is none of the tested scales, so a walk without a crop page cannot pass.
    int m_scaleShown = 0;
};

TEST_P(WalkAtScale, TheSkinOfAJpegIsTheCommandLinesAtThatScale) {
    const int scale = GetParam();
    const std::string photo = (m_pictures.path() / "photo.jpg").string();
    testing_support::PhotoJpegOptions options;
    options.orientation = 6;
    // 1603 = 8 * 200 + 3 and 1203 = 8 * 150 + 3, so neither side divides evenly by 2, 4 or 8.
    const std::vector<std::uint8_t> jpeg = testing_support::PhotoJpeg(1603, 1203, options);
    // The length is passed along because JPEG data holds zero bytes, at which a plain C string
    // would end.
    WriteTextFile(photo, std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()));
    CopyClassic(m_appDir.path());
    m_choosers.ChooseFile(photo);
    auto window = OpenWindow(/*standIns=*/false);
    PageScript script;
    // The scale is dragged on the first page and carries over to the others.
    WalkTheRealPages(script, [this, scale](int page, TemplateDialog& crop) {
        auto* bar = crop.ControlAs<QSlider>(ids::crop::kScaleBar);
        if (page == 0) {
            // Press, move and release, so the slider emits sliderPressed, sliderMoved and
            // sliderReleased as a drag with the mouse does. setValue alone would emit none of
            // these three.
            bar->setSliderDown(true);
            bar->setSliderPosition(scale);
            bar->setSliderDown(false);
            gui_testing::SaveScreenshot(crop, QStringLiteral("walk_crop_scale%1").arg(scale));
        }
        m_scaleShown = bar->value();
    });
    RunWizard(*window, script);
    EXPECT_EQ(m_scaleShown, scale) << "the last page was made at the dragged scale";
    EXPECT_TRUE(m_prompter.Messages().empty());
    ExpectSameAsCommandLine(photo, {QStringLiteral("--scale"), QString::number(scale)});
}

INSTANTIATE_TEST_SUITE_P(Scales, WalkAtScale, ::testing::Values(100, 150, 200, 400, 730, 800),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Names the cases Scale100, Scale150 and so on; gtest needs each name
                             // to be unique and made of letters, digits or underscores.
                             return "Scale" + std::to_string(info.param);
                         });

TEST_F(SkinWizardWalkTest, BackFromEachPageGoesToThePageBefore) {
    // A template with the single layout 00, so one completed crop and blend leads straight to the
    // finish page. The archive still gets the files of 99 besides those of 00.
    gui_testing::MakeTemplate(m_appDir.path() / "templates" / "T", {"00"});
    m_choosers.ChooseFile(Picture());
    // One ending for each showing, used in order. The crop page first goes back to the picture
    // page, then on to blend; blend goes back to crop; crop goes on again and blend then goes on
    // to finish. That makes three crop and two blend showings.
    m_crop.Reset({Ending::Back, Ending::Continue, Ending::Continue});
    m_blend.Reset({Ending::Back, Ending::Continue});
    auto window = OpenWindow();
    PageScript script;
    script.Then(Continue(kIntro))
        .Then(NameAndContinue("b"))
        .Then([this](TemplateDialog& page) {
            // The chooser has to come up before the page is left, so that the picture is there
            // when the page returns and a plain "Continue" is enough.
            EXPECT_TRUE(
                gui_testing::WaitFor([this] { return m_choosers.FileChoosersShown() == 1; }));
            page.ControlAs<QAbstractButton>(ids::picture::kBack)->click();  // to the template page
        })
        .Then(gui_testing::Inspect(
            [](TemplateDialog& page) {
                EXPECT_EQ(page.ControlAs<QLineEdit>(ids::templates::kSkinName)->text(),
                          QStringLiteral("b"));
            },
            ids::templates::kContinue))
        .Then(Continue(kPicture))  // crop: Back
        .Then(Continue(kPicture))  // crop: Continue, blend: Back, crop: Continue, blend: Continue
        .Then(gui_testing::ClickOn(kExit));
    RunWizard(*window, script);
    EXPECT_EQ(script.Shown(), (std::vector<int>{kIntro, kTemplate, kPicture, kTemplate, kPicture,
                                                kPicture, kFinish}));
    EXPECT_EQ(m_crop.Showings(), 3);
    EXPECT_EQ(m_blend.Showings(), 2);
    EXPECT_EQ(EntryNames(Archive()),
              (std::vector<std::string>{"b00.bmp", "b00.txt", "b99.bmp", "b99.txt"}));
    EXPECT_TRUE(m_prompter.Messages().empty());
}

TEST_F(SkinWizardWalkTest, ExitFromEachPageEndsTheWizard) {
    struct Row {
        const char* name;
        std::vector<PageScript::Action> actions;
        std::deque<Ending> crop, blend;
        std::vector<int> shown;
        int cropShowings, blendShowings;
    };
    const std::vector<Row> rows = {
        {"intro", {gui_testing::ClickOn(kExit)}, {}, {}, {kIntro}, 0, 0},
        {"template",
         {Continue(kIntro), gui_testing::PressKey(Qt::Key_Escape)},
         {},
         {},
         {kIntro, kTemplate},
         0,
         0},
        {"picture",
         {Continue(kIntro), NameAndContinue("x"), gui_testing::ClickOn(kExit)},
         {},
         {},
         {kIntro, kTemplate, kPicture},
         0,
         0},
        {"crop",
         {Continue(kIntro), NameAndContinue("x"), Continue(kPicture)},
         {Ending::Exit},
         {},
         {kIntro, kTemplate, kPicture},
         1,
         0},
        {"blend",
         {Continue(kIntro), NameAndContinue("x"), Continue(kPicture)},
         {},
         {Ending::Exit},
         {kIntro, kTemplate, kPicture},
         1,
         1},
        {"finish",
         {Continue(kIntro), NameAndContinue("x"), Continue(kPicture), gui_testing::ClickOn(kExit)},
         {},
         {},
         {kIntro, kTemplate, kPicture, kFinish},
         1,
         1},
    };
    gui_testing::MakeTemplate(m_appDir.path() / "templates" / "T", {"00"});
    // With a picture already in the workspace the picture page opens no file chooser, so none is
    // scripted.
    m_workspace.m_strPicturePath = Picture();
    for (const Row& row : rows) {
        // The "finish" row adds a skin to the archive, so each row starts from a new one holding
        // Moon alone, whatever the rows before it left.
        fs::remove_all(Archive());
        fs::create_directories(Archive());
        AddOldMoon();
        // Reset also starts the count of showings again, as the expected numbers are those of one
        // row.
        m_crop.Reset(row.crop);
        m_blend.Reset(row.blend);
        auto window = OpenWindow();
        // Moon is selected before the wizard starts. Finding -1 afterwards therefore shows that
        // the list was filled again and not merely left as it was.
        window->ControlAs<QListWidget>(ids::library::kAvailableList)->setCurrentRow(0);
        PageScript script;
        for (const PageScript::Action& action : row.actions)
            script.Then(action);
        RunWizard(*window, script);
        EXPECT_EQ(script.Shown(), row.shown) << row.name;
        EXPECT_EQ(m_crop.Showings(), row.cropShowings) << row.name;
        EXPECT_EQ(m_blend.Showings(), row.blendShowings) << row.name;
        EXPECT_FALSE(fs::exists(Staging())) << row.name;
        // Listed again; a skin the finish page placed is selected.
        EXPECT_EQ(m_workspace.m_pAvailableList->GetCurSel(), row.shown.back() == kFinish ? 1 : -1)
            << row.name;
        EXPECT_EQ(Entries(*window).size(), row.shown.back() == kFinish ? 2 : 1) << row.name;
    }
}

TEST_F(SkinWizardWalkTest, CreateAnotherSkinKeepsThePictureAndAsksForANewName) {
    gui_testing::MakeTemplate(m_appDir.path() / "templates" / "T", {"00"});
    m_choosers.ChooseFile(Picture());
    auto window = OpenWindow();
    PageScript script;
    script.Then(Continue(kIntro))
        .Then(NameAndContinue("first"))
        .Then(ContinueOnceThePictureIsChosen())
        .Then(gui_testing::ClickOn(ids::finish::kCreateAnother))
        .Then(gui_testing::Inspect(
            [](TemplateDialog& page) {
                // The new round starts with an empty name. "Continue" is then pressed on it as it
                // is, which brings up the box with kNoName and the template page once more; hence
                // two template pages in a row in the list below.
                EXPECT_EQ(page.ControlAs<QLineEdit>(ids::templates::kSkinName)->text(), QString());
            },
            ids::templates::kContinue))
        .Then(NameAndContinue("second"))
        .Then([this](TemplateDialog& page) {
            // A chooser opens some time after its page, so a count taken at once would prove
            // nothing. The wait gives an unwanted one the time to appear.
            QTest::qWait(300);
            EXPECT_EQ(m_choosers.FileChoosersShown(), 1) << "the picture is kept, not asked for";
            EXPECT_EQ(m_workspace.m_strPicturePath, Picture());
            page.ControlAs<QAbstractButton>(ids::picture::kContinue)->click();
        })
        .Then(gui_testing::ClickOn(kExit));
    RunWizard(*window, script);
    EXPECT_EQ(script.Shown(), (std::vector<int>{kIntro, kTemplate, kPicture, kFinish, kTemplate,
                                                kTemplate, kPicture, kFinish}));
    EXPECT_EQ(m_prompter.Texts(), std::vector<std::string>{kNoName});
    EXPECT_EQ(Entries(*window), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(ReadFileBytes(Archive() / "first00.bmp"), ReadFileBytes(Archive() / "second00.bmp"))
        << "the same picture on the same template";
}

TEST_F(SkinWizardWalkTest, AnArchivedSkinOfTheNameIsKeptOnNoAndDeletedOnYes) {
    gui_testing::MakeTemplate(m_appDir.path() / "templates" / "T", {"00"});
    AddOldMoon();
    // A third file, so the checks on the whole skin being kept or deleted also cover layout 99.
    WriteTextFile(Archive() / "Moon99.txt", "The old moon*");
    m_workspace.m_strPicturePath = Picture();
    // Answers are used up in the order the boxes appear: the first "Continue" fails on the name,
    // the second asks about Moon and gets No, the third asks again and gets Yes.
    m_prompter.Answer(MessageResult::Ok);   // the bad name
    m_prompter.Answer(MessageResult::No);   // keep the old skin
    m_prompter.Answer(MessageResult::Yes);  // delete it after all
    auto window = OpenWindow();
    PageScript script;
    script.Then(Continue(kIntro))
        .Then(NameAndContinue("Mo*n"))
        .Then(NameAndContinue("Moon"))
        .Then(gui_testing::Inspect(
            [this](TemplateDialog& page) {
                // After No the page comes back with the name and the chosen template as they were,
                // so pressing "Continue" is enough to be asked again.
                EXPECT_EQ(page.ControlAs<QLineEdit>(ids::templates::kSkinName)->text(),
                          QStringLiteral("Moon"));
                EXPECT_EQ(page.ControlAs<QListWidget>(ids::templates::kTemplateList)->currentRow(),
                          0);
                EXPECT_EQ(EntryNames(Archive()).size(), 3u) << "kept";
            },
            ids::templates::kContinue))
        .Then([this](TemplateDialog& page) {
            // The old files go when the question is answered, not when a new skin is finished. The
            // wizard is left from this page without making one.
            EXPECT_TRUE(EntryNames(Archive()).empty()) << "deleted at once";
            page.ControlAs<QAbstractButton>(kExit)->click();
        });
    RunWizard(*window, script);
    EXPECT_EQ(script.Shown(),
              (std::vector<int>{kIntro, kTemplate, kTemplate, kTemplate, kPicture}));
    const std::string question =
        "The skin named \"Moon\" already exists in the skin Archive.\nDo you want to delete the "
        "old skin?";
    // The lines below index the messages, so the test must stop if there are fewer than three.
    ASSERT_EQ(m_prompter.Messages().size(), 3u);
    EXPECT_NE(m_prompter.Messages()[0].text.find('*'), std::string::npos)
        << "the bad name's reason: " << m_prompter.Messages()[0].text;
    // Compares the title, buttons and icon as well as the text; for the repeated question the text
    // alone is checked.
    EXPECT_EQ(m_prompter.Messages()[1],
              (platform::Message{question, "Error", platform::MessageButtons::YesNo,
                                 platform::MessageIcon::None}));
    EXPECT_EQ(m_prompter.Messages()[2].text, question);
    EXPECT_TRUE(Entries(*window).isEmpty()) << "leaving does not bring the old skin back";
}

}  // namespace
