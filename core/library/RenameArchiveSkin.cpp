#include "library/RenameArchiveSkin.h"

#include <utility>
#include <vector>

#include "platform/PathResolve.h"
#include "skin/AppFolders.h"
#include "skin/SkinFileList.h"
#include "skin/SkinNameRules.h"

namespace library {

namespace {

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

struct Move {
    std::string from;
    std::string to;
};

// Takes back the moves already made, newest first; the names of files that stay renamed.
std::string Undo(const std::vector<Move>& done, const FileMover& move) {
    std::string stuck;
    for (auto it = done.rbegin(); it != done.rend(); ++it)
        if (move(it->to, it->from) != platform::FileResult::Ok)
            stuck += "\n" + it->to;
    return stuck;
}

}  // namespace

std::optional<std::string> RenameArchiveSkin(const std::string& appDir, const std::string& oldName,
                                             const std::string& newName, const FileMover& move) {
    if (newName.empty())
        return std::string("You must enter a name for your new skin");
    if (auto problem = skin::SkinNameProblem(newName))
        return problem;
    if (!skin::ArchiveSkinFiles(appDir, newName).empty())
        return "The skin named " + Quoted(newName) + " already exists in the skin Archive.";
    const std::string folder = platform::ResolvePath(skin::ArchiveFolder(appDir));
    std::vector<Move> moves;
    for (const skin::SkinFile& file : skin::FilesOnly(skin::ArchiveSkinFiles(appDir, oldName)))
        moves.push_back({folder + file.name, folder + newName + file.name.substr(oldName.size())});
    if (moves.empty())
        return "The skin named " + Quoted(oldName) + " is not in the skin Archive.";
    std::vector<Move> done;
    for (const Move& m : moves) {
        const platform::FileResult result = move(m.from, m.to);
        if (result == platform::FileResult::Ok) {
            done.push_back(m);
            continue;
        }
        const std::string because =
            m.from + ": " + std::string(platform::DescribeFileResult(result));
        const std::string stuck = Undo(done, move);
        if (stuck.empty())
            return "The skin could not be renamed (" + because +
                   "). Every file keeps its old name.";
        return "The skin could not be renamed (" + because +
               "), and these files could not get their old names back:" + stuck;
    }
    return std::nullopt;
}

}  // namespace library
