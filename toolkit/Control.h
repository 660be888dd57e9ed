// A control: a component with a place on its parent. The base is windowless: it is drawn on its
// parent's surface, clipped to its bounds, and gets its mouse input from the parent; a windowed
// control (TWinControl) has a child window of its own. Bounds are in the parent's client
// coordinates. Align, margins, anchors and constraints decide where the parent puts it; the
// parent keeps its controls in z-order (first is bottom-most).
#pragma once

#include "toolkit/Component.h"
#include "toolkit/ControlTypes.h"

#include <windows.h>

#include <functional>
#include <string>

class TAccessibleObject;
class TAccessibleSource;
class TCanvas;
class TWinControl;

using TMouseEvent = std::function<void(TPersistent* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

class TControl : public TComponent {
public:
    explicit TControl(TOwnerArg AOwner = {});
    ~TControl() override;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    TWinControl* Parent() const noexcept { return FParent; }
    // Moves the control to the top of Value's controls (nullptr takes it off its parent).
    virtual void SetParent(TWinControl* Value);
    virtual bool Windowed() const noexcept { return false; }

    int Left() const noexcept { return FLeft; }
    int Top() const noexcept { return FTop; }
    int Width() const noexcept { return FWidth; }
    int Height() const noexcept { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    RECT BoundsRect() const noexcept { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
    // The size is brought within Constraints (negative sizes become 0); the parent re-aligns.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // The area children are placed in, in the control's own coordinates.
    virtual RECT ClientRect() const;

    TAlign Align() const noexcept { return FAlign; }
    void SetAlign(TAlign Value);
    TMargins& Margins() noexcept { return FMargins; }
    TAnchors Anchors() const noexcept { return FAnchors; }
    void SetAnchors(TAnchors Value);
    TSizeConstraints& Constraints() noexcept { return FConstraints; }

    bool Visible() const noexcept { return FVisible; }
    virtual void SetVisible(bool Value);
    // Visible, and so are all its parents.
    bool Showing() const;
    bool Enabled() const noexcept { return FEnabled; }
    virtual void SetEnabled(bool Value);
    const std::wstring& Hint() const noexcept { return FHint; }
    void SetHint(const std::wstring& Value);
    TCursor Cursor() const noexcept { return FCursor; }
    void SetCursor(TCursor Value) { FCursor = Value; }
    bool MouseInControl() const noexcept { return FMouseInControl; }

    // Moves the control to the top or the bottom of its parent's z-order (and so of the
    // parent's alignment order).
    void BringToFront();
    void SendToBack();

    // Asks for a repaint of the control's area.
    virtual void Invalidate();
    // Paints at once what is due.
    void Update();
    // Whether a point of the client area takes mouse input; false lets it fall through to what
    // lies beneath.
    virtual bool HitTest(int X, int Y) const;

    POINT ClientToScreen(POINT Point) const;
    POINT ScreenToClient(POINT Point) const;
    // The control's origin in Ancestor's client coordinates.
    POINT OriginIn(const TWinControl& Ancestor) const;

    // The scaling step of a DPI change: position, size, margins and constraints by M / D.
    // Controls add their own steps (fonts, paddings) by overriding it.
    virtual void ChangeScale(int M, int D);

    // The key pre-processing asks the focused control first: true keeps Key (Tab, an arrow,
    // Enter or Escape) from the dialog navigation, so that it arrives as an ordinary key.
    virtual bool WantKey(WORD Key, TShiftState Shift) const;
    // Enter and Escape that no control wanted are offered to every control of the form; true
    // takes the key (a default or cancel button).
    virtual bool DialogKey(WORD Key, TShiftState Shift);

    const TNotifyEvent& OnClick() const noexcept { return FOnClick; }
    void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
    const TNotifyEvent& OnMouseEnter() const noexcept { return FOnMouseEnter; }
    void SetOnMouseEnter(TNotifyEvent Value) { FOnMouseEnter = std::move(Value); }
    const TNotifyEvent& OnMouseLeave() const noexcept { return FOnMouseLeave; }
    void SetOnMouseLeave(TNotifyEvent Value) { FOnMouseLeave = std::move(Value); }
    const TMouseEvent& OnMouseDown() const noexcept { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent Value) { FOnMouseDown = std::move(Value); }
    const TMouseEvent& OnMouseUp() const noexcept { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent Value) { FOnMouseUp = std::move(Value); }

    // Input as the parent (or the own window) delivers it, in client coordinates.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void Click();

    // What the control tells screen readers, or nullptr when it has nothing to say (the default:
    // a window then answers as the system does, and a windowless control stays unseen).
    virtual TAccessibleSource* AccessibleSource() noexcept { return nullptr; }
    // The object that stands for the control (see toolkit/Accessible.h), made on first use;
    // nullptr while there is no window to stand on.
    TAccessibleObject* AccessibleObject();
    // A windowless control's child id in its parent window's object and in the win events about
    // it: negative, and never the same for two controls.
    long AccessibleChildId() const noexcept { return FAccessibleChildId; }

    // Draws the control; the canvas's origin is the control's top-left corner and drawing is
    // clipped to its bounds. The base draws nothing.
    virtual void Paint(TCanvas& Canvas);

protected:
    void BeforeDestruction() override;
    void Loaded() override;
    // After the size changed.
    virtual void Resized() {}
    // Asks the parent to place its aligned controls again.
    void RequestAlign();
    // Stores the bounds without telling anyone; for the parent's alignment and windows.
    void StoreBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // The distances the anchors keep, measured against the parent's current client area.
    void UpdateAnchorRules();
    // Win events for screen readers after the name, the state or the value changed; nothing for a
    // control without an AccessibleSource.
    void NotifyAccessibility(DWORD Event);
    // Clients still holding the control's object hear "not connected" from now on.
    void DetachAccessible() noexcept;

private:
    friend class TWinControl;

    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    TAlign FAlign = TAlign::None;
    TMargins FMargins;
    TAnchors FAnchors = akLeft | akTop;
    TSizeConstraints FConstraints;
    // Right and bottom distances to the parent's client edges, for right and bottom anchors.
    int FAnchorRight = 0;
    int FAnchorBottom = 0;
    bool FVisible = true;
    bool FEnabled = true;
    bool FMouseInControl = false;
    std::wstring FHint;
    TCursor FCursor = TCursor::Default;
    TNotifyEvent FOnClick;
    TNotifyEvent FOnMouseEnter;
    TNotifyEvent FOnMouseLeave;
    TMouseEvent FOnMouseDown;
    TMouseEvent FOnMouseUp;
    TAccessibleObject* FAccessible = nullptr;
    long FAccessibleChildId;
};
