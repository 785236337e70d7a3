// Process entry: one application object for the whole run.
#include "app/Vantorix.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    app::CVantorixApp application;
    return application.WinMain(instance, commandLine);
}
