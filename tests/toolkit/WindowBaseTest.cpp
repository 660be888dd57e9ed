/*
 * Tests TWindowBase through TFailingWindow, a popup created in its constructor. Its WindowProc
 * records its handle during WM_CREATE, throws EOSError on WM_FAIL and doubles WParam on WM_ECHO.
 * The tests check that the object is reached from WM_CREATE on and that destroying the object
 * destroys its window. They also check that a thrown error, whether sent or posted, reaches the
 * message report seam while the window goes on answering.
 */
#include "toolkit/WindowBase.h"
#include "sysutil/Exceptions.h"
#include "sysutil/Seams.h"
#include "toolkit/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Private message numbers in the WM_APP range, beyond the system's own.
constexpr UINT WM_FAIL = WM_APP + 10;
constexpr UINT WM_ECHO = WM_APP + 11;

// A window whose handler fails on one message and answers another; it records the messages
// it saw from creation on.
class TFailingWindow : public TWindowBase {
public:
    TFailingWindow() {
        TCreateParams params;
        params.Style = WS_POPUP;
        params.Width = 50;
        params.Height = 40;
        CreateWindowHandle(params);
    }
    // Only WM_CREATE is recorded, so Seen holds one entry whatever else arrives.
    std::vector<UINT> Seen;
    HWND HandleInCreate = nullptr;

protected:
    LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override {
        switch (Message) {
        case WM_CREATE:
            HandleInCreate = Handle();
            Seen.push_back(Message);
            return 0;
        case WM_FAIL:
            throw EOSError(ERROR_ACCESS_DENIED, L"(the failing handler)");
        case WM_ECHO:
            return static_cast<LRESULT>(WParam) * 2;
        }
        return DefaultHandler(Message, WParam, LParam);
    }
};

TEST(WindowBase, TheObjectIsReachableFromCreationAndItsWindowGoesWithIt) {
    HWND window = nullptr;
    {
        TFailingWindow failing;
        window = failing.Handle();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(failing.HandleInCreate, window) << "WM_CREATE already reaches the object";
        EXPECT_EQ(failing.Seen, (std::vector<UINT>{WM_CREATE}));
        wchar_t className[64] = {};
        GetClassNameW(window, className, 64);
        EXPECT_STREQ(className, TWindowBase::WindowClass());
    }
    EXPECT_FALSE(IsWindow(window));
}

TEST(WindowBase, AnErrorInAHandlerReachesTheGeneralErrorReportAndTheProgramGoesOn) {
    std::vector<std::wstring> shown;
    const TMessageOverride messages([&](const std::wstring&, const std::wstring& Text, UINT) {
        shown.push_back(Text);
        return IDOK;
    });
    TFailingWindow failing;
    // The failing send returns 0 once the error has been reported.
    EXPECT_EQ(SendMessageW(failing.Handle(), WM_FAIL, 0, 0), 0);
    EXPECT_EQ(SendMessageW(failing.Handle(), WM_ECHO, 21, 0), 42) << "the window still works";
    // A posted message fails inside the message loop's dispatch, just the same.
    PostMessageW(failing.Handle(), WM_FAIL, 0, 0);
    Application().ProcessMessages();
    // Two reports: one for the sent WM_FAIL and one for the posted WM_FAIL.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find(L"(the failing handler)"), std::wstring::npos) << shown[0];
}

} // namespace
