/*
 * Checks the step that prepares a new skin: the name and template are verified, an older skin of
 * that name is deleted after a question, temp123 is emptied and the layout and text files are
 * copied there under the skin's name. StageSkinFiles does the work and returns a report, while
 * StageAndTell also shows the report's messages and returns the step code. The workspace receives
 * the page numbers, found from the masks, and the font colour, read from page 00's text. Many
 * tests therefore look at four places: the code, the messages, the folders and the workspace.
 * Later tests cover the lock on the staging folder and a staging folder that is a link.
 */
#include "wizard/StageSkinFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/FileFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/SystemFixtures.h"
#include "support/TestSupport.h"
#include "wizard/ClearStagingFolder.h"

namespace {

using platform::Message;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::MessageResult;
using testing_support::EntryNames;
using testing_support::ReadTextFile;
using testing_support::ScriptedPrompter;
using testing_support::TempDir;
using testing_support::WriteTextFile;

const char kNoFontColor[] = "Can't extract font color from template00.txt";

struct Studio {
    TempDir dir;
    skin::SkinWorkspace workspace;
    ScriptedPrompter prompter;

    // A file listed here contains its own name as text, so a test can tell from a staged copy
    // which template file it came from. The archive folder is created empty, but temp123 is not,
    // so its absence later proves that staging did not begin.
    explicit Studio(std::initializer_list<const char*> templateFiles) {
        workspace.m_strAppDir = dir.str();
        workspace.m_strTemplateDir = dir.str() + "templates/T/";
        std::filesystem::create_directories(dir.path() / "archive");
        std::filesystem::create_directories(dir.path() / "templates" / "T");
        for (const char* name : templateFiles)
            Template(name, name);
    }
    void Template(const std::string& name, const std::string& bytes) {
        WriteTextFile(dir.path() / "templates" / "T" / name, bytes);
    }
    void Archived(std::initializer_list<const char*> names) {
        for (const char* name : names)
            WriteTextFile(dir.path() / "archive" / name);
    }
    std::int16_t Stage(const std::string& name) {
        return wizard::StageAndTell(workspace, name, prompter);
    }
    std::vector<std::string> Staged() const { return EntryNames(dir.path() / "temp123"); }
    std::vector<std::string> Archive() const { return EntryNames(dir.path() / "archive"); }
    // Entries from m_nPageCount on do not belong to the skin and are left out of the comparison.
    std::vector<std::string> Pages() const {
        return {workspace.m_aPageNumbers.begin(),
                workspace.m_aPageNumbers.begin() + workspace.m_nPageCount};
    }
};

Message AppBox(const std::string& text) {
    return Message{text, "", MessageButtons::Ok, MessageIcon::None};
}

TEST(StageSkinFilesTest, EmptyNameRefused) {
    Studio s({"mask00.bmp", "text00.txt"});
    EXPECT_EQ(s.Stage(""), wizard::StepStay);
    EXPECT_EQ(s.prompter.Messages(),
              std::vector<Message>{AppBox("You must enter a name for your new skin")});
    EXPECT_EQ(s.workspace.m_strSkinName, "");
    // The refusal comes before any change: the name in the workspace stays empty and no staging
    // folder appears.
    EXPECT_FALSE(std::filesystem::exists(s.dir.path() / "temp123"));
}

TEST(StageSkinFilesTest, NamesThatCannotBeOneLiteralFileName) {
    // Used as patterns, sky* and s?y would also reach the files of sky, and ../outside would leave
    // the folder. The archive must therefore hold both files afterwards. Each name gets a fresh
    // Studio, so that one case cannot hide the effect of another.
    for (const char* name : {"sky*", "s?y", "../outside", "a\\b", "a:b", "tab\there"}) {
        Studio s({"mask00.bmp", "text00.txt"});
        s.Archived({"sky00.bmp", "sun00.bmp"});
        EXPECT_EQ(s.Stage(name), wizard::StepStay) << name;
        ASSERT_EQ(s.prompter.Messages().size(), 1u) << name;
        EXPECT_EQ(s.prompter.Messages()[0].caption, "") << name;
        EXPECT_EQ(s.prompter.Messages()[0].buttons, MessageButtons::Ok) << name;
        EXPECT_EQ(s.Archive(), (std::vector<std::string>{"sky00.bmp", "sun00.bmp"})) << name;
        EXPECT_FALSE(std::filesystem::exists(s.dir.path() / "temp123")) << name;
    }
}

TEST(StageSkinFilesTest, OneBlankIsAName) {
    Studio s({"mask00.bmp", "template00.bmp", "text00.txt"});
    // The name is not trimmed, so the blank becomes the start of the staged names.
    EXPECT_EQ(s.Stage(" "), wizard::StepNext);
    EXPECT_EQ(s.Staged(), (std::vector<std::string>{" 00.bmp", " 00.txt"}));
}

TEST(StageSkinFilesTest, NoTemplateRefused) {
    Studio s({});
    s.workspace.m_strTemplateDir.clear();
    EXPECT_EQ(s.Stage("sunset"), wizard::StepStay);
    ASSERT_EQ(s.prompter.Messages().size(), 1u);
    // An empty template path and a folder that does not exist are refused in the same way. The
    // prompter keeps its messages, hence two of them after the second attempt.
    s.workspace.m_strTemplateDir = s.dir.str() + "templates/missing/";
    EXPECT_EQ(s.Stage("sunset"), wizard::StepStay);
    EXPECT_EQ(s.prompter.Messages().size(), 2u);
}

TEST(StageSkinFilesTest, TemplateWithoutMasksRefusedBeforeTheArchiveIsTouched) {
    // The archive already holds sunset. If the masks were checked after the old skin was dealt
    // with, the user could lose that skin and still get no new one, so the message about the masks
    // has to be the single one.
    Studio s({"template00.bmp", "text00.txt"});
    s.Archived({"sunset00.bmp"});
    EXPECT_EQ(s.Stage("sunset"), wizard::StepStay);
    ASSERT_EQ(s.prompter.Messages().size(), 1u);
    EXPECT_NE(s.prompter.Messages()[0].text.find("mask"), std::string::npos);
    EXPECT_EQ(s.Archive(), std::vector<std::string>{"sunset00.bmp"});
}

TEST(StageSkinFilesTest, StagesEveryLayoutAndTextFile) {
    Studio s({"template00.bmp", "template01.bmp", "template99.bmp", "text01.txt", "text99.txt",
              "mask00.bmp", "mask01.bmp", "preview.bmp"});
    s.Template("text00.txt", "000,128,255\r\nrest");
    // An index left from an earlier skin; staging must set it back to 0 so that building starts at
    // the first page.
    s.workspace.m_nPageIndex = 4;

    EXPECT_EQ(s.Stage("sunset"), wizard::StepNext);

    // Staged files and pages are found separately. Page 99 has a layout and a text, so both are
    // copied, but it has no mask and is missing from the page list. Masks and preview.bmp are not
    // copied.
    EXPECT_EQ(s.Staged(),
              (std::vector<std::string>{"sunset00.bmp", "sunset00.txt", "sunset01.bmp",
                                        "sunset01.txt", "sunset99.bmp", "sunset99.txt"}));
    EXPECT_EQ(ReadTextFile(s.dir.path() / "temp123" / "sunset01.bmp"), "template01.bmp");
    EXPECT_EQ(s.Pages(), (std::vector<std::string>{"00", "01"}));
    EXPECT_EQ(s.workspace.m_nPageIndex, 0);
    EXPECT_EQ(s.workspace.m_crFontColor, platform::Rgb(0, 128, 255));
    EXPECT_TRUE(s.prompter.Messages().empty());
    EXPECT_EQ(s.workspace.m_strSkinName, "sunset");
}

// The page number is the last two characters of the title, whatever they are: mask07 gives 07 and
// plain mask gives sk. The order follows the file names, where mask.bmp comes before mask00.bmp.
TEST(StageSkinFilesTest, PageNumbersFromMaskTitles) {
    struct Row {
        const char* name;
        std::vector<const char*> masks;
        std::vector<std::string> pages;
    } rows[] = {
        {"in name order", {"mask99.bmp", "mask01.bmp", "mask00.bmp"}, {"00", "01", "99"}},
        {"mask.bmp gives sk", {"mask.bmp", "mask00.bmp"}, {"sk", "00"}},
        {"case ignored", {"MASK07.BMP", "Mask03.bmp"}, {"03", "07"}},
    };
    for (const Row& row : rows) {
        Studio s({"text00.txt"});
        for (const char* mask : row.masks)
            s.Template(mask, "m");
        // A folder that is named like a mask must not count as a page, so 55 is absent from each
        // expected list.
        std::filesystem::create_directory(s.dir.path() / "templates" / "T" / "mask55.bmp");
        EXPECT_EQ(s.Stage("sunset"), wizard::StepNext) << row.name;
        EXPECT_EQ(s.Pages(), row.pages) << row.name;
    }
}

TEST(StageSkinFilesTest, TemplateBmpWithoutNumberKeepsItsLastSixCharacters) {
    Studio s({"mask00.bmp", "template.bmp", "text00.txt"});
    EXPECT_EQ(s.Stage("sunset"), wizard::StepNext);
    // The staged name is the skin's name followed by the last six characters of the file:
    // template.bmp ends in te.bmp, which gives sunsette.bmp, just as text00.txt gives
    // sunset00.txt.
    EXPECT_EQ(s.Staged(), (std::vector<std::string>{"sunset00.txt", "sunsette.bmp"}));
}

TEST(StageSkinFilesTest, MoreThanTwentyMasksBuildTheFirstTwenty) {
    Studio s({"text00.txt"});
    std::vector<std::string> expected;
    for (int i = 0; i < 23; ++i) {
        std::string page = (i < 10 ? "0" : "") + std::to_string(i);
        s.Template("mask" + page + ".bmp", "m");
        // Masks beyond the limit are dropped from the end of the name order, and staging still
        // succeeds. The message has to give the number found, 23, so the user learns that pages
        // are left out.
        if (i < skin::kMaxPages)
            expected.push_back(page);
    }
    EXPECT_EQ(s.Stage("sunset"), wizard::StepNext);
    EXPECT_EQ(s.workspace.m_nPageCount, skin::kMaxPages);
    EXPECT_EQ(s.Pages(), expected);
    ASSERT_EQ(s.prompter.Messages().size(), 1u);
    EXPECT_NE(s.prompter.Messages()[0].text.find("23"), std::string::npos);
}

TEST(StageSkinFilesTest, FontColorFromStagedPageZero) {
    struct Row {
        const char* name;
        std::string text00;
        platform::Color color;
    } rows[] = {
        {"full prefix", "000,128,255 more", platform::Rgb(0, 128, 255)},
        {"short file: missing fields read 0", "12", platform::Rgb(12, 0, 0)},
        {"empty file", "", platform::Rgb(0, 0, 0)},
    };
    for (const Row& row : rows) {
        Studio s({"mask00.bmp"});
        s.Template("text00.txt", row.text00);
        // A colour that none of the rows expects, so the empty file must really set black and not
        // just leave the old value.
        s.workspace.m_crFontColor = platform::Rgb(9, 9, 9);
        EXPECT_EQ(s.Stage("sunset"), wizard::StepNext) << row.name;
        EXPECT_EQ(s.workspace.m_crFontColor, row.color) << row.name;
        EXPECT_TRUE(s.prompter.Messages().empty()) << row.name;
    }
}

TEST(StageSkinFilesTest, NoPageZeroTextKeepsTheColourAndGoesOn) {
    // The text of page 01 does not stand in for the missing one of page 00. The old colour stays,
    // the user is told, and the wizard goes on all the same.
    Studio s({"mask00.bmp", "text01.txt"});
    s.workspace.m_crFontColor = platform::Rgb(9, 8, 7);
    EXPECT_EQ(s.Stage("sunset"), wizard::StepNext);
    EXPECT_EQ(s.prompter.Messages(), std::vector<Message>{AppBox(kNoFontColor)});
    EXPECT_EQ(s.workspace.m_crFontColor, platform::Rgb(9, 8, 7));
}

TEST(StageSkinFilesTest, FolderNamedLikeATextFileIsPassedOver) {
    Studio s({"mask00.bmp", "text00.txt"});
    std::filesystem::create_directory(s.dir.path() / "templates" / "T" / "text05.txt");
    std::filesystem::create_directory(s.dir.path() / "templates" / "T" / "template05.bmp");
    EXPECT_EQ(s.Stage("sunset"), wizard::StepNext);
    // Neither folder is copied, and neither stops the staging of the plain files.
    EXPECT_EQ(s.Staged(), std::vector<std::string>{"sunset00.txt"});
}

// Every copy and the staging folder's preparation are checked: a skin missing a template file, or
// staged beside a stale file, is refused with the file named.
TEST(StageSkinFilesTest, ATemplateFileThatWillNotCopyStopsStaging) {
    Studio s({"mask00.bmp", "text00.txt", "template00.bmp"});
    // A FIFO has the right name but is no regular file, and opening one for reading can block
    // until a writer appears. The copy has to refuse it by its type. Systems that cannot create
    // one skip the test.
    if (!testing_support::MakeFifo(s.dir.path() / "templates" / "T" / "text01.txt"))
        GTEST_SKIP() << "no FIFOs here";
    EXPECT_EQ(s.Stage("sunset"), wizard::StepStay);
    ASSERT_EQ(s.prompter.Messages().size(), 1u);
    const std::string& text = s.prompter.Messages()[0].text;
    EXPECT_NE(text.find("templates/T/text01.txt\" cannot be copied"), std::string::npos) << text;
    EXPECT_NE(text.find("not a plain file"), std::string::npos) << text;
}

TEST(StageSkinFilesTest, AStagingFolderThatCannotBeEmptiedStopsStaging) {
    Studio s({"mask00.bmp", "text00.txt"});
    // The old file has to be written before the folder is locked. The lock is a named object, so
    // it lives to the end of the test and covers the call to Stage.
    WriteTextFile(s.dir.path() / "temp123" / "old00.bmp");
    const testing_support::UnchangeableFolder locked(s.dir.path() / "temp123");
    if (!locked.Active())
        GTEST_SKIP() << "cannot make a folder unchangeable here";
    EXPECT_EQ(s.Stage("sunset"), wizard::StepStay);
    ASSERT_EQ(s.prompter.Messages().size(), 1u);
    const std::string& text = s.prompter.Messages()[0].text;
    EXPECT_NE(text.find("cannot be emptied"), std::string::npos) << text;
    EXPECT_NE(text.find("temp123/old00.bmp"), std::string::npos) << text;
}

// Staging says what happened in its report and shows nothing itself: the wizard and the command
// line each put it in their own words.
TEST(StageSkinFilesTest, TheReportSaysWhyAndWhatWithoutABox) {
    using wizard::StageOutcome;
    // The expected file is given by its ending, because the temporary folder in front of it
    // differs from run to run. The field why stays Ok unless a file operation caused the refusal.
    struct Row {
        const char* name;
        std::vector<const char*> files;
        const char* skin;
        StageOutcome outcome;
        std::string fileEnds;
        platform::FileResult why;
    } rows[] = {
        {"no name", {"mask00.bmp"}, "", StageOutcome::NoName, "", platform::FileResult::Ok},
        {"a wildcard", {"mask00.bmp"}, "s*", StageOutcome::BadName, "", platform::FileResult::Ok},
        {"no masks",
         {"text00.txt"},
         "sky",
         StageOutcome::NoMasks,
         "templates/T/",
         platform::FileResult::Ok},
        {"a FIFO for a text",
         {"mask00.bmp"},
         "sky",
         StageOutcome::CopyFailed,
         "templates/T/text00.txt",
         platform::FileResult::NotPlainFile},
    };
    for (const Row& row : rows) {
        Studio s({});
        for (const char* file : row.files)
            s.Template(file, file);
        // The FIFO is created just for the row that expects a failed copy; where the system has
        // none, that row is skipped and the others still run.
        if (row.outcome == StageOutcome::CopyFailed &&
            !testing_support::MakeFifo(s.dir.path() / "templates" / "T" / "text00.txt"))
            continue;
        const wizard::StageReport report =
            wizard::StageSkinFiles(s.workspace, row.skin, s.prompter);
        EXPECT_EQ(report.outcome, row.outcome) << row.name;
        EXPECT_EQ(report.Step(), wizard::StepStay) << row.name;
        // The size is compared first: without it the unsigned subtraction would wrap for a short
        // path, and compare would throw for a position past the end.
        EXPECT_TRUE(report.file.size() >= row.fileEnds.size() &&
                    report.file.compare(report.file.size() - row.fileEnds.size(),
                                        row.fileEnds.size(), row.fileEnds) == 0)
            << row.name << ": " << report.file;
        EXPECT_EQ(report.why, row.why) << row.name;
        // The two sides must agree in each row: a reason in words comes with a bad name and stays
        // empty for the other outcomes.
        EXPECT_EQ(row.outcome == StageOutcome::BadName, !report.reason.empty()) << row.name;
        EXPECT_TRUE(s.prompter.Messages().empty()) << row.name;
    }
}

TEST(StageSkinFilesTest, AStagedSkinsNoticesAreInTheReport) {
    Studio s({});
    // This template gives cause for two notices at once: 21 masks are more than the limit, and
    // there is no text file for the font colour. Neither prevents staging.
    for (int page = 0; page < 21; ++page)
        s.Template("mask" + std::string(page < 10 ? "0" : "") + std::to_string(page) + ".bmp", "m");
    const wizard::StageReport report = wizard::StageSkinFiles(s.workspace, "sky", s.prompter);
    EXPECT_TRUE(report.Staged());
    // This counts the masks found in the template, not the pages that will be built, so a message
    // can name the real number.
    EXPECT_EQ(report.templatePages, 21u);
    EXPECT_FALSE(report.fontColorRead);
    EXPECT_TRUE(s.prompter.Messages().empty());
    EXPECT_EQ(wizard::StageMessages(report, "sky").size(), 2u);
}

// The one question staging asks in these tests. It has a caption and Yes and No buttons, unlike
// the plain notices made by AppBox.
Message ExistingSkinQuestion(const std::string& name) {
    return Message{
        "The skin named \"" + name +
            "\" already exists in the skin Archive.\nDo you want to delete the old skin?",
        "Error", MessageButtons::YesNo, MessageIcon::None};
}

TEST(StageSkinFilesTest, ExistingSkinKept) {
    Studio s({"mask00.bmp", "text00.txt"});
    s.Archived({"sky00.bmp", "sky99.txt", "skyline00.bmp"});
    s.prompter.Answer(MessageResult::No);
    EXPECT_EQ(s.Stage("sky"), wizard::StepStay);
    EXPECT_EQ(s.prompter.Messages(), std::vector<Message>{ExistingSkinQuestion("sky")});
    EXPECT_EQ(s.Archive(), (std::vector<std::string>{"sky00.bmp", "sky99.txt", "skyline00.bmp"}));
    EXPECT_FALSE(std::filesystem::exists(s.dir.path() / "temp123"));
    // The name is kept although the answer was No, unlike the empty name, which leaves the
    // workspace as it was.
    EXPECT_EQ(s.workspace.m_strSkinName, "sky");
}

TEST(StageSkinFilesTest, ExistingSkinDeletedOnYes) {
    Studio s({"mask00.bmp", "text00.txt"});
    // Letter case is ignored, so SKY00.bmp belongs to sky and is deleted too. The file
    // skyline00.bmp merely begins with the same letters and must survive.
    s.Archived({"SKY00.bmp", "sky01.txt", "sky99.bmp", "skyline00.bmp", "moon00.bmp"});
    s.prompter.Answer(MessageResult::Yes);
    EXPECT_EQ(s.Stage("sky"), wizard::StepNext);
    EXPECT_EQ(s.prompter.Messages(), std::vector<Message>{ExistingSkinQuestion("sky")});
    EXPECT_EQ(s.Archive(), (std::vector<std::string>{"moon00.bmp", "skyline00.bmp"}));
}

TEST(StageSkinFilesTest, OnlyTheLiteralSkinCountsAsExisting) {
    Studio s({"mask00.bmp", "text00.txt"});
    // A skin's files are its name plus a two-character page number. A test on the beginning alone
    // would take skyline00.bmp for sky and ask to delete it.
    s.Archived({"skyline00.bmp", "sk00.bmp"});
    EXPECT_EQ(s.Stage("sky"), wizard::StepNext);
    EXPECT_TRUE(s.prompter.Messages().empty());
}

TEST(StageSkinFilesTest, StagingFolderEmptiedFirst) {
    Studio s({"mask00.bmp", "text00.txt"});
    WriteTextFile(s.dir.path() / "temp123" / "old00.bmp");
    // Emptying removes the files directly inside temp123. A sub-folder is left with its content
    // and does not make staging fail.
    WriteTextFile(s.dir.path() / "temp123" / "keep" / "inner.txt");
    EXPECT_EQ(s.Stage("sunset"), wizard::StepNext);
    EXPECT_EQ(s.Staged(), (std::vector<std::string>{"keep", "sunset00.txt"}));
    EXPECT_TRUE(std::filesystem::exists(s.dir.path() / "temp123" / "keep" / "inner.txt"));
}

TEST(StageSkinFilesTest, ContinuingAgainReplacesTheStagedFiles) {
    Studio s({"mask00.bmp", "text00.txt", "template00.bmp"});
    EXPECT_EQ(s.Stage("first"), wizard::StepNext);
    // The second name raises no question about an existing skin, since the first one was staged
    // and did not reach the archive. Its staged files must be gone.
    EXPECT_EQ(s.Stage("second"), wizard::StepNext);
    EXPECT_EQ(s.Staged(), (std::vector<std::string>{"second00.bmp", "second00.txt"}));
}

TEST(ListTemplatesTest, SubFoldersOnly) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "templates" / "Ocean");
    std::filesystem::create_directories(dir.path() / "templates" / "basic");
    WriteTextFile(dir.path() / "templates" / "readme.txt");
    platform::SortedStringList list;
    list.AddString("stale");
    wizard::ListTemplates(dir.str(), list);
    // The order ignores case: by character code the capital O would come before the small b. The
    // entry "stale" is gone because listing starts from an empty list.
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"basic", "Ocean"}));

    TempDir empty;
    // There is no templates folder here, and the list must still be cleared instead of keeping the
    // entries of the call before.
    wizard::ListTemplates(empty.str(), list);
    EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace

