/*
 * Creates a message-only window by giving HWND_MESSAGE as parent; the handler, if set, sees each
 * message, and unclaimed ones get default handling.
 */
#include "toolkit/UtilityWindow.h"

TUtilityWindow::TUtilityWindow(THandler Handler) : FHandler(std::move(Handler)) {
    TCreateParams params;
    params.Parent = HWND_MESSAGE;
    CreateWindowHandle(params);
}

LRESULT TUtilityWindow::WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) {
    if (FHandler && FHandler(Message, WParam, LParam)) {
        return 0;
    }
    return DefaultHandler(Message, WParam, LParam);
}
