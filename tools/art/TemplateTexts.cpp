/*
 * Builds the text that goes beside each page's bitmaps: a colour line, then key=value lines for
 * the page's areas, then a button block shared by the pages of a template. The numbers are page
 * pixels that repeat what the painters draw, so moving a band, window or button means changing
 * both places. The description functions supply the text of page 99 instead, and WriteTemplate
 * chooses between the two.
 */
#include "tools/art/TemplateTexts.h"

#include <initializer_list>

namespace art {
namespace {

// Ends every line with "\r\n", the last one included, so that a button block can be appended
// directly; without it button1 would run on from the last key's value.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// Five boxes 42 wide at a step of 46, which leaves 4 pixels between neighbours: 7 to 49, then 53
// to 95. The two title buttons are 20 wide and lie inside the title box 0,0,240,25.
const char* const kClassicButtons =
    "button1=home,7,259,49,288\r\nbutton2=back,53,259,95,288\r\nbutton3=up,99,259,141,288\r\n"
    "button4=down,145,259,187,288\r\nbutton5=settings,191,259,233,288\r\n"
    "titlebutton1=minimise,192,4,212,21\r\ntitlebutton2=close,216,4,236,21\r\n";

// These entries carry two numbers instead of a four-number box: points 50 apart on one line at y =
// 270.
const char* const kHorizonButtons =
    "button1=home,20,270\r\nbutton2=programs,70,270\r\nbutton3=files,120,270\r\n"
    "button4=settings,170,270\r\nbutton5=back,220,270\r\n";

// Shared by Tiles and Clockface. The boxes are 52 wide at a step of 80, so their middles fall at
// 40, 120 and 200, where PaintDock draws its glyphs.
const char* const kThreeButtons =
    "button1=back,14,265,66,289\r\nbutton2=home,94,265,146,289\r\n"
    "button3=settings,174,265,226,289\r\n";

// Shared by Nightfall and Frame. The boxes are 26 square around x = 36, 92, 148 and 204 and y =
// 274, matching the discs drawn by PaintDots and PaintButtons.
const char* const kFourButtons =
    "button1=back,23,261,49,287\r\nbutton2=home,79,261,105,287\r\n"
    "button3=programs,135,261,161,287\r\nbutton4=settings,191,261,217,287\r\n";

}  // namespace

// The default case stands first but is taken only when no other matches, so page 0 and any unknown
// number get the main menu. Its items box is 216 high, which divides into six rows of 36.
std::string ClassicPageText(int page) {
    switch (page) {
        default:
            return Lines({"255,255,255", "page=00", "name=Main Menu", "font=Tahoma,11,bold",
                          "title=0,0,240,25", "items=8,32,232,248", "rows=6", "align=left",
                          "shadow=1"}) +
                   kClassicButtons;
        // The list's height of 216 holds exactly eight rows of 27. Icons start at 11, left of the
        // list's edge at 36, and the scrollbar lies to its right from 222.
        case 1:
            return Lines({"255,255,255", "page=01", "name=Programs", "font=Tahoma,10",
                          "title=0,0,240,25", "list=36,32,216,248", "rowheight=27",
                          "icons=11,34,20", "scrollbar=222,32,232,245"}) +
                   kClassicButtons;
        // The four settings are 27 apart and start below the clock box, which ends at 126.
        case 2:
            return Lines({"255,255,255", "page=02", "name=Settings", "font=Tahoma,10",
                          "title=0,0,240,25", "clock=12,40,228,126", "setting1=brightness,147",
                          "setting2=sound,174", "setting3=backlight,201", "setting4=power,228"}) +
                   kClassicButtons;
    }
}

// Every page keeps the same status strip and button block, so these stay put from page to page; an
// unknown number falls back to the home page.
std::string HorizonPageText(int page) {
    switch (page) {
        default:
            return Lines({"255,240,214", "page=00", "name=Home", "font=Tahoma,12,bold",
                          "status=0,0,240,20", "clock=16,30,224,80", "items=16,150,224,228",
                          "align=center"}) +
                   kHorizonButtons;
        case 1:
            return Lines({"255,240,214", "page=01", "name=Programs", "font=Tahoma,10",
                          "status=0,0,240,20", "list=44,108,224,246", "rowheight=23",
                          "icons=14,110,22"}) +
                   kHorizonButtons;
        // Three cards 62 high at a step of 70, so 8 pixels separate them.
        case 2:
            return Lines({"255,240,214", "page=02", "name=Settings", "font=Tahoma,10",
                          "status=0,0,240,20", "card1=12,30,228,92", "card2=12,100,228,162",
                          "card3=12,170,228,232"}) +
                   kHorizonButtons;
        case 3:
            return Lines({"255,240,214", "page=03", "name=Files", "font=Tahoma,9",
                          "status=0,0,240,20", "grid=14,30,226,236", "columns=3", "rows=3"}) +
                   kHorizonButtons;
    }
}

// Page 0 asks for 3 × 3 items, the nine tiles the description promises. On page 1 the list's
// height of 224 holds exactly eight rows of 28.
std::string TilesPageText(int page) {
    if (page == 1)
        return Lines({"034,040,056", "page=01", "name=Programs", "font=Tahoma,10",
                      "title=0,0,240,24", "list=40,30,230,254", "rowheight=28", "icons=16,34,20"}) +
               kThreeButtons;
    return Lines({"034,040,056", "page=00", "name=Home", "font=Tahoma,7", "title=0,0,240,24",
                  "items=8,30,232,254", "rows=3", "columns=3", "align=center"}) +
           kThreeButtons;
}

std::string NightfallPageText(int page) {
    if (page == 1)
        return Lines({"236,238,255", "page=01", "name=Tonight", "font=Tahoma,10",
                      "title=0,0,240,28", "clock=20,36,220,110", "list=20,124,220,252",
                      "rowheight=21"}) +
               kFourButtons;
    return Lines({"236,238,255", "page=00", "name=Night Menu", "font=Tahoma,10", "title=0,0,240,28",
                  "items=32,40,224,240", "rows=7", "align=left"}) +
           kFourButtons;
}

// The title box ends at 32, just above the line painted at 33. Page 0 puts its caption at 218,
// below the window that ends at 214; page 1 starts its list at 158, below the shorter window's
// 150.
std::string FramePageText(int page) {
    if (page == 1)
        return Lines({"070,048,030", "page=01", "name=Album", "font=Tahoma,10", "title=0,8,240,32",
                      "list=18,158,222,252", "rowheight=23"}) +
               kFourButtons;
    return Lines({"070,048,030", "page=00", "name=Frame", "font=Tahoma,10", "title=0,8,240,32",
                  "items=18,218,222,256", "rows=2", "align=center"}) +
           kFourButtons;
}

// Both clock boxes lie inside the top band painted for their page. The three items share a height
// of 66, or 22 each, the same as the list's rowheight on page 1.
std::string ClockfacePageText(int page) {
    if (page == 1)
        return Lines({"255,255,255", "page=01", "name=Alarms", "font=Tahoma,10",
                      "clock=10,10,230,74", "list=14,148,226,256", "rowheight=22"}) +
               kThreeButtons;
    return Lines({"255,255,255", "page=00", "name=Clock", "font=Tahoma,11,bold",
                  "clock=10,12,230,94", "items=14,190,226,256", "rows=3", "align=left"}) +
           kThreeButtons;
}

// One line ending in "*" and "\r\n", like the descriptions below. The page count leaves out 99:
// the recipe's 0, 1, 2 and 99 make three pages, so adding a page means editing this sentence too.
std::string ClassicDescription() {
    return "Classic: a calm blue-grey layout with a title bar along the top, five buttons along "
           "the bottom and your picture in between. Three pages: menu, program list and "
           "settings.*\r\n";
}

std::string HorizonDescription() {
    return "Horizon: your picture fills the screen from edge to edge under a slim status strip, "
           "with a curved dock of five round buttons. Four pages: home, programs, settings and "
           "files.*\r\n";
}

std::string TilesDescription() {
    return "Tiles: a light layout with nine icon tiles on frosted glass over your picture and "
           "dark text. Two pages: the tile grid and a program list.*\r\n";
}

std::string NightfallDescription() {
    return "Nightfall: your picture under a starry night-blue veil, with light text, a crescent "
           "moon and four round buttons. Two pages: a menu and a clock above a list.*\r\n";
}

std::string FrameDescription() {
    return "Frame: your picture whole in a cream photo mount with a wooden rim, the text on the "
           "mount below it. Two pages: a large picture with a caption and a smaller one above a "
           "list.*\r\n";
}

std::string ClockfaceDescription() {
    return "Clockface: your picture from edge to edge, a large clock on a dark band at the top "
           "and only three items below. Two pages: the clock and a smaller clock above a short "
           "list.*\r\n";
}

}  // namespace art