namespace {

// When the pages follow at once (the command line), a layout image a page replaces is not
// copied, and every other one is: the staged skin comes out as the wizard's.
TEST(StageSkinFilesTest, WithThePagesFollowingOnlyTheLayoutImagesThePagesReplaceAreLeftOut) {
    Studio s({"mask00.bmp", "mask01.bmp", "mask02.bmp", "template00.bmp", "TEMPLATE01.BMP",
              "template02.bmp", "Template02.bmp", "template05.bmp", "text00.txt"});
    // Nine names were written. Where case is ignored, template02.bmp and Template02.bmp are one
    // file, so fewer remain and the expectation about two spellings cannot be tested.
    if (testing_support::EntryNames(s.dir.path() / "templates" / "T").size() != 9)
        GTEST_SKIP() << "names that differ only in case are one name here";
    ASSERT_TRUE(
        wizard::StageSkinFiles(s.workspace, "S", s.prompter, /*pagesFollow=*/true).Staged());
    // 00 is written as S00.bmp next; 01's layout image is staged as S01.BMP, where the page
    // lands through the lookup in any case; 02's two spellings share one staged name, so both
    // are copied as ever; 05 has no page.
    EXPECT_EQ(s.Staged(), (std::vector<std::string>{"S00.txt", "S01.BMP", "S02.bmp", "S05.bmp"}));
    EXPECT_EQ(s.Pages(), (std::vector<std::string>{"00", "01", "02"}));

    // Without pagesFollow the layout of page 00 is copied as well, since the user may take a while
    // to reach that page. The local variable is called wizard like the namespace, but a name
    // before :: is looked up among namespaces and types, so wizard::StepNext still works.
    Studio wizard({"mask00.bmp", "template00.bmp", "template05.bmp", "text00.txt"});
    ASSERT_EQ(wizard.Stage("S"), wizard::StepNext);
    EXPECT_EQ(wizard.Staged(), (std::vector<std::string>{"S00.bmp", "S00.txt", "S05.bmp"}));
}

}  // namespace

