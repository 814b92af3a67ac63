/*
 * Keeps the strings sorted at every insertion and shifts the selected index along, so that the
 * selection stays on the same text while other entries come and go.
 */
#include "platform/ListModel.h"

#include <algorithm>
#include <cctype>

namespace platform {

bool ListTextLess(const std::string& a, const std::string& b) {
    // tolower is undefined for negative values, which a plain char above 127 may have, hence the
    // casts.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

void SortedStringList::ResetContent() {
    m_entries.clear();
    m_selection = -1;
}

int SortedStringList::AddString(const std::string& text) {
    // After equal entries, as a sorted list box places them.
    auto at = std::upper_bound(m_entries.begin(), m_entries.end(), text, ListTextLess);
    int index = static_cast<int>(at - m_entries.begin());
    m_entries.insert(at, text);
    // With entry 2 selected, an insertion at 2 pushes it to 3, and the selection follows.
    if (m_selection >= index)
        ++m_selection;
    return index;
}

void SortedStringList::SetCurSel(int index) {
    m_selection = (index >= 0 && index < GetCount()) ? index : -1;
}

std::string SortedStringList::GetText(int index) const {
    return (index >= 0 && index < GetCount()) ? m_entries[static_cast<std::size_t>(index)]
                                              : std::string();
}

void SortedStringList::DeleteString(int index) {
    if (index < 0 || index >= GetCount())
        return;
    m_entries.erase(m_entries.begin() + index);
    // Deleting the selected entry selects nothing; no neighbour takes over.
    if (m_selection == index)
        m_selection = -1;
    else if (m_selection > index)
        --m_selection;
}

}  // namespace platform
