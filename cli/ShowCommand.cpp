/*
 * Shows one archived skin as text, as a JSON object or as a PNG contact sheet, the last alone or
 * beside either of the others. RunShow settles conflicts over standard output first, then lists
 * the skin's files and derives the page numbers from that list. It warns about unreadable entries,
 * writes the sheet if one was asked for, and prints the listing last. A sheet sent to standard
 * output ends the command there, so no text mixes with the image.
 */
#include "cli/ShowCommand.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/FreeTypeSheetText.h"
#include "imaging/PngWriter.h"
#include "library/ArchiveCatalogue.h"
#include "library/PagesSheet.h"
#include "library/SkinPages.h"
#include "platform/OutputFile.h"
#include "platform/SystemFont.h"
#include "skin/AppFolders.h"
#include "skin/SkinFileList.h"

namespace cli {
namespace {

struct ShowOptions {
    std::string skin;
    bool json = false;
    std::string contactSheet;  // a PNG to write: every page with its details
    bool sampleText = false;   // sample entries on the contact sheet's pages
};

// The labels' font: PALTRUNE_SHEET_FONT names a font file (empty: the bitmap font), else the
// system's sans-serif font; the bitmap font when none can be read.
std::unique_ptr<imaging::SheetText> SheetFont() {
    // A variable that is set but empty leaves this without a value and skips the system font
    // search, which happens only when the variable is not set at all.
    std::optional<std::string> file;
    if (const char* chosen = std::getenv("PALTRUNE_SHEET_FONT"))
        file = *chosen ? std::optional<std::string>(chosen) : std::nullopt;
    else
        file = platform::FindSansFontFile();
    return file ? imaging::LoadFreeTypeSheetText(*file) : nullptr;
}

int WriteContactSheet(const std::string& appDir, const ShowOptions& options) {
    const library::SkinPages pages =
        library::ReadSkinPages(skin::ArchiveFolder(appDir), options.skin);
    std::string reason;
    library::SheetLayout layout;
    layout.sampleText = options.sampleText;
    // The layout keeps a bare pointer to the font, so this owner has to live until
    // RenderPagesSheet has returned. A null pointer is allowed and means the bitmap font.
    const std::unique_ptr<imaging::SheetText> font = SheetFont();
    layout.text = font.get();
    if (!imaging::WritePng(options.contactSheet, library::RenderPagesSheet(pages, layout), &reason))
        return ReportFailure(options.contactSheet, reason);
    return kExitOk;
}

// The description on its one line: its line breaks and tabs read as blanks.
std::string OneLine(std::string text) {
    // Each character is replaced one for one, so a "\r\n" pair becomes two blanks and the length
    // stays the same.
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return text;
}

void PrintText(const std::string& skin, const std::string& description,
               const std::vector<std::string>& pages, const std::vector<skin::SkinFile>& files) {
    std::printf("Skin: %s\n", TerminalSafe(skin).c_str());
    std::printf("Description: %s\n", TerminalSafe(OneLine(description)).c_str());
    std::printf("Pages:");
    for (const std::string& page : pages)
        std::printf(" %s", TerminalSafe(page).c_str());
    std::printf("\nFiles:\n");
    // The widths are minimums: a name longer than 24 bytes is printed whole and pushes its size to
    // the right.
    for (const skin::SkinFile& file : files)
        std::printf("  %-24s %10llu\n", TerminalSafe(file.name).c_str(),
                    static_cast<unsigned long long>(file.size));
}

int RunShow(const ShowOptions& options, const CommonOptions& common) {
    // Tested before the archive is touched. The code is returned separately because this is bad
    // usage, not the failure that ReportFailure's own result stands for.
    if (options.json && platform::IsStandardOutput(options.contactSheet)) {
        ReportFailure("--json and --contact-sheet - cannot both write to standard output");
        return kExitUsage;
    }
    if (RefusesBinaryOnTerminal(options.contactSheet))
        return kExitFailure;
    const std::string appDir = AppDirOf(common);
    const std::vector<skin::SkinFile> files =
        skin::FilesOnly(skin::ArchiveSkinFiles(appDir, options.skin));
    // A skin counts as present by its page zero; other files carrying its name are not enough.
    if (!skin::HasPageZero(options.skin, files))
        return ReportFailure(options.skin, "no skin of that name in the archive");
    const std::vector<std::string> pages = skin::SkinPageNumbers(options.skin, files);
    const std::string description = library::ReadArchiveDescription(appDir, options.skin);
    // Unreadable entries are only warned about. They stay in the list and still appear, with their
    // sizes, in the text and JSON output.
    for (const skin::SkinFile& file : files)
        if (!file.Readable())
            std::fprintf(stderr, "paltrune-cli: %s: skipped: %s\n", TerminalSafe(file.name).c_str(),
                         file.kind == skin::SkinFileKind::LinkOut
                             ? "a link to a file outside the archive"
                             : "not a regular file");
    // The sheet comes before the listing, so when it cannot be written the command fails without
    // having printed a listing that looks like success.
    if (!options.contactSheet.empty())
        if (const int rc = WriteContactSheet(appDir, options); rc != kExitOk)
            return rc;
    if (platform::IsStandardOutput(options.contactSheet))
        return kExitOk;  // the sheet alone on standard output
    if (!options.json) {
        PrintText(options.skin, description, pages, files);
        return kExitOk;
    }
    // The description goes in as it was read, line breaks included; only the text form flattens it
    // through OneLine.
    nlohmann::json out = {{"name", options.skin}, {"description", description}, {"pages", pages}};
    // Made an array explicitly, so that an empty list would print as [] and not as null.
    out["files"] = nlohmann::json::array();
    for (const skin::SkinFile& file : files)
        out["files"].push_back({{"name", file.name}, {"size", file.size}});
    PrintJson(out);
    return kExitOk;
}

}  // namespace

void SetupShow(CLI::App& app, Invocation& invocation) {
    auto options = std::make_shared<ShowOptions>();
    CLI::App* sub =
        app.add_subcommand("show", "Show an archived skin's files, pages and description");
    sub->add_option("NAME", options->skin, "Skin name")->required();
    sub->add_flag("--json", options->json, "Print the skin as a JSON object");
    // Kept so that --sample-text can depend on it: sample text without a contact sheet is rejected
    // by the parser as bad usage.
    CLI::Option* sheet =
        sub->add_option("--contact-sheet", options->contactSheet,
                        "Also write every page side by side, with its number, depth, file size and "
                        "font colour, and the description, as one PNG file (- for standard output, "
                        "printing nothing else)");
    sub->add_flag("--sample-text", options->sampleText,
                  "On the contact sheet, sample entries in the font colour where each page's text "
                  "file places text")
        ->needs(sheet);
    sub->callback(
        [options, &invocation] { invocation.exitCode = RunShow(*options, invocation.common); });
}

}  // namespace cli
