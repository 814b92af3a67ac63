#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "device/FolderDeviceLink.h"
#include "library/TransferSkin.h"

#if defined(PALTRUNE_CLI) && !defined(_WIN32)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <vector>

extern char** environ;
#endif

namespace {

namespace fs = std::filesystem;

// 240 x 294 at 16 bits per pixel with its masks: the size of a written page.
constexpr std::size_t kPageBitmapBytes = 141'186;
constexpr int kPages = 20;

class QuietStatus final : public library::StatusSink {
  public:
    void ShowStatus(const std::string&) override {}
    void HideStatus() override {}
    void ShowProgress() override {}
    void HideProgress() override {}
    platform::ProgressSink& Progress() override { return m_progress; }

  private:
    platform::NullProgress m_progress;
};

// An app folder with a 20-page skin in its archive and a handheld beside it holding `held` other
// skins of five pages each.
struct SkinFixture {
    explicit SkinFixture(int held = 0) {
        fs::remove_all(dir);
        fs::create_directories(dir / "archive");
        fs::create_directories(dir / "device" / "nand disk" / "my documents");
        const std::string page(kPageBitmapBytes, '\x5a');
        for (int n = 0; n < kPages; ++n) {
            const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
            std::ofstream(dir / "archive" / ("bench" + number + ".bmp"), std::ios::binary) << page;
            std::ofstream(dir / "archive" / ("bench" + number + ".txt")) << "000,000,000\r\n";
        }
        const fs::path skins = dir / "device" / "nand disk" / "my documents" / "skins";
        fs::create_directories(skins);
        for (int skin = 0; skin < held; ++skin) {
            for (const char* number : {"00", "01", "02", "03", "99"}) {
                const std::string name = "held" + std::to_string(skin) + number;
                std::ofstream(skins / (name + ".bmp"), std::ios::binary) << 'x';
                std::ofstream(skins / (name + ".txt")) << "000,000,000\r\n";
            }
        }
    }
    ~SkinFixture() { fs::remove_all(dir); }
    std::string AppDir() const { return dir.string() + "/"; }

    fs::path dir = fs::temp_directory_path() / "paltrune-bench-transfer";
};

// The whole transfer of a 20-page skin to the desktop-folder handheld, each run replacing the
// files of the last; the argument is how many other skins the handheld holds, which should not
// change the time.
void BM_TransferSkin(benchmark::State& state) {
    SkinFixture fixture(static_cast<int>(state.range(0)));
    device::FolderDeviceLink link(fixture.dir / "device");
    QuietStatus status;
    for (auto _ : state) {
        const library::TransferReport report = library::TransferSkin(
            fixture.AppDir(), "bench", link, "\\nand disk\\my documents\\skins\\", status);
        if (report.copied.size() != 2 * kPages)
            state.SkipWithError("files missing");
    }
    state.SetBytesProcessed(state.iterations() * kPages * (kPageBitmapBytes + 13));
}
BENCHMARK(BM_TransferSkin)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(50)->Arg(200);

// One search of the handheld folder holding 200 other skins, through the folder link: the whole
// folder ("*"), the private names a change leaves (".*") and one skin's files ("held7??.*").
void BM_FolderLinkSearch(benchmark::State& state) {
    static const char16_t* const kPatterns[] = {u"*", u".*", u"held7??.*"};
    SkinFixture fixture(200);
    device::FolderDeviceLink link(fixture.dir / "device");
    const std::u16string pattern =
        std::u16string(u"\\nand disk\\my documents\\skins\\") + kPatterns[state.range(0)];
    for (auto _ : state) {
        device::FindData data;
        int found = 0;
        const device::WilHandle search = link.WilFindFirstFile(pattern.c_str(), &data);
        if (search != device::kInvalidHandle) {
            do
                ++found;
            while (link.WilFindNextFile(search, &data) != 0);
            link.WilFindClose(search);
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FolderLinkSearch)->Unit(benchmark::kMicrosecond)->DenseRange(0, 2);

// The folder link's listing without sizes of the same folder: what a transfer reads once.
void BM_FolderLinkListing(benchmark::State& state) {
    SkinFixture fixture(200);
    device::FolderDeviceLink link(fixture.dir / "device");
    for (auto _ : state)
        benchmark::DoNotOptimize(link.ListFolder(u"\\nand disk\\my documents\\skins\\"));
}
BENCHMARK(BM_FolderLinkListing)->Unit(benchmark::kMicrosecond);

// The same files copied by the standard library, for a ratio.
void BM_PlainCopyOfTheSkin(benchmark::State& state) {
    SkinFixture fixture;
    const fs::path target = fixture.dir / "plain";
    fs::create_directories(target);
    for (auto _ : state) {
        for (const auto& entry : fs::directory_iterator(fixture.dir / "archive"))
            fs::copy_file(entry.path(), target / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    }
    state.SetBytesProcessed(state.iterations() * kPages * (kPageBitmapBytes + 13));
}
BENCHMARK(BM_PlainCopyOfTheSkin)->Unit(benchmark::kMillisecond);

#if defined(PALTRUNE_CLI) && !defined(_WIN32)
// The whole paltrune-cli process, as a user runs it: start, link check, archive listing and the
// 40 copies, its output going nowhere; the argument is how many other skins the handheld holds.
// The pages are no bitmaps the check can read, so the transfer goes on with --yes.
void BM_CliDeviceTransfer(benchmark::State& state) {
    SkinFixture fixture(static_cast<int>(state.range(0)));
    std::vector<std::string> args = {PALTRUNE_CLI, "--yes",    "--app-dir", fixture.AppDir(),
                                     "device",     "transfer", "bench"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("paltrune-cli device transfer failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_CliDeviceTransfer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Arg(0)
    ->Arg(50)
    ->Arg(200);
#endif

}  // namespace
