/*
 * Keeps a list of strings sorted without regard to case, together with one selected position.
 * Inserting and deleting shift that position so that it stays on the same entry, and it is -1 when
 * nothing is selected.
 */
#include "platform/ListModel.h"

#include <algorithm>
#include <cctype>

namespace platform {

bool ListTextLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The casts matter: tolower is undefined for negative values, which bytes above 127 can be
        // as plain char.
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

void SortedStringList::ResetContent() {
    m_aEntries.clear();
    m_nSelection = -1;
}

int SortedStringList::AddString(const std::string& text) {
    // After equal entries, as a sorted list box places them.
    auto at = std::upper_bound(m_aEntries.begin(), m_aEntries.end(), text, ListTextLess);
    int index = static_cast<int>(at - m_aEntries.begin());
    m_aEntries.insert(at, text);
    // With entry 2 selected, an insertion at 2 or before pushes it to 3.
    if (m_nSelection >= index)
        ++m_nSelection;
    return index;
}

void SortedStringList::SetCurSel(int index) {
    m_nSelection = (index >= 0 && index < GetCount()) ? index : -1;
}

std::string SortedStringList::GetText(int index) const {
    return (index >= 0 && index < GetCount()) ? m_aEntries[static_cast<std::size_t>(index)]
                                              : std::string();
}

void SortedStringList::DeleteString(int index) {
    if (index < 0 || index >= GetCount())
        return;
    m_aEntries.erase(m_aEntries.begin() + index);
    if (m_nSelection == index)
        m_nSelection = -1;
    else if (m_nSelection > index)
        --m_nSelection;
}

}  // namespace platform
