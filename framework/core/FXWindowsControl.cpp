/*
 * Implements the buffered windowed control base and two helpers shared with windowless controls.
 * Invalidate redraws the face into the buffer through PaintBuffer and then asks for a screen
 * paint. Paint only copies or blends that buffer, adds the focus line and invalidates see-through
 * siblings above, so their copied backgrounds follow. DrawBackground builds a transparent
 * control's backdrop from the buffers of visible framework siblings lower in the parent's control
 * list. Mouse handlers drive the shared interaction state, whose changes repaint the face and
 * raise an accessibility event; focus changes decide whether the keyboard focus line shows.
 */
#include "framework/core/FXWindowsControl.h"

#include "framework/core/FXControl.h"
#include "framework/core/GdiShapes.h"
#include "framework/core/ThemeManager.h"

#include <algorithm>
#include <cmath>

namespace {

bool Overlap(const TControl& A, const TControl& B) {
    const RECT a = A.BoundsRect();
    const RECT b = B.BoundsRect();
    RECT common{};
    // IntersectRect fails for rectangles that only touch along an edge, so those do not count as
    // overlapping.
    return IntersectRect(&common, &a, &b) != FALSE;
}

// Maps the navigation keys to their focus flag. For any other key Mapped is false and the returned
// CatchTab must be ignored.
FXFocusFlag FlagOfKey(WORD Key, bool& Mapped) {
    Mapped = true;
    switch (Key) {
    case VK_TAB:
        return FXFocusFlag::CatchTab;
    case VK_LEFT:
        return FXFocusFlag::CatchLeft;
    case VK_UP:
        return FXFocusFlag::CatchUp;
    case VK_RIGHT:
        return FXFocusFlag::CatchRight;
    case VK_DOWN:
        return FXFocusFlag::CatchDown;
    default:
        Mapped = false;
        return FXFocusFlag::CatchTab;
    }
}

} // namespace

const TBitmap* FrameworkFace(const TControl& Control) {
    // Any control that mixes in FXBufferedFace counts, windowed or windowless.
    const auto* face = dynamic_cast<const FXBufferedFace*>(&Control);
    return face != nullptr ? &face->Buffer() : nullptr;
}

namespace {

// The control's place in its parent's z-order (0 is bottom-most). Siblings may have different
// owners, so their places among their owners' components say nothing about which lies above.
int ZOrderPosition(const TControl& Control) {
    const TWinControl* parent = Control.Parent();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        if (parent->Controls(i) == &Control) {
            return i;
        }
    }
    return -1;
}

} // namespace

void InvalidateSeeThroughAbove(const TControl& Control, bool AnyPosition) {
    TWinControl* parent = Control.Parent();
    if (parent == nullptr) {
        return;
    }
    // A control not found in its parent's list gets -1, so every overlapping sibling then counts
    // as above it.
    const int position = ZOrderPosition(Control);
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* sibling = dynamic_cast<FXWindowsControl*>(parent->Controls(i));
        if (sibling == nullptr || sibling == &Control || !sibling->Transparent() || !Overlap(*sibling, Control)) {
            continue;
        }
        if (AnyPosition || i > position) {
            sibling->Invalidate();
        }
    }
}

FXWindowsControl::FXWindowsControl(TOwnerArg AOwner)
    : FXCustomControl(AOwner), FXBufferedFace(static_cast<TComponent&>(*this)), FPadding(this) {
    SetTabStop(true);
    SetCaptureMouse(true);
    // The face covers every pixel; the toolkit's background fill would only flicker.
    SetOpaque(true);
    FTextFont.SetName(L"Segoe UI");
    FTextFont.SetHeight(ThemeManager().FormFontHeight());
    FTextFont.OnChange = [this] { FontUpdate(); };
    // Sizes both bitmaps to the initial bounds before any paint can reach them.
    ResizeBuffers();
}

FXWindowsControl::~FXWindowsControl() {
    // Detaching the handler keeps a font change made during teardown from calling FontUpdate on a
    // control being destroyed.
    FTextFont.OnChange = nullptr;
}

