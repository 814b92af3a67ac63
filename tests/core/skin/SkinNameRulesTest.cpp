/*
 * Checks which skin names are accepted. SkinNameProblem returns nothing for a usable name and
 * otherwise a message for the user. A name has to be valid UTF-8 without control or reserved
 * characters, and short enough for both the handheld's path and the desktop's file name.
 */
#include "skin/SkinNameRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SkinNameRulesTest, Table) {
    // "\storage card\my documents\skins\" is 33 units and "NN.bmp" 6: 220 units fit 259.
    struct Row {
        const char* name;
        // Raw bytes, some of them deliberately not UTF-8. "\xC0\xAF" is a slash in overlong form,
        // which a lenient decoder would turn into a separator; "\xED\xA0\x80" would be U+D800 and
        // "\xF4\x90\x80\x80" U+110000.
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
        {"220 units fit", std::string(220, 'a'), true},
        {"221 units do not", std::string(221, 'a'), false},
        {"too many bytes for the desktop",
         std::string(125 * 2, 'a')
             .replace(0, 250,
                      [] {
                          // 125 two-byte characters are only 125 units for the handheld but 250
                          // bytes; with the six of "NN.bmp" that makes 256, one more than the 255
                          // usual on Linux file systems.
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
        // A refusal without a text would leave the user with no reason.
        if (problem) {
            EXPECT_FALSE(problem->empty()) << row.name;
        }
    }
}

TEST(SkinNameRulesTest, NamesTheForbiddenCharacters) {
    std::optional<std::string> problem = skin::SkinNameProblem("sky*");
    ASSERT_TRUE(problem);
    // A single forbidden character brings up the full list, so the user need not find the others
    // by trial.
    EXPECT_NE(problem->find("\\ / : * ? \" < > |"), std::string::npos);
}

}  // namespace
