#pragma once
// The application: prepares the shared drawing surfaces, runs the library window and cleans up.
// Its name, the caption of every message box that gives none of its own, is the executable's
// file name without its extension.
#include <QApplication>
#include <QStringList>
#include <optional>
#include <string>

namespace app::ui {

class CSkinToolApp final : public QApplication {
  public:
    CSkinToolApp(int& argc, char** argv);

    // Runs the library window to its end; always false, as no message loop of the
    // application's own follows.
    bool InitInstance();

    // The skin zip the program was opened with ("Open with", the desktop entry, a shell): one
    // argument that the archive list would take dropped on it, made absolute as a drop's is.
    static std::optional<std::string> ZipToImport(const QStringList& arguments);
};

}  // namespace app::ui
