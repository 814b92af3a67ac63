#pragma once
// The platform's rules for file names, one set for the desktop's UTF-8 names and the handheld's
// UTF-16 ones: ASCII letters compared without regard to case and every other unit exactly, '*'
// and '?' wildcards, and the search order of upper-cased names.
#include <string>
#include <string_view>

namespace platform {

template <typename Char>
constexpr Char UpperLetter(Char c) {
    return (c >= Char('a') && c <= Char('z')) ? static_cast<Char>(c - Char('a') + Char('A')) : c;
}

template <typename Char>
bool SameNameIgnoringCase(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperLetter(a[i]) != UpperLetter(b[i]))
            return false;
    return true;
}

template <typename Char>
std::basic_string<Char> UpperCasedName(std::basic_string_view<Char> name) {
    std::basic_string<Char> upper(name);
    for (Char& c : upper)
        c = UpperLetter(c);
    return upper;
}

// The order of a folder search: by upper-cased name, names equal in it by their own units, so
// the order is the same on every machine.
template <typename Char>
bool PrecedesInSearchOrder(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (UpperLetter(a[i]) != UpperLetter(b[i]))  // bytes compare as unsigned, as strings do
            return std::char_traits<Char>::lt(UpperLetter(a[i]), UpperLetter(b[i]));
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

// Whether name matches a pattern of '*' (any run of units) and '?' (any one unit), letters
// without regard to case. Iterative: on a mismatch the last '*' takes one unit more.
template <typename Char>
bool MatchesWildcards(std::basic_string_view<Char> name, std::basic_string_view<Char> pattern) {
    constexpr std::size_t kNone = std::basic_string_view<Char>::npos;
    std::size_t n = 0, p = 0, starP = kNone, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == Char('?') || UpperLetter(pattern[p]) == UpperLetter(name[n]))) {
            ++p;
            ++n;
        } else if (starP != kNone) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == Char('*'))
        ++p;
    return p == pattern.size();
}

// The case-blind lookup of a folder entry: of the names forEachName offers (it calls its argument
// with each), the first in search order equal to wanted without regard to case; empty when none
// is.
template <typename Char, typename ForEachName>
std::basic_string<Char> FirstNameIgnoringCase(std::basic_string_view<Char> wanted,
                                              ForEachName&& forEachName) {
    std::basic_string<Char> best;
    bool found = false;
    forEachName([&](std::basic_string_view<Char> name) {
        if (SameNameIgnoringCase(name, wanted) &&
            (!found || PrecedesInSearchOrder(name, std::basic_string_view<Char>(best)))) {
            best = name;
            found = true;
        }
    });
    return best;
}

}  // namespace platform
