#pragma once
// A sorted list box: the library window's two lists and the template list. The core works on this
// interface; the GUI binds it to a QListWidget, the command line and tests use SortedStringList.
#include <string>
#include <vector>

namespace platform {

// The order of a sorted list box: letters compared without regard to case.
bool ListTextLess(const std::string& a, const std::string& b);

class ListModel {
  public:
    virtual ~ListModel() = default;
    virtual void ResetContent() = 0;
    // Inserts in sorted position; returns the new entry's position.
    virtual int AddString(const std::string& text) = 0;
    virtual int GetCount() const = 0;
    // -1 when nothing is selected.
    virtual int GetCurSel() const = 0;
    // -1, or a position outside the list, selects nothing.
    virtual void SetCurSel(int index) = 0;
    virtual std::string GetText(int index) const = 0;
    virtual void DeleteString(int index) = 0;
};

class SortedStringList final : public ListModel {
  public:
    void ResetContent() override;
    int AddString(const std::string& text) override;
    int GetCount() const override { return static_cast<int>(m_entries.size()); }
    int GetCurSel() const override { return m_selection; }
    void SetCurSel(int index) override;
    std::string GetText(int index) const override;
    void DeleteString(int index) override;

    const std::vector<std::string>& Entries() const { return m_entries; }

  private:
    std::vector<std::string> m_entries;
    int m_selection = -1;
};

}  // namespace platform
