#include "skin/SkinTransaction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/FolderDeviceLink.h"
#include "platform/PathResolve.h"
#include "skin/FolderFiles.h"
#include "skin/SkinFileList.h"
#include "support/FaultyFolderFiles.h"
#include "support/FileFixture.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::FileResult;
using skin::ChangeReport;
using skin::RecoveryReport;
using testing_support::Bytes;
using testing_support::ReadTextFile;
using testing_support::TempDir;
using testing_support::WriteTextFile;
using Contents = std::map<std::string, std::string>;

using FaultyFiles = testing_support::FaultyFolderFiles;

// A folder with files, each holding a text; the neighbour skin "Sky 2.0" is always there and must
// never be touched.
Contents WithNeighbour(Contents files) {
    files["Sky 2.000.bmp"] = "neighbour";
    return files;
}

Contents Read(const fs::path& folder) {
    Contents files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadTextFile(entry.path());
    return files;
}

void Fill(const fs::path& folder, const Contents& files) {
    fs::create_directories(folder);
    for (const auto& [name, text] : files)
        WriteTextFile(folder / name, text);
}

// A step of preparing may fail under the faults; Commit then tells.
struct Operation {
    const char* name;
    Contents before;
    Contents after;
    bool desktopOnly;  // a second name for a file exists only on the desktop
    std::function<void(skin::SkinTransaction&, const std::string& folder)> change;
};

std::vector<Operation> Operations() {
    const Contents sky =
        WithNeighbour({{"Sky00.bmp", "old 0"}, {"Sky01.bmp", "old 1"}, {"Sky05.txt", "old 5"}});
    return {
        {"replace a skin (build, import, transfer)", sky,
         WithNeighbour({{"Sky00.bmp", "new 0"}, {"Sky01.bmp", "new 1"}, {"Sky02.bmp", "new 2"}}),
         false,
         [](skin::SkinTransaction& t, const std::string&) {
             for (const char* page : {"00", "01", "02"})
                 t.Write(std::string("Sky") + page + ".bmp", Bytes(std::string("new ") + page[1]));
             t.Remove("Sky05.txt");
         }},
        {"add a skin", WithNeighbour({}),
         WithNeighbour({{"Moon00.bmp", "new 0"}, {"Moon00.txt", "text"}}), false,
         [](skin::SkinTransaction& t, const std::string&) {
             t.Write("Moon00.bmp", Bytes("new 0"));
             t.Write("Moon00.txt", Bytes("text"));
         }},
        {"remove a skin (delete, remove)", sky, WithNeighbour({}), false,
         [](skin::SkinTransaction& t, const std::string&) {
             for (const char* name : {"Sky00.bmp", "Sky01.bmp", "Sky05.txt"})
                 t.Remove(name);
         }},
        {"describe a skin", sky,
         WithNeighbour({{"Sky00.bmp", "old 0"},
                        {"Sky01.bmp", "old 1"},
                        {"Sky05.txt", "old 5"},
                        {"Sky99.txt", "words*"}}),
         false,
         [](skin::SkinTransaction& t, const std::string&) {
             t.Write("Sky99.txt", Bytes("words*"));
         }},
        {"rename a skin", sky,
         WithNeighbour({{"Moon00.bmp", "old 0"}, {"Moon01.bmp", "old 1"}, {"Moon05.txt", "old 5"}}),
         true,
         [](skin::SkinTransaction& t, const std::string& folder) {
             for (const char* tail : {"00.bmp", "01.bmp", "05.txt"}) {
                 t.Adopt(std::string("Moon") + tail, folder + "Sky" + tail, true);
                 t.Remove(std::string("Sky") + tail);
             }
         }},
    };
}

// The folder a change works in: a desktop folder, or a handheld folder through the folder link.
struct Place {
    TempDir dir;
    bool handheld;
    std::unique_ptr<device::FolderDeviceLink> link;
    fs::path folder;
    std::string folderName;

