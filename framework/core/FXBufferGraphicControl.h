// The base of the framework's windowless controls: drawn on the parent's surface through a
// buffer of their own, which is redrawn only when the control is invalidated. A screen paint
// copies the buffer and has the see-through windowed controls overlapping it (windowed controls
// always lie above windowless ones) refresh their copy of it. A descendant that screen readers
// should know gives its role (and name); a decorative one leaves the role 0 and stays unseen.
#pragma once

#include "framework/core/FXBufferedFace.h"
#include "toolkit/Accessible.h"
#include "toolkit/Control.h"

class FXBufferGraphicControl : public TControl, public FXBufferedFace, public TAccessibleSource {
public:
    explicit FXBufferGraphicControl(TOwnerArg AOwner = {});

    // Asks for the repaint, then redraws the face into the buffer.
    void Invalidate() override;
    void InvalidateControlsAbove();
    void Paint(TCanvas& Canvas) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    TAccessibleSource* AccessibleSource() noexcept override { return AccRole() != 0 ? this : nullptr; }
    long AccRole() const override { return 0; }
    // Hot-tracked or pressed as the interaction state is.
    long AccState() const override;

protected:
    // The face into the buffer; the base raises OnPaintBuffer.
    virtual void PaintBuffer();
    virtual void ComponentCreated() {}
    virtual void InteractionStateChanged(FXControlState) {}
    void SetState(FXControlState AState);
    // X and Y in client coordinates.
    void OpenPopupMenu(int X, int Y);

    void Loaded() override;
    void Resized() override;
};
