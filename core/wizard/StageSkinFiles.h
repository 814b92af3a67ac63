#pragma once
// The template page's "Continue": checks the typed name, offers to delete an archived skin of that
// name, prepares an empty staging folder, records the template's page numbers, stages its layout
// images and page text files under the skin's name and reads the starting font colour.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Prompter.h"
#include "skin/SkinWorkspace.h"
#include "wizard/StepCodes.h"
#include "wizard/TemplateList.h"

namespace wizard {

// Returns StepNext when the skin is staged, StepStay when the page must open again: no name, a
// name that cannot be one literal file name (told with the reason), no usable template (no
// template folder chosen, or one without mask*.bmp files: told), or an archived skin of that
// name the user keeps. A template of more than kMaxPages masks builds the first kMaxPages pages
// and says so. pagesFollow: the caller writes every page next, before anything else reads the
// staging folder, and gives up on the skin when a write fails (the command line): the layout
// images those pages replace are then not copied first. The staged files come out the same.
std::int16_t StageSkinFiles(skin::SkinWorkspace& workspace, const std::string& typedName,
                            platform::Prompter& prompter, bool pagesFollow = false);

// The page numbers of a template folder: the last two characters of every mask*.bmp file's
// title, in search order, all of them (not capped).
std::vector<std::string> TemplatePageNumbers(const std::string& templateDir);

}  // namespace wizard
