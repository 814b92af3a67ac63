/*
 * Adds the `build` subcommand, which turns a template and a picture, or a folder of pictures, into
 * skins in the archive. The parsed options collect in one BuildOptions; after the parse the
 * callback hands it to RunBuildOrBatch, which does one RunBuild, or one for each picture of a
 * folder. A build checks the command line, template, archive folder, pictures and scales before it
 * fills the staging folder, writes the pages there and moves them into the archive. A
 * SkinWorkspace carries the state between these steps, so their order matters: BuildPages, for
 * one, counts on the picture that CheckPictures leaves loaded.
 */
#include "cli/BuildCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/InterruptScope.h"
#include "imaging/ImageError.h"
#include "imaging/PageBitmapWriter.h"
#include "imaging/PageSize.h"
#include "imaging/decoders/PictureDecoder.h"
#include "platform/FileOps.h"
#include "platform/FileSearch.h"
#include "platform/ListModel.h"
#include "platform/ParallelWork.h"
#include "platform/PathResolve.h"
#include "platform/Utf8Path.h"
#include "skin/AppFolders.h"
#include "skin/SkinFileList.h"
#include "skin/SkinFiles.h"
#include "skin/SkinLimits.h"
#include "skin/SkinNameRules.h"
#include "skin/SkinWorkspace.h"
#include "wizard/ClearStagingFolder.h"
#include "wizard/FinishSkin.h"
#include "wizard/PageComposer.h"
#include "wizard/ScaleRange.h"
#include "wizard/StagePages.h"
#include "wizard/StageSkinFiles.h"
#include "wizard/StepCodes.h"
#include "wizard/SuggestFontColor.h"
#include "wizard/TemplateList.h"

