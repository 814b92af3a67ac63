#pragma once
// Changing a set of files in one folder whole: replacing, adding and removing them so that the
// folder holds the old set or the new one, never a mix, whatever fails and wherever a kill lands.
//
// On disk, beside the targets, under names no skin's rule takes (they begin with '.' and hold no
// other dot: a dot of the target T is written %2E, a '%' %25; skin/SkinFileList.h):
//   ".T~n"             the new file for target T, prepared whole before anything old is touched
//   ".T~d"             an empty mark: T is to go
//   ".paltrune-change" written when every new file is ready: from here on the change is finished
//   ".T~o"             the old T, set aside during the commit and deleted once the change stands
// The names themselves are the journal: RecoverFolder finishes a change whose mark is there and
// undoes one whose mark is not. Every change of a folder runs under the lock of that folder
// (ArchiveLock.h), so the names found by a recovery are always those of a change that died.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/FileOps.h"
#include "skin/FolderFiles.h"

namespace skin {

inline constexpr char kChangeMark[] = ".paltrune-change";
std::string PreparedName(const std::string& target);
std::string SetAsideName(const std::string& target);
std::string RemovalName(const std::string& target);

struct [[nodiscard]] ChangeReport {
    enum class Outcome : std::uint8_t {
        Done,       // the folder holds the new set
        Unchanged,  // a step failed; the folder holds the old set, nothing of ours is left
        Broken,     // a step failed and the old set could not be brought back: stuck names it
    };
    Outcome outcome = Outcome::Done;
    std::string file;  // the file the failing step was on
    platform::FileResult why = platform::FileResult::Ok;
    std::vector<std::string> stuck;  // Broken: targets that hold neither their old nor new file
    bool leftovers = false;          // Done, but a set-aside file would not go (the next start)
    bool interrupted = false;        // Unchanged because the user asked to stop before the commit

    bool Done() const { return outcome == Outcome::Done; }
};

// "Sky00.bmp: the disk is full; nothing was changed" ... for a report that is not Done.
std::string DescribeChangeFailure(const ChangeReport& report);

class SkinTransaction {
  public:
    // The folder's earlier changes that a kill interrupted are finished or undone first.
    explicit SkinTransaction(FolderFiles& files);
    // The same, judged from names: the folder's Names() as the caller read them under the lock,
    // so that one listing serves it and the caller.
    SkinTransaction(FolderFiles& files, const std::vector<std::string>& names);
    // A change that was not committed takes back what it prepared.
    ~SkinTransaction();
    SkinTransaction(const SkinTransaction&) = delete;
    SkinTransaction& operator=(const SkinTransaction&) = delete;

    // Preparing: nothing old is touched. Each returns false when its step failed; Commit then
    // reports Unchanged with the first such step and takes back what was prepared.
    // target gets a new file holding bytes.
    bool Write(const std::string& target, std::span<const std::uint8_t> bytes);
    // target gets the desktop file at source: moved there (keepSource false) or linked or copied
    // (true). Desktop folders only.
    bool Adopt(const std::string& target, const std::string& source, bool keepSource);
    // The caller has put target's new file whole at PreparedName(target) in the folder.
    void Prepared(const std::string& target);
    // target (an existing file) goes, unless a new file prepared before reaches the same file.
    bool Remove(const std::string& target);
    // Whether a step has failed (or Fail was called): the change will not be made.
    bool Failed() const { return m_failure.why != platform::FileResult::Ok; }

    // Sets the old files aside, puts the new ones in place and deletes the old; an interrupt noted
    // before (platform/Interrupt.h) makes it Unchanged instead, one noted during it waits until the
    // change stands. A failure takes
    // back every step, so the folder holds its old files again; only when even that fails is the
    // report Broken (the mark stays, and the next start finishes the change).
    ChangeReport Commit();
    // Takes back what was prepared; the folder is as it was.
    void Abandon();

    // Fails the change from here on (an interrupted command); Commit then reports Unchanged.
    void Fail(const std::string& file, platform::FileResult why);

  private:
    struct Entry {
        std::string target;
        bool place = false;     // a new file goes in; otherwise the target goes
        bool setAside = false;  // the old target is at SetAsideName
        bool placed = false;    // the new file is at the target
    };
    // Notes an interrupt as the change's failure; whether the change stops for one.
    bool Stopping();
    bool Note(const std::string& target, bool place, platform::FileResult result);
    ChangeReport TakeBack(std::size_t through, ChangeReport report);
    void Clean(bool committed, ChangeReport* report);

    FolderFiles& m_files;
    std::vector<Entry> m_entries;
    ChangeReport m_failure;
    bool m_open = true;
};

struct [[nodiscard]] RecoveryReport {
    enum class Action : std::uint8_t { None, Finished, Undone };
    Action action = Action::None;
    std::size_t files = 0;              // targets the recovery finished or undid
    std::vector<std::string> problems;  // names it could not settle; they stay for the next start

    bool Settled() const { return problems.empty(); }
};

// Finishes (the mark is there) or undoes (it is not) a change a kill left in the folder.
RecoveryReport RecoverFolder(FolderFiles& files);
// The same from names, the folder's Names() read under the lock just before; nothing is asked
// of the folder when they hold no private name.
RecoveryReport RecoverFolder(FolderFiles& files, const std::vector<std::string>& names);

// The folder's Names() once RecoverFolder has settled what a kill left there: one listing when
// there was nothing to settle, another after the recovery changed the folder. Under the lock, they
// serve a change (SkinTransaction's second form) and its caller alike. The recovery's report goes
// to *recovery when asked for.
std::vector<std::string> SettledNames(FolderFiles& files, RecoveryReport* recovery = nullptr);

// "finished an interrupted change of 3 files in /x/archive/" ...; empty when nothing was done.
std::string DescribeRecovery(const RecoveryReport& report, const std::string& where);

}  // namespace skin
