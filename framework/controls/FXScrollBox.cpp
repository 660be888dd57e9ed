/*
 * Implements a scrolling container that owns two scrollbars as children and moves its other
 * children itself. Each bar's range comes from the children laid out from its start edge plus
 * those aligned to its end edge. Moving a bar shifts every other child by the change and records
 * the offset, which ClientRect reports, so later alignment places children in scrolled
 * coordinates. The wheel scrolls at once or through a 1 ms timer in fixed steps.
 */
#include "framework/controls/FXScrollBox.h"

#include "toolkit/Canvas.h"

#include <algorithm>
#include <cstdlib>

FXScrollBoxScrollBar::FXScrollBoxScrollBar(TOwnerArg AOwner, FXScrollBox& Box, FXOrientation AOrientation)
    : FXScrollbar(AOwner), FBox(Box) {
    SetOrientation(AOrientation);
    SetMax(0);
    SetTabStop(false);
}

void FXScrollBoxScrollBar::UpdateRange() {
    const bool vertical = Orientation() == FXOrientation::Vertical;
    const int view =
        vertical ? FBox.Height() - FBox.ScrollBarVert().Width() : FBox.Width() - FBox.ScrollBarHorz().Height();
    const int extend = vertical ? FBox.ScrollExtendY() : FBox.ScrollExtendX();
    const TAlign start = vertical ? TAlign::Top : TAlign::Left;
    const TAlign end = vertical ? TAlign::Bottom : TAlign::Right;
    const TAnchors nearSide = vertical ? akTop : akLeft;
    const TAnchors farSide = vertical ? akBottom : akRight;
    int64_t furthest = 0;
    int64_t atEnd = 0;
    for (int i = 0; i < FBox.ControlCount(); ++i) {
        const TControl* child = FBox.Controls(i);
        if (FBox.IsBar(child) || !child->Visible()) {
            continue;
        }
        // A child counts only when laid out from the near edge: aligned to it, or unaligned and
        // anchored to the near side alone. Client-aligned children and those anchored to both
        // sides add nothing.
        const bool anchoredNear = (child->Anchors() & nearSide) != 0 && (child->Anchors() & farSide) == 0;
        if (child->Align() == start || (child->Align() == TAlign::None && anchoredNear)) {
            const int offset = vertical ? child->Top() + child->Height() : child->Left() + child->Width();
            // Children have been moved back by Position, so it is added to recover their
            // unscrolled far edge. For a vertical bar at Position 0, a child with top 20 and
            // height 150 plus an extend of 10 gives 180; with a view of 100 the range is 80.
            furthest = std::max(furthest, Position() + offset + extend);
        } else if (child->Align() == end) {
            atEnd += vertical ? child->Height() : child->Width();
        }
    }
    int64_t range = furthest + atEnd - view;
    // At the start with every near-side child in view, the range is 0 even if end-aligned children
    // would add to it.
    if (Position() == 0 && view >= furthest) {
        range = 0;
    }
    // A range below the current position leaves Max as it was, so the bar never has to hold a
    // position past its end.
    if (range >= Position()) {
        SetMax(std::max<int64_t>(range, 0));
    }
    SetVisible(Max() > 0 && (vertical ? FBox.ScrollbarEnableVertical() : FBox.ScrollbarEnableHorizontal()));
}

FXScrollBox::FXScrollBox(TOwnerArg AOwner)
    : TWinControl(AOwner), FCustomColors(this), FWheelTimer(MakeComponent<TTimer>()) {
    FWheelTimer->SetEnabled(false);
    FWheelTimer->SetInterval(1);
    FWheelTimer->SetOnTimer([this](TPersistent*) { WheelTick(); });
    FVertical = &Create<FXScrollBoxScrollBar>(*this, FXOrientation::Vertical);
    FHorizontal = &Create<FXScrollBoxScrollBar>(*this, FXOrientation::Horizontal);
    FVertical->SetTag(0);
    FHorizontal->SetTag(1);
    for (FXScrollBoxScrollBar* bar : {FVertical, FHorizontal}) {
        bar->SetParent(this);
        bar->SetOnChange([this, bar](TPersistent*) { BarChanged(*bar); });
    }
    SetBounds(Left(), Top(), 200, 150);
    UpdateTheme(false);
    UpdateBars();
}

// The handlers capture this box; clearing them keeps a later change of a bar from calling
// BarChanged on it.
FXScrollBox::~FXScrollBox() {
    for (FXScrollBoxScrollBar* bar : {FVertical, FHorizontal}) {
        bar->SetOnChange(nullptr);
    }
}