namespace cli {

namespace {

// Settings of one page; what is not given comes from the command's own settings, and from the
// wizard's starting values below them.
struct PageSettings {
    // An empty optional means "not given", which Resolve needs to tell apart from a given value
    // that happens to equal the default.
    std::optional<std::string> picture;
    std::optional<std::string> scale;  // "fit" or a number, checked against the picture
    std::optional<int> hpos, vpos, blend, depth;
};

// Shared by the option callbacks during the parse and read-only afterwards; a batch changes its
// own copy for each picture.
struct BuildOptions {
    std::string templateName;
    std::string skinName;
    bool nameGiven = false;
    std::optional<std::string> fontColor;  // "R,G,B" or "suggest"
    bool dither = false;
    std::optional<std::string> description;
    PageSettings base;
    std::vector<std::pair<std::string, PageSettings>> pages;  // --page NN and its settings
    std::string progress;  // "(2/5) " before the line of a skin built in a batch
};

// Settings go to the page named by the last --page before them, or to the whole skin.
PageSettings& Current(BuildOptions& o) {
    // With `--scale 200 --page 03 --scale 300`, 200 goes to the base and 300 to page 03. The
    // reference points into a vector that the next --page may move, so it is used at once and not
    // kept.
    return o.pages.empty() ? o.base : o.pages.back().second;
}

// Adds an option whose value lands in one member of PageSettings, named by the pointer to member
// `field`. The callback has to run while the parse is at that option, hence trigger_on_parse: run
// after the whole command line, Current would give each value to the last --page.
template <typename T, typename Field>
void AddPageOption(CLI::App& sub, const std::shared_ptr<BuildOptions>& o, const std::string& name,
                   Field field, const std::string& help, const std::string& typeName,
                   CLI::Validator check) {
    // The help names the value by typeName alone; the text says its range.
    sub.add_option_function<T>(
           name, [o, field](const T& value) { Current(*o).*field = value; }, help)
        ->check(check.description(""))
        ->type_name(typeName)
        ->trigger_on_parse();
}

constexpr char kSuggest[] = "suggest";

// "R,G,B" with each of 0 ... 255 as a colour 0x00BBGGRR; nothing when malformed.
std::optional<std::uint32_t> ParseRgbTriple(const std::string& text) {
    unsigned channel[3] = {0, 0, 0};
    std::size_t at = 0;
    for (int k = 0; k < 3; ++k) {
        std::size_t digits = 0;
        // At most four digits are read for a channel, so the sum cannot overflow. "1000" is read
        // whole and refused as over 255; "00255" stops after 0025 and is refused because a 5
        // stands where the comma should be.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4) {
            channel[k] = channel[k] * 10 + static_cast<unsigned>(text[at++] - '0');
            ++digits;
        }
        if (digits == 0 || channel[k] > 255)
            return std::nullopt;
        // The comma is tested and stepped over in one go, and only after the first two channels.
        if (k < 2 && (at >= text.size() || text[at++] != ','))
            return std::nullopt;
    }
    // Text left over after the third number, a space included, makes the whole triple malformed.
    if (at != text.size())
        return std::nullopt;
    // Red goes in the lowest byte: "255,128,0" becomes 0x000080FF.
    return channel[0] | (channel[1] << 8) | (channel[2] << 16);
}

// The settings of one page with the gaps filled. The scale stays text here because "fit", and the
// highest number allowed, depend on the size of a picture that may not be loaded yet.
struct ResolvedPage {
    std::string picture;
    std::string scale;  // geometry.scale once the picture is known
    wizard::PageGeometry geometry;
    int depth = 16;
};

// Lays the page's own settings over the command's, and both over the defaults. Each setting is
// taken by itself, so a page that gives just --hpos keeps the common picture, scale and the rest.
ResolvedPage Resolve(const BuildOptions& o, const std::string& page) {
    PageSettings s = o.base;
    // The loop does not stop at a match; UsageProblem has already refused a page given twice, so
    // one entry at most applies.
    for (const auto& [number, own] : o.pages) {
        if (number != page)
            continue;
        if (own.picture)
            s.picture = own.picture;
        if (own.scale)
            s.scale = own.scale;
        if (own.hpos)
            s.hpos = own.hpos;
        if (own.vpos)
            s.vpos = own.vpos;
        if (own.blend)
            s.blend = own.blend;
        if (own.depth)
            s.depth = own.depth;
    }
    ResolvedPage r;
    r.picture = s.picture.value_or("");
    r.scale = s.scale.value_or("100");
    // The first 100 only fills the scale's place until BuildPages works out the real one from the
    // loaded picture.
    r.geometry = {100, s.hpos.value_or(50), s.vpos.value_or(50), s.blend.value_or(100)};
    r.depth = s.depth.value_or(16);
    return r;
}

// The template as listed (its spelling on disk), so a typed name never reaches another folder.
std::optional<std::string> ListedTemplate(const std::string& appDir, const std::string& sharedDir,
                                          const std::string& typed) {
    platform::SortedStringList templates;
    wizard::ListTemplates(appDir, templates, sharedDir);
    // An exact match is looked for through the whole list first, so where both "Blue" and "blue"
    // exist the one typed wins. Only then does a match that ignores case count.
    for (const std::string& name : templates.Entries())
        if (name == typed)
            return name;
    for (const std::string& name : templates.Entries())
        if (platform::EqualIgnoringCase(name, typed))
            return name;
    return std::nullopt;
}

struct Problem {
    std::string subject;  // what the problem is about; empty for the command line as a whole
    std::string reason;
};

// Returns the code that ReportFailure gives. RunBuild drops it for usage problems and returns
// kExitUsage instead.
int Report(const Problem& p) {
    return p.subject.empty() ? ReportFailure(p.reason) : ReportFailure(p.subject, p.reason);
}

// Problems of the command line itself, found before any file is looked at.
std::optional<Problem> UsageProblem(const BuildOptions& o) {
    // Only the base is looked at: a --picture given after a --page belongs to that page and does
    // not stand in for the skin's own.
    if (!o.base.picture)
        return Problem{"", "build: --picture is required"};
    // Tested apart from the empty name below, so that leaving out --name and giving it an empty
    // value get different messages. A batch sets nameGiven itself before it comes here.
    if (!o.nameGiven)
        return Problem{"", "build: --name is required (or a folder as --picture)"};
    if (o.skinName.empty())
        return Problem{"", "build: the skin name (--name) is empty"};
    if (auto problem = skin::SkinNameProblem(o.skinName))
        return Problem{o.skinName, *problem};
    // Compares each --page with those before it, since a second entry for one page would leave two
    // sets of settings for it.
    for (std::size_t i = 0; i < o.pages.size(); ++i)
        for (std::size_t k = 0; k < i; ++k)
            if (o.pages[k].first == o.pages[i].first)
                return Problem{"--page " + o.pages[i].first, "given twice"};
    return std::nullopt;
}

// A --page the template does not have.
std::optional<Problem> PageProblem(const BuildOptions& o, const std::string& templateName,
                                   const std::vector<std::string>& templatePages) {
    // The numbers are compared as text, so "3" does not match a page listed as "03".
    for (const auto& [page, own] : o.pages) {
        bool known = false;
        for (const std::string& p : templatePages)
            known = known || p == page;
        if (!known)
            return Problem{"--page " + page,
                           "the template " + templateName + " has no page " + page};
    }
    return std::nullopt;
}

// Clears the staging folder on every way out.
// Clears the staging folder on every way out, once this build holds it, and lets it go.
struct StagingGuard {
    skin::SkinWorkspace& ws;
    ~StagingGuard() {
        // Without the lock the folder may be in use by another build, so it is left alone. The
        // clearing comes before the release, or another build could take the lock and have its
        // files deleted.
        if (ws.m_stagingLock)
            wizard::ClearStagingFolder(ws.m_strAppDir);
        wizard::ReleaseStagingLock(ws);
    }
};

int Interrupted(const std::string& skin) {
    return ReportFailure(skin,
                         "interrupted; nothing was placed in the archive, and an archived skin of "
                         "that name is kept");
}

std::string Because(platform::FileResult why) {
    return std::string(platform::DescribeFileResult(why));
}

// Why staging stopped, in the command line's words.
int Refused(const std::string& skin, const wizard::StageReport& report,
            const CliPrompter& prompter) {
    using wizard::StageOutcome;
    // An interrupt comes before the outcome in the report, so a user who stopped the command reads
    // that and not the failure it led to.
    if (InterruptScope::Interrupted())
        return Interrupted(skin);
    // There is no default case, which lets a compiler warn when an outcome is added and not
    // handled. Staged falls through to the general line at the end; RunBuild does not call this
    // for a staged skin.
    switch (report.outcome) {
        case StageOutcome::Staged:
            break;
        case StageOutcome::OldSkinKept:
            return ReportFailure(skin, prompter.Unanswered()
                                           ? "a skin of that name is in the archive; replace it "
                                             "with --yes"
                                           : "a skin of that name is in the archive and was kept");
        case StageOutcome::NoName:
            return ReportFailure(skin, "the skin name is empty");
        case StageOutcome::BadName:
        case StageOutcome::Locked:
            return ReportFailure(skin, report.reason);
        case StageOutcome::NoTemplate:
            return ReportFailure(report.file, "no template there");
        case StageOutcome::NoMasks:
            return ReportFailure(report.file, "no page masks (maskNN.bmp) in the template");
        case StageOutcome::StagingNotFolder:
            return ReportFailure(report.file,
                                 "the staging folder is not a folder (a link or a file is in its "
                                 "place); remove it and it is made anew");
        case StageOutcome::StagingNotMade:
            return ReportFailure(report.file,
                                 "the staging folder cannot be made: " + Because(report.why));
        case StageOutcome::StagingNotEmptied:
            return ReportFailure(
                report.file, "cannot be deleted from the staging folder: " + Because(report.why));
        case StageOutcome::OldSkinStays:
            return ReportFailure(
                skin, "the archived skin cannot be deleted (" + report.reason + "); it is kept");
        case StageOutcome::CopyFailed:
            return ReportFailure(
                report.file, "cannot be copied into the staging folder: " + Because(report.why) +
                                 "; nothing was placed in the archive");
    }
    return ReportFailure(skin, "not staged");
}

// A staged skin's notices, as warnings; the font colour one only when no colour was given.
void Warn(const wizard::StageReport& report, const std::string& templateName, bool colourGiven) {
    if (report.templatePages > static_cast<std::size_t>(skin::kMaxPages))
        std::fprintf(stderr,
                     "paltrune-cli: warning: the template %s has %zu pages, but a skin holds at "
                     "most %d; only its first %d are built\n",
                     TerminalSafe(templateName).c_str(), report.templatePages, skin::kMaxPages,
                     skin::kMaxPages);
    // "suggest" counts as a colour given too, as the caller passes whether --font-color was used
    // at all.
    if (!report.fontColorRead && !colourGiven)
        std::fprintf(stderr,
                     "paltrune-cli: warning: Can't extract font color from template00.txt\n");
}

// The page's --scale for the picture now loaded: up to the scale that fits it, or "fit".
std::optional<int> ScaleOf(const skin::SkinWorkspace& ws, const ResolvedPage& r,
                           std::string* reason) {
    // Measures whatever picture the workspace holds, so the caller must have loaded r.picture
    // first. Gives nothing when the scale is refused; the reason may be null when the caller does
    // not want it.
    const imaging::PixelSize size = ws.m_picture.GetPixelSize(ws.m_dcCanvas);
    return wizard::ParseScale(r.scale, size.cx, size.cy, reason);
}

// The layout image and mask of every page the skin takes, read on other threads (one core left
// to the caller), or when first asked for where no thread is to be had.
std::future<std::vector<wizard::PageLayout>> StartReadingLayouts(
    const skin::SkinWorkspace& ws, const std::vector<std::string>& templatePages) {
    // Cut to the number of pages a skin can hold, so no layout is read for a page that is not
    // built.
    const std::vector<std::string> pages(
        templatePages.begin(),
        templatePages.begin() +
            static_cast<std::ptrdiff_t>(
                std::min(templatePages.size(), static_cast<std::size_t>(skin::kMaxPages))));
    // The folder and the page list are captured as copies, because the caller goes on changing the
    // workspace while the read runs. With 8 usable cores it is given 7 threads, with 1 it still
    // gets 1.
    auto read = [dir = ws.m_strTemplateDir, pages] {
        return wizard::LoadPageLayouts(dir, pages, std::max(1, platform::UsableCores() - 1));
    };
    try {
        // std::async throws std::system_error when no thread can be started; the deferred form
        // then does the same work inside get(). A future made here also waits in its destructor,
        // so a build that returns early first lets the read end.
        return std::async(std::launch::async, read);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, read);
    }
}

