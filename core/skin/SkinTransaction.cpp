/*
 * Carries out a change of several files in stages: each step first puts a private file beside its
 * target and notes an entry, Commit then writes the change mark and renames old files aside and
 * new ones in, and Clean deletes what is no longer needed. The first failure while preparing is
 * kept in m_failure and makes Commit give up before a target is touched; a failed rename goes to
 * TakeBack instead. RecoverFolder settles a change whose process died, working from the file names
 * alone. m_open closes the object after one Commit or Abandon.
 */
#include "skin/SkinTransaction.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "platform/Interrupt.h"

namespace skin {
namespace {

using platform::FileResult;

constexpr char kPreparedTag[] = "~n";
constexpr char kSetAsideTag[] = "~o";
constexpr char kRemovalTag[] = "~d";
constexpr std::size_t kTagLength = 2;

// The target with its dots (and the escape itself) written as %2E (%25), so a private name holds
// no dot but its first and no skin's rule takes it (BelongsToSomeSkin).
std::string Escaped(const std::string& target) {
    // "Sky00.bmp" becomes "Sky00%2Ebmp". Escaping '%' too keeps the way back unique: a target that
    // itself holds "%2E" is written "%252E" and is not read back as a dot.
    std::string out;
    for (const char c : target)
        out += c == '.' ? std::string("%2E") : c == '%' ? std::string("%25") : std::string(1, c);
    return out;
}

// Strict inverse of Escaped: a bare dot, or a '%' followed by anything but 2E or 25, gives
// nothing, so a name Escaped could not have made is not taken for a private one.
std::optional<std::string> Unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.')
            return std::nullopt;
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const std::string code = text.substr(i + 1, 2);
        if (code != "2E" && code != "25")
            return std::nullopt;
        out += code == "2E" ? '.' : '%';
        i += 2;
    }
    return out;
}

std::string PrivateName(const std::string& target, const char* tag) {
    return "." + Escaped(target) + tag;
}

// The target a private name stands for, when it carries tag.
std::optional<std::string> TargetOf(const std::string& name, const char* tag) {
    // At least one character must stand between the dot and the tag, so ".~n" is refused; the
    // change mark ends in no tag and is refused too.
    if (name.size() <= kTagLength + 1 || name.front() != '.' ||
        name.compare(name.size() - kTagLength, kTagLength, tag) != 0)
        return std::nullopt;
    auto target = Unescaped(name.substr(1, name.size() - kTagLength - 1));
    if (target && target->empty())
        return std::nullopt;
    return target;
}

// A result nobody can act on at this point: the names stay, and the next recovery settles them.
void Leave(FileResult) {}

}  // namespace

std::string PreparedName(const std::string& target) {
    return PrivateName(target, kPreparedTag);
}

std::string SetAsideName(const std::string& target) {
    return PrivateName(target, kSetAsideTag);
}

std::string RemovalName(const std::string& target) {
    return PrivateName(target, kRemovalTag);
}

std::string DescribeChangeFailure(const ChangeReport& report) {
    if (report.interrupted)
        return "interrupted; nothing was changed";
    const std::string because =
        report.file + ": " + std::string(platform::DescribeFileResult(report.why));
    switch (report.outcome) {
        case ChangeReport::Outcome::Done:
            return {};
        case ChangeReport::Outcome::Unchanged:
            return because + "; nothing was changed";
        case ChangeReport::Outcome::Broken:
            break;
    }
    std::string names;
    for (const std::string& name : report.stuck)
        names += (names.empty() ? "" : ", ") + name;
    return because + ", and these files could not be brought back: " + names +
           "; the next start of Paltrune finishes the change";
}

SkinTransaction::SkinTransaction(FolderFiles& files) : SkinTransaction(files, files.Names()) {}

SkinTransaction::SkinTransaction(FolderFiles& files, const std::vector<std::string>& names)
    : m_files(files) {
    // Leftovers are settled before this change makes private names of its own, which a later
    // recovery could not tell from the old ones. If some stay, the change has failed from the
    // start.
    const RecoveryReport earlier = RecoverFolder(files, names);
    if (!earlier.Settled())
        m_failure = {ChangeReport::Outcome::Unchanged,
                     earlier.problems.front(),
                     FileResult::AlreadyExists,
                     {},
                     false};
}

SkinTransaction::~SkinTransaction() {
    Abandon();
}

bool SkinTransaction::Note(const std::string& target, bool place, FileResult result) {
    if (result == FileResult::Ok)
        m_entries.push_back({target, place});
    else
        Fail(target, result);
    return result == FileResult::Ok;
}

void SkinTransaction::Fail(const std::string& file, FileResult why) {
    if (m_failure.why == FileResult::Ok)
        m_failure = {ChangeReport::Outcome::Unchanged, file, why, {}, false};
}

