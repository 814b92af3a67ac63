#pragma once
// A sorted list box: a QListWidget that keeps its entries in the case-insensitive order of
// platform::ListTextLess. Each entry keeps its exact bytes, so a name that is not valid UTF-8 comes
// back unchanged. Programmatic changes send no selection signals; only the user's do.
#include <string>

#include "platform/ListModel.h"

class QListWidget;

namespace platform::ui {

class QtListModel final : public platform::ListModel {
  public:
    explicit QtListModel(QListWidget& list) : m_list(list) {}

    void ResetContent() override;
    int AddString(const std::string& text) override;
    int GetCount() const override;
    int GetCurSel() const override;
    void SetCurSel(int index) override;
    std::string GetText(int index) const override;
    void DeleteString(int index) override;

    QListWidget& Widget() const { return m_list; }

  private:
    QListWidget& m_list;
};

}  // namespace platform::ui
