// A form's glass frame: the window frame extended into the client area by margins from each
// edge, or over all of it as a sheet of glass. The glass shows only while the desktop composes
// windows; a picture without an alpha channel drawn there must be painted opaque on purpose,
// or the glass shows through it (PaintOpaqueOnGlass).
#pragma once

#include "toolkit/Canvas.h"
#include "toolkit/Persistent.h"

#include <uxtheme.h>
#include <windows.h>

#include <functional>

class TGlassFrame : public TPersistent {
public:
    TGlassFrame() = default;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    bool Enabled() const noexcept { return FEnabled; }
    void SetEnabled(bool Value);
    // How far the glass reaches in from each edge of the client area, in pixels.
    int Left() const noexcept { return FLeft; }
    void SetLeft(int Value);
    int Top() const noexcept { return FTop; }
    void SetTop(int Value);
    int Right() const noexcept { return FRight; }
    void SetRight(int Value);
    int Bottom() const noexcept { return FBottom; }
    void SetBottom(int Value);
    bool SheetOfGlass() const noexcept { return FSheetOfGlass; }
    void SetSheetOfGlass(bool Value);

    // Enabled, and the desktop composes windows: the glass is there.
    bool FrameExtended() const;
    // Whether Rect, in the coordinates of a client area Client, reaches into the glass margins
    // (whether or not the glass is there now).
    bool IntersectsRect(const RECT& Rect, const RECT& Client) const;
    // The part of a client area Client clear of the glass: all of it while disabled, nothing
    // for a sheet of glass.
    RECT ClearRect(const RECT& Client) const;
    // What DwmExtendFrameIntoClientArea takes: none while disabled, -1 everywhere for a sheet.
    MARGINS Margins() const;

    // After a setting changed.
    std::function<void()> OnChange;

private:
    void SetValue(int& Field, int Value);
    void Changed();

    bool FEnabled = false;
    int FLeft = 0;
    int FTop = 0;
    int FRight = 0;
    int FBottom = 0;
    bool FSheetOfGlass = false;
};

// Draws through a buffered paint over Area of Canvas and makes every pixel of Area opaque
// afterwards, so that a picture without alpha shows on glass. Draw gets a canvas with the same
// coordinates as Canvas.
void PaintOpaqueOnGlass(TCanvas& Canvas, const RECT& Area, const std::function<void(TCanvas& Buffer)>& Draw);
