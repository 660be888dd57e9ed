// The small value types of controls: alignment, anchors, cursors, mouse buttons and modifier
// keys, and the two owned sub-objects a stored layout fills in, margins and size constraints.
#pragma once

#include "toolkit/Persistent.h"

#include <windows.h>

#include <cstdint>
#include <functional>

enum class TAlign : uint8_t { None, Top, Bottom, Left, Right, Client };

// Anchors: which edges keep their distance to the parent's edges when the parent is resized.
enum TAnchor : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = uint8_t;

enum class TCursor : uint8_t { Default, Arrow, Hand, IBeam, Wait, SizeWE, SizeNS, SizeAll, No };
// The system cursor for a cursor kind; Default gives the arrow.
HCURSOR LoadCursorOf(TCursor Cursor);

enum class TMouseButton : uint8_t { Left, Right, Middle };
enum TShiftKey : uint8_t { ssShift = 1, ssCtrl = 2, ssAlt = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = uint8_t;
// The modifier keys held now.
TShiftState KeyboardShiftState();
// The modifier keys and buttons of a mouse message's WPARAM.
TShiftState MouseShiftState(WPARAM WParam);

// Space kept around an aligned control. Changes call OnChange.
class TMargins : public TPersistent {
public:
    TMargins() = default;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    int Left() const noexcept { return FLeft; }
    int Top() const noexcept { return FTop; }
    int Right() const noexcept { return FRight; }
    int Bottom() const noexcept { return FBottom; }
    void SetLeft(int Value) { Set(FLeft, Value); }
    void SetTop(int Value) { Set(FTop, Value); }
    void SetRight(int Value) { Set(FRight, Value); }
    void SetBottom(int Value) { Set(FBottom, Value); }
    void SetAll(int Left, int Top, int Right, int Bottom);
    // Multiplies every side by M / D.
    void ChangeScale(int M, int D);

    std::function<void()> OnChange;

private:
    void Set(int& Field, int Value);

    int FLeft = 0;
    int FTop = 0;
    int FRight = 0;
    int FBottom = 0;
};

// Smallest and largest size of a control; 0 means no limit. Changes call OnChange.
class TSizeConstraints : public TPersistent {
public:
    TSizeConstraints() = default;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    int MinWidth() const noexcept { return FMinWidth; }
    int MinHeight() const noexcept { return FMinHeight; }
    int MaxWidth() const noexcept { return FMaxWidth; }
    int MaxHeight() const noexcept { return FMaxHeight; }
    void SetMinWidth(int Value) { Set(FMinWidth, Value); }
    void SetMinHeight(int Value) { Set(FMinHeight, Value); }
    void SetMaxWidth(int Value) { Set(FMaxWidth, Value); }
    void SetMaxHeight(int Value) { Set(FMaxHeight, Value); }
    // Width and Height brought within the limits (a maximum wins over a larger minimum).
    void Apply(int& Width, int& Height) const;
    void ChangeScale(int M, int D);

    std::function<void()> OnChange;

private:
    void Set(int& Field, int Value);

    int FMinWidth = 0;
    int FMinHeight = 0;
    int FMaxWidth = 0;
    int FMaxHeight = 0;
};