    explicit Place(bool onHandheld) : handheld(onHandheld) {
        if (handheld) {
            link = std::make_unique<device::FolderDeviceLink>(dir.path());
            folder = dir.path() / "nand disk" / "my documents" / "skins";
            folderName = "\\nand disk\\my documents\\skins\\";
        } else {
            folder = dir.path() / "archive";
            folderName = (dir.path() / "archive").string() + "/";
        }
    }
    std::unique_ptr<skin::FolderFiles> Files() const {
        return handheld ? skin::LinkFolderFiles(*link, folderName)
                        : skin::DesktopFolderFiles(folderName);
    }
};

// The steps of an operation when nothing goes wrong, and the one that writes the mark.
std::pair<std::size_t, std::size_t> CountSteps(const Operation& op, bool handheld) {
    Place place(handheld);
    Fill(place.folder, op.before);
    auto files = place.Files();
    FaultyFiles faulty(*files);
    {
        skin::SkinTransaction change(faulty);
        op.change(change, place.folderName);
        EXPECT_TRUE(change.Commit().Done()) << op.name;
    }
    EXPECT_EQ(Read(place.folder), op.after) << op.name;
    std::size_t mark = 0;
    while (mark < faulty.steps.size() && faulty.steps[mark] != "write .paltrune-change")
        ++mark;
    EXPECT_LT(mark, faulty.steps.size()) << op.name;
    return {faulty.steps.size(), mark};
}

class SkinTransactionTable : public ::testing::TestWithParam<bool> {};

// Every step of every operation fails once: the folder then holds the old files exactly, with
// nothing of ours beside them, or (a failure after the change stood) the new ones once the next
// start has cleared what was set aside.
TEST_P(SkinTransactionTable, AFailureAtAnyStepLeavesTheOldFilesOrTheNewOnesWhole) {
    for (const Operation& op : Operations()) {
        if (op.desktopOnly && GetParam())
            continue;
        const auto [steps, mark] = CountSteps(op, GetParam());
        for (std::size_t k = 0; k < steps; ++k) {
            SCOPED_TRACE(std::string(op.name) + ", step " + std::to_string(k));
            Place place(GetParam());
            Fill(place.folder, op.before);
            auto files = place.Files();
            FaultyFiles faulty(*files);
            faulty.failAt = {static_cast<int>(k)};
            ChangeReport report;
            {
                skin::SkinTransaction change(faulty);
                op.change(change, place.folderName);
                report = change.Commit();
            }
            if (report.Done()) {
                EXPECT_GT(k, mark);
                (void)skin::RecoverFolder(*files);
                EXPECT_EQ(Read(place.folder), op.after);
            } else {
                EXPECT_EQ(report.outcome, ChangeReport::Outcome::Unchanged);
                EXPECT_EQ(report.why, FileResult::DiskFull);
                EXPECT_EQ(Read(place.folder), op.before);
            }
        }
    }
}

