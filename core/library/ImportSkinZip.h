#pragma once
// Bringing a shared skin zip into the archive.
#include <optional>
#include <string>
#include <vector>

#include "library/SkinZip.h"
#include "platform/Prompter.h"
#include "skin/FolderFiles.h"

namespace library {

enum class [[nodiscard]] ImportOutcome{
    Imported,
    Refused,    // a check failed or the files could not be placed; refusal says why
    Kept,       // a skin of that name is in the archive and the user kept it
    OtherName,  // the user asked to import it under another name: nothing was written
};

struct [[nodiscard]] ImportReport {
    ImportOutcome outcome = ImportOutcome::Refused;
    std::string skinName;            // the name the skin has (or would have) in the archive
    std::vector<std::string> files;  // the files placed, in the zip's order
    std::optional<ZipRefusal> refusal;
};

// Reads and checks the zip (SkinZip.h), renames its files to newName when that is not empty,
// asks the existing-skin question when the archive holds a skin of that name, then places the
// files whole or not at all. Nothing is written unless every check passed and the user agreed.
// With offerOtherName the question is ExistingSkinImportQuestion, whose "Import as…" ends the
// import as OtherName.
ImportReport ImportSkinZip(const std::string& appDir, const std::string& zipPath,
                           const std::string& newName, platform::Prompter& prompter,
                           bool offerOtherName = false);

// The import's second half, for a skin from outside already read and checked (a zip, the
// handheld): renames the files to newName when that is not empty (a name its callers have
// checked before reading anything), then under the archive's lock
// asks the existing-skin question as ImportSkinZip does and places the files whole or not at all.
// source names where the skin came from in refusals; archive, when given, stands for the archive
// folder's files (a test's fault injection).
ImportReport ImportSkinContent(const std::string& appDir, SkinZipContent content,
                               const std::string& newName, platform::Prompter& prompter,
                               bool offerOtherName, const std::string& source,
                               skin::FolderFiles* archive = nullptr);

// "The skin named "NAME" already exists in the skin Archive. ..." with Replace, Import as… and
// Cancel, Cancel the default.
platform::Message ExistingSkinImportQuestion(const std::string& skinName);

// The application's message for a refused import: "ENTRY: REASON".
platform::Message ImportRefusalMessage(const ZipRefusal& refusal);

}  // namespace library