// Decodes every page's own picture once before anything on disk changes, and checks each page's
// scale against it, so a bad picture or scale never costs an archived skin the user agreed to
// replace; the skin's picture is kept loaded.
int CheckPictures(skin::SkinWorkspace& ws, const BuildOptions& o,
                  const std::vector<std::string>& templatePages) {
    // The path of the picture now in the workspace. Pages that follow one another with the same
    // picture are checked against one decode.
    std::string loaded;
    const auto load = [&](const std::string& picture) {
        if (picture == loaded)
            return true;
        // Forgotten before the load, so that after a failure the old path is not taken for what
        // the workspace holds.
        loaded.clear();
        if (!ws.m_picture.LoadFromFile(picture))
            return false;
        loaded = picture;
        return true;
    };
    // Goes through all the template's pages, also those beyond the number a skin can hold.
    for (const std::string& page : templatePages) {
        const ResolvedPage r = Resolve(o, page);
        if (!load(r.picture))
            return ReportFailure(r.picture, imaging::ImageErrorName(ws.m_picture.LastError()));
        std::string reason;
        // A refused scale is a mistake in the command line and ends with kExitUsage, while a
        // picture that does not load ends with the code of an ordinary failure.
        if (!ScaleOf(ws, r, &reason)) {
            ReportFailure(r.picture, reason);
            return kExitUsage;
        }
    }
    // The last page may have loaded a picture of its own; this brings back the skin's picture,
    // which BuildPages takes to be the loaded one.
    if (!load(*o.base.picture))
        return ReportFailure(*o.base.picture, imaging::ImageErrorName(ws.m_picture.LastError()));
    return kExitOk;
}

