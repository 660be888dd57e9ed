// The body of every per-state colour set: an accent beside Runs runs of three colours, one for
// each interaction state (None, Hover, Press). The two-theme sets keep a control's custom
// colours or the palette and tell the owner of every change (Notifies); the one-theme sets a
// control paints with are filled from one theme of those and only store.
#pragma once

#include "framework/core/PersistentColor.h"
#include "toolkit/PropertyTable.h"

#include <array>

template <int Runs, bool Notifies> class FXStateColorTable : public FXPersistentColor {
public:
    static constexpr int Count = Runs * 3;

    TColor Accent() const noexcept { return FAccent; }
    void SetAccent(TColor Value) {
        FAccent = Value;
        Changed();
    }
    // 0 outside 0..Count - 1.
    TColor ColorAt(int Index) const noexcept { return InTable(Index) ? FColors[Index] : 0; }
    // Stores, then notifies where the set does, also for an index out of range.
    void SetColor(int Index, TColor Value) {
        if (InTable(Index)) {
            FColors[Index] = Value;
        }
        Changed();
    }

protected:
    explicit FXStateColorTable(TPersistent* AOwner, TColor AAccent = 0, const std::array<TColor, Count>& AColors = {})
        : FXPersistentColor(AOwner), FAccent(AAccent), FColors(AColors) {}

    // The colour of State in run Run; 0 for an unknown state.
    TColor StateColor(int Run, FXControlState State) const noexcept {
        const auto state = static_cast<int>(State);
        return state <= 2 ? ColorAt(Run * 3 + state) : 0;
    }

    // Every colour from one theme of a two-theme table: its first half for light, else its second.
    template <bool FromNotifies> void LoadTheme(const FXStateColorTable<Runs * 2, FromNotifies>& From, bool DarkTheme) {
        for (int index = 0; index < Count; ++index) {
            SetColor(index, From.ColorAt((DarkTheme ? Count : 0) + index));
        }
    }

    // The table of class T: Enabled, Accent and the colours under Names, in index order.
    template <typename T>
    static TPropertyTable MakeProperties(const wchar_t* ClassName, const std::array<const wchar_t*, Count>& Names) {
        TPropertyTableBuilder<T> builder(ClassName, &FXPersistentColor::StaticProperties());
        builder.Bool(L"Enabled", &T::Enabled, &T::SetEnabled).Color(L"Accent", &T::Accent, &T::SetAccent);
        for (int index = 0; index < Count; ++index) {
            builder.Color(
                Names[index], [index](const T& Colors) { return Colors.ColorAt(index); },
                [index](T& Colors, TColor Value) { Colors.SetColor(index, Value); });
        }
        return builder.Build();
    }

private:
    static bool InTable(int Index) noexcept { return Index >= 0 && Index < Count; }
    void Changed() {
        if constexpr (Notifies) {
            ColorsChanged();
        }
    }

    TColor FAccent;
    std::array<TColor, Count> FColors;
};