const TPropertyTable& FXScrollBox::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<FXScrollBox>(L"FXScrollBox", &TWinControl::StaticProperties())
            .Object(
                L"CustomColors",
                [](const FXScrollBox& B) { return const_cast<FXCompleteColorSets*>(&B.FCustomColors); }, nullptr)
            .Enum(L"BackgroundColor", {L"Background", L"Content"}, &FXScrollBox::BackgroundColor,
                  &FXScrollBox::SetBackgroundColor)
            .Integer(L"ScrollExtendX", &FXScrollBox::ScrollExtendX, &FXScrollBox::SetScrollExtendX)
            .Integer(L"ScrollExtendY", &FXScrollBox::ScrollExtendY, &FXScrollBox::SetScrollExtendY)
            .Bool(L"ScrollbarEnableVertical", &FXScrollBox::ScrollbarEnableVertical,
                  &FXScrollBox::SetScrollbarEnableVertical)
            .Bool(L"ScrollbarEnableHorizontal", &FXScrollBox::ScrollbarEnableHorizontal,
                  &FXScrollBox::SetScrollbarEnableHorizontal)
            .Integer(L"ScrollSpeed", &FXScrollBox::ScrollSpeed, &FXScrollBox::SetScrollSpeed)
            .Build();
    return Table;
}

void FXScrollBox::SetBackgroundColor(FXBackgroundColor Value) {
    if (Value != FBackgroundColor) {
        FBackgroundColor = Value;
        UpdateColors();
        Invalidate();
        FVertical->UpdateTheme(false);
        FHorizontal->UpdateTheme(false);
    }
}

void FXScrollBox::SetScrollExtendX(int Value) {
    FScrollExtendX = Value;
    UpdateBars();
}

void FXScrollBox::SetScrollExtendY(int Value) {
    FScrollExtendY = Value;
    UpdateBars();
}

void FXScrollBox::SetScrollbarEnableVertical(bool Value) {
    FEnableVertical = Value;
    UpdateBars();
}

void FXScrollBox::SetScrollbarEnableHorizontal(bool Value) {
    FEnableHorizontal = Value;
    UpdateBars();
}

void FXScrollBox::UpdateColors() {
    SetColor(LoadSurfaceColors(FDrawColors, FCustomColors, FBackgroundColor));
}

void FXScrollBox::UpdateTheme(bool UpdateChildren) {
    UpdateColors();
    PlaceBars();
    FVertical->UpdateTheme(false);
    FHorizontal->UpdateTheme(false);
    if (UpdateChildren) {
        for (int i = 0; i < ControlCount(); ++i) {
            auto* control = dynamic_cast<FXControl*>(Controls(i));
            // The bars were themed just above, so only the other framework children are reached
            // here.
            if (control != nullptr && !IsBar(Controls(i))) {
                control->UpdateTheme(true);
            }
        }
    }
    Invalidate();
}

void FXScrollBox::UpdateBars() {
    // Ranging and placing the bars can lead back here through alignment or resizing; the flag
    // makes such a nested call return at once.
    if (FUpdating) {
        return;
    }
    FUpdating = true;
    FVertical->UpdateRange();
    FHorizontal->UpdateRange();
    PlaceBars();
    FUpdating = false;
}

void FXScrollBox::DestroyAll() {
    // Last first; a freed child may take others with it (those it owns), so count again each time.
    for (int i = ControlCount() - 1; i >= 0; i = std::min(i, ControlCount()) - 1) {
        if (!IsBar(Controls(i))) {
            Controls(i)->Free();
        }
    }
}

void FXScrollBox::AlignControls() {
    TWinControl::AlignControls();
    // The box's own constructor inserts the bars before both exist.
    if (FHorizontal != nullptr) {
        UpdateBars();
    }
}

void FXScrollBox::PlaceBars() {
    const int thickness = FVertical->Width();
    const int height = FHorizontal->Height();
    FVertical->SetBounds(Width() - thickness, 0, thickness, Height());
    // The horizontal bar stops short of the vertical one when that shows, leaving the corner to
    // it.
    const int across = FVertical->Visible() ? Width() - thickness : Width();
    FHorizontal->SetBounds(0, Height() - height, across, height);
    // Disabled axes are hidden here too, since BarChanged and UpdateTheme place the bars without
    // ranging them.
    if (!FEnableVertical) {
        FVertical->SetVisible(false);
    }
    if (!FEnableHorizontal) {
        FHorizontal->SetVisible(false);
    }
}

RECT FXScrollBox::ClientRect() const {
    const RECT own = TWinControl::ClientRect();
    // The area is at least the own client size, or the bar's Max when larger, less the visible
    // bars' strips. It is shifted by the offsets: with FPosY at 40 its top is -40, so a
    // top-aligned child lands 40 pixels above the view.
    int width = std::max<int>(own.right - own.left, static_cast<int>(FHorizontal->Max()));
    int height = std::max<int>(own.bottom - own.top, static_cast<int>(FVertical->Max()));
    if (FVertical->Visible()) {
        width -= FVertical->Width();
    }
    if (FHorizontal->Visible()) {
        height -= FHorizontal->Height();
    }
    return {-FPosX, -FPosY, -FPosX + width, -FPosY + height};
}