const TPropertyTable& FXWindowsControl::StaticProperties() {
    // FocusFlags is streamed as its bit mask. PaddingFill and Font have no setter, so streaming
    // edits the existing objects in place.
    static const TPropertyTable Table =
        TPropertyTableBuilder<FXWindowsControl>(L"FXWindowsControl", &TWinControl::StaticProperties())
            .Bool(L"Transparent", &FXWindowsControl::Transparent, &FXWindowsControl::SetTransparent)
            .Integer(L"Opacity", &FXWindowsControl::Opacity, &FXWindowsControl::SetOpacity)
            .Bool(L"HitTest", &FXWindowsControl::HitTestEnabled, &FXWindowsControl::SetHitTestEnabled)
            .Integer(
                L"FocusFlags", [](const FXWindowsControl& C) { return C.FFocusFlags.Bits(); },
                [](FXWindowsControl& C, uint8_t Bits) { C.FFocusFlags = FXFocusFlags::FromBits(Bits); })
            .Object(
                L"PaddingFill", [](const FXWindowsControl& C) { return const_cast<FXPadding*>(&C.FPadding); }, nullptr)
            .Object(
                L"Font", [](const FXWindowsControl& C) { return const_cast<TFont*>(&C.FTextFont); }, nullptr)
            .Object(
                L"PopupMenu", [](const FXWindowsControl& C) { return dynamic_cast<TPersistent*>(C.PopupMenu()); },
                &FXBufferedFace::SetPopupMenu)
            .Event(L"OnPaint", &FXBufferedFace::OnPaint, &FXBufferedFace::SetOnPaint)
            .Event(L"OnPaintBuffer", &FXBufferedFace::OnPaintBuffer, &FXBufferedFace::SetOnPaintBuffer)
            .Build();
    return Table;
}

void FXWindowsControl::SetTransparent(bool Value) {
    if (Value != FTransparent) {
        FTransparent = Value;
        Invalidate();
    }
}

void FXWindowsControl::SetOpacity(uint8_t Value) {
    if (Value != FOpacity) {
        FOpacity = Value;
        Invalidate();
    }
}

void FXWindowsControl::SetState(FXControlState AState, bool Force, bool SavePrevious) {
    // Only a real change (or Force) repaints and notifies screen readers.
    if (Interaction().Set(AState, Force, SavePrevious)) {
        InteractionStateChanged(AState);
        NotifyAccessibility(EVENT_OBJECT_STATECHANGE);
    }
}

void FXWindowsControl::InteractionStateChanged(FXControlState) {
    Invalidate();
}

TColor FXWindowsControl::GetParentBackgroundColor(TColor Default) const {
    if (const auto* themed = dynamic_cast<const FXControl*>(Parent())) {
        return themed->Background();
    }
    return Default;
}

void FXWindowsControl::ResizeBuffers() {
    // Negative sizes during layout clamp to an empty bitmap. Both bitmaps are resized only when
    // the size actually changed.
    const int width = std::max(Width(), 0);
    const int height = std::max(Height(), 0);
    if (Buffer().Width() != width || Buffer().Height() != height) {
        BufferBitmap().SetSize(width, height);
        FBackground.SetSize(width, height);
    }
}

void FXWindowsControl::Invalidate() {
    // Without a parent, while being destroyed, or when not buffered, only the screen invalidation
    // runs. The buffer is cleared to Color() before PaintBuffer, so a face that draws only part of
    // it leaves no old pixels.
    if (FBufferedComponent && Parent() != nullptr && !Destroying()) {
        ResizeBuffers();
        TCanvas& canvas = BufferCanvas();
        canvas.Brush().SetStyle(TBrushStyle::Solid);
        canvas.Brush().SetColor(Color());
        canvas.FillRect({0, 0, Buffer().Width(), Buffer().Height()});
        PaintBuffer();
    }
    TWinControl::Invalidate();
}

void FXWindowsControl::PaintBuffer() {
    RaisePaintBuffer(this);
}

