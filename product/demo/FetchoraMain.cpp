// The demo product: one window with its name and version. It ends when the window is
// closed (WM_CLOSE, so "taskkill" without /F closes it as well).
#include "product/demo/MainWindow.h"
#include "toolkit/Application.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int ShowCommand) {
    try {
        TApplication application;
        application.SetTitle(L"Fetchora");
        TMainWindow window;
        window.Create(ShowCommand);
        application.Run();
    } catch (...) {
        ReportCurrentException();
        return 1;
    }
    return 0;
}
