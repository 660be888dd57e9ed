/*
 * Checks the clipboard helpers with a round trip of plain text, including non-Latin characters and
 * an empty string, and by reading a clipboard emptied straight through Win32. It then checks
 * TScreen against the system: the primary monitor, its work area inside its bounds, a desktop
 * rectangle covering each monitor, cursor placement and the nearest-monitor lookup.
 */
#include "toolkit/Clipboard.h"
#include "toolkit/Screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Clipboard, PlainTextGoesThroughTheSystemClipboard) {
    for (const std::wstring& text : {std::wstring(L"Install path: C:\\Program Files\\Fetchora\r\nVersion 1.0"),
                                     std::wstring(L"\u00dcber \u2013 \u65e5\u672c"), std::wstring()}) {
        SetClipboardText(text);
        EXPECT_EQ(ClipboardText(), text);
    }
    // The clipboard is emptied through Win32 rather than SetClipboardText, so ClipboardText must
    // cope with a clipboard that holds no data at all.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(ClipboardText(), L"") << "an empty clipboard has no text";
}

TEST(Screen, MonitorsWorkAreasDesktopAndCursorAgree) {
    const auto monitors = TScreen::Monitors();
    ASSERT_FALSE(monitors.empty());
    const TMonitor primary = TScreen::PrimaryMonitor();
    EXPECT_TRUE(primary.Primary);
    EXPECT_EQ(primary.Bounds.right - primary.Bounds.left, GetSystemMetrics(SM_CXSCREEN));
    RECT inside{};
    EXPECT_TRUE(IntersectRect(&inside, &primary.WorkArea, &primary.Bounds));
    EXPECT_TRUE(EqualRect(&inside, &primary.WorkArea)) << "the work area lies within the monitor";
    const RECT desktop = TScreen::DesktopRect();
    for (const TMonitor& monitor : monitors) {
        RECT common{};
        IntersectRect(&common, &desktop, &monitor.Bounds);
        EXPECT_TRUE(EqualRect(&common, &monitor.Bounds)) << "the desktop spans every monitor";
    }
    TScreen::SetCursorPos({123, 45});
    const POINT cursor = TScreen::CursorPos();
    EXPECT_EQ(cursor.x, 123);
    EXPECT_EQ(cursor.y, 45);
    EXPECT_EQ(TScreen::MonitorFromPoint({-5000, -5000}).Handle, TScreen::MonitorFromPoint({0, 0}).Handle)
        << "a point off every monitor gives the nearest one";
}

} // namespace
