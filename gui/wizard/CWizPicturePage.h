#pragma once
// The picture page (template 105): which page of the template comes next, its layout image at
// half size, and the user's picture, chosen with "Browse" or dropped onto the page. While no
// picture has been chosen the chooser opens by itself shortly after the page shows.
#include <QImage>
#include <QString>
#include <string>

#include "gui/wizard/DialogPage.h"
#include "platform/Surface.h"

class QLabel;

namespace skin {
struct SkinWorkspace;
}

namespace dialogs::ui {
class PaintedPicture;
}

namespace wizard::ui {

class CWizPicturePage final : public DialogPage {
  public:
    // The chooser's filter list: every picture the decoders read first (the file's bytes decide,
    // these names only offer), then the old list as it stood, then one entry a newer format.
    static constexpr char kPictureFilter[] =
        "All pictures|*.bmp;*.jpg;*.jpeg;*.jpe;*.gif;*.png;*.webp;*.heic;*.heif;*.avif|"
        "Picture Files|*.bmp;*.jpg;*.gif|Bmp Files (*.bmp)|*.bmp|Jpg Files (*.jpg)|*.jpg;*.jpeg|"
        "Gif Files (*.gif)|*.gif|PNG Files (*.png)|*.png|WebP Files (*.webp)|*.webp|"
        "HEIC Files (*.heic)|*.heic;*.heif|AVIF Files (*.avif)|*.avif||";
    // The counter's text, for the page index (from 0) and the page count.
    static std::string CounterText(int pageIndex, int pageCount);

    CWizPicturePage(skin::SkinWorkspace& workspace, const WizardServices& services);

    // DoModal opens a fresh window each time: StepNext, StepBack or StepQuit.

    // Loads templateNN.bmp of the current page number from the template folder; empty when it
    // does not load, or when the page index names no recorded page number.
    void LoadLayoutImage();
    const platform::Surface& Layout() const { return m_dcLayout; }

  private:
    // The controls the handlers read, valid while a window is shown.
    struct PictureControls {
        QLabel* counter = nullptr;
        dialogs::ui::PaintedPicture* layout = nullptr;
        dialogs::ui::PaintedPicture* picture = nullptr;
    };

    void BindControls(dialogs::ui::TemplateDialog& window) override;
    void OnInitDialog() override;
    void OnPaint(QPainter& painter, int right) override;
    bool AcceptsDroppedFiles() const override { return true; }
    // A dropped file is taken as if it had been chosen in the chooser.
    void OnDropFile(const QString& file) override;
    void OnTimer();
    void ChoosePicture();
    void ReloadPicture();
    void RenderView();
    void DescribePictures();

    skin::SkinWorkspace& m_workspace;
    PictureControls m_controls;
    platform::Surface m_dcLayout;  // empty: no layout image loaded
    // Both images drawn once per change into a window-sized image, so a paint only copies it.
    QImage m_view;
    QString m_note;  // why the chosen file shows no picture; empty when it shows
};

}  // namespace wizard::ui
