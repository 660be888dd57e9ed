/*
 * Keeps the framework's colour and font settings in step with the user's system. The constructor
 * reads the registry's light/dark value and the accent colour, then builds each palette set from
 * its two-theme source. A timer rereads the light/dark value in Auto mode. Every change goes
 * through UpdateSettings: fonts, then the palette recomputed in place, then UpdateTheme on every
 * open FXControl form. The first manager made is reachable through ThemeManager(), and
 * GetColorForTheme relies on it.
 */
#include "framework/core/ThemeManager.h"

#include "framework/core/FXControl.h"
#include "framework/core/IconFont.h"
#include "sysutil/AccentColor.h"
#include "sysutil/ColorUtils.h"
#include "sysutil/Exceptions.h"
#include "sysutil/Handles.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"

#include <windows.h>

#include <vector>

namespace {

// Only the first manager constructed claims this, and only that manager clears it in its
// destructor.
FXThemeManager* Instance = nullptr;

// Milliseconds between checks of the system light/dark setting.
constexpr uint32_t PollInterval = 100;

} // namespace

bool GetAppsUseDarkTheme() {
    TUniqueKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0,
                      KEY_READ, key.put()) != ERROR_SUCCESS) {
        return false;
    }
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    // Any failure to read the value (missing key, wrong type or size) reports the light theme.
    if (RegQueryValueExW(key.get(), L"AppsUseLightTheme", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value)) {
        return false;
    }
    // Only 1 means light; 0 or any other value gives the dark theme.
    return value != 1;
}

TColor GetSystemAccentColor(bool Brighter) {
    const TColor accent = ReadSystemAccentColor();
    return Brighter ? ChangeColorLight(accent, 50) : accent;
}

FXThemeManager::FXThemeManager() : FDarkTheme(GetAppsUseDarkTheme()), FLastUpdate(GetTickCount64()) {
    LoadFontSettings();
    // The sets are built in dependency order: each resolved set is built from its two-theme
    // source, and UpdateColors needs all four. The tooltip palette is made after it, so it never
    // receives the accent.
    FSystemColorSet = std::make_unique<FXCompleteColorSets>();
    FSystemColor = std::make_unique<FXCompleteColorSet>(*FSystemColorSet, FDarkTheme);
    FSystemGrayControl = std::make_unique<FXSingleColorStateSets>();
    FSystemAccentInteractStates = std::make_unique<FXSingleColorStateSet>(*FSystemGrayControl, FDarkTheme);
    UpdateColors();
    FSystemToolTip = std::make_unique<FXCompleteColorSets>();

    FRegistryMonitor = MakeComponent<TTimer>();
    FRegistryMonitor->SetInterval(PollInterval);
    // Each tick in Auto mode rereads the registry; only a changed value leads to the full
    // UpdateSettings.
    FRegistryMonitor->SetOnTimer([this](TPersistent*) {
        if (FDarkThemeMode == FXDarkSetting::Auto) {
            UpdateThemeInformation();
        }
    });
    if (Instance == nullptr) {
        Instance = this;
    }
}

FXThemeManager& ThemeManager() {
    if (Instance == nullptr) {
        throw EError(L"The theme manager has not been made.");
    }
    return *Instance;
}

FXThemeManager::~FXThemeManager() {
    if (Instance == this) {
        Instance = nullptr;
    }
    // The poll goes first: it refers to the palette.
    FRegistryMonitor.reset();
}

void FXThemeManager::SetDarkTheme(bool Value) {
    // An unchanged value returns without recomputing or notifying.
    if (Value != FDarkTheme) {
        FDarkTheme = Value;
        UpdateSettings();
    }
}

void FXThemeManager::SetDarkThemeMode(FXDarkSetting Value) {
    FDarkThemeMode = Value;
    // Auto keeps the current theme, so SetDarkTheme does nothing until the poll sees a difference.
    bool wanted = FDarkTheme;
    if (Value == FXDarkSetting::ForceDark) {
        wanted = true;
    } else if (Value == FXDarkSetting::ForceLight) {
        wanted = false;
    }
    SetDarkTheme(wanted);
}

void FXThemeManager::SetAccentColor(TColor Value) {
    // Recomputes and notifies each time, even when Value equals the current accent.
    FAutoAccentColor = false;
    FAccentColor = Value;
    UpdateSettings();
}

void FXThemeManager::SetAutoAccentColor(bool Value) {
    FAutoAccentColor = Value;
    // Turning it off keeps FAccentColor, which still holds the last accent read.
    if (Value) {
        UpdateSettings();
    }
}

void FXThemeManager::LoadColorSet(FXColorSet& ColorSet) const {
    ColorSet.Assign(*FSystemColor);
}

