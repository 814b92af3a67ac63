/*
 * Lists, transfers, removes and fetches skins on the handheld, and lists mounted storage cards.
 * SetupDevice binds all the subcommands to one DeviceOptions object, and each action's callback
 * enters RunDevice. RunDevice checks the name, opens the target, brings the link up and settles
 * leftovers of an earlier run before it hands the link and folder to the function for the action.
 * Results go to stdout as lines or JSON, while questions, progress and problems go to stderr.
 */
#include "cli/DeviceCommand.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/DeviceTarget.h"
#include "cli/InterruptScope.h"
#include "cli/ShareCommands.h"
#include "device/DeviceLink.h"
#include "device/StorageCards.h"
#include "library/ArchiveCatalogue.h"
#include "library/CheckSkin.h"
#include "library/ContrastWarnings.h"
#include "library/DeviceSkins.h"
#include "library/FetchDeviceSkin.h"
#include "library/RecoverChanges.h"
#include "library/RemoveSkin.h"
#include "library/TransferSkin.h"
#include "platform/PathResolve.h"
#include "skin/SkinWorkspace.h"

namespace cli {
namespace {

// The cards subcommand has no value here because it needs no link and bypasses RunDevice.
enum class Action { List, Transfer, Remove, Fetch };

// One object can serve all the subcommands because a run accepts exactly one of them.
struct DeviceOptions {
    std::string skin;
    std::string newName;  // fetch --name
    CardOption card;
    bool json = false;
    std::string deviceFolder;  // empty: PALTRUNE_DEVICE, else the default link
};

// The status panel on the terminal: a progress bar per file on stderr, and only when stderr is a
// terminal, so that scripts and logs never see it.
class TerminalStatus final : public library::StatusSink, public platform::ProgressSink {
  public:
    explicit TerminalStatus(bool draw) : m_draw(draw) {}
    // The text is made safe on the way in, since Draw prints m_text as it stands.
    void ShowStatus(const std::string& text) override { m_text = TerminalSafe(text); }
    void HideStatus() override {}
    // An upper bound of 0 keeps Draw silent until SetRange gives the new file's length.
    void ShowProgress() override { m_pos = 0, m_upper = 0; }
    void HideProgress() override {
        // The bar is redrawn on one line without a line break, so a break is added once something
        // was drawn. Otherwise the next message on stderr would continue the bar's line.
        if (m_draw && m_drawn)
            std::fputc('\n', stderr);
        m_drawn = false;
    }
    platform::ProgressSink& Progress() override { return *this; }
    // The lower bound is ignored: the bar counts from 0.
    void SetRange(int, int upper) override { m_upper = upper; }
    // Stores the position only; the bar is repainted by StepIt.
    void SetPos(int pos) override { m_pos = pos; }
    // The step size is ignored, as StepIt advances by one each time.
    void SetStep(int) override {}
    void StepIt() override {
        ++m_pos;
        Draw();
    }

  private:
    void Draw() {
        // The test on m_upper also guards the divisions below against zero.
        if (!m_draw || m_upper <= 0)
            return;
        constexpr int kWidth = 30;
        // Clamped so that extra steps stay at 100% and the count of blanks cannot turn negative.
        // With m_pos 5 and m_upper 8, filled is 150 / 8 = 18, leaving 12 blanks, and the figure
        // shown is 500 / 8 = 62%.
        const int pos = m_pos < m_upper ? m_pos : m_upper;
        const int filled = pos * kWidth / m_upper;
        std::fprintf(stderr, "\r%s [%s%s] %3d%%", m_text.c_str(),
                     std::string(static_cast<std::size_t>(filled), '#').c_str(),
                     std::string(static_cast<std::size_t>(kWidth - filled), ' ').c_str(),
                     pos * 100 / m_upper);
        // The line has no line break yet, so it is flushed to appear at once.
        std::fflush(stderr);
        m_drawn = true;
    }