// A canvas drawn for one picture at one geometry, kept for the pages that show the same.
struct DrawnCanvas {
    // The canvas is shared and const because several pages, made on different threads, can read
    // the same one.
    std::string picture;
    wizard::PageGeometry geometry;
    std::shared_ptr<const platform::Surface> canvas;

    // The blend is left out on purpose: it is handed to StagePages with the page and has no part
    // in the drawing, so pages that differ in blend alone share a canvas.
    bool Shows(const std::string& p, const wizard::PageGeometry& g) const {
        return picture == p && geometry.scale == g.scale && geometry.hpos == g.hpos &&
               geometry.vpos == g.vpos;
    }
};

// The first failure among the staged pages, in page order, reported; kExitOk when none.
int ReportStaged(const std::vector<wizard::StagedPage>& staged, const std::string& skin) {
    // The pages may finish in any order, but the list is in page order, so the same failures lead
    // to the same message. A page that was not begun is put down to an interrupt.
    for (const wizard::StagedPage& page : staged) {
        if (!page.begun)
            return Interrupted(skin);
        if (page.unreadable)
            return ReportFailure(page.unreadable->path,
                                 imaging::ImageErrorName(page.unreadable->error));
        if (page.writeError != imaging::PageWriteError::None)
            return ReportFailure(page.path, imaging::PageWriteErrorName(page.writeError));
    }
    return kExitOk;
}