namespace {

// The wizard takes the same lock as the command line: while another build holds the staging
// folder, "Continue" says so and touches nothing.
TEST(StageSkinFilesTest, AnotherBuildHoldingTheStagingFolderIsToldAndNothingTouched) {
    Studio s({"mask00.bmp", "template00.bmp", "text00.txt"});
    s.Archived({"sunset00.bmp"});
    WriteTextFile(s.dir.path() / "temp123" / "other00.bmp", "the other build's page");
    // The lock belongs to a workspace but guards the staging folder below its application folder.
    // A second workspace with the same folder can therefore play the other build within one
    // process.
    skin::SkinWorkspace other;
    other.m_strAppDir = s.dir.str();
    std::string problem;
    ASSERT_TRUE(wizard::HoldStagingLock(other, problem));
    EXPECT_EQ(s.Stage("sunset"), wizard::StepStay);
    EXPECT_EQ(s.prompter.Messages(), std::vector<Message>{AppBox(wizard::kBuildRunningText)});
    EXPECT_EQ(s.Staged(), std::vector<std::string>{"other00.bmp"});
    // The name sunset exists in the archive, yet no question was asked: the lock is tried before
    // the old skin is considered, so a build that cannot start does not delete anything.
    EXPECT_EQ(s.Archive(), std::vector<std::string>{"sunset00.bmp"});
    wizard::ReleaseStagingLock(other);
    // Another name is used because sunset would now bring up the question about the existing skin,
    // for which no answer is scripted.
    EXPECT_EQ(s.Stage("sunset2"), wizard::StepNext);
}

TEST(StageSkinFilesTest, AStagingFolderThatIsALinkIsNeverEnteredNorCleared) {
    Studio s({"mask00.bmp", "template00.bmp", "text00.txt"});
    TempDir elsewhere;
    WriteTextFile(elsewhere.path() / "precious.txt", "mine");
    if (!testing_support::MakeSymlink(elsewhere.path(), s.dir.path() / "temp123", true))
        GTEST_SKIP() << "no symbolic links on this system";
    EXPECT_EQ(s.Stage("sunset"), wizard::StepStay);
    ASSERT_EQ(s.prompter.Messages().size(), 1u);
    EXPECT_NE(s.prompter.Messages()[0].text.find("temp123\" is not a folder"), std::string::npos);
    // Clearing is called on its own too, since it also runs when the wizard ends and does not rely
    // on the check made by staging. Following the link would delete precious.txt in a folder that
    // has nothing to do with the skin.
    wizard::ClearStagingFolder(s.dir.str());
    EXPECT_EQ(EntryNames(elsewhere.path()), std::vector<std::string>{"precious.txt"});
}

}  // namespace
