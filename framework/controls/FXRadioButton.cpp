/*
 * Implements a radio button whose group is its parent's radio-button children. A check spreads by
 * unchecking every other one of them, then fires OnCheck. Unchecking spreads nothing, so a group
 * may end with none checked. Arrow keys walk ArrowStops: HandleKeyDown claims them only when there
 * are two stops or more, and KeyDown focuses and checks the neighbour.
 */
#include "framework/controls/FXRadioButton.h"

#include "framework/core/IconGlyphs.h"

#include <algorithm>

namespace {

bool IsArrow(WORD Key) {
    return Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN;
}

} // namespace

FXRadioButton::FXRadioButton(TOwnerArg AOwner) : FXChoiceControl(AOwner, L"Fluent Radio Button", 14, false) {}

const TPropertyTable& FXRadioButton::StaticProperties() {
    using T = FXRadioButton;
    static const TPropertyTable Table = TPropertyTableBuilder<T>(L"FXRadioButton", &FXChoiceControl::StaticProperties())
                                            .Bool(L"Checked", &T::Checked, &T::SetChecked)
                                            .Event(L"OnCheck", &T::OnCheck, &T::SetOnCheck)
                                            .Build();
    return Table;
}

void FXRadioButton::SetChecked(bool Value) {
    if (Value == FChecked) {
        return;
    }
    FChecked = Value;
    // Only a check spreads. Each checked sibling runs its own SetChecked(false), which repaints
    // and notifies it but, with Value false, reaches no further.
    if (Value && Parent() != nullptr) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* sibling = dynamic_cast<FXRadioButton*>(Parent()->Controls(i));
            if (sibling != nullptr && sibling != this) {
                sibling->SetChecked(false);
            }
        }
    }
    // The siblings are already unchecked when OnCheck runs, and a check read from a stored layout
    // raises no event.
    if (Value && FOnCheck && !Loading()) {
        FOnCheck(this);
    }
    Invalidate();
    NotifyAccessibility(EVENT_OBJECT_STATECHANGE);
}

int64_t FXRadioButton::GetCheckedTag() const {
    // The scan includes this button and goes in child order, so the first checked one wins.
    if (Parent() != nullptr) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            const auto* sibling = dynamic_cast<const FXRadioButton*>(Parent()->Controls(i));
            if (sibling != nullptr && sibling->Checked()) {
                return sibling->Tag();
            }
        }
    }
    return Tag();
}

void FXRadioButton::Click() {
    // A disabled button stays unchecked, yet the base Click still runs.
    if (Enabled()) {
        SetChecked(true);
    }
    FXChoiceControl::Click();
}

// Painting

void FXRadioButton::DrawGlyphs(TCanvas& Canvas) {
    const RECT box = IconRect();
    if (!FChecked) {
        DrawGlyph(Canvas, box, IconGlyph::RadioRing, DrawColors().ForeGround());
        return;
    }
    // The checked look is a disc in the state accent with a dot in the background colour over it.
    DrawGlyph(Canvas, box, IconGlyph::Disc, StateAccent());
    // The dot swells under the pointer and shrinks while pressed.
    const int sizeChange = InteractionState() == FXControlState::Hover   ? 2
                           : InteractionState() == FXControlState::Press ? -1
                                                                         : 0;
    DrawGlyph(Canvas, box, IconGlyph::RadioDot, DrawColors().BackGround(), sizeChange);
}

// Keys

std::vector<FXRadioButton*> FXRadioButton::ArrowStops() const {
    std::vector<FXRadioButton*> stops;
    if (Parent() == nullptr) {
        return stops;
    }
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* sibling = dynamic_cast<FXRadioButton*>(Parent()->Controls(i));
        // This button is kept even when it cannot take focus, so KeyDown always finds its own
        // index.
        if (sibling != nullptr && (sibling == this || sibling->CanFocus())) {
            stops.push_back(sibling);
        }
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const FXRadioButton* A, const FXRadioButton* B) { return A->TabOrder() < B->TabOrder(); });
    return stops;
}

void FXRadioButton::HandleKeyDown(bool& CanHandle, WORD Key, TShiftState Shift) const {
    FXChoiceControl::HandleKeyDown(CanHandle, Key, Shift);
    // A group of one leaves the arrows to the form.
    if (IsArrow(Key) && ArrowStops().size() > 1) {
        CanHandle = false;
    }
}

void FXRadioButton::KeyDown(WORD Key, TShiftState Shift) {
    const std::vector<FXRadioButton*> stops = ArrowStops();
    if (IsArrow(Key) && stops.size() > 1) {
        const size_t index = static_cast<size_t>(std::find(stops.begin(), stops.end(), this) - stops.begin());
        const bool forward = Key == VK_RIGHT || Key == VK_DOWN;
        // Stepping back adds size minus one instead of subtracting, so the unsigned index never
        // drops below zero. With 3 stops, index 0 backward gives (0 + 2) % 3 = 2, and index 2
        // forward gives 0.
        FXRadioButton* next = stops[(index + (forward ? 1 : stops.size() - 1)) % stops.size()];
        next->SetFocus();
        next->SetChecked(true);
    }
    FXChoiceControl::KeyDown(Key, Shift);
}

// Accessibility

long FXRadioButton::AccState() const {
    return FXChoiceControl::AccState() | (FChecked ? STATE_SYSTEM_CHECKED : 0);
}