// Composes, mixes and writes every page of the staged skin; each page's text-area pixels, as
// stored, go to textPixels when given. The canvases are drawn here, in page order, by the one
// thread that holds the picture; the rest of each page is made on the cores.
int BuildPages(skin::SkinWorkspace& ws, const BuildOptions& o,
               const std::vector<wizard::PageLayout>& layouts, wizard::PageTextPixels* textPixels) {
    // Relies on CheckPictures having left the skin's picture loaded; nothing is loaded here until
    // a page asks for another.
    std::string loaded = *o.base.picture;
    std::vector<DrawnCanvas> drawn;
    std::vector<wizard::PageToStage> pages;
    for (int i = 0; i < ws.m_nPageCount; ++i) {
        if (InterruptScope::Interrupted())
            return Interrupted(o.skinName);
        const std::string& page = ws.m_aPageNumbers[static_cast<std::size_t>(i)];
        ResolvedPage r = Resolve(o, page);
        // The workspace holds one picture at a time, so pages using A, B, A load A again, even if
        // its canvas is already drawn: the scale below is worked out from the loaded picture.
        if (r.picture != loaded) {
            if (!ws.m_picture.LoadFromFile(r.picture))
                return ReportFailure(r.picture, imaging::ImageErrorName(ws.m_picture.LastError()));
            loaded = r.picture;
        }
        r.geometry.scale = ScaleOf(ws, r, nullptr).value_or(100);  // checked before staging
        // Five pages with one picture, scale and position need one drawing, whatever their blend
        // and depth.
        auto same = std::find_if(drawn.begin(), drawn.end(), [&](const DrawnCanvas& d) {
            return d.Shows(r.picture, r.geometry);
        });
        if (same == drawn.end()) {
            auto canvas =
                std::make_shared<platform::Surface>(imaging::kPageWidth, imaging::kPageHeight);
            if (const imaging::ImageError e =
                    wizard::DrawPageCanvas(*canvas, ws.m_picture, r.geometry);
                e != imaging::ImageError::None)
                return ReportFailure(r.picture, imaging::ImageErrorName(e));
            // The insert can move the vector's elements, so the iterator is taken anew from its
            // result.
            same = drawn.insert(drawn.end(), DrawnCanvas{r.picture, r.geometry, canvas});
        }
        const auto layout =
            std::find_if(layouts.begin(), layouts.end(),
                         [&](const wizard::PageLayout& l) { return l.number == page; });
        // Holds a pointer into `layouts`, which therefore has to live until StagePages returns; it
        // is null when no layout was read for the page.
        pages.push_back({page, same->canvas, r.geometry.blend, r.depth,
                         layout != layouts.end() ? &*layout : nullptr});
    }
    // The last argument lets the page work ask whether the user has interrupted; the one before it
    // asks for the text-area pixels only when the caller has a place for them.
    const std::vector<wizard::StagedPage> staged = wizard::StagePages(
        ws, pages, o.dither, textPixels != nullptr, [] { return InterruptScope::Interrupted(); });
    if (const int rc = ReportStaged(staged, o.skinName); rc != kExitOk)
        return rc;
    // Filled after the check above, so a failed build hands back no pixels.
    if (textPixels)
        for (const wizard::StagedPage& page : staged)
            textPixels->push_back(page.textPixels);
    return kExitOk;
}

// The staged skin into the archive, its text files stamped with the font colour first.
int FinishInArchive(skin::SkinWorkspace& ws, const std::string& archiveDir) {
    // The description and the font colour are written into the staged files, so both must come
    // before the move to the archive. A failure of either is only a warning and the skin is still
    // placed.
    if (const auto failure = wizard::WriteStagedDescription(ws))
        std::fprintf(stderr,
                     "paltrune-cli: warning: %s; the skin keeps the template's description\n",
                     TerminalSafe(*failure).c_str());
    for (const std::string& file : wizard::StampStagedFontColor(ws))
        std::fprintf(stderr, "paltrune-cli: warning: %s: cannot write the font colour\n",
                     TerminalSafe(file).c_str());
    const wizard::ArchiveMoveReport report = wizard::ReplaceArchivedSkin(ws);
    if (report.Complete())
        return kExitOk;
    // Names that could not be put back are told first, before the interrupt or the general failure
    // decides the exit code.
    for (const std::string& name : report.stuck)
        std::fprintf(stderr,
                     "paltrune-cli: %s: could not be put back as it was; the next command "
                     "finishes placing the skin\n",
                     TerminalSafe(archiveDir + name).c_str());
    std::string files;
    for (const wizard::ArchiveMoveReport::LeftStaged& file : report.left)
        files += (files.empty() ? "" : ", ") + file.name + " (" +
                 std::string(platform::DescribeFileResult(file.why)) + ")";
    if (report.interrupted)
        return Interrupted(ws.m_strSkinName);
    // Looked up after the failed move, so the message mentions a kept skin only if files of that
    // name are in the archive now.
    const bool oldSkin =
        !skin::FilesOnly(skin::ArchiveSkinFiles(ws.m_strAppDir, ws.m_strSkinName)).empty();
    return ReportFailure(
        archiveDir,
        "the skin could not be placed whole: " + files + "; the archive is as it was" +
            (oldSkin ? ", and the archived skin " + ws.m_strSkinName + " is kept" : std::string()));
}