bool SkinTransaction::Stopping() {
    // An earlier ordinary failure is not overwritten and does not count as stopping, so this
    // returns false for it; Commit checks for that case itself.
    if (platform::InterruptNoted() && m_failure.why == FileResult::Ok)
        m_failure = {ChangeReport::Outcome::Unchanged, "", FileResult::Failed, {}, false, true};
    return m_failure.interrupted;
}

bool SkinTransaction::Write(const std::string& target, std::span<const std::uint8_t> bytes) {
    if (Stopping())
        return false;
    return Note(target, true, m_files.Write(PreparedName(target), bytes));
}

bool SkinTransaction::Adopt(const std::string& target, const std::string& source, bool keepSource) {
    if (Stopping())
        return false;
    return Note(target, true, m_files.Adopt(PreparedName(target), source, keepSource));
}

void SkinTransaction::Prepared(const std::string& target) {
    m_entries.push_back({target, true});
}

bool SkinTransaction::Remove(const std::string& target) {
    if (Stopping())
        return false;
    // A new file that reaches the same file already replaces it; removing it too would take the
    // new one away.
    if (std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
            // SameFile asks the folder instead of comparing names, so two spellings that the
            // folder takes for one file count as one. A new file prepared after this call is not
            // seen here.
            return entry.place && m_files.SameFile(entry.target, target);
        }))
        return true;
    return Note(target, false, m_files.Write(RemovalName(target), {}));
}

ChangeReport SkinTransaction::Commit() {
    if (!m_open)
        return {ChangeReport::Outcome::Unchanged, "", FileResult::Failed, {}, false};
    if (Stopping() || m_failure.why != FileResult::Ok) {
        Abandon();
        return m_failure;
    }
    if (m_entries.empty()) {
        m_open = false;
        return {};
    }
    // The turning point on disk: a kill before this write has the next recovery undo the change, a
    // kill after it has it finished. It must follow all preparing and precede the first rename.
    if (const FileResult marked = m_files.Write(kChangeMark, {}); marked != FileResult::Ok) {
        Abandon();
        return {ChangeReport::Outcome::Unchanged, kChangeMark, marked, {}, false};
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& entry = m_entries[i];
        // The old file leaves first so the name is free for the new one; a target without an old
        // file skips this. Each flag is set after its rename succeeded, so TakeBack reverses just
        // what happened.
        if (m_files.Exists(entry.target)) {
            const FileResult aside = m_files.Rename(entry.target, SetAsideName(entry.target));
            if (aside != FileResult::Ok)
                return TakeBack(i,
                                {ChangeReport::Outcome::Unchanged, entry.target, aside, {}, false});
            entry.setAside = true;
        }
        if (entry.place) {
            const FileResult placed = m_files.Rename(PreparedName(entry.target), entry.target);
            if (placed != FileResult::Ok)
                return TakeBack(
                    i, {ChangeReport::Outcome::Unchanged, entry.target, placed, {}, false});
            entry.placed = true;
        }
    }
    ChangeReport done;
    Clean(true, &done);
    m_open = false;
    return done;
}

ChangeReport SkinTransaction::TakeBack(std::size_t through, ChangeReport report) {
    // Backwards from the entry that failed, which may be half done: through = 2 visits 2, 1, 0,
    // and testing before the decrement ends the unsigned loop at zero.
    for (std::size_t j = through + 1; j-- > 0;) {
        Entry& entry = m_entries[j];
        bool back = true;
        if (entry.placed) {
            // The new file returns to its prepared name instead of being deleted: that frees the
            // target for the old file and lets RecoverFolder still finish the change if the old
            // one cannot return.
            back = m_files.Rename(entry.target, PreparedName(entry.target)) == FileResult::Ok;
            entry.placed = !back;
        }
        if (back && entry.setAside) {
            back = m_files.Rename(SetAsideName(entry.target), entry.target) == FileResult::Ok;
            entry.setAside = !back;
        }
        if (!back)
            report.stuck.push_back(entry.target);
    }
    m_open = false;
    if (report.stuck.empty()) {
        Clean(false, nullptr);
        return report;
    }
    // The mark is still there: finishing the change is the other way to a whole folder.
    if (RecoverFolder(m_files).Settled()) {
        // The folder now holds the new set, so the change counts as done although a step failed;
        // file and why still name that step.
        report.outcome = ChangeReport::Outcome::Done;
        report.stuck.clear();
        return report;
    }
    // Clean is not run here: the private files left are what the next recovery works from.
    report.outcome = ChangeReport::Outcome::Broken;
    return report;
}