// A kill at any step, then the next start's recovery: the old files when the kill came before the
// mark was written, the new ones after it, never a mix, and nothing of ours left.
TEST_P(SkinTransactionTable, AKillAtAnyStepIsFinishedOrUndoneByTheNextStart) {
    for (const Operation& op : Operations()) {
        if (op.desktopOnly && GetParam())
            continue;
        const auto [steps, mark] = CountSteps(op, GetParam());
        for (std::size_t k = 0; k <= steps; ++k) {
            SCOPED_TRACE(std::string(op.name) + ", killed at step " + std::to_string(k));
            Place place(GetParam());
            Fill(place.folder, op.before);
            auto files = place.Files();
            FaultyFiles faulty(*files);
            faulty.killAt = static_cast<int>(k);
            {
                skin::SkinTransaction change(faulty);
                op.change(change, place.folderName);
                (void)change.Commit();
            }
            const RecoveryReport recovery = skin::RecoverFolder(*place.Files());
            EXPECT_TRUE(recovery.Settled());
            EXPECT_EQ(Read(place.folder), k > mark ? op.after : op.before);
            if (k == 0 || k == steps)
                EXPECT_EQ(recovery.action, RecoveryReport::Action::None);
            else
                EXPECT_EQ(recovery.action, k > mark ? RecoveryReport::Action::Finished
                                                    : RecoveryReport::Action::Undone);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndHandheld, SkinTransactionTable, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "HandheldFolder" : "DesktopFolder";
                         });

// Sky00 and Sky01 replaced: two writes, the mark, Sky00 aside and placed, then Sky01's set-aside
// fails (step 5) and the way back begins with Sky00.
struct TwoPageChange {
    Place place{false};
    std::unique_ptr<skin::FolderFiles> files;
    FaultyFiles* faulty = nullptr;
    std::unique_ptr<FaultyFiles> owned;

    TwoPageChange() {
        Fill(place.folder, {{"Sky00.bmp", "old 0"}, {"Sky01.bmp", "old 1"}});
        files = place.Files();
        owned = std::make_unique<FaultyFiles>(*files);
        faulty = owned.get();
    }
    ChangeReport Run() {
        skin::SkinTransaction change(*faulty);
        EXPECT_TRUE(change.Write("Sky00.bmp", Bytes("new 0")));
        EXPECT_TRUE(change.Write("Sky01.bmp", Bytes("new 1")));
        return change.Commit();
    }
};

// When the way back fails too, the change is finished instead: its new files are all there.
TEST(SkinTransactionTest, AFailedWayBackFinishesTheChangeInstead) {
    TwoPageChange c;
    c.faulty->failAt = {5, 6};
    EXPECT_TRUE(c.Run().Done());
    EXPECT_EQ(Read(c.place.folder), (Contents{{"Sky00.bmp", "new 0"}, {"Sky01.bmp", "new 1"}}));
}

// Only when neither way can be gone is the report Broken, naming the file; the next start then
// finishes the change.
TEST(SkinTransactionTest, ABrokenChangeIsToldAndFinishedByTheNextStart) {
    TwoPageChange c;
    c.faulty->failAt = {5};
    c.faulty->killAt = 6;
    const ChangeReport report = c.Run();
    EXPECT_EQ(report.outcome, ChangeReport::Outcome::Broken);
    EXPECT_EQ(report.stuck, std::vector<std::string>{"Sky00.bmp"});
    EXPECT_EQ(skin::DescribeChangeFailure(report),
              "Sky01.bmp: the disk is full, and these files could not be brought back: "
              "Sky00.bmp; the next start of Paltrune finishes the change");
    EXPECT_TRUE(skin::RecoverFolder(*c.files).Settled());
    EXPECT_EQ(Read(c.place.folder), (Contents{{"Sky00.bmp", "new 0"}, {"Sky01.bmp", "new 1"}}));
}

TEST(SkinTransactionTest, AChangeStartsBySettlingWhatAnEarlierKillLeft) {
    Place place(false);
    Fill(place.folder, {{"Sky00.bmp", "old 0"},
                        {skin::PreparedName("Sky00.bmp"), "half"},
                        {skin::RemovalName("Sky01.bmp"), ""},
                        {"Sky01.bmp", "old 1"}});
    auto files = place.Files();
    {
        skin::SkinTransaction change(*files);
        ASSERT_TRUE(change.Write("Sky02.bmp", Bytes("new 2")));
        EXPECT_TRUE(change.Commit().Done());
    }
    EXPECT_EQ(Read(place.folder),
              (Contents{{"Sky00.bmp", "old 0"}, {"Sky01.bmp", "old 1"}, {"Sky02.bmp", "new 2"}}));
}

TEST(SkinTransactionTest, AnAbandonedChangeTakesBackWhatItPrepared) {
    Place place(false);
    Fill(place.folder, {{"Sky00.bmp", "old 0"}});
    auto files = place.Files();
    {
        skin::SkinTransaction change(*files);
        ASSERT_TRUE(change.Write("Sky00.bmp", Bytes("new 0")));
        ASSERT_TRUE(change.Remove("Sky00.bmp"));
        change.Fail("Sky00.bmp", FileResult::Failed);
        EXPECT_EQ(change.Commit().outcome, ChangeReport::Outcome::Unchanged);
    }
    EXPECT_EQ(Read(place.folder), (Contents{{"Sky00.bmp", "old 0"}}));
}

// The handheld finds a name whatever its letter case: a new "sky00.bmp" takes the place of the old
// "Sky00.bmp", and removing the old one as well must not take the new one away.
TEST(SkinTransactionTest, ANewFileSpelledInOtherLettersReplacesTheOldOnTheHandheld) {
    Place place(true);
    Fill(place.folder, {{"Sky00.bmp", "old 0"}, {"Sky01.bmp", "old 1"}});
    auto files = place.Files();
    {
        skin::SkinTransaction change(*files);
        ASSERT_TRUE(change.Write("sky00.bmp", Bytes("new 0")));
        ASSERT_TRUE(change.Remove("Sky00.bmp"));
        ASSERT_TRUE(change.Remove("Sky01.bmp"));
        EXPECT_TRUE(change.Commit().Done());
    }
    const Contents after = Read(place.folder);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(platform::EqualIgnoringCase(after.begin()->first, "sky00.bmp"));
    EXPECT_EQ(after.begin()->second, "new 0");
}

TEST(SkinTransactionTest, TheRecoveryTellsWhatItDid) {
    RecoveryReport finished;
    finished.action = RecoveryReport::Action::Finished;
    finished.files = 3;
    EXPECT_EQ(skin::DescribeRecovery(finished, "/a/archive/"),
              "finished an interrupted change of 3 files in /a/archive/");
    RecoveryReport undone;
    undone.action = RecoveryReport::Action::Undone;
    undone.files = 1;
    undone.problems = {".Sky00%2Ebmp~o"};
    EXPECT_EQ(skin::DescribeRecovery(undone, "/a/archive/"),
              "undid an interrupted change of 1 file in /a/archive/; these files could not be "
              "settled and are kept: .Sky00%2Ebmp~o");
    EXPECT_EQ(skin::DescribeRecovery(RecoveryReport{}, "/a/archive/"), "");
}

// No name of ours is a file of any skin a user lists or can name, and each stands for its
// target alone, dots and '%' in it included.
TEST(SkinTransactionTest, PrivateNamesBelongToNoSkin) {
    for (const std::string target : {"Sky00.bmp", "Sky 2.000.bmp", "100%00.txt", "a.b.c00.d"}) {
        for (const std::string& name :
             {skin::PreparedName(target), skin::SetAsideName(target), skin::RemovalName(target)})
            EXPECT_FALSE(skin::BelongsToSomeSkin(name)) << name;
        EXPECT_NE(skin::PreparedName(target), skin::SetAsideName(target));
    }
    EXPECT_NE(skin::PreparedName("a.b00.bmp"), skin::PreparedName("a%2Eb00.bmp"));
    EXPECT_FALSE(skin::BelongsToSomeSkin(skin::kChangeMark));
}

// A target whose name holds dots and a '%' is finished by the recovery under its own name.
TEST(SkinTransactionTest, ATargetWithDotsIsRecoveredUnderItsOwnName) {
    Place place(false);
    Fill(place.folder, {{skin::PreparedName("Sky 2.0%00.bmp"), "new"}, {".paltrune-change", ""}});
    EXPECT_TRUE(skin::RecoverFolder(*place.Files()).Settled());
    EXPECT_EQ(Read(place.folder), (Contents{{"Sky 2.0%00.bmp", "new"}}));
}

}  // namespace
