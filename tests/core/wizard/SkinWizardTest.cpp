/*
 * Drives RunSkinWizard with scripted pages in place of real windows. The wizard opens the page of
 * the current step, and the code returned by DoModal decides which step comes next or whether the
 * run ends. Each scripted page logs its step, so a test compares the whole path of visits. Other
 * tests check what surrounds the loop: the mixing buffers, the picture, the staging folder and the
 * archive list.
 */
#include "wizard/SkinWizard.h"
#include "wizard/StepCodes.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "support/FileFixture.h"
#include "support/TestSupport.h"
#include "wizard/ClearStagingFolder.h"

namespace {

using testing_support::EntryNames;
using testing_support::TempDir;
using testing_support::WriteTextFile;

// Ends with the scripted codes in turn and logs its step; out of script it exits.
class ScriptedPage final : public wizard::WizardPage {
  public:
    ScriptedPage(int step, std::vector<int>& log, skin::SkinWorkspace& workspace)
        : m_step(step), m_log(log), m_workspace(workspace) {}
    void Script(std::initializer_list<std::int16_t> codes) { m_codes.insert(m_codes.end(), codes); }
    std::int16_t DoModal() override {
        m_log.push_back(m_step);
        // Checked from inside the page, because the buffers have to exist while a page is open and
        // are gone again once the run returns. The flag reflects the latest visit.
        m_buffersSeen = m_workspace.m_pMaskWeights.size() == imaging::kMixBufferElements &&
                        m_workspace.m_pPictureColors.size() == imaging::kMixBufferElements &&
                        m_workspace.m_pTemplateColors.size() == imaging::kMixBufferElements;
        if (m_codes.empty())
            return wizard::StepQuit;
        std::int16_t code = m_codes.front();
        m_codes.pop_front();
        return code;
    }
    bool UsedUp() const { return m_codes.empty(); }
    bool m_buffersSeen = false;

  private:
    int m_step;
    std::vector<int>& m_log;
    skin::SkinWorkspace& m_workspace;
    std::deque<std::int16_t> m_codes;
};

// The pages keep references to log and workspace, so both are declared before them and outlive
// them. A copy of this struct would have pages that still write to the original's log.
struct WizardRun {
    TempDir dir;
    skin::SkinWorkspace workspace;
    platform::SortedStringList availableList;
    std::vector<int> log;
    std::vector<ScriptedPage> pages;

