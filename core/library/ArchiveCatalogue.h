#pragma once
// The archive half of the library window: the list of archived skins, the selected skin's preview
// and description, and deleting a skin from the archive. The window binds these to its widgets.
#include <optional>
#include <string>

#include "platform/ListModel.h"
#include "platform/Prompter.h"
#include "skin/SkinTransaction.h"
#include "skin/SkinWorkspace.h"

namespace library {

// Rebuilds the list from the archive's *00.bmp files (folders passed over); nothing is selected
// afterwards. A missing archive folder gives an empty list.
void ListArchiveSkins(const skin::SkinWorkspace& workspace, platform::ListModel& list);

// The preview file of a skin: archive/S99.bmp when an entry of that name exists, otherwise
// archive/S00.bmp, spelled as on disk.
std::string ArchivePreviewPath(const std::string& appDir, const std::string& skin);

// The shown description of archive/S99.txt; empty when the file cannot be read.
std::string ReadArchiveDescription(const std::string& appDir, const std::string& skin);

// Loads the selected skin's preview into m_hPreviewDC when it loads (the previous picture stays
// otherwise) and its description into description. With no selection the empty name is looked
// up. Does not repaint.
void ShowArchivePreview(skin::SkinWorkspace& workspace, const platform::ListModel& list,
                        std::string& description);

// Deletes every file of the skin from the archive, all of them or none, under the archive's lock;
// a skin name is matched literally, so the files of "skyline" stay when "sky" goes. Nothing on
// success; otherwise the message for the user (another change holds the archive, or a file would
// not go: every file is then kept).
[[nodiscard]] std::optional<std::string> DeleteArchiveSkinFiles(const std::string& appDir,
                                                                const std::string& skin);

// Moves every file of the skin from the archive to the desktop's trash (platform/System.h), all of
// them or none, under the archive's lock. Nothing on success; otherwise the message for the user,
// every file then kept: no trash takes them, another change holds the archive, or one would not go.
[[nodiscard]] std::optional<std::string> TrashArchiveSkinFiles(const std::string& appDir,
                                                               const std::string& skin);
// "Moved the skin "sky" (4 files) to the trash."
std::string TrashedText(const std::string& skin, std::size_t files);

// DeleteArchiveSkinFiles for a caller that holds the archive's lock (the wizard, from staging on).
skin::ChangeReport RemoveSkinFilesWhole(const std::string& appDir, const std::string& skin);

// Asks whether to go on, then deletes the selected skin's files and its entry and selects the
// entry above it (the first when it was the first). Returns true when the caller must show the
// preview again and repaint; false when the user said No, nothing was selected or the skin could
// not be deleted (told in a box captioned "Delete Skin"; the entry stays).
// With toTrash the files go to the desktop's trash instead (TrashArchiveSkinFiles); trashed then
// counts them.
bool OnDeleteSkin(skin::SkinWorkspace& workspace, platform::ListModel& list,
                  platform::Prompter& prompter, bool toTrash = false,
                  std::size_t* trashed = nullptr);

}  // namespace library
