#pragma once
// Builds a dialog template into Qt widgets: every control at its rectangle converted from dialog
// units (x·6/4, y·13/8 pixels, the base units of 8-point "MS Sans Serif"), with its styles, in
// template order (which is the tab order; later controls lie above earlier ones, progress bars
// above all). The window gets the title, the font and a fixed client size from the template.
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <map>
#include <memory>
#include <vector>

#include "dialogs/DialogTemplates.h"

class QButtonGroup;
class QPushButton;
class QWidget;

namespace platform::ui {
class QtListModel;
}

namespace dialogs::ui {

class DialogBuilder {
  public:
    // Creates every control of the template as a child of window.
    DialogBuilder(QWidget& window, const DialogTemplate& dialogTemplate);
    ~DialogBuilder();
    DialogBuilder(const DialogBuilder&) = delete;
    DialogBuilder& operator=(const DialogBuilder&) = delete;

    const DialogTemplate& Template() const { return m_template; }
    // The control with this id, or nullptr.
    QWidget* Control(int id) const;
    template <class T>
    T* ControlAs(int id) const {
        return qobject_cast<T*>(Control(id));
    }
    // The sorted list of a list box control, or nullptr for another id.
    platform::ui::QtListModel* List(int id) const;
    // The push button with the default-button style, or nullptr.
    QPushButton* DefaultButton() const { return m_defaultButton; }
    // Every control in template order, with and without an id.
    const std::vector<QWidget*>& Controls() const { return m_controls; }

    // 8-point "MS Sans Serif", or the closest sans-serif face this machine has.
    static QFont DialogFont();
    static QRect PixelRect(const DialogControl& control);
    static QSize PixelSize(const DialogTemplate& dialogTemplate);
    // A bitmap resource (the intro pictures); a null pixmap when it is not built in.
    static QPixmap LoadBitmapResource(int id);
    // The application icon (resource 128): 32×32 and 16×16.
    static QIcon LoadAppIcon();

  private:
    QWidget* CreateControl(const DialogControl& control);
    static void MakeOneTabStop(QButtonGroup& group);

    QWidget& m_window;
    const DialogTemplate& m_template;
    std::vector<QWidget*> m_controls;
    std::map<int, QWidget*> m_controlsById;
    std::map<int, std::unique_ptr<platform::ui::QtListModel>> m_lists;
    QButtonGroup* m_radioGroup = nullptr;
    QPushButton* m_defaultButton = nullptr;
};

}  // namespace dialogs::ui
