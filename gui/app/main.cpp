/*
 * InitInstance does the whole run; its result is ignored.
 */
#include "gui/app/CSkinToolApp.h"
#include "platform/MemoryReturn.h"

int main(int argc, char** argv) {
    platform::ReturnLargeBuffersToSystem();
    app::ui::CSkinToolApp application(argc, argv);
    application.InitInstance();
    return 0;
}
