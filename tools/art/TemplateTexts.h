#pragma once
// The page text files of the sample templates: the 11-byte font-colour prefix, then key=value
// lines for the menu program (CRLF, as the handheld writes them), and the description texts.
#include <string>

namespace art {

// Page 00's text for any page number without one of its own.
std::string ClassicPageText(int page);
std::string HorizonPageText(int page);
std::string TilesPageText(int page);
std::string NightfallPageText(int page);
std::string FramePageText(int page);
std::string ClockfacePageText(int page);
// Free text closed by '*', well within the 260 bytes the library window reads.
std::string ClassicDescription();
std::string HorizonDescription();
std::string TilesDescription();
std::string NightfallDescription();
std::string FrameDescription();
std::string ClockfaceDescription();

}  // namespace art