    WizardRun() {
        workspace.m_strAppDir = dir.str();
        for (int step = 0; step < wizard::kWizardPageCount; ++step)
            pages.emplace_back(step, log, workspace);
    }
    void Run() {
        std::array<wizard::WizardPage*, wizard::kWizardPageCount> table{};
        // The pointers are taken here, after the constructor has added the last page: a vector
        // that grows may move its elements and leave earlier pointers dangling.
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = &pages[i];
        wizard::RunSkinWizard(workspace, table, availableList);
    }
};

TEST(RunSkinWizardTest, StepMachine) {
    using namespace wizard;
    // The outer index of codes is the page's step. In the row with a next page, step 4 first
    // answers StepNextPage, which reopens the picture page at 2; the second time it answers
    // StepNext and step 5 opens. Going back from the picture page leads to 1, also on a later skin
    // page. A code of -1 goes from step 1 to 0, but from step 0 it ends the run.
    struct Row {
        const char* name;
        std::vector<std::vector<std::int16_t>> codes;  // per page, in turn
        std::vector<int> visits;
    } rows[] = {
        {"intro exit", {{StepQuit}}, {0}},
        {"intro continue, template exit", {{StepNext}, {StepQuit}}, {0, 1}},
        {"template refuses, opens again",
         {{StepNext}, {StepStay, StepStay, StepQuit}},
         {0, 1, 1, 1}},
        {"picture exit", {{StepNext}, {StepNext}, {StepQuit}}, {0, 1, 2}},
        {"picture back to template", {{StepNext}, {StepNext, StepQuit}, {StepBack}}, {0, 1, 2, 1}},
        {"crop exit ends at 13",
         {{StepNext}, {StepNext}, {StepNext}, {StepQuitCrop}},
         {0, 1, 2, 3}},
        {"crop back", {{StepNext}, {StepNext}, {StepNext, StepQuit}, {StepBack}}, {0, 1, 2, 3, 2}},
        {"blend exit",
         {{StepNext}, {StepNext}, {StepNext}, {StepNext}, {StepQuit}},
         {0, 1, 2, 3, 4}},
        {"blend back",
         {{StepNext}, {StepNext}, {StepNext}, {StepNext, StepQuitCrop}, {StepBack}},
         {0, 1, 2, 3, 4, 3}},
        {"blend next page, then finish exit",
         {{StepNext},
          {StepNext},
          {StepNext, StepNext},
          {StepNext, StepNext},
          {StepNextPage, StepNext},
          {StepQuit}},
         {0, 1, 2, 3, 4, 2, 3, 4, 5}},
        {"third page: picture back opens the template page",
         {{StepNext},
          {StepNext, StepQuit},
          {StepNext, StepNext, StepBack},
          {StepNext, StepNext},
          {StepNextPage, StepNextPage}},
         {0, 1, 2, 3, 4, 2, 3, 4, 2, 1}},
        {"finish restart to template",
         {{StepNext}, {StepNext, StepQuit}, {StepNext}, {StepNext}, {StepNext}, {StepRestart}},
         {0, 1, 2, 3, 4, 5, 1}},
        {"finish exit",
         {{StepNext}, {StepNext}, {StepNext}, {StepNext}, {StepNext}, {StepQuit}},
         {0, 1, 2, 3, 4, 5}},
        {"page window failure goes back", {{StepNext, StepQuit}, {-1}}, {0, 1, 0}},
        {"step below 0 ends the run", {{-1}}, {0}},
        {"finish platform OK: step 6 ends the run",
         {{StepNext}, {StepNext}, {StepNext}, {StepNext}, {StepNext}, {StepNext}},
         {0, 1, 2, 3, 4, 5}},
        {"code far out of range ends the run", {{32767}}, {0}},
    };
    for (const Row& row : rows) {
        WizardRun run;
        for (std::size_t page = 0; page < row.codes.size(); ++page)
            for (std::int16_t code : row.codes[page])
                run.pages[page].Script({code});
        run.Run();
        EXPECT_EQ(run.log, row.visits) << row.name;
        // A code left over means that a page was opened less often than the row scripts, even if
        // the run ended in an orderly way.
        for (const ScriptedPage& page : run.pages)
            EXPECT_TRUE(page.UsedUp()) << row.name;
    }
}

TEST(RunSkinWizardTest, MissingPageEndsTheRun) {
    WizardRun run;
    run.pages[0].Script({wizard::StepNext});
    // The remaining entries are null. StepNext leads to step 1, where the run must end instead of
    // calling DoModal through a null pointer.
    std::array<wizard::WizardPage*, wizard::kWizardPageCount> table{&run.pages[0]};
    wizard::RunSkinWizard(run.workspace, table, run.availableList);
    EXPECT_EQ(run.log, std::vector<int>{0});
}

TEST(RunSkinWizardTest, BuffersLiveForTheRunOnly) {
    WizardRun run;
    run.pages[0].Script({wizard::StepQuit});
    run.Run();
    EXPECT_TRUE(run.pages[0].m_buffersSeen);
    EXPECT_TRUE(run.workspace.m_pMaskWeights.empty());
    EXPECT_TRUE(run.workspace.m_pPictureColors.empty());
    EXPECT_TRUE(run.workspace.m_pTemplateColors.empty());
}

// The picture is the largest thing a run holds: it goes with the run, its path stays for the next.
TEST(RunSkinWizardTest, ThePictureIsFreedWhenTheRunEndsAndItsPathKept) {
    WizardRun run;
    platform::Surface pixels(64, 48, 0x336699);
    imaging::DecodedImage image;
    image.pixels = std::move(pixels);
    ASSERT_TRUE(run.workspace.m_picture.LoadFromDecoded(std::move(image)));
    run.workspace.m_strPicturePath = "/somewhere/photo.jpg";
    run.pages[0].Script({wizard::StepQuit});
    run.Run();
    EXPECT_TRUE(run.workspace.m_picture.IsEmpty());
    EXPECT_EQ(run.workspace.m_strPicturePath, "/somewhere/photo.jpg");
}

TEST(RunSkinWizardTest, EndClearsStagingAndListsTheArchive) {
    WizardRun run;
    WriteTextFile(run.dir.path() / "temp123" / "left00.bmp");
    WriteTextFile(run.dir.path() / "archive" / "sunset00.bmp");
    WriteTextFile(run.dir.path() / "archive" / "moon00.bmp");
    // A selected entry from before the run shows that the list is rebuilt: "old" must vanish and
    // the selection must fall back to -1. The names come from the archived files without page
    // number and extension, so sunset00.bmp is listed as sunset.
    run.availableList.AddString("old");
    run.availableList.SetCurSel(0);
    run.pages[0].Script({wizard::StepQuit});
    run.Run();
    EXPECT_FALSE(std::filesystem::exists(run.dir.path() / "temp123"));
    EXPECT_EQ(run.availableList.Entries(), (std::vector<std::string>{"moon", "sunset"}));
    EXPECT_EQ(run.availableList.GetCurSel(), -1);
}

TEST(ClearStagingFolderTest, FilesGoFolderStaysWhenItHoldsASubFolder) {
    TempDir dir;
    WriteTextFile(dir.path() / "temp123" / "a00.bmp");
    WriteTextFile(dir.path() / "temp123" / "README");
    WriteTextFile(dir.path() / "temp123" / "sub" / "inner.txt");
    wizard::ClearStagingFolder(dir.str());
    // The loose files go, including README, which has no extension. The sub-folder and its content
    // are kept, and that keeps temp123 itself in place.
    EXPECT_EQ(EntryNames(dir.path() / "temp123"), std::vector<std::string>{"sub"});
    std::filesystem::remove_all(dir.path() / "temp123" / "sub");
    WriteTextFile(dir.path() / "temp123" / "b.txt");
    // With the sub-folder gone, nothing holds the staging folder any more, so this call removes it
    // together with b.txt.
    wizard::ClearStagingFolder(dir.str());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "temp123"));
    wizard::ClearStagingFolder(dir.str());  // no staging folder: nothing to do
}

}  // namespace