void FXThemeManager::LoadColorSet(FXColorSets& ColorSet) const {
    ColorSet.Assign(*FSystemColorSet);
}

void FXThemeManager::LoadFontSettings() {
    // Runs on every UpdateSettings, so the icon font is chosen again and the held registration
    // replaced each time.
    TIconFontChoice icons = ChooseIconFont(GetModuleHandleW(nullptr));
    FIconFont = std::move(icons.Family);
    FIconFontRegistration = std::move(icons.Registration);
    FFormFont = L"Segoe UI";
    FFormFontHeight = 22;
    FLargeFontHeight = -20;
}

void FXThemeManager::UpdateThemeInformation() {
    SetDarkTheme(GetAppsUseDarkTheme());
}

void FXThemeManager::UpdateAccentColor() {
    if (FAutoAccentColor) {
        FAccentColor = GetSystemAccentColor(true);
    }
}

void FXThemeManager::UpdateColors() {
    // Reloaded in place, so references to the palette stay valid across theme changes.
    FSystemColor->LoadFrom(*FSystemColorSet, FDarkTheme);
    // The accent is refreshed before the SetAccent calls, so in auto mode every set receives the
    // system accent just read.
    UpdateAccentColor();
    FSystemColor->SetAccent(FAccentColor);
    FSystemColorSet->SetAccent(FAccentColor);
    FSystemGrayControl->SetAccent(FAccentColor);
    // The interaction states are the accent itself and the accent passed through ChangeColorLight
    // with 25 and with -25.
    FSystemAccentInteractStates->LoadColors(FAccentColor, ChangeColorLight(FAccentColor, 25),
                                            ChangeColorLight(FAccentColor, -25));
}

void FXThemeManager::UpdateSettings() {
    UpdateSettingsAt(GetTickCount64());
}

void FXThemeManager::UpdateSettingsAt(uint64_t NowMs) {
    // FLastUpdate is stamped before the work, so a MeasuredUpdateSettings call made while the
    // forms re-theme sees a fresh update and skips.
    FLastUpdate = NowMs;
    LoadFontSettings();
    UpdateColors();
    NotifyUpdate();
}

void FXThemeManager::NotifyUpdate() {
    // A form's re-theme may close forms, which shifts the list: walk a copy of it, and skip the
    // forms that have closed meanwhile, so every form still open is re-themed exactly once.
    TApplication& application = Application();
    std::vector<TForm*> forms;
    for (int i = 0; i < application.FormCount(); ++i) {
        forms.push_back(application.Forms(i));
    }
    const auto stillOpen = [&application](const TForm* Form) {
        for (int i = 0; i < application.FormCount(); ++i) {
            if (application.Forms(i) == Form) {
                return true;
            }
        }
        return false;
    };
    for (TForm* form : forms) {
        if (!stillOpen(form)) {
            continue;
        }
        // Forms that are not FXControl are left alone.
        if (auto* control = dynamic_cast<FXControl*>(form)) {
            control->UpdateTheme(true);
        }
    }
}

void FXThemeManager::MeasuredUpdateSettings() {
    MeasuredUpdateSettingsAt(GetTickCount64());
}

void FXThemeManager::MeasuredUpdateSettingsAt(uint64_t NowMs) {
    // Needs a full second: integer division turns 999 ms into 0. Example: with the last update at
    // 5000, a call at 5999 does nothing and one at 6000 updates. A NowMs earlier than FLastUpdate
    // is ignored rather than wrapping the unsigned difference.
    if (NowMs >= FLastUpdate && (NowMs - FLastUpdate) / 1000 >= 1) {
        UpdateSettingsAt(NowMs);
    }
}

TColor GetColorForTheme(const FXColorSets& Sets, FXColorKind Kind) {
    // ThemeManager() throws EError when no manager exists, even for the Accent kind, which does
    // not depend on the theme.
    const bool dark = ThemeManager().DarkTheme();
    switch (Kind) {
    case FXColorKind::Foreground:
        return dark ? Sets.DarkForeGround() : Sets.LightForeGround();
    case FXColorKind::Accent:
        return Sets.Accent();
    case FXColorKind::Background:
        return dark ? Sets.DarkBackGround() : Sets.LightBackGround();
    case FXColorKind::BackgroundInterior:
        // Only the complete sets have interior backgrounds; any other FXColorSets gives 0 here.
        if (const auto* complete = dynamic_cast<const FXCompleteColorSets*>(&Sets)) {
            return dark ? complete->DarkBackGroundInterior() : complete->LightBackGroundInterior();
        }
        return 0;
    }
    return 0;
}