    bool m_draw;
    bool m_drawn = false;
    std::string m_text;
    int m_pos = 0;
    int m_upper = 0;
};

void PrintLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        std::printf("%s\n", TerminalSafe(line).c_str());
}

// The entry of names equal to name without regard to case, spelled as listed.
std::optional<std::string> FindName(const std::vector<std::string>& names,
                                    const std::string& name) {
    // An exact match is sought through the whole list first, so it wins over an earlier entry that
    // differs in case. With "BLUE" and "Blue" listed, "Blue" finds the second entry and "blue"
    // falls to the next loop, which returns "BLUE".
    for (const std::string& candidate : names)
        if (candidate == name)
            return candidate;
    for (const std::string& candidate : names)
        if (platform::EqualIgnoringCase(candidate, name))
            return candidate;
    return std::nullopt;
}

int ListOnDevice(device::DeviceLink& link, const std::string& folder, bool json) {
    // Sorted here so that the JSON and the plain listing give the same order.
    platform::SortedStringList sorted;
    for (const std::string& skin : library::FindDeviceSkins(link, folder))
        sorted.AddString(skin);
    if (json)
        PrintJson({{"folder", folder}, {"skins", sorted.Entries()}});
    else
        PrintLines(sorted.Entries());
    return kExitOk;
}

int TransferToDevice(const std::string& appDir, device::DeviceLink& link, const std::string& folder,
                     const std::string& skin, bool json, bool yes) {
    skin::SkinWorkspace workspace;
    // Set before the listing, since the workspace is all that ListArchiveSkins is given to find
    // the archive by.
    workspace.m_strAppDir = appDir;
    platform::SortedStringList archive;
    library::ListArchiveSkins(workspace, archive);
    // From here on the archive's own spelling is used, not the one typed.
    const std::optional<std::string> name = FindName(archive.Entries(), skin);
    if (!name)
        return ReportFailure(skin, "no such skin in the archive");
    // Before the first byte goes: what would fail on the handheld stops the transfer unless --yes.
    std::vector<std::string> problems = library::CheckSkin(appDir, *name, folder, link);
    // The contrast warnings join the same list, so a warning alone also holds the transfer back
    // unless --yes is given.
    library::AddContrastWarnings(appDir, *name, problems, "warning: ");
    for (const std::string& problem : problems)
        std::fprintf(stderr, "paltrune-cli: %s: %s\n", TerminalSafe(*name).c_str(),
                     TerminalSafe(problem).c_str());
    // The problems are printed even with --yes; the option only lifts the stop.
    if (!problems.empty() && !yes)
        return ReportFailure(*name,
                             "not transferred: it may not work on your BE300 (transfer it "
                             "anyway with --yes)");
    TerminalStatus status(StderrIsTerminal());
    // The lambda lets the transfer ask whether an interrupt has come, so that it can stop and tidy
    // up by itself.
    const library::TransferReport report = library::TransferSkin(
        appDir, *name, link, folder, status, [] { return InterruptScope::Interrupted(); });
    // Printed before the outcome is judged, so a script gets the object for a failed or
    // interrupted transfer too and must also look at the exit code.
    if (json)
        PrintJson({{"skin", *name},
                   {"folder", folder},
                   {"copied", report.copied},
                   {"failed", report.failed},
                   {"skipped", report.skipped},
                   {"sizesUnreported", report.sizesUnreported},
                   {"interrupted", report.interrupted}});
    else
        PrintLines(report.copied);
    if (report.sizesUnreported)
        std::fprintf(stderr, "paltrune-cli: %s\n", library::kSizesUnreportedText);
    for (const std::string& file : report.skipped)
        std::fprintf(stderr, "paltrune-cli: %s: skipped: a link to a file outside the archive\n",
                     TerminalSafe(file).c_str());
    // A busy text ends the command here, ahead of the messages about single files.
    if (!report.busy.empty())
        return ReportFailure(*name, report.busy);
    const std::string now = library::HandheldSkinText(report, *name);
    // Two endings are told apart: the skin on the handheld is said to be as it was only if the
    // link can rename files and the report still finds a skin there. Otherwise the message says
    // that this transfer's files were removed again and adds the state found.
    if (report.interrupted)
        return ReportFailure(*name,
                             link.CanRenameFiles() && report.now != library::HandheldSkin::None
                                 ? "interrupted; the skin on the handheld is as it was"
                                 : "interrupted; the files of this transfer were removed "
                                   "from the handheld again; " +
                                       now);
    // Called for its message alone; the exit code is taken from report.failed at the end, so that
    // each failed file gets its line first.
    for (const std::string& file : report.failed)
        ReportFailure(file, "did not reach the handheld");
    if (!now.empty())
        ReportFailure(*name, "not transferred; " + now);
    return report.failed.empty() ? kExitOk : kExitFailure;
}

int RemoveFromDevice(const std::string& appDir, device::DeviceLink& link, const std::string& folder,
                     const std::string& skin, bool json, bool yes) {
    // The name is looked up on the handheld, not in the archive, and its spelling there is used
    // for the removal.
    const std::optional<std::string> name = FindName(library::FindDeviceSkins(link, folder), skin);
    if (!name)
        return ReportFailure(skin, "no such skin on the handheld");
    const std::string question = "The skin \"" + *name +
                                 "\" will no longer be available on your BE. Do you wish to "
                                 "continue?";
    // Asked before anything is deleted; with --yes, common.yes arrives here as yes.
    switch (AskYesNo(question, yes, StdinIsTerminal(), std::cin, stderr)) {
        case Answer::Yes:
            break;
        case Answer::No:
            return ReportFailure(*name, "not removed");
        case Answer::NotAsked:
            return ReportFailure(*name, "not removed: confirm with --yes when not at a terminal");
    }
    const library::RemoveReport report = library::RemoveDeviceSkin(appDir, link, folder, *name);
    // Unlike a transfer, a busy handheld ends the command before any JSON is printed.
    if (!report.busy.empty())
        return ReportFailure(*name, report.busy);
    if (json)
        PrintJson({{"skin", *name},
                   {"folder", folder},
                   {"deleted", report.deleted},
                   {"failed", report.failed}});
    else
        PrintLines(report.deleted);
    if (report.interrupted)
        return ReportFailure(*name, "interrupted; the skin is kept whole on the handheld");
    // report.kept chooses the wording, because a file that stayed may mean that the whole skin was
    // kept.
    for (const std::string& file : report.failed)
        ReportFailure(file, report.kept ? "could not be deleted; the skin is kept whole"
                                        : "could not be deleted");
    return report.failed.empty() ? kExitOk : kExitFailure;
}

int FetchFromDevice(const std::string& appDir, device::DeviceLink& link, const std::string& folder,
                    const DeviceOptions& options, bool yes) {
    const std::optional<std::string> name =
        FindName(library::FindDeviceSkins(link, folder), options.skin);
    if (!name)
        return ReportFailure(options.skin, "no such skin on the handheld");
    CliPrompter prompter(yes, false);
    TerminalStatus status(StderrIsTerminal());
    library::FetchOptions fetch;
    // Empty unless --name was given.
    fetch.newName = options.newName;
    fetch.stop = [] { return InterruptScope::Interrupted(); };
    const library::ImportReport report =
        library::FetchDeviceSkin(appDir, link, folder, *name, fetch, prompter, status);
    switch (report.outcome) {
        case library::ImportOutcome::Imported:
            // The archived name comes from the report and is printed beside the handheld's name,
            // since the two can differ when --name is used.
            if (options.json)
                PrintJson({{"skin", *name},
                           {"folder", folder},
                           {"archived", report.skinName},
                           {"files", report.files}});
            else
                std::printf("Copied %s from the BE300 to the archive as %s (%zu files)\n",
                            TerminalSafe(*name).c_str(), TerminalSafe(report.skinName).c_str(),
                            report.files.size());
            return kExitOk;
        // Every outcome but Imported is a failure here; the prompter goes along to
        // ReportNotImported with the report.
        default:
            return ReportNotImported(report, prompter, "nothing was copied to the archive");
    }
}

// Wildcards are allowed: the name is matched literally everywhere.
bool IsOneNameComponent(const std::string& name) {
    // Read as unsigned char because a plain char may be signed: a UTF-8 byte such as 0xC3 would
    // then be negative and be taken for a control character.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return false;
    return true;
}

int RunDevice(Action action, const DeviceOptions& options, const CommonOptions& common) {
    // List takes no name, so only the other actions are checked. This comes before the target is
    // opened, so a bad name never reaches a path.
    if (action != Action::List && !IsOneNameComponent(options.skin))
        return ReportFailure(options.skin,
                             "not a skin name (a path separator or a control character)");
    const std::string appDir = AppDirOf(common);
    std::optional<DeviceTarget> target =
        OpenDeviceTarget(appDir, options.card, options.deviceFolder);
    // OpenDeviceTarget has already printed the reason.
    if (!target)
        return kExitFailure;
    // Borrowed from target, which owns the link and must live until the action has returned.
    device::DeviceLink* link = target->link.get();
    const std::string& folder = target->folder;
    // Said before the handheld is contacted: over the cable no answer could change it.
    if (action == Action::Fetch && !link->CanReadFiles())
        return ReportFailure(library::kCableCannotReadText);
    CliPrompter prompter(common.yes);
    // WhyDown may have nothing to add, in which case only the exit code is set here.
    if (!library::EnsureDeviceLink(*link, prompter)) {
        if (const std::string why = link->WhyDown(); !why.empty())
            ReportFailure(why);
        return kExitFailure;
    }
    // What a kill left on the handheld is settled before it is listed or changed, unless the
    // start of this run settled the same folders a moment ago (a transfer or removal settles its
    // folder again under its lock).
    if (target->root.empty() || !SettledAtStart(target->root, target->storageCard))
        for (const std::string& line : library::RecoverDevice(appDir, *link))
            std::fprintf(stderr, "paltrune-cli: %s\n", TerminalSafe(line).c_str());
    switch (action) {
        case Action::List:
            return ListOnDevice(*link, folder, options.json);
        case Action::Transfer:
            return TransferToDevice(appDir, *link, folder, options.skin, options.json, common.yes);
        case Action::Remove:
            return RemoveFromDevice(appDir, *link, folder, options.skin, options.json, common.yes);
        case Action::Fetch:
            return FetchFromDevice(appDir, *link, folder, options, common.yes);
    }
    // Reached only by a value outside the enumeration, as each case above returns.
    return kExitUsage;
}

// Works without a link or the app folder, so it runs even when no handheld can be reached.
int ListCards(bool json) {
    const std::vector<std::string> cards = device::FindStorageCards();
    if (json)
        PrintJson(cards);
    else
        PrintLines(cards);
    return kExitOk;
}

// One action of the device subcommand, with the options every action has.
CLI::App* AddAction(CLI::App& device, Invocation& invocation, Action action, const char* name,
                    const char* help, const std::shared_ptr<DeviceOptions>& options) {
    CLI::App* sub = device.add_subcommand(name, help);
    // The path may be left out, so an empty path does not show whether --card was given. The
    // callback therefore records that from the option's count: "--card" alone sets given and
    // leaves path empty.
    sub->add_option("--card", options->card.path,
                    "The storage card's Skins folder (default: Nand disk): the CF card found "
                    "among the mounted volumes, or the one at PATH")
        ->expected(0, 1)
        ->type_name("[PATH]");
    sub->add_flag("--json", options->json, "Print the result as one JSON object");
    sub->add_option("--device-folder", options->deviceFolder,
                    "A desktop folder standing for the handheld's root (default: PALTRUNE_DEVICE, "
                    "else the link cable on Windows and device/ in the app folder elsewhere)");
    // The raw sub pointer stays valid because the CLI11 app owns its subcommands, while options is
    // shared so that it outlives SetupDevice.
    sub->callback([action, options, sub, &invocation] {
        options->card.given = sub->count("--card") > 0;
        invocation.exitCode = RunDevice(action, *options, invocation.common);
    });
    return sub;
}

}  // namespace

