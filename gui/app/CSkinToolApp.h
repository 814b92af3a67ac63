#pragma once
// The application: prepares the shared drawing surfaces, runs the library window and cleans up.
// Its name, the caption of every message box that gives none of its own, is the executable's
// file name without its extension.
#include <QApplication>

namespace app::ui {

class CSkinToolApp final : public QApplication {
  public:
    CSkinToolApp(int& argc, char** argv);

    // Runs the library window to its end; always false, as no message loop of the
    // application's own follows.
    bool InitInstance();
};

}  // namespace app::ui
