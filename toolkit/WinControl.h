// A windowed control: a control with a window of its own, which can take the focus and holds
// child controls. It keeps its children in z-order and its windowed children in tab order,
// places the aligned ones, paints the windowless ones on its own surface, and hands them their
// mouse input (enter and leave included). The window is made once the parent has one; a form
// makes its window when it is first shown.
#pragma once

#include "toolkit/Control.h"
#include "toolkit/WindowBase.h"

#include <vector>

class TForm;

class TWinControl : public TControl, public TWindowBase {
public:
    explicit TWinControl(TOwnerArg AOwner = {});
    ~TWinControl() override;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    // The control behind a window of the toolkit, or nullptr for any other window.
    static TWinControl* FromHandle(HWND Window) noexcept;

    bool Windowed() const noexcept override { return true; }
    void SetParent(TWinControl* Value) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    RECT ClientRect() const override;
    void SetVisible(bool Value) override;
    void SetEnabled(bool Value) override;
    void Invalidate() override;
    void ChangeScale(int M, int D) override;

    // Child controls in z-order, bottom-most first.
    int ControlCount() const noexcept { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const;
    // The top-most visible control at a client point that takes mouse input there, or nullptr.
    TControl* ControlAtPos(POINT Point) const;
    // The form the control is on (itself for a form), or nullptr.
    TForm* Form();

    // Creates the window (and those of the windowed children) if the parent has one.
    void HandleNeeded();

    TColor Color() const noexcept { return FColor; }
    // Also ends ParentColor.
    void SetColor(TColor Value);
    // Colour inheritance: while on, the control takes its parent's colour, at once, on a new
    // parent and whenever the parent's colour changes.
    bool ParentColor() const noexcept { return FParentColor; }
    void SetParentColor(bool Value);
    bool TabStop() const noexcept { return FTabStop; }
    void SetTabStop(bool Value) { FTabStop = Value; }
    // The position among the parent's windowed controls in tab order; setting moves it there.
    int TabOrder() const;
    void SetTabOrder(int Value);
    // Captures the mouse while a button is held over the control.
    bool CaptureMouse() const noexcept { return FCaptureMouse; }
    void SetCaptureMouse(bool Value) { FCaptureMouse = Value; }

    // Visible and enabled up to the form, with a window.
    bool CanFocus() const;
    bool Focused() const;
    void SetFocus();
    // The windowed controls under this one in tab order (depth first), those that can take the
    // focus and are tab stops.
    std::vector<TWinControl*> TabList();

    // Places the aligned controls in the client area: top ones from the top, in their z-order,
    // then bottom, left, right, and the client-aligned ones in what is left. Margins stay
    // free around each. Held back while the control is being read from a layout.
    void Realign();
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();

protected:
    void BeforeDestruction() override;
    void Loaded() override;
    // A window of its own on the desktop (a form, a hint) rather than a child of the parent's.
    virtual bool TopLevel() const noexcept { return false; }
    // The window's styles, position and parent; a derived class adjusts them.
    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateHandle();
    // Right after the window was made.
    virtual void HandleCreated() {}
    LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override;
    void WindowDestroyed() override;
    // The focus arrived or left.
    virtual void FocusChanged(bool Gained);
    // Paints the background colour (unless the control is opaque), the control and then its
    // windowless children.
    virtual void PaintWindow(HDC DC);
    // The control paints every pixel of its area itself: no background fill first.
    void SetOpaque(bool Value) { FOpaque = Value; }
    virtual void KeyDown(WORD Key, TShiftState Shift);
    virtual void KeyPress(wchar_t Char);
    // Places the aligned controls; Realign calls it after a child came, went, moved, was
    // resized, shown or hidden.
    virtual void AlignControls();

private:
    friend class TControl;
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);
    void MoveInZOrder(TControl* Control, bool ToFront);
    // Takes Value and hands it on to the children that inherit their colour.
    void ChangeColor(TColor Value);
    void ApplyAnchors(int OldWidth, int OldHeight);
    TControl* MouseTarget(POINT Point);
    void UpdateHover(TControl* Target);

    LRESULT OnPaint();
    LRESULT OnSize();
    LRESULT OnMouseButton(UINT Message, WPARAM WParam, LPARAM LParam);
    LRESULT OnMouseMove(WPARAM WParam, LPARAM LParam);
    LRESULT OnMouseLeave();
    LRESULT OnSetCursor(WPARAM WParam, LPARAM LParam);
    LRESULT OnHitTest(WPARAM WParam, LPARAM LParam);
    LRESULT OnFocus(bool Gained);
    LRESULT OnKeyDown(WPARAM WParam, LPARAM LParam);
    LRESULT OnChar(WPARAM WParam, LPARAM LParam);
    // Whether the control or one of its windowless children describes itself to screen readers.
    bool DescribesClient();
    LRESULT OnGetObject(WPARAM WParam, LPARAM LParam);

    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabOrder;
    TColor FColor;
    bool FParentColor = false;
    bool FTabStop = false;
    bool FCaptureMouse = true;
    bool FOpaque = false;
    bool FTracking = false;
    int FAlignLevel = 0;
    bool FAlignPending = false;
    // The windowless child under the mouse, and the one holding the mouse while a button is down.
    TControl* FHoverControl = nullptr;
    TControl* FCaptureControl = nullptr;
    TControl* FPressedControl = nullptr;
};
