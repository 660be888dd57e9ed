/*
 * Implements the windowless control base. Invalidate resizes the buffer to the control and redraws
 * the face into it through PaintBuffer, while a screen paint only copies that buffer and refreshes
 * the see-through windowed controls above. Mouse events move the interaction state, which screen
 * readers learn through AccState and a state-change event.
 */
#include "framework/core/FXBufferGraphicControl.h"

#include "framework/core/FXWindowsControl.h"

#include <algorithm>

FXBufferGraphicControl::FXBufferGraphicControl(TOwnerArg AOwner)
    : TControl(AOwner), FXBufferedFace(static_cast<TComponent&>(*this)) {}

void FXBufferGraphicControl::Invalidate() {
    TControl::Invalidate();
    // Without a parent, or while the control is being destroyed, only the base repaint is
    // requested and the buffer is left as it was.
    if (Parent() == nullptr || Destroying()) {
        return;
    }
    // Negative sizes clamp to 0, so a control 5 wide and -3 high gets a 5 by 0 buffer, and the
    // bitmap is resized only when one of its sides differs.
    const int width = std::max(Width(), 0);
    const int height = std::max(Height(), 0);
    if (Buffer().Width() != width || Buffer().Height() != height) {
        BufferBitmap().SetSize(width, height);
    }
    PaintBuffer();
}

void FXBufferGraphicControl::PaintBuffer() {
    RaisePaintBuffer(this);
}

void FXBufferGraphicControl::InvalidateControlsAbove() {
    InvalidateSeeThroughAbove(*this, true);
}

void FXBufferGraphicControl::Paint(TCanvas& Canvas) {
    Canvas.Draw(0, 0, Buffer());
    // While a layout is being read, the windowed controls above are not asked to refresh.
    if (!Loading()) {
        InvalidateControlsAbove();
    }
    RaisePaint(this);
}

void FXBufferGraphicControl::SetState(FXControlState AState) {
    // Descendants and screen readers hear of the state only when Set reports a change, so a
    // repeated Hover on each mouse move raises nothing.
    if (Interaction().Set(AState)) {
        InteractionStateChanged(AState);
        NotifyAccessibility(EVENT_OBJECT_STATECHANGE);
    }
}

long FXBufferGraphicControl::AccState() const {
    switch (InteractionState()) {
    case FXControlState::Hover:
        return STATE_SYSTEM_HOTTRACKED;
    case FXControlState::Press:
        return STATE_SYSTEM_PRESSED;
    default:
        return 0;
    }
}

void FXBufferGraphicControl::MouseEnter() {
    SetState(FXControlState::Hover);
    TControl::MouseEnter();
}

void FXBufferGraphicControl::MouseLeave() {
    SetState(FXControlState::None);
    TControl::MouseLeave();
}

void FXBufferGraphicControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TControl::MouseDown(Button, Shift, X, Y);
    SetState(StateAfterPress(InteractionState(), Button));
}

void FXBufferGraphicControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TControl::MouseUp(Button, Shift, X, Y);
    SetState(FXControlState::Hover);
    if (Button == TMouseButton::Right) {
        OpenPopupMenu(X, Y);
    }
}

void FXBufferGraphicControl::OpenPopupMenu(int X, int Y) {
    if (PopupMenu() != nullptr) {
        PopupAt(ClientToScreen({X, Y}));
    }
}

void FXBufferGraphicControl::Loaded() {
    TControl::Loaded();
    ComponentCreated();
}

void FXBufferGraphicControl::Resized() {
    TControl::Resized();
    Invalidate();
}