void SetupDevice(CLI::App& app, Invocation& invocation) {
    auto options = std::make_shared<DeviceOptions>();
    CLI::App* device = app.add_subcommand("device", "The skins on the BE300 handheld");
    device->require_subcommand(1);
    // Lets an option that a subcommand does not know be tried on its parent. It is set before the
    // actions are added because CLI11 subcommands copy the setting when they are created.
    device->fallthrough();
    AddAction(*device, invocation, Action::List, "list", "List the skins on the handheld", options);
    AddAction(*device, invocation, Action::Transfer, "transfer",
              "Copy an archive skin to the handheld", options)
        ->add_option("NAME", options->skin, "Skin name, as listed by the archive")
        ->required();
    AddAction(*device, invocation, Action::Remove, "remove", "Delete a skin from the handheld",
              options)
        ->add_option("NAME", options->skin, "Skin name, as listed by device list")
        ->required();
    CLI::App* fetch = AddAction(*device, invocation, Action::Fetch, "fetch",
                                "Copy a skin from the handheld into the archive (through a folder "
                                "or a CF card in a card reader; the link cable cannot read)",
                                options);
    fetch->add_option("NAME", options->skin, "Skin name, as listed by device list")->required();
    fetch->add_option("--name", options->newName, "Archive the skin under this name instead");
    // Added directly and not through AddAction, so it takes neither --card nor --device-folder.
    CLI::App* cards = device->add_subcommand(
        "cards",
        "List the CF cards mounted through card readers (volumes under /media, "
        "/run/media or /mnt with a \"My Documents\" folder, or removable)");
    cards->add_flag("--json", options->json, "Print a JSON array of folders");
    cards->callback([options, &invocation] { invocation.exitCode = ListCards(options->json); });
}

}  // namespace cli
