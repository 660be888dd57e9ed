// The bases of the framework's windowed controls. A control draws its face into a buffer only
// when it is invalidated; a screen paint just copies the buffer (blended over what lies behind
// it when Opacity is below 255), draws the focus line and has the see-through controls above it
// refresh their copy of it. A see-through control's background is its own colour plus the faces
// of the framework siblings beneath it. The mouse drives an interaction state (none, hover,
// press) that the face follows, and the control tells screen readers what it is.
//
// A concrete control draws its face in PaintBuffer: set the colour, DrawBackground into
// Background() and copy it into Buffer(), draw the content, then call the inherited PaintBuffer.
#pragma once

#include "framework/core/FXBufferedFace.h"
#include "framework/core/Padding.h"
#include "toolkit/Accessible.h"
#include "toolkit/Font.h"
#include "toolkit/WinControl.h"

#include <cstdint>
#include <functional>

enum class FXFocusFlag : uint8_t { CatchTab, CatchLeft, CatchUp, CatchRight, CatchDown };

// A set of FXFocusFlag: bit n is flag n.
class FXFocusFlags {
public:
    constexpr FXFocusFlags() = default;
    constexpr FXFocusFlags(std::initializer_list<FXFocusFlag> Flags) {
        for (FXFocusFlag flag : Flags) {
            FBits |= static_cast<uint8_t>(1u << static_cast<int>(flag));
        }
    }
    constexpr bool Has(FXFocusFlag Flag) const noexcept { return (FBits & (1u << static_cast<int>(Flag))) != 0; }
    constexpr bool Empty() const noexcept { return FBits == 0; }
    constexpr uint8_t Bits() const noexcept { return FBits; }
    static constexpr FXFocusFlags FromBits(uint8_t Bits) {
        FXFocusFlags flags;
        flags.FBits = Bits & 0x1F;
        return flags;
    }

private:
    uint8_t FBits = 0;
};

// The toolkit's custom-drawn windowed control, as the framework's controls start from it.
class FXCustomControl : public TWinControl {
public:
    explicit FXCustomControl(TOwnerArg AOwner = {}) : TWinControl(AOwner) {}
};

class FXWindowsControl : public FXCustomControl, public FXBufferedFace, public TAccessibleSource {
public:
    explicit FXWindowsControl(TOwnerArg AOwner = {});
    ~FXWindowsControl() override;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    bool Transparent() const noexcept { return FTransparent; }
    void SetTransparent(bool Value);
    uint8_t Opacity() const noexcept { return FOpacity; }
    void SetOpacity(uint8_t Value);
    FXPadding& PaddingFill() noexcept { return FPadding; }
    FXFocusFlags FocusFlags() const noexcept { return FFocusFlags; }
    void SetFocusFlags(FXFocusFlags Value) { FFocusFlags = Value; }
    bool HitTestEnabled() const noexcept { return FHitTest; }
    void SetHitTestEnabled(bool Value) { FHitTest = Value; }
    TFont& Font() noexcept { return FTextFont; }
    bool AutoFocusLine() const noexcept { return FAutoFocusLine; }
    void SetAutoFocusLine(bool Value) { FAutoFocusLine = Value; }
    void SetState(FXControlState AState, bool Force = false, bool SavePrevious = true);
    // The focus line is due: it shows after the focus arrived by keyboard, until a click.
    bool FocusLineDue() const;
    // Whether the window exists (false while it is still being made).
    bool Created() const noexcept { return FCreated; }

    // The parent's theme background, or Default when the parent is no framework object.
    TColor GetParentBackgroundColor(TColor Default) const;
    // Redraws the face into the buffer, then asks for a screen paint.
    void Invalidate() override;
    // Invalidates the see-through framework controls that lie above this one and overlap it.
    void InvalidateControlsAbove();

    RECT ClientRect() const override;
    bool HitTest(int X, int Y) const override;
    void SetEnabled(bool Value) override;
    void ChangeScale(int M, int D) override;
    bool WantKey(WORD Key, TShiftState Shift) const override;
    // Re-themes the control on its new parent.
    void SetParent(TWinControl* Value) override;
    void Paint(TCanvas& Canvas) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    // What screen readers hear; controls override the source's questions.
    TAccessibleSource* AccessibleSource() noexcept override { return this; }
    long AccRole() const override { return ROLE_SYSTEM_CLIENT; }
    long AccState() const override;

protected:
    // The face into Buffer(); the base raises OnPaintBuffer.
    virtual void PaintBuffer();
    // What lies behind the control: its colour, and where it is Transparent the faces of the
    // framework siblings beneath it.
    virtual void DrawBackground(TBitmap& Background);
    virtual void ComponentCreated() {}
    virtual void UpdateFocusRect();
    virtual void FontUpdate() { Invalidate(); }
    // X and Y in client coordinates.
    virtual void OpenPopupMenu(int X, int Y);
    virtual void ApplyScaling(float Scaling);
    // CanHandle false keeps Key from the dialog navigation: it reaches the control instead.
    virtual void HandleKeyDown(bool& CanHandle, WORD Key, TShiftState Shift) const;
    virtual void InteractionStateChanged(FXControlState AState);

    TBitmap& Background() noexcept { return FBackground; }
    RECT FocusRect() const noexcept { return FFocusRect; }
    void SetFocusRect(const RECT& Value) { FFocusRect = Value; }
    void SetBufferedComponent(bool Value) { FBufferedComponent = Value; }

    void CreateHandle() override;
    // Themes the control once its stored layout was read.
    void Loaded() override;
    void FocusChanged(bool Gained) override;
    void Resized() override;

private:
    void ResizeBuffers();
    void PaintFocusLine(TCanvas& Canvas);

    bool FBufferedComponent = true;
    RECT FFocusRect{};
    bool FAutoFocusLine = false;
    bool FHasEnteredTab = false;
    bool FCreated = false;
    bool FTransparent = true;
    uint8_t FOpacity = 255;
    TBitmap FBackground;
    FXPadding FPadding;
    TFont FTextFont;
    FXFocusFlags FFocusFlags;
    bool FHitTest = true;
};

// The face of a framework control that draws through a buffer (windowed or windowless), or
// nullptr for any other control.
const TBitmap* FrameworkFace(const TControl& Control);
// Invalidates the see-through windowed framework controls on Control's parent that overlap it:
// those created after it, or with AnyPosition all of them (windowed controls lie above
// windowless ones).
void InvalidateSeeThroughAbove(const TControl& Control, bool AnyPosition);
