/*
 * Checks two related rules: SkinNameProblem judges the name a user gives a skin, FileNameProblem a
 * complete file name. Both return nothing for a good name and a readable reason for a bad one. The
 * tables run through forbidden characters, device names, and for skin names also broken UTF-8 and
 * length limits; the last test checks that the reason lists the characters that are not allowed.
 */
#include "skin/SkinNameRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A skin's name is judged as the start of a file name. "CON" passes because its page file is
// "CON00.bmp", but "con.old" would give "con.old00.bmp", where the part before the first dot is a
// device.
TEST(SkinNameRulesTest, Table) {
    // "\storage card\my documents\skins\" is 33 units and "NN.bmp" 6: 220 units fit 259.
    struct Row {
        const char* name;
        // Some literals in these tables are split in two because a hex escape takes in as many hex
        // digits as follow: "\xAFb" would be read as one escape, not as a byte and the letter b.
        std::string skin;
        bool accepted;
    } rows[] = {
        {"plain", "sunset", true},
        {"one blank", " ", true},
        {"dots", "..", true},
        {"blanks and dots", "my skin v1.", true},
        {"non-ASCII",
         "M\xC3\xBC"
         "ller",
         true},
        {"star", "sky*", false},
        {"question mark", "s?y", false},
        {"slash", "../x", false},
        {"backslash", "a\\b", false},
        {"colon", "c:x", false},
        {"quote", "a\"b", false},
        {"less", "a<b", false},
        {"greater", "a>b", false},
        {"bar", "a|b", false},
        {"tab", "a\tb", false},
        {"line feed", "a\nb", false},
        {"delete", "a\x7F", false},
        {"four-byte character", "sky\xF0\x9F\x8C\x85", true},
        {"byte of no character", "sky\xFF", false},
        {"stray continuation byte", "\x80sky", false},
        {"character cut short", "sky\xC3", false},
        {"overlong slash",
         "a\xC0\xAF"
         "b",
         false},
        {"surrogate", "a\xED\xA0\x80", false},
        {"past U+10FFFF", "a\xF4\x90\x80\x80", false},
        {"device name alone", "CON", true},
        {"device name before a dot", "con.old", false},
        {"device name and blanks before a dot", "NUL  .x", false},
        {"port before a dot", "com1.", false},
        {"port with superscript", "LPT\xC2\xB9.x", false},
        {"no port", "COM10.x", true},
        {"220 units fit", std::string(220, 'a'), true},
        {"221 units do not", std::string(221, 'a'), false},
        {"too many bytes for the desktop",
         std::string(125 * 2, 'a')
             .replace(0, 250,
                      [] {
                          // 125 two-byte characters are 125 units, well within the 220 that fit,
                          // but 250 bytes. With the 6 of "NN.bmp" that makes 256, one more than
                          // the 255 many desktop file systems allow for a name.
                          std::string s;
                          for (int i = 0; i < 125; ++i)
                              s += "\xC3\xA9";
                          return s;
                      }()),
         false},
    };
    for (const Row& row : rows) {
        std::optional<std::string> problem = skin::SkinNameProblem(row.skin);
        EXPECT_EQ(!problem.has_value(), row.accepted) << row.name;
        if (problem) {
            // A refusal without words would leave the user with no reason to read.
            EXPECT_FALSE(problem->empty()) << row.name;
        }
    }
}

// Here the name is complete, so its end counts: a trailing dot or blank is refused, though the
// skin name "my skin v1." passes above because a page number and extension follow it. "CON" alone
// is refused for the same reason.
TEST(SkinNameRulesTest, FileNamesTheHandheldAndWindowsCanStore) {
    struct Row {
        const char* label;
        std::string name;
        const char* problem;  // part of the reason; nullptr: stored
    } rows[] = {
        {"page file", "lake00.bmp", nullptr},
        {"blank, dots and brackets", "my lake v1.[a]+;=,00.bmp", nullptr},
        {"leading blank and dot", " .lake00.bmp", nullptr},
        {"star", "lake*?.bmp", "cannot store"},
        {"question mark", "lake0?.bmp", "cannot store"},
        {"colon", "lake:1.bmp", "cannot store"},
        {"quote", "lake\"1.bmp", "cannot store"},
        {"less", "lake<1.bmp", "cannot store"},
        {"greater", "lake>1.bmp", "cannot store"},
        {"bar", "lake|1.bmp", "cannot store"},
        {"slash", "la/ke00.bmp", "cannot store"},
        {"backslash", "la\\ke00.bmp", "cannot store"},
        {"control character",
         "lake\x01"
         "1.bmp",
         "cannot store"},
        {"delete",
         "lake\x7F"
         "1.bmp",
         "cannot store"},
        {"trailing dot", "lake00.bmp.", "ends in a dot"},
        {"trailing blank", "lake00.bmp ", "ends in a dot or a space"},
        {"device", "CON", "keeps for a device"},
        {"device in lower case with extension", "nul.txt", "keeps for a device"},
        {"device with two extensions", "Aux.tar.gz", "keeps for a device"},
        {"device with blanks before the dot", "PRN  .bmp", "keeps for a device"},
        {"port", "com1.bmp", "keeps for a device"},
        {"port zero", "LPT0.txt", "keeps for a device"},
        {"port with superscript", "COM\xC2\xB3.bmp", "keeps for a device"},
        {"two-digit port", "COM10.bmp", nullptr},
        {"device inside a name", "CONSOLE.bmp", nullptr},
        {"device then page number", "CON00.bmp", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const std::optional<std::string> problem = skin::FileNameProblem(row.name);
        // Rows with a null reason end here, since the search below needs a text to look for.
        if (!row.problem) {
            EXPECT_EQ(problem, std::nullopt);
            continue;
        }
        // Stops the test before an empty result is dereferenced; the rows after it are then not
        // run.
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(row.problem), std::string::npos) << *problem;
    }
}

TEST(SkinNameRulesTest, NamesTheForbiddenCharacters) {
    std::optional<std::string> problem = skin::SkinNameProblem("sky*");
    ASSERT_TRUE(problem);
    // The whole list of nine characters is expected, although the name holds just the star.
    EXPECT_NE(problem->find("\\ / : * ? \" < > |"), std::string::npos);
}

}  // namespace