// report may be null only when committed is false, since the last step reads report->leftovers.
// After a commit the prepared files have been renamed away, so set-aside files and removal marks
// are what is left to delete.
void SkinTransaction::Clean(bool committed, ChangeReport* report) {
    const auto remove = [&](const std::string& name) {
        if (m_files.Remove(name) != FileResult::Ok && m_files.Exists(name) && report)
            report->leftovers = true;
    };
    if (!committed)
        // First, so a kill from here on undoes the change rather than finishing half of it.
        Leave(m_files.Remove(kChangeMark));
    for (const Entry& entry : m_entries) {
        if (committed && entry.setAside)
            remove(SetAsideName(entry.target));
        if (!committed && entry.place)
            remove(PreparedName(entry.target));
        if (!entry.place)
            remove(RemovalName(entry.target));
    }
    // What would not go is settled by the next start, which needs the mark to finish, not undo.
    if (committed && !report->leftovers)
        remove(kChangeMark);
}

void SkinTransaction::Abandon() {
    if (!m_open)
        return;
    m_open = false;
    Clean(false, nullptr);
}

RecoveryReport RecoverFolder(FolderFiles& files) {
    return RecoverFolder(files, files.Names());
}

RecoveryReport RecoverFolder(FolderFiles& files, const std::vector<std::string>& names) {
    RecoveryReport report;
    std::set<std::string> prepared, setAside, removals, targets;
    bool marked = false;
    for (const std::string& name : names) {
        marked = marked || name == kChangeMark;
        if (auto t = TargetOf(name, kPreparedTag))
            prepared.insert(*t);
        else if (auto t2 = TargetOf(name, kSetAsideTag))
            setAside.insert(*t2);
        else if (auto t3 = TargetOf(name, kRemovalTag))
            removals.insert(*t3);
    }
    if (!marked && prepared.empty() && setAside.empty() && removals.empty())
        return report;
    for (const auto* group : {&prepared, &setAside, &removals})
        targets.insert(group->begin(), group->end());
    report.files = targets.size();
    const auto problem = [&report](const std::string& name) { report.problems.push_back(name); };
    if (marked) {
        report.action = RecoveryReport::Action::Finished;
        for (const std::string& target : targets) {
            // With the mark and ".Sky00%2Ebmp~o" but neither "~n" nor "~d", the kill came after
            // the new file was placed: places and goes are false, the target is left alone and the
            // old file is deleted in the second pass.
            const bool places = prepared.count(target) > 0 && files.Exists(PreparedName(target));
            const bool goes = places || removals.count(target) > 0;
            // With a file under all three names it is unclear which one is the old file, so none
            // is moved.
            if (places && files.Exists(target) && files.Exists(SetAsideName(target))) {
                problem(target);
                continue;
            }
            // What stands at the target before its new file is there is the old one.
            if (goes && files.Exists(target) && !files.Exists(SetAsideName(target)) &&
                files.Rename(target, SetAsideName(target)) != FileResult::Ok) {
                problem(target);
                continue;
            }
            if (places && !files.Exists(target) &&
                files.Rename(PreparedName(target), target) != FileResult::Ok)
                problem(PreparedName(target));
        }
        // Old files are deleted only when no target has a problem; otherwise they and the mark
        // stay for another try.
        if (!report.Settled())
            return report;
        for (const std::string& target : targets) {
            for (const std::string& name : {SetAsideName(target), RemovalName(target)})
                if (files.Exists(name) && files.Remove(name) != FileResult::Ok)
                    problem(name);
        }
        // The mark goes last, so a kill before this line makes the next recovery finish again,
        // with less left to do.
        if (report.Settled() && files.Remove(kChangeMark) != FileResult::Ok)
            problem(kChangeMark);
        return report;
    }
    report.action = RecoveryReport::Action::Undone;
    // An old file returns only to a free name; if something stands there, both are kept and the
    // private name is reported.
    for (const std::string& target : setAside) {
        if (files.Exists(target) || files.Rename(SetAsideName(target), target) != FileResult::Ok)
            problem(SetAsideName(target));
    }
    for (const std::string& target : targets) {
        for (const std::string& name : {PreparedName(target), RemovalName(target)})
            if (files.Exists(name) && files.Remove(name) != FileResult::Ok)
                problem(name);
    }
    return report;
}

std::vector<std::string> SettledNames(FolderFiles& files, RecoveryReport* recovery) {
    std::vector<std::string> names = files.Names();
    RecoveryReport report = RecoverFolder(files, names);
    if (report.action != RecoveryReport::Action::None)
        names = files.Names();
    if (recovery != nullptr)
        *recovery = std::move(report);
    return names;
}

std::string DescribeRecovery(const RecoveryReport& report, const std::string& where) {
    if (report.action == RecoveryReport::Action::None)
        return {};
    // A kill between the last deletion and the removal of the mark leaves no targets, which reads
    // as a change of 0 files.
    std::string text =
        std::string(report.action == RecoveryReport::Action::Finished ? "finished" : "undid") +
        " an interrupted change of " + std::to_string(report.files) +
        (report.files == 1 ? " file in " : " files in ") + where;
    if (!report.Settled()) {
        text += "; these files could not be settled and are kept:";
        for (const std::string& name : report.problems)
            text += " " + name;
    }
    return text;
}

}  // namespace skin