void FXWindowsControl::DrawBackground(TBitmap& Background) {
    TCanvas& canvas = Background.Canvas();
    canvas.Brush().SetStyle(TBrushStyle::Solid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect({0, 0, Background.Width(), Background.Height()});
    if (!FTransparent || Parent() == nullptr) {
        return;
    }
    // Only the siblings beneath, bottom-most first.
    const int position = ZOrderPosition(*this);
    const RECT own = BoundsRect();
    // Walking up the list lets each higher sibling cover the lower ones where they overlap.
    for (int i = 0; i < position; ++i) {
        TControl* sibling = Parent()->Controls(i);
        if (!sibling->Visible()) {
            continue;
        }
        const TBitmap* face = FrameworkFace(*sibling);
        const RECT theirs = sibling->BoundsRect();
        RECT common{};
        if (face == nullptr || IntersectRect(&common, &own, &theirs) == FALSE) {
            continue;
        }
        // The overlap is moved into each bitmap's own coordinates. With this control at
        // (10,10,60,40) and a sibling at (0,0,30,30), the common part (10,10,30,30) is copied from
        // (10,10,30,30) of the sibling's face to (0,0,20,20) here.
        RECT from = common;
        OffsetRect(&from, -theirs.left, -theirs.top);
        RECT to = common;
        OffsetRect(&to, -own.left, -own.top);
        canvas.CopyRect(to, const_cast<TBitmap*>(face)->Canvas(), from);
    }
}

void FXWindowsControl::InvalidateControlsAbove() {
    InvalidateSeeThroughAbove(*this, false);
}

void FXWindowsControl::Paint(TCanvas& Canvas) {
    if (FBufferedComponent) {
        const TBitmap& face = Buffer();
        // Below 255 the face is blended at FOpacity over the stored background in a temporary
        // bitmap. The result then reaches the screen in one draw.
        if (FOpacity == 255) {
            Canvas.Draw(0, 0, face);
        } else {
            TBitmap composed(face.Width(), face.Height());
            composed.Canvas().Draw(0, 0, FBackground);
            face.DrawTransparent(composed.Canvas(), {0, 0, face.Width(), face.Height()}, FOpacity);
            Canvas.Draw(0, 0, composed);
        }
    }
    if (FocusLineDue()) {
        UpdateFocusRect();
        PaintFocusLine(Canvas);
    }
    if (!Loading()) {
        // Siblings above copied this face into their background, so they redraw whenever it
        // repaints.
        InvalidateControlsAbove();
    }
    RaisePaint(this);
}

bool FXWindowsControl::FocusLineDue() const {
    return FAutoFocusLine && FHasEnteredTab && Focused();
}

void FXWindowsControl::UpdateFocusRect() {
    RECT rect = ClientRect();
    // The rectangle is shrunk by 2 on the right and bottom, matching the 2-pixel pen that
    // PaintFocusLine uses.
    rect.right -= 2;
    rect.bottom -= 2;
    FFocusRect = rect;
}

void FXWindowsControl::PaintFocusLine(TCanvas& Canvas) {
    const TGdipPen pen = GdipSolidPen(ColorToARGB(ThemeManager().SystemColor().ForeGround(), 255), 2.0f);
    GDIRoundRect(Canvas, TRoundRect::Make(FFocusRect, 8, 8), nullptr, pen.get());
}

RECT FXWindowsControl::ClientRect() const {
    return FPadding.ApplyTo({0, 0, Width(), Height()});
}

bool FXWindowsControl::HitTest(int X, int Y) const {
    // With HitTest off the control is never the pointer's target, whatever the toolkit's test
    // says.
    return FHitTest && TWinControl::HitTest(X, Y);
}

void FXWindowsControl::SetEnabled(bool Value) {
    // This is read before the base call changes Enabled. An unchanged value re-themes and redraws
    // nothing.
    const bool changed = Value != Enabled();
    TWinControl::SetEnabled(Value);
    if (!changed) {
        return;
    }
    if (FBufferedComponent) {
        // The control is re-themed only when it is also a themed framework control; it is redrawn
        // either way.
        if (auto* themed = dynamic_cast<FXControl*>(this)) {
            themed->UpdateTheme(false);
        }
        Invalidate();
    }
}

void FXWindowsControl::ChangeScale(int M, int D) {
    TWinControl::ChangeScale(M, D);
    // M and D form a ratio: M 3 and D 2 give a scaling of 1.5.
    ApplyScaling(static_cast<float>(M) / static_cast<float>(D));
    Invalidate();
}

void FXWindowsControl::ApplyScaling(float Scaling) {
    // The padding first: the font's change re-measures the content, which reads the padding.
    FPadding.ScaleChanged(Scaling);
    // lround rounds halves away from zero: a height of 15 at 1.5 becomes 23, and -15 becomes -23.
    FTextFont.SetHeight(static_cast<int>(std::lround(FTextFont.Height() * Scaling)));
}

void FXWindowsControl::Resized() {
    TWinControl::Resized();
    Invalidate();
}

bool FXWindowsControl::WantKey(WORD Key, TShiftState Shift) const {
    bool canHandle = true;
    // HandleKeyDown clears CanHandle for the keys the control claims, so WantKey is true exactly
    // for those.
    HandleKeyDown(canHandle, Key, Shift);
    return !canHandle;
}

void FXWindowsControl::HandleKeyDown(bool& CanHandle, WORD Key, TShiftState) const {
    bool mapped = false;
    const FXFocusFlag flag = FlagOfKey(Key, mapped);
    // An empty flag set leaves every key to dialog navigation. With only CatchLeft set, VK_LEFT
    // reaches the control while VK_TAB still moves the focus.
    if (!FFocusFlags.Empty() && mapped && FFocusFlags.Has(flag)) {
        CanHandle = false;
    }
}

void FXWindowsControl::MouseEnter() {
    SetState(FXControlState::Hover);
    TWinControl::MouseEnter();
}

void FXWindowsControl::MouseLeave() {
    SetState(FXControlState::None);
    TWinControl::MouseLeave();
}

void FXWindowsControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TWinControl::MouseDown(Button, Shift, X, Y);
    // The state changes before SetFocus, so FocusChanged sees Press and shows no line for focus a
    // click brings. A right click, or a press while not hovered, leaves the state as it was and
    // returns here.
    SetState(StateAfterPress(InteractionState(), Button));
    if (InteractionState() != FXControlState::Press) {
        return;
    }
    if (!Focused() && CanFocus()) {
        SetFocus();
    }
    // A click ends the keyboard entry: the focus line goes until the next one.
    if (FHasEnteredTab) {
        FHasEnteredTab = false;
        if (FAutoFocusLine) {
            Invalidate();
        }
    }
}

void FXWindowsControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TWinControl::MouseUp(Button, Shift, X, Y);
    // Any release returns to Hover, even if the pointer left while pressed; a right release then
    // opens the menu at the release point.
    SetState(FXControlState::Hover);
    if (Button == TMouseButton::Right) {
        OpenPopupMenu(X, Y);
    }
}

void FXWindowsControl::OpenPopupMenu(int X, int Y) {
    if (PopupMenu() != nullptr) {
        PopupAt(ClientToScreen({X, Y}));
    }
}

void FXWindowsControl::FocusChanged(bool Gained) {
    // The system raises the focus event for the window itself.
    TWinControl::FocusChanged(Gained);
    // Focus that a click brings (the state is Press then) shows no line.
    if (!FAutoFocusLine || (Gained && InteractionState() == FXControlState::Press)) {
        return;
    }
    // Focus gained any other way shows the line; focus lost hides it.
    FHasEnteredTab = Gained;
    Invalidate();
}

void FXWindowsControl::SetParent(TWinControl* Value) {
    FXCustomControl::SetParent(Value);
    UpdateOwnTheme(*this);
}

void FXWindowsControl::Loaded() {
    FXCustomControl::Loaded();
    UpdateOwnTheme(*this);
}

void FXWindowsControl::CreateHandle() {
    // This is set before the base call, so code run while the window is being made already sees
    // Created() as true.
    FCreated = true;
    TWinControl::CreateHandle();
    ComponentCreated();
}

long FXWindowsControl::AccState() const {
    // Hover maps to hot-tracked and Press to pressed; None adds neither.
    long state = 0;
    if (TabStop()) {
        state |= STATE_SYSTEM_FOCUSABLE;
    }
    if (Focused()) {
        state |= STATE_SYSTEM_FOCUSED;
    }
    if (InteractionState() == FXControlState::Hover) {
        state |= STATE_SYSTEM_HOTTRACKED;
    } else if (InteractionState() == FXControlState::Press) {
        state |= STATE_SYSTEM_PRESSED;
    }
    return state;
}
