/*
 * Helpers for cursors and modifier keys, and the setters of margins and size constraints. A single
 * setter rejects negative values and calls OnChange only when the field changed; SetAll and both
 * ChangeScale methods go through ChangeTogether, which silences the handler while several fields
 * change and then calls it once, even if none changed.
 */
#include "toolkit/ControlTypes.h"

#include "sysutil/Exceptions.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

void StoreNonNegative(int& Field, int Value, const wchar_t* What, const std::function<void()>& OnChange) {
    // The check comes before storing, so a rejected value leaves the field as it was; an equal
    // value raises no notification.
    if (Value < 0) {
        throw ERangeError(std::wstring(What) + L" cannot be negative (" + std::to_wstring(Value) + L").");
    }
    if (Field != Value) {
        Field = Value;
        if (OnChange) {
            OnChange();
        }
    }
}

// Runs Change with the notification held back, then notifies once.
template <typename TChange> void ChangeTogether(std::function<void()>& OnChange, TChange Change) {
    // Moving the handler out empties OnChange, so the setters run inside Change find nothing to
    // call.
    const auto notify = std::exchange(OnChange, nullptr);
    Change();
    OnChange = notify;
    if (OnChange) {
        OnChange();
    }
}

} // namespace

HCURSOR LoadCursorOf(TCursor Cursor) {
    // Indexed by the TCursor value, in enum order: Default and Arrow both give the arrow. With a
    // null instance LoadCursorW returns a shared system cursor.
    static const LPCWSTR ids[] = {IDC_ARROW,  IDC_ARROW,  IDC_HAND,    IDC_IBEAM, IDC_WAIT,
                                  IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO};
    return LoadCursorW(nullptr, ids[static_cast<size_t>(Cursor)]);
}

TShiftState KeyboardShiftState() {
    TShiftState state = 0;
    // The high bit of GetKeyState is the key's state as of the message being handled, not the
    // physical key now.
    const auto down = [](int Key) { return (GetKeyState(Key) & 0x8000) != 0; };
    state |= down(VK_SHIFT) ? ssShift : 0;
    state |= down(VK_CONTROL) ? ssCtrl : 0;
    state |= down(VK_MENU) ? ssAlt : 0;
    return state;
}

TShiftState MouseShiftState(WPARAM WParam) {
    TShiftState state = 0;
    state |= (WParam & MK_SHIFT) != 0 ? ssShift : 0;
    state |= (WParam & MK_CONTROL) != 0 ? ssCtrl : 0;
    state |= (WParam & MK_LBUTTON) != 0 ? ssLeft : 0;
    state |= (WParam & MK_RBUTTON) != 0 ? ssRight : 0;
    state |= (WParam & MK_MBUTTON) != 0 ? ssMiddle : 0;
    // A mouse message's WPARAM carries Shift, Ctrl and the buttons but no Alt, so Alt comes from
    // GetKeyState.
    state |= (GetKeyState(VK_MENU) & 0x8000) != 0 ? ssAlt : 0;
    return state;
}

const TPropertyTable& TMargins::StaticProperties() {
    static const TPropertyTable Table = TPropertyTableBuilder<TMargins>(L"TMargins", &TPersistent::StaticProperties())
                                            .Integer(L"Left", &TMargins::Left, &TMargins::SetLeft)
                                            .Integer(L"Top", &TMargins::Top, &TMargins::SetTop)
                                            .Integer(L"Right", &TMargins::Right, &TMargins::SetRight)
                                            .Integer(L"Bottom", &TMargins::Bottom, &TMargins::SetBottom)
                                            .Build();
    return Table;
}

void TMargins::Set(int& Field, int Value) {
    StoreNonNegative(Field, Value, L"A margin", OnChange);
}

void TMargins::SetAll(int Left, int Top, int Right, int Bottom) {
    // Four setters, one OnChange: a control's margins realign its parent once instead of four
    // times.
    ChangeTogether(OnChange, [&] {
        SetLeft(Left);
        SetTop(Top);
        SetRight(Right);
        SetBottom(Bottom);
    });
}

void TMargins::ChangeScale(int M, int D) {
    // MulDiv rounds to the nearest integer; with M 4 and D 3 a margin of 6 becomes 8.
    SetAll(MulDiv(FLeft, M, D), MulDiv(FTop, M, D), MulDiv(FRight, M, D), MulDiv(FBottom, M, D));
}

const TPropertyTable& TSizeConstraints::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<TSizeConstraints>(L"TSizeConstraints", &TPersistent::StaticProperties())
            .Integer(L"MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth)
            .Integer(L"MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight)
            .Integer(L"MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth)
            .Integer(L"MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight)
            .Build();
    return Table;
}

void TSizeConstraints::Set(int& Field, int Value) {
    StoreNonNegative(Field, Value, L"A size limit", OnChange);
}

void TSizeConstraints::Apply(int& Width, int& Height) const {
    // Minimums first, then maximums, so a maximum wins: MinWidth 50, MaxWidth 40 and width 30 give
    // 50, then 40. A maximum of 0 sets no upper limit.
    Width = std::max(Width, FMinWidth);
    Height = std::max(Height, FMinHeight);
    if (FMaxWidth > 0) {
        Width = std::min(Width, FMaxWidth);
    }
    if (FMaxHeight > 0) {
        Height = std::min(Height, FMaxHeight);
    }
}

void TSizeConstraints::ChangeScale(int M, int D) {
    // A limit of 0 stays 0 under MulDiv, so "no limit" survives scaling; the one OnChange lets a
    // control re-apply its bounds once.
    ChangeTogether(OnChange, [&] {
        SetMinWidth(MulDiv(FMinWidth, M, D));
        SetMinHeight(MulDiv(FMinHeight, M, D));
        SetMaxWidth(MulDiv(FMaxWidth, M, D));
        SetMaxHeight(MulDiv(FMaxHeight, M, D));
    });
}
