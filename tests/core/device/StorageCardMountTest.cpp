// Mounts a real volume under /media, so it runs alone (RUN_SERIAL): no other test may see it.
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/StorageCards.h"
#include "imaging/PageBitmapWriter.h"
#include "support/CliRunner.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// A tmpfs mounted at a fresh folder under /media for the test's life; always unmounted.
class MountedCard {
  public:
    // The process id and the suffix keep folder names apart, so one test can hold two cards at
    // once. When the folder cannot be made, the constructor returns early with m_mounted false and
    // the preset m_error text.
    explicit MountedCard(const std::string& suffix = "")
        : m_path("/media/paltrune-card-" + std::to_string(::getpid()) + suffix) {
        std::error_code ec;
        fs::create_directories(m_path, ec);
        if (ec)
            return;
        m_mounted = ::mount("tmpfs", m_path.c_str(), "tmpfs", 0, "size=1m") == 0;
        // Read straight after mount(), before another call can change errno. The text means
        // something only when the mount failed.
        m_error = std::strerror(errno);
    }
    ~MountedCard() {
        // MNT_DETACH takes the volume out of the tree even while a file on it is still open; a
        // folder that is still a mount point could not be removed below.
        if (m_mounted)
            ::umount2(m_path.c_str(), MNT_DETACH);
        std::error_code ec;
        // Removes only an empty folder, and the error_code overload keeps the destructor from
        // throwing.
        fs::remove(m_path, ec);
    }
    bool Mounted() const { return m_mounted; }
    const std::string& Error() const { return m_error; }
    const fs::path& Path() const { return m_path; }

  private:
    fs::path m_path;
    bool m_mounted = false;
    std::string m_error = "cannot make the folder";
};

TEST(StorageCardMount, AVolumeUnderMediaWithMyDocumentsIsTheCard) {
    MountedCard card;
    if (!card.Mounted())
        GTEST_SKIP() << "mounting is not permitted here: " << card.Error();
    // The checks count this card's own path rather than the size of the list, so other volumes on
    // the machine do not matter.
    auto found = device::FindStorageCards();
    EXPECT_EQ(std::count(found.begin(), found.end(), card.Path().string()), 0)
        << "a volume without My Documents, and no removable device, is no card";

    // Written in capitals on a case-sensitive tmpfs: the folder must be recognised whatever its
    // case.
    fs::create_directories(card.Path() / "MY DOCUMENTS" / "Skins");
    found = device::FindStorageCards();
    EXPECT_EQ(std::count(found.begin(), found.end(), card.Path().string()), 1);

    if (testing_support::CliAvailable()) {
        const testing_support::CliResult listed = testing_support::RunCli({"device", "cards"});
        EXPECT_EQ(listed.exitCode, 0);
        // The newline ties the match to the end of a line, so a longer path starting the same way
        // does not pass.
        EXPECT_NE(listed.out.find(card.Path().string() + "\n"), std::string::npos) << listed.out;
    }
}

TEST(StorageCardMount, WithSeveralCardsTheCommandLineAsksForOne) {
    if (!testing_support::CliAvailable())
        GTEST_SKIP() << "paltrune-cli not built";
    MountedCard first("-a"), second("-b");
    // Skipping returns from the test, and the destructors still clean up whichever card was
    // mounted.
    if (!first.Mounted() || !second.Mounted())
        GTEST_SKIP() << "mounting is not permitted here: " << first.Error();
    for (const MountedCard* card : {&first, &second})
        fs::create_directories(card->Path() / "My Documents" / "skins");
    // Only the second card gets a skin, so the listing shows which card was read. The temporary
    // stream closes at the end of the statement, before the command line runs.
    std::ofstream(second.Path() / "My Documents" / "skins" / "b00.bmp") << "x";
    testing_support::TempDir app;
    fs::create_directories(app.path() / "device" / "nand disk");
    const testing_support::CliResult several =
        testing_support::RunCli({"--app-dir", app.str(), "device", "list", "--card"});
    EXPECT_EQ(several.exitCode, 1);
    // The message must name both cards, "-a" before "-b"; a further card on the machine would
    // change this text.
    EXPECT_NE(several.err.find("several CF cards are mounted (" + first.Path().string() + ", " +
                               second.Path().string() + "): choose one with --card PATH"),
              std::string::npos)
        << several.err;
    const testing_support::CliResult chosen = testing_support::RunCli(
        {"--app-dir", app.str(), "device", "list", "--card", second.Path().string()});
    EXPECT_EQ(chosen.exitCode, 0) << chosen.err;
    // The whole output is compared: b00.bmp is listed as the skin "b", without its digits and
    // extension.
    EXPECT_EQ(chosen.out, "b\n");
}

// A skin on a card in a card reader is copied back into the archive, the mounted volume read as
// the handheld's "\storage card\" (named, so that another card mounted meanwhile asks nothing).
TEST(StorageCardMount, FetchCopiesASkinFromTheCardIntoTheArchive) {
    if (!testing_support::CliAvailable())
        GTEST_SKIP() << "paltrune-cli not built";
    MountedCard card("-fetch");
    if (!card.Mounted())
        GTEST_SKIP() << "mounting is not permitted here: " << card.Error();
    const fs::path skins = card.Path() / "My Documents" / "Skins";
    fs::create_directories(skins);
    // A properly encoded page, unlike the one-byte b00.bmp that is enough for a listing.
    const std::vector<std::uint8_t> page =
        imaging::EncodePageBitmap(platform::Surface(240, 294, 0x336699), 16);
    std::ofstream(skins / "lake00.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(page.data()),
               static_cast<std::streamsize>(page.size()));
    std::ofstream(skins / "lake00.txt") << "000,000,000 menu";
    testing_support::TempDir app;
    fs::create_directories(app.path() / "archive");
    fs::create_directories(app.path() / "device" / "nand disk");
    const testing_support::CliResult fetched = testing_support::RunCli(
        {"--app-dir", app.str(), "device", "fetch", "lake", "--card", card.Path().string()});
    EXPECT_EQ(fetched.exitCode, 0) << fetched.err;
    // The card holds only the 00 pair, so the 99 bitmap and text must be made by the fetch itself.
    for (const char* name : {"lake00.bmp", "lake00.txt", "lake99.bmp", "lake99.txt"})
        EXPECT_TRUE(fs::exists(app.path() / "archive" / name)) << name;
    // Fetching copies and does not move.
    EXPECT_TRUE(fs::exists(skins / "lake00.bmp")) << "the card keeps its skin";
}

}  // namespace
