/*
 * Keeps a QListWidget sorted and stores the original bytes of an entry beside its displayed text.
 * AddString compares and GetText answers from those bytes, never from the text on screen. The
 * methods that change the list block its signals first, so a caller that needs a reaction to such
 * a change must start it itself.
 */
#include "gui/framework/QtListModel.h"

#include <QByteArray>
#include <QListWidget>
#include <QSignalBlocker>
#include <QString>

namespace platform::ui {
namespace {

constexpr int kBytesRole = Qt::UserRole;

std::string EntryBytes(const QListWidgetItem* item) {
    if (item == nullptr)
        return {};
    return item->data(kBytesRole).toByteArray().toStdString();
}

}  // namespace

void QtListModel::ResetContent() {
    const QSignalBlocker blocker(m_list);
    m_list.clear();
}

int QtListModel::AddString(const std::string& text) {
    // After equal entries, as a sorted list box places them: the first entry that sorts after.
    int lower = 0;
    int upper = m_list.count();
    // Binary search for the first entry that sorts after text. With "a", "b", "b", "c", adding "b"
    // ends at lower = 3, behind its equals.
    while (lower < upper) {
        const int middle = lower + (upper - lower) / 2;
        if (platform::ListTextLess(text, EntryBytes(m_list.item(middle))))
            upper = middle;
        else
            lower = middle + 1;
    }
    auto* item =
        new QListWidgetItem(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    item->setData(kBytesRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    const QSignalBlocker blocker(m_list);
    m_list.insertItem(lower, item);
    return lower;
}

int QtListModel::GetCount() const {
    return m_list.count();
}

int QtListModel::GetCurSel() const {
    // Goes by the selection and not the current row, since a row can be current without being
    // selected.
    const QList<QListWidgetItem*> selected = m_list.selectedItems();
    return selected.isEmpty() ? -1 : m_list.row(selected.front());
}

void QtListModel::SetCurSel(int index) {
    const QSignalBlocker blocker(m_list);
    if (index < 0 || index >= m_list.count()) {
        m_list.clearSelection();
        m_list.setCurrentRow(-1);
        return;
    }
    m_list.setCurrentRow(index);
    m_list.scrollToItem(m_list.item(index));
}

std::string QtListModel::GetText(int index) const {
    if (index < 0 || index >= m_list.count())
        return {};
    return EntryBytes(m_list.item(index));
}

void QtListModel::DeleteString(int index) {
    if (index < 0 || index >= m_list.count())
        return;
    // Read before the entry is taken out, because removal can move the view's selection.
    const int selected = GetCurSel();
    const QSignalBlocker blocker(m_list);
    delete m_list.takeItem(index);
    // A list box drops the selection with its entry; the view would move it to a neighbour.
    if (selected == index) {
        m_list.clearSelection();
        m_list.setCurrentRow(-1);
    } else if (selected > index) {
        // The entries below moved up by one: with 4 selected, deleting 2 leaves the same entry at
        // 3.
        m_list.setCurrentRow(selected - 1);
    }
}

}  // namespace platform::ui
