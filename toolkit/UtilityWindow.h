// A hidden message-only window of the thread that creates it, for timers and for the
// application's hand-off of calls. Messages go to the handler given at creation, which returns
// true for the messages it handled; the others get the default handling. An error the handler
// throws goes to the general error report.
#pragma once

#include "toolkit/WindowBase.h"

#include <functional>

class TUtilityWindow : public TWindowBase {
public:
    using THandler = std::function<bool(UINT Message, WPARAM WParam, LPARAM LParam)>;

    // Raises EOSError when the window cannot be created.
    explicit TUtilityWindow(THandler Handler);

protected:
    LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override;

private:
    THandler FHandler;
};
