// The memory a wizard run over a large photograph leaves behind: the resident size at start, with
// the picture's levels held, and after the run, as the GUI process does it (the allocator tuned at
// start-up, the picture freed and the heaps trimmed when the run ends).
//   paltrune_wizard_memory PICTURE [--untuned]
// --untuned skips the tuning, for the figure without it.
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "imaging/CLoadedPicture.h"
#include "imaging/PageSize.h"
#include "platform/MemoryReturn.h"
#include "skin/SkinWorkspace.h"
#include "wizard/SkinWizard.h"

namespace {

constexpr int kRuns = 4;

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// The picture and crop pages' work: the picture loaded, shown, every level waited for and
// drawn at the crop page's scales; then the run ends.
class PicturePages final : public wizard::WizardPage {
  public:
    PicturePages(skin::SkinWorkspace& workspace, std::string path, double& held)
        : m_workspace(workspace), m_path(std::move(path)), m_held(held) {}
    std::int16_t DoModal() override {
        imaging::CLoadedPicture& picture = m_workspace.m_picture;
        if (!picture.LoadFromFile(m_path)) {
            std::fprintf(stderr, "%s does not load\n", m_path.c_str());
            return wizard::StepQuit;
        }
        (void)picture.FinishLoading();
        platform::Surface canvas(imaging::kPageWidth, imaging::kPageHeight);
        for (double scale : {0.05, 0.1, 0.2, 0.4, 0.8})
            picture.DrawScaled(canvas, 0, 0, scale);
        m_held = ResidentMiB();
        return wizard::StepQuit;
    }

  private:
    skin::SkinWorkspace& m_workspace;
    std::string m_path;
    double& m_held;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PICTURE [--untuned]\n", argv[0]);
        return 2;
    }
    const bool tuned = !(argc > 2 && std::strcmp(argv[2], "--untuned") == 0);
    if (tuned)
        platform::ReturnLargeBuffersToSystem();
    skin::SkinWorkspace workspace;
    char dir[] = "/tmp/paltrune-wizard-memory-XXXXXX";
    if (mkdtemp(dir) == nullptr)
        return 1;
    workspace.m_strAppDir = std::string(dir) + "/";
    platform::SortedStringList available;
    const double start = ResidentMiB();
    double held = 0;
    PicturePages pages(workspace, argv[1], held);
    std::array<wizard::WizardPage*, wizard::kWizardPageCount> table{};
    table[0] = &pages;
    // Runs after the first find the heap as the first left it.
    for (int run = 1; run <= kRuns; ++run) {
        wizard::RunSkinWizard(workspace, table, available);
        if (tuned)
            platform::TrimFreedMemory();
        const double after = ResidentMiB();
        std::printf(
            "%s, run %d: resident %.1f MiB at start, %.1f MiB with the picture, %.1f MiB "
            "after the run (+%.1f MiB)\n",
            tuned ? "tuned" : "untuned", run, start, held, after, after - start);
    }
    rmdir(dir);
    return 0;
}