// Builds one skin. The checks run from cheap to costly and change nothing in the archive or the
// staging folder; each one that fails returns at once.
int RunBuild(const BuildOptions& o, const CommonOptions& common) {
    if (const auto problem = UsageProblem(o)) {
        Report(*problem);
        return kExitUsage;
    }
    skin::SkinWorkspace ws;
    // Each page is drawn once: decode only what it shows.
    ws.m_picture.SetDecodeOnDraw(true);
    ws.m_strAppDir = AppDirOf(common);
    ws.m_sharedDir = SharedDirOf(common);
    const auto templateName = ListedTemplate(ws.m_strAppDir, ws.m_sharedDir, o.templateName);
    if (!templateName)
        return ReportFailure(o.templateName, "no template of that name");
    // Uses the spelling from the list and not the one typed, so the path also holds where file
    // names differ by case.
    ws.m_strTemplateDir = wizard::TemplateDirOf(ws.m_strAppDir, *templateName, ws.m_sharedDir);
    const auto templatePages = wizard::TemplatePageNumbers(ws.m_strTemplateDir);
    if (templatePages.empty())
        return ReportFailure(ws.m_strTemplateDir, "no page masks (maskNN.bmp) in the template");
    if (const auto problem = PageProblem(o, *templateName, templatePages)) {
        Report(*problem);
        return kExitUsage;
    }
    // The archive is never created, so a build that could not be placed there is not begun.
    const std::string archiveDir = platform::ResolvePath(skin::ArchiveFolder(ws.m_strAppDir));
    // With the error code passed in, a folder that cannot be examined counts as missing and does
    // not throw.
    std::error_code ec;
    if (!std::filesystem::is_directory(platform::PathFromUtf8(archiveDir), ec))
        return ReportFailure(archiveDir, "no such folder; the archive must exist to build a skin");
    // The pages' layouts and masks are read while the picture is.
    std::future<std::vector<wizard::PageLayout>> layouts = StartReadingLayouts(ws, templatePages);
    if (const int rc = CheckPictures(ws, o, templatePages); rc != kExitOk)
        return rc;

    // Made before the staging starts, so a half-filled folder is cleared as well, and after the
    // workspace, so it is destroyed while the workspace still exists.
    const StagingGuard guard{ws};
    CliPrompter prompter(common.yes, false);
    // The archived skin of that name stays until the new one is whole in the staging folder.
    const wizard::StageReport staged = wizard::StageSkinFiles(
        ws, o.skinName, prompter, /*pagesFollow=*/true, wizard::OldSkin::ReplaceAtEnd);
    // On a refusal the guard still runs, and clears the folder only if this build got the lock.
    if (!staged.Staged())
        return Refused(o.skinName, staged, prompter);
    Warn(staged, *templateName, o.fontColor.has_value());
    const bool suggest = o.fontColor == kSuggest;
    // The triple is read without a test because the check on --font-color lets through nothing but
    // "suggest" and a well-formed triple.
    if (o.fontColor && !suggest)
        ws.m_crFontColor = *ParseRgbTriple(*o.fontColor);
    ws.m_description = o.description;
    if (o.description && !wizard::TemplateDescription(ws.m_strTemplateDir))
        std::fprintf(stderr,
                     "paltrune-cli: warning: the template %s has no page-99 text file "
                     "(text99.txt), so the skin keeps no description\n",
                     TerminalSafe(*templateName).c_str());
    // Filled only for "suggest", since the colour can be chosen only once the pages' pixels are
    // known. It has to be set before FinishInArchive stamps it into the text files.
    wizard::PageTextPixels textPixels;
    if (const int rc = BuildPages(ws, o, layouts.get(), suggest ? &textPixels : nullptr);
        rc != kExitOk)
        return rc;
    if (suggest) {
        ws.m_crFontColor = wizard::SuggestFontColor(textPixels, wizard::TemplateFontColor(ws));
        std::printf("Font colour: %s (suggested)\n",
                    skin::FormatFontColor(ws.m_crFontColor).c_str());
    }
    // The last look at the interrupt in this function before the archive is changed.
    if (InterruptScope::Interrupted())
        return Interrupted(o.skinName);
    if (const int rc = FinishInArchive(ws, archiveDir); rc != kExitOk)
        return rc;
    // The progress text is empty for a single build; in a batch it reads like "(2/5) ".
    std::printf("%sBuilt %s: %d pages in the archive\n", o.progress.c_str(),
                TerminalSafe(o.skinName).c_str(), ws.m_nPageCount);
    std::fflush(stdout);
    return kExitOk;
}

