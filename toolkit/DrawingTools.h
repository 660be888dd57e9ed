// The brush and the pen of a canvas. Like the font, each makes its GDI object on first use after
// a change and announces the change first, so a canvas can take the old object out of its DC.
#pragma once

#include "sysutil/ColorValue.h"
#include "sysutil/Handles.h"

#include <cstdint>
#include <functional>

enum class TBrushStyle : uint8_t { Solid, Clear };
enum class TPenStyle : uint8_t { Solid, Dash, Dot, Clear };

// What the brush and the pen share: a colour, a style, a lazily made GDI object, OnChange.
template <typename THandleT, typename TStyleT> class TDrawingTool {
public:
    TDrawingTool(TColor Color, TStyleT Style) : FColor(Color), FStyle(Style) {}
    TDrawingTool(const TDrawingTool&) = delete;
    TDrawingTool& operator=(const TDrawingTool&) = delete;

    TColor Color() const noexcept { return FColor; }
    void SetColor(TColor Value) {
        FColor = Value;
        Changed();
    }
    TStyleT Style() const noexcept { return FStyle; }
    void SetStyle(TStyleT Value) {
        FStyle = Value;
        Changed();
    }

    std::function<void()> OnChange;

protected:
    void Changed() {
        FStale = true;
        if (OnChange) {
            OnChange();
        }
    }
    // The current object, made by Make when a setting changed since the last call.
    template <typename F> THandleT Current(F Make) const {
        if (FStale || !FHandle) {
            FHandle.reset(Make());
            FStale = false;
        }
        return FHandle.get();
    }

private:
    TColor FColor;
    TStyleT FStyle;
    mutable TUniqueHandle<THandleT, HandleDetail::CloseGdi> FHandle;
    mutable bool FStale = true;
};

// White and solid.
class TBrush : public TDrawingTool<HBRUSH, TBrushStyle> {
public:
    TBrush() : TDrawingTool(clWhite, TBrushStyle::Solid) {}
    HBRUSH Handle() const;
};

// Black, solid, one pixel wide.
class TPen : public TDrawingTool<HPEN, TPenStyle> {
public:
    TPen() : TDrawingTool(clBlack, TPenStyle::Solid) {}
    int Width() const noexcept { return FWidth; }
    void SetWidth(int Value);
    HPEN Handle() const;

private:
    int FWidth = 1;
};