void FXScrollBox::ChangeScale(int M, int D) {
    // The children scale with their scrolled places; the offsets scale before the re-alignment
    // reads them, and the bars follow without moving the children again.
    FPosX = MulDiv(FPosX, M, D);
    FPosY = MulDiv(FPosY, M, D);
    TWinControl::ChangeScale(M, D);
    FHorizontal->SetPosition(FPosX);
    FVertical->SetPosition(FPosY);
    // The bars were scaled as children after the box placed them for its new size.
    UpdateBars();
}

void FXScrollBox::Paint(TCanvas& Canvas) {
    // The toolkit fills the client area, which leaves out the bars' strips and the scrolled part.
    Canvas.Brush().SetStyle(TBrushStyle::Solid);
    Canvas.Brush().SetColor(Color());
    Canvas.FillRect({0, 0, Width(), Height()});
}

void FXScrollBox::BarChanged(FXScrollBoxScrollBar& Bar) {
    // The offset changes before the children move: re-aligning them reads it from the client rectangle.
    const int position = static_cast<int>(Bar.Position());
    int& offset = &Bar == FVertical ? FPosY : FPosX;
    // Example: moving the vertical bar from 0 to 20 gives delta -20, so every child goes up 20
    // pixels.
    const int delta = offset - position;
    offset = position;
    if (&Bar == FVertical) {
        ScrollChildren(0, delta);
    } else {
        ScrollChildren(delta, 0);
    }
    PlaceBars();
}

void FXScrollBox::ScrollChildren(int DX, int DY) {
    // Every child moves through its bounds, so the toolkit's idea of where it is stays true.
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        if (!IsBar(child)) {
            child->SetBounds(child->Left() + DX, child->Top() + DY, child->Width(), child->Height());
        }
    }
    EnableAlign();
    Invalidate();
}

void FXScrollBox::MouseWheel(int Delta, TShiftState Shift) {
    if (Delta == 0) {
        return;
    }
    // Only no modifier (vertical) or Shift alone (horizontal) scrolls; any other combination
    // leaves the wheel unused.
    const TShiftState modifiers = Shift & (ssShift | ssCtrl | ssAlt);
    bool vertical = modifiers == 0;
    if (!vertical && modifiers != ssShift) {
        return;
    }
    FXScrollBoxScrollBar* wanted = vertical ? FVertical : FHorizontal;
    FXScrollBoxScrollBar* other = vertical ? FHorizontal : FVertical;
    // With the wanted bar hidden the other one scrolls instead; with both hidden nothing happens.
    if (!wanted->Visible()) {
        if (!other->Visible()) {
            return;
        }
        vertical = !vertical;
        wanted = other;
    }
    // Each notch moves FScrollSpeed whatever the size of Delta.
    const int amount = Delta > 0 ? -FScrollSpeed : FScrollSpeed;
    if (!FWheelAnimation) {
        wanted->SetPosition(wanted->Position() + amount);
        return;
    }
    (vertical ? FAnimY : FAnimX) += amount;
    FWheelTimer->SetEnabled(true);
}

void FXScrollBox::Advance(FXScrollbar& Bar, int& Pending) {
    if (Pending == 0) {
        return;
    }
    // Each call takes one WheelStep off Pending and moves the bar by it; reaching 0 or Max drops
    // the rest.
    const int step = Pending > 0 ? WheelStep : -WheelStep;
    Pending -= step;
    Bar.SetPosition(Bar.Position() + step);
    if (Bar.Position() <= 0 || Bar.Position() >= Bar.Max()) {
        Pending = 0;
    }
}

void FXScrollBox::WheelTick() {
    Advance(*FVertical, FAnimY);
    Advance(*FHorizontal, FAnimX);
    Invalidate();
    // Once both pending amounts are within one step, the remainder is applied in one move and the
    // timer stops.
    if (std::abs(FAnimX) <= WheelStep && std::abs(FAnimY) <= WheelStep) {
        FWheelTimer->SetEnabled(false);
        FVertical->SetPosition(FVertical->Position() + FAnimY);
        FHorizontal->SetPosition(FHorizontal->Position() + FAnimX);
        FAnimX = 0;
        FAnimY = 0;
    }
}

void FXScrollBox::Resized() {
    TWinControl::Resized();
    UpdateBars();
}

void FXScrollBox::Loaded() {
    TWinControl::Loaded();
    UpdateOwnTheme(*this);
    // The layout's children came after the bars, which must not disappear beneath them.
    FVertical->BringToFront();
    FHorizontal->BringToFront();
    UpdateBars();
}

LRESULT FXScrollBox::WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) {
    if (Message == WM_MOUSEWHEEL) {
        // The wheel is handled entirely here and returns 0, so the toolkit's own wheel handling
        // never sees it.
        MouseWheel(GET_WHEEL_DELTA_WPARAM(WParam), MouseShiftState(GET_KEYSTATE_WPARAM(WParam)));
        return 0;
    }
    return TWinControl::WindowProc(Message, WParam, LParam);
}
