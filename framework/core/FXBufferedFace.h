// What the windowed and the windowless framework control bases share: the buffer the face is
// drawn into, the interaction state it follows, the popup menu of a right click and the two
// paint events.
#pragma once

#include "framework/core/FXInteraction.h"
#include "framework/core/FXPopup.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Component.h"

#include <functional>

using FXControlOnPaint = std::function<void(TPersistent* Sender)>;

class FXBufferedFace {
public:
    // Holder is the control itself, which the popup menu's free notification reaches.
    explicit FXBufferedFace(TComponent& Holder) : FPopupMenu(Holder) {}
    virtual ~FXBufferedFace() = default;

    // The face as last drawn, and the drawing surface for it.
    const TBitmap& Buffer() const noexcept { return FBuffer; }
    TCanvas& BufferCanvas() noexcept { return FBuffer.Canvas(); }
    // Null again once a popup menu that is a component is freed.
    FXPopup* PopupMenu() const noexcept { return FPopupMenu.Get(); }
    void SetPopupMenu(FXPopup* Value) { FPopupMenu.Set(Value); }
    // Raised after each paint to the screen, and after the face was drawn into the buffer.
    const FXControlOnPaint& OnPaint() const noexcept { return FOnPaint; }
    void SetOnPaint(FXControlOnPaint Value) { FOnPaint = std::move(Value); }
    const FXControlOnPaint& OnPaintBuffer() const noexcept { return FOnPaintBuffer; }
    void SetOnPaintBuffer(FXControlOnPaint Value) { FOnPaintBuffer = std::move(Value); }
    FXControlState InteractionState() const noexcept { return FInteraction.State(); }
    FXControlState PreviousInteractionState() const noexcept { return FInteraction.Previous(); }

protected:
    TBitmap& BufferBitmap() noexcept { return FBuffer; }
    FXInteraction& Interaction() noexcept { return FInteraction; }
    void RaisePaint(TPersistent* Sender) const {
        if (FOnPaint) {
            FOnPaint(Sender);
        }
    }
    void RaisePaintBuffer(TPersistent* Sender) const {
        if (FOnPaintBuffer) {
            FOnPaintBuffer(Sender);
        }
    }
    // Opens the popup menu, when there is one, at a screen point.
    void PopupAt(POINT Screen) const {
        if (FXPopup* menu = FPopupMenu.Get()) {
            menu->Popup(Screen.x, Screen.y);
        }
    }

private:
    TComponentRef<FXPopup> FPopupMenu;
    FXInteraction FInteraction;
    TBitmap FBuffer;
    FXControlOnPaint FOnPaint;
    FXControlOnPaint FOnPaintBuffer;
};