// The files of a folder whose first bytes name a picture format, in a stable order.
std::vector<std::string> PicturesIn(const std::string& folder, std::size_t& skipped) {
    // Goes by the first bytes and not by the extension, so a picture with the wrong extension is
    // still taken. Subfolders are neither entered nor counted; a file whose start cannot be read
    // counts as skipped.
    std::vector<std::string> pictures;
    platform::FileSearch search(folder + "/*");
    platform::FoundEntry entry;
    while (search.Next(entry)) {
        if (entry.isFolder)
            continue;
        // The folder and the name are joined without a separator, as Folder() already ends with
        // one.
        const std::string path = search.Folder() + entry.name;
        const auto head = platform::ReadFileStart(path, imaging::kSniffBytes);
        if (head && imaging::CodecFor(*head))
            pictures.push_back(path);
        else
            ++skipped;
    }
    return pictures;
}

// One skin per picture of the folder, each named after its file; a failed one is reported and
// the rest are still built.
int RunBatch(const BuildOptions& o, const CommonOptions& common) {
    const std::string folder = *o.base.picture;
    // One name cannot serve several skins, so it is refused before the folder is read.
    if (o.nameGiven) {
        ReportFailure(folder,
                      "a folder of pictures builds one skin per picture, named after "
                      "each file; --name cannot be given with it");
        return kExitUsage;
    }
    const std::string appDir = AppDirOf(common);
    // Asked once here, or each picture in turn would fail with the same message.
    if (!ListedTemplate(appDir, SharedDirOf(common), o.templateName))
        return ReportFailure(o.templateName, "no template of that name");
    std::size_t skipped = 0;
    const std::vector<std::string> pictures = PicturesIn(folder, skipped);
    if (pictures.empty())
        return ReportFailure(folder,
                             "no BMP, JPEG, GIF, PNG, WebP, HEIC or AVIF picture in "
                             "this folder");
    std::vector<std::string> failed;
    std::size_t built = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Leaves the loop but not the function: the summary is still printed, and as fewer skins
        // were built than there are pictures, the exit code is that of a failure.
        if (InterruptScope::Interrupted()) {
            ReportFailure("interrupted; the pictures after this one were not built");
            break;
        }
        // A fresh copy for each picture, so the name, picture and progress of one do not reach the
        // next. The --page settings are copied too and apply to every skin of the batch.
        BuildOptions one = o;
        const std::filesystem::path file = platform::PathFromUtf8(pictures[i]);
        // The file name without its extension: beach.jpg becomes the skin beach. A name that
        // breaks the rules for skins is refused by RunBuild, and that picture counts as failed.
        one.skinName = platform::Utf8FromPath(file.stem());
        one.nameGiven = true;
        one.base.picture = pictures[i];
        one.progress = "(" + std::to_string(i + 1) + "/" + std::to_string(pictures.size()) + ") ";
        // Standard output is buffered when it goes to a file or pipe, so it is flushed before each
        // build to keep its lines in order with the messages on standard error.
        std::fflush(stdout);
        // RunBuild has already reported the reason for a failure; only the name is kept, for the
        // summary.
        if (RunBuild(one, common) == kExitOk)
            ++built;
        else
            failed.push_back(one.skinName);
        std::fflush(stderr);
    }
    // With five pictures, two failures and one other file it reads "Built 3 of 5 skins; failed: a,
    // b; 1 file in the folder not a picture, skipped".
    std::string summary =
        "Built " + std::to_string(built) + " of " + std::to_string(pictures.size()) + " skins";
    if (!failed.empty()) {
        summary += "; failed: ";
        for (std::size_t i = 0; i < failed.size(); ++i)
            summary += (i ? ", " : "") + failed[i];
    }
    if (skipped > 0)
        summary += "; " + std::to_string(skipped) + " file" + (skipped == 1 ? "" : "s") +
                   " in the folder not a picture, skipped";
    std::printf("%s\n", TerminalSafe(summary).c_str());
    // Skipped files do not count against the batch; a picture that failed or was not reached does.
    return built == pictures.size() ? kExitOk : kExitFailure;
}

