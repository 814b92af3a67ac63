/*
 * Runs the program inside InitInstance; the exit code is always 0.
 */
#include "gui/app/CSkinToolApp.h"

int main(int argc, char** argv) {
    app::ui::CSkinToolApp application(argc, argv);
    application.InitInstance();
    return 0;
}
