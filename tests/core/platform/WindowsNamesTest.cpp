/*
 * Runs the shared file name rules, wildcard matching, search order and lookup ignoring case, over
 * both character types. Test data is written once as narrow literals and Widen turns it into
 * strings of the type under test, so one table serves both. The rules take views, so the widened
 * strings have to outlive each call.
 */
#include "platform/WindowsNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The desktop's names are bytes and the handheld's UTF-16 units; the rules must not differ.
template <typename Char>
std::basic_string<Char> Widen(const char* ascii) {
    std::basic_string<Char> out;
    // Going through unsigned char keeps "\xE9" at 0x00E9; a signed char would be sign-extended to
    // 0xFFE9 in UTF-16.
    for (const char* c = ascii; *c; ++c)
        out.push_back(static_cast<Char>(static_cast<unsigned char>(*c)));
    return out;
}

template <typename Char>
class WindowsNamesTest : public ::testing::Test {};
using CharTypes = ::testing::Types<char, char16_t>;
TYPED_TEST_SUITE(WindowsNamesTest, CharTypes);

TYPED_TEST(WindowsNamesTest, WildcardsMatchLettersWithoutRegardToCase) {
    using View = std::basic_string_view<TypeParam>;
    // '*' may stand for nothing ("Mask.BMP") but the pattern must reach the end of the name, so
    // "mask07.bmp.txt" fails. Each '?' takes exactly one character. '@' and '`' differ by 0x20
    // just as 'A' and 'a' do, which catches folding by that bit alone.
    struct Row {
        const char* name;
        const char* pattern;
        bool matches;
    } rows[] = {
        {"sky00.bmp", "*00.bmp", true},
        {"SKY00.BMP", "*00.bmp", true},
        {"00.bmp", "*00.bmp", true},
        {"sky01.bmp", "*00.bmp", false},
        {"mask07.bmp", "mask*.bmp", true},
        {"Mask.BMP", "mask*.bmp", true},
        {"mask07.bmp.txt", "mask*.bmp", false},
        {"text00.txt", "text*.txt", true},
        {"sky00.bmp", "sky??.*", true},
        {"sky0.bmp", "sky??.*", false},
        {"README", "*.txt", false},
        {"a.txt", "*.txt", true},
        {"abc", "a*b*c", true},
        {"aXbYc", "a*b*c", true},
        {"aXbY", "a*b*c", false},
        {"", "*", true},
        {"x", "", false},
        {"README", "*.*", false},  // no dot: the desktop search adds its own rule for "*.*"
        {"[a]", "[A]", true},
        {"@", "`", false},  // only letters fold
    };
    for (const Row& row : rows) {
        const auto name = Widen<TypeParam>(row.name);
        const auto pattern = Widen<TypeParam>(row.pattern);
        EXPECT_EQ(platform::MatchesWildcards(View(name), View(pattern)), row.matches)
            << row.name << " ~ " << row.pattern;
    }
}

TYPED_TEST(WindowsNamesTest, SearchOrderIsByUpperCasedNameThenByTheNameItself) {
    using View = std::basic_string_view<TypeParam>;
    // '_' lies between the upper- and the lower-case letters: upper-casing puts "a" before it.
    const std::vector<const char*> ordered = {"A", "a", "ab", "B", "_", "\xE9"};
    // Every ordered pair is tried, equal ones included, so the relation must be strict: a name
    // never precedes itself. "\xE9" comes last only if characters compare as unsigned.
    for (std::size_t i = 0; i < ordered.size(); ++i)
        for (std::size_t k = 0; k < ordered.size(); ++k) {
            const auto a = Widen<TypeParam>(ordered[i]);
            const auto b = Widen<TypeParam>(ordered[k]);
            EXPECT_EQ(platform::PrecedesInSearchOrder(View(a), View(b)), i < k)
                << ordered[i] << " before " << ordered[k];
        }
}

TYPED_TEST(WindowsNamesTest, LookupPrefersTheFirstNameInSearchOrder) {
    using View = std::basic_string_view<TypeParam>;
    const std::vector<std::basic_string<TypeParam>> names = {
        Widen<TypeParam>("archivex"), Widen<TypeParam>("archive"), Widen<TypeParam>("ARCHIVE"),
        Widen<TypeParam>("Archive")};
    // The lookup is handed a function that offers it the names one by one. "ARCHIVE" comes third
    // here, so stopping at the first match, "archive", would fail; "archivex" shows that a prefix
    // is not enough.
    const auto offerAll = [&](auto offer) {
        for (const auto& name : names)
            offer(View(name));
    };
    EXPECT_EQ(platform::FirstNameIgnoringCase(View(Widen<TypeParam>("aRcHiVe")), offerAll),
              Widen<TypeParam>("ARCHIVE"));
    // No match gives an empty string, which callers can test for.
    EXPECT_EQ(platform::FirstNameIgnoringCase(View(Widen<TypeParam>("templates")), offerAll),
              std::basic_string<TypeParam>());
}

}  // namespace