int RunBuildOrBatch(const BuildOptions& o, const CommonOptions& common) {
    // A missing --picture goes on to RunBuild, where UsageProblem reports it.
    if (o.base.picture && platform::KindOf(*o.base.picture) == platform::FileKind::Folder)
        return RunBatch(o, common);
    return RunBuild(o, common);
}

}  // namespace

void SetupBuild(CLI::App& app, Invocation& invocation) {
    // The parse happens after this function has returned, so the options live in a shared pointer
    // that the callbacks hold. The invocation is captured by reference and must outlast the parse.
    auto o = std::make_shared<BuildOptions>();
    CLI::App* sub = app.add_subcommand(
        "build", "Build a skin from a template and a picture and put it in the archive");
    // Its own note, then the exit codes every subcommand's help ends with.
    sub->footer(
        "Settings after --page NN apply to that page alone, --picture included; the others "
        "apply to every page.\n\n" +
        sub->get_footer());
    sub->add_option("--template", o->templateName, "Template name (see: templates)")->required();
    sub->add_option_function<std::string>(
        "--name",
        [o](const std::string& v) {
            o->skinName = v;
            // Set even for an empty value, which lets UsageProblem say that the name is empty and
            // not that it is missing.
            o->nameGiven = true;
        },
        "Name of the new skin (required, unless --picture is a folder: one skin per picture, "
        "named after its file)");
    // Kept as text until the build, because "suggest" has no colour yet. A validator accepts by
    // returning an empty string; any other text is the error shown.
    sub->add_option_function<std::string>(
           "--font-color", [o](const std::string& v) { o->fontColor = v; },
           "Font colour R,G,B, or suggest: the colour that reads best on the built pages "
           "(default: the template's page 00 text file)")
        ->check(CLI::Validator(
            [](std::string& v) {
                return v == kSuggest || ParseRgbTriple(v) ? std::string()
                                                          : "expected R,G,B each 0 ... 255 or "
                                                            "suggest";
            },
            ""))
        ->type_name("R,G,B");
    sub->add_flag("--dither", o->dither,
                  "Smooth colours: diffuse the error of 16-bit pages (no effect at 24 bits)");
    // Without trigger_on_parse this applies to the whole skin wherever it stands, also after a
    // --page.
    sub->add_option_function<std::string>(
        "--description", [o](const std::string& v) { o->description = v; },
        "Description shown in the library (at most 259 bytes; longer text is cut; default: the "
        "template's)");
    // Accepts any text; whether the path is a folder or a picture that loads is found out when the
    // command runs.
    const CLI::Validator any([](std::string&) { return std::string(); }, "");
    AddPageOption<std::string>(
        *sub, o, "--picture", &PageSettings::picture,
        "Picture: BMP, JPEG, GIF, PNG, WebP, HEIC or AVIF, or a folder of them "
        "(required)",
        "FILE", any);
    // The validator sees the text alone. The upper limit depends on the size of the picture, so
    // ScaleOf checks the value again once that is loaded.
    AddPageOption<std::string>(*sub, o, "--scale", &PageSettings::scale,
                               "Scale: the picture is drawn at 100/N of its size; 100 ... 800, or "
                               "up to the scale that fits the whole picture, or fit (100)",
                               "N|fit", ScaleValidator());
    AddPageOption<int>(*sub, o, "--hpos", &PageSettings::hpos,
                       "Horizontal position 0 ... 100, 50 centres (50)", "INT", CLI::Range(0, 100));
    AddPageOption<int>(*sub, o, "--vpos", &PageSettings::vpos,
                       "Vertical position 0 ... 100, 50 centres (50)", "INT", CLI::Range(0, 100));
    AddPageOption<int>(*sub, o, "--blend", &PageSettings::blend,
                       "Blend 0 (layout alone) ... 200 (picture alone) (100)", "INT",
                       CLI::Range(0, 200));
    AddPageOption<int>(*sub, o, "--depth", &PageSettings::depth, "Bits per pixel, 16 or 24 (16)",
                       "16|24", CLI::IsMember({16, 24}));
    sub->add_option_function<std::string>(
           "--page",
           [o](const std::string& page) {
               // Starts an empty set of settings that Current then hands to the options after it.
               // It must run during the parse, like those options, or they would find no page to
               // go to.
               o->pages.push_back({page, {}});
           },
           "Page number NN whose own settings follow")
        ->trigger_on_parse();
    // Runs once the subcommand has been parsed, when all page settings are in place; the result
    // leaves through the invocation's exit code.
    sub->callback(
        [o, &invocation] { invocation.exitCode = RunBuildOrBatch(*o, invocation.common); });
}

}  // namespace cli
