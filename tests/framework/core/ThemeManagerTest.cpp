/*
 * Tests the theme manager against the system's dark-mode and accent settings. It covers reading
 * those settings, deriving the palette from them, polling for changes, forcing a mode, overriding
 * the accent and notifying framework forms. TThemedForm records each UpdateTheme call so tests can
 * count notifications, and PumpUntil drives the message loop so the global manager's poll can
 * observe values changed through TThemeValuesGuard. The fixture's destructor puts the global
 * manager back on Auto with the system accent after every test. The last test renames a borrowed
 * TrueType font to the system icon font's family, registers it privately, and checks which icon
 * font a new manager picks as fonts come and go.
 */
#include "framework/core/ThemeManager.h"
#include "framework/core/FXControl.h"
#include "framework/core/IconFont.h"
#include "support/TestFiles.h"
#include "support/ThemeValuesGuard.h"
#include "sysutil/Handles.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A framework form that counts its re-themes and remembers the theme it saw.
class TThemedForm : public TForm, public FXControl {
public:
    TThemedForm() : TForm() {}
    // The form reports itself as a container, and UpdateTheme below expects every call to ask for
    // its children to be updated too.
    bool IsContainer() const override { return true; }
    void UpdateTheme(bool UpdateChildren) override {
        ++Updates;
        // Recorded at call time, to check that the palette has already changed by the time forms
        // are told.
        SawDark = ThemeManager().DarkTheme();
        EXPECT_TRUE(UpdateChildren);
        // An optional hook that lets a test act from inside a re-theme, such as destroying another
        // form.
        if (OnUpdate) {
            OnUpdate();
        }
    }
    TColor Background() const override { return 0; }

    int Updates = 0;
    bool SawDark = false;
    std::function<void()> OnUpdate;
};

// Runs the message loop until Condition holds, for at most a few seconds.
bool PumpUntil(const std::function<bool()>& Condition) {
    // A five-second deadline keeps a poll that never sees the change from hanging the test; the
    // caller gets false instead.
    const ULONGLONG deadline = GetTickCount64() + 5000;
    while (!Condition()) {
        if (GetTickCount64() >= deadline) {
            return false;
        }
        // Sleeps until input arrives or 20 ms pass, so the loop doesn't spin while it waits for
        // timers.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        Application().ProcessMessages();
    }
    return true;
}

// Runs the message loop for a few poll periods.
void PumpPolls() {
    const ULONGLONG until = GetTickCount64() + 350;
    PumpUntil([until] { return GetTickCount64() >= until; });
}

// The first font family the system lists, whichever fonts the prefix has.
std::wstring AnyInstalledFamily() {
    // A zeroed LOGFONTW with DEFAULT_CHARSET and no face name asks for every family in every
    // character set.
    LOGFONTW all = {};
    all.lfCharSet = DEFAULT_CHARSET;
    const TUniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    std::wstring family;
    EnumFontFamiliesExW(
        dc.get(), &all,
        [](const LOGFONTW* Font, const TEXTMETRICW*, DWORD, LPARAM Found) -> int {
            *reinterpret_cast<std::wstring*>(Found) = Font->lfFaceName;
            // Returning 0 stops the enumeration after the first family; if there are none, family
            // stays empty.
            return 0;
        },
        reinterpret_cast<LPARAM>(&family), 0);
    return family;
}

// Tests share the theme values of the Wine prefix with other test processes (the guard) and the
// global manager with later tests of this process (put back to following the system).
class ThemeManagerTest : public ::testing::Test {
protected:
    ~ThemeManagerTest() override {
        // The manager is global, so a test that forced a mode or set its own accent would
        // otherwise leak into later tests.
        ThemeManager().SetDarkThemeMode(FXDarkSetting::Auto);
        ThemeManager().SetAutoAccentColor(true);
    }

    // The system to light and the manager following it, before any form listens.
    void StartLight() {
        TThemeValuesGuard::SetAppsUseLightTheme(1);
        ThemeManager().SetDarkThemeMode(FXDarkSetting::Auto);
        // Reads the setting now instead of waiting for the poll, so the assertion below sees light
        // straight away.
        ThemeManager().UpdateThemeInformation();
        ASSERT_FALSE(ThemeManager().DarkTheme());
    }

    TThemeValuesGuard Values;
};

TEST_F(ThemeManagerTest, ReadsTheSystemDarkSetting) {
    struct Case {
        bool Stored;
        DWORD Value;
        bool Dark;
    };
    // A stored 1 means light, while 0 and 2 both mean dark, so any stored value other than 1 reads
    // as dark and a missing value reads as light.
    const Case cases[] = {{true, 1, false}, {true, 0, true}, {true, 2, true}, {false, 0, false}};
    for (const Case& c : cases) {
        if (c.Stored) {
            TThemeValuesGuard::SetAppsUseLightTheme(c.Value);
        } else {
            TThemeValuesGuard::RemoveAppsUseLightTheme();
        }
        // -1 in the failure message marks the case with no stored value.
        EXPECT_EQ(GetAppsUseDarkTheme(), c.Dark) << (c.Stored ? c.Value : -1);
    }
}

TEST_F(ThemeManagerTest, ReadsTheSystemAccent) {
    // The stored value's top byte is dropped, so 0xFFD77800 reads as 0xD77800.
    TThemeValuesGuard::SetAccent(0xFFD77800);
    EXPECT_EQ(GetSystemAccentColor(false), 0xD77800);
    // Brightening adds 0x32 to each byte and clamps: 0xD7 + 0x32 would overflow and becomes 0xFF,
    // 0x78 becomes 0xAA, and 0x00 becomes 0x32.
    EXPECT_EQ(GetSystemAccentColor(true), 0xFFAA32) << "blue clamps at 255";
    TThemeValuesGuard::SetAccent(0xFF204060);
    // With nothing to clamp, every byte simply gains 0x32, so 0x20, 0x40 and 0x60 become 0x52,
    // 0x72 and 0x92.
    EXPECT_EQ(GetSystemAccentColor(true), 0x527292);
    TThemeValuesGuard::RemoveAccent();
    // With no stored accent, the reading falls back to the same 0xD77800 and is brightened the
    // same way.
    EXPECT_EQ(GetSystemAccentColor(false), 0xD77800);
    EXPECT_EQ(GetSystemAccentColor(true), 0xFFAA32);
}

TEST_F(ThemeManagerTest, ANewManagerStartsFromTheSystemWithoutNotifying) {
    const struct {
        DWORD AppsUseLightTheme;
        DWORD StoredAccent;
        bool Dark;
        TColor BackGround;
        TColor ForeGround;
        TColor Interior;
        TColor Accent; // the stored accent made brighter
        TColor Hover;
        TColor Press;
        TColor Primary;
    } cases[] = {
        {0, 0xFF102030, true, 0x202020, 0xFFFFFF, 0x2B2B2B, 0x425262, 0x5B6B7B, 0x293949, 0x000000},
        {1, 0xFF604020, false, 0xF3F3F3, 0x1B1B1A, 0xFBFBFB, 0x927252, 0xAB8B6B, 0x795939, 0xFFFFFF},
    };
    // The form exists before each manager is built, so its count of zero shows that construction
    // reads the system without notifying any form.
    TThemedForm form;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Dark ? "dark" : "light");
        TThemeValuesGuard::SetAppsUseLightTheme(c.AppsUseLightTheme);
        TThemeValuesGuard::SetAccent(c.StoredAccent);
        // Each case builds its own local manager, separate from the global one. The accent adds
        // 0x32 to each byte of the stored one, so 0x102030 becomes 0x425262. Hover adds 0x19 more
        // (0x5B6B7B) and press takes 0x19 away (0x293949).
        const FXThemeManager manager;
        EXPECT_EQ(form.Updates, 0);
        EXPECT_EQ(manager.DarkTheme(), c.Dark);
        EXPECT_EQ(manager.DarkThemeMode(), FXDarkSetting::Auto);
        EXPECT_TRUE(manager.AutoAccentColor());
        EXPECT_EQ(manager.AccentColor(), c.Accent);

        EXPECT_EQ(manager.SystemColor().BackGround(), c.BackGround);
        EXPECT_EQ(manager.SystemColor().ForeGround(), c.ForeGround);
        EXPECT_EQ(manager.SystemColor().BackGroundInterior(), c.Interior);
        EXPECT_EQ(manager.SystemColor().Accent(), c.Accent);
        EXPECT_EQ(manager.SystemColorSet().Accent(), c.Accent);
        // The light background, the gray dark shade and the tooltip's dark interior are the same
        // in both cases, so they don't follow the mode.
        EXPECT_EQ(manager.SystemColorSet().LightBackGround(), 0xF3F3F3);
        EXPECT_EQ(manager.SystemGrayControl().Accent(), c.Accent);
        EXPECT_EQ(manager.SystemGrayControl().DarkNone(), 0xA29F9D);
        EXPECT_EQ(manager.SystemAccentInteractStates().None(), c.Accent);
        EXPECT_EQ(manager.SystemAccentInteractStates().Hover(), c.Hover);
        EXPECT_EQ(manager.SystemAccentInteractStates().Press(), c.Press);
        EXPECT_EQ(manager.SystemToolTip().DarkBackGroundInterior(), 0x2B2B2B);
        // The primary colour is black in dark mode and white in light mode.
        EXPECT_EQ(manager.GetThemePrimaryColor(), c.Primary);

        EXPECT_EQ(manager.FormFont(), L"Segoe UI");
        EXPECT_EQ(manager.FormFontHeight(), 22);
        EXPECT_EQ(manager.LargeFontHeight(), -20);
    }
}

TEST_F(ThemeManagerTest, ThePollFollowsTheSystemAndNotifiesEachFormOnce) {
    // StartLight runs before the forms are made, so their counts start at zero.
    StartLight();
    TThemedForm first;
    TThemedForm second;
    TForm plain; // not a framework form: skipped

    TThemeValuesGuard::SetAppsUseLightTheme(0);
    // Nothing here calls UpdateThemeInformation, so only the global manager's poll can notice the
    // stored value changing.
    ASSERT_TRUE(PumpUntil([] { return ThemeManager().DarkTheme(); })) << "the poll never saw the change";
    EXPECT_EQ(first.Updates, 1);
    EXPECT_EQ(second.Updates, 1);
    EXPECT_TRUE(first.SawDark) << "forms re-theme after the palette changed";
    EXPECT_EQ(ThemeManager().SystemColor().BackGround(), 0x202020);
    EXPECT_EQ(ThemeManager().GetThemePrimaryColor(), 0);

    // Several more polls pass with the same value, which shows that the poll compares before it
    // notifies.
    PumpPolls();
    EXPECT_EQ(first.Updates, 1) << "an unchanged setting notifies nobody";

    // A removed value reads as light, as in ReadsTheSystemDarkSetting.
    TThemeValuesGuard::RemoveAppsUseLightTheme();
    ASSERT_TRUE(PumpUntil([] { return !ThemeManager().DarkTheme(); }));
    EXPECT_EQ(second.Updates, 2);
    EXPECT_EQ(ThemeManager().SystemColor().BackGround(), 0xF3F3F3);
    EXPECT_EQ(ThemeManager().GetThemePrimaryColor(), 0xFFFFFF);
}

TEST_F(ThemeManagerTest, ForcedModesApplyAtOnceAndIgnoreThePoll) {
    StartLight();
    TThemedForm form;

    // A forced mode is applied and announced inside SetDarkThemeMode, with no message loop needed.
    ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceDark);
    EXPECT_TRUE(ThemeManager().DarkTheme());
    EXPECT_EQ(form.Updates, 1);
    PumpPolls();
    EXPECT_TRUE(ThemeManager().DarkTheme()) << "the system is light, but the mode is forced";

    ThemeManager().SetDarkThemeMode(FXDarkSetting::Auto);
    EXPECT_TRUE(ThemeManager().DarkTheme()) << "back to Auto waits for the next poll";
    EXPECT_EQ(form.Updates, 1);
    // The next poll reads the light system and notifies once more.
    ASSERT_TRUE(PumpUntil([] { return !ThemeManager().DarkTheme(); }));
    EXPECT_EQ(form.Updates, 2);

    // The system is light at this point, so forcing light changes nothing.
    ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceLight);
    EXPECT_EQ(form.Updates, 2) << "already light: nothing to do";
    // The system now says dark, but ForceLight keeps the poll from applying it.
    TThemeValuesGuard::SetAppsUseLightTheme(0);
    PumpPolls();
    EXPECT_FALSE(ThemeManager().DarkTheme());
    EXPECT_EQ(form.Updates, 2);
}

TEST_F(ThemeManagerTest, AnAccentOfOurOwnStopsFollowingTheSystem) {
    TThemeValuesGuard::SetAccent(0xFFD77800);
    // Makes the global manager follow the system accent, so the brightened 0xFFAA32 is read at
    // once.
    ThemeManager().SetAutoAccentColor(true);
    EXPECT_EQ(ThemeManager().AccentColor(), 0xFFAA32);

    TThemedForm form;
    // Setting an accent directly turns off following the system, notifies forms once, and copies
    // the colour into every derived set. Hover and press shift each byte by 0x19, so 0x33 becomes
    // 0x4C and 0x1A.
    ThemeManager().SetAccentColor(0x336699);
    EXPECT_FALSE(ThemeManager().AutoAccentColor());
    EXPECT_EQ(form.Updates, 1);
    EXPECT_EQ(ThemeManager().AccentColor(), 0x336699);
    EXPECT_EQ(ThemeManager().SystemColor().Accent(), 0x336699);
    EXPECT_EQ(ThemeManager().SystemColorSet().Accent(), 0x336699);
    EXPECT_EQ(ThemeManager().SystemGrayControl().Accent(), 0x336699);
    EXPECT_EQ(ThemeManager().SystemAccentInteractStates().Hover(), 0x4C7FB2);
    EXPECT_EQ(ThemeManager().SystemAccentInteractStates().Press(), 0x1A4D80);

    TThemeValuesGuard::SetAccent(0xFF000000);
    // UpdateSettings re-reads the system but keeps the manager's own accent. The form's second
    // update comes from here, since SetAutoAccentColor(false) below only stores the setting.
    ThemeManager().UpdateSettings();
    EXPECT_EQ(ThemeManager().AccentColor(), 0x336699) << "the system's accent is ignored";
    ThemeManager().SetAutoAccentColor(false);
    EXPECT_EQ(form.Updates, 2) << "turning the system accent off only stores";

    ThemeManager().SetAutoAccentColor(true);
    // Following the system again reads the stored 0x000000 and brightens it by 0x32 per byte.
    EXPECT_EQ(ThemeManager().AccentColor(), 0x323232) << "reloaded at once";
    EXPECT_EQ(form.Updates, 3);
}

TEST_F(ThemeManagerTest, MeasuredUpdatesRecomputeAtMostOncePerSecond) {
    TThemedForm form;
    // Times are passed in relative to the manager's last recompute, so the test doesn't depend on
    // the real clock.
    const uint64_t last = ThemeManager().LastUpdate();
    // 999 ms after the last recompute is too soon, so nothing happens.
    ThemeManager().MeasuredUpdateSettingsAt(last + 999);
    EXPECT_EQ(form.Updates, 0);
    // 1200 ms recomputes and becomes the new reference, so 1600 is only 400 ms after it and is
    // skipped.
    ThemeManager().MeasuredUpdateSettingsAt(last + 1200);
    ThemeManager().MeasuredUpdateSettingsAt(last + 1600);
    EXPECT_EQ(form.Updates, 1);
    EXPECT_EQ(ThemeManager().LastUpdate(), last + 1200);
    // 2200 is exactly 1000 ms after 1200 and recomputes, so a gap of 1000 ms is enough.
    ThemeManager().MeasuredUpdateSettingsAt(last + 2200);
    EXPECT_EQ(form.Updates, 2);
}

TEST_F(ThemeManagerTest, EveryFormStillOpenIsRethemedOnceWhenARethemeClosesAForm) {
    // Which form's re-theme closes which: the next one, or one already re-themed.
    const struct {
        int Closing;
        int Closed;
    } cases[] = {{0, 1}, {1, 0}};
    // In the first case, form 0 destroys form 1 before form 1's turn, so form 1 must get no call
    // once it is gone. In the second case, form 1 destroys form 0 after form 0 was already
    // updated, so every form gets exactly one call.
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << "form " << test.Closing << " closes form " << test.Closed);
        std::unique_ptr<TThemedForm> forms[3];
        int updates[3] = {};
        for (int i = 0; i < 3; ++i) {
            forms[i] = std::make_unique<TThemedForm>();
            // The hooks count into the local array by index, so each call lands in its own form's
            // slot even after some form is destroyed.
            forms[i]->OnUpdate = [&updates, i] { ++updates[i]; };
        }
        TThemedForm* closing = forms[test.Closing].get();
        // The closing form's hook replaces its counter-only one: it counts itself, then destroys
        // the other form from inside the manager's notification pass.
        closing->OnUpdate = [&] {
            ++updates[test.Closing];
            forms[test.Closed].reset();
        };
        // Calls the notification pass directly, with no change of settings.
        EXPECT_NO_THROW(ThemeManager().NotifyUpdate());
        for (int i = 0; i < 3; ++i) {
            // The count is zero only for a form closed before its turn came, that is, one that
            // comes after the closing form.
            EXPECT_EQ(updates[i], i == test.Closed && test.Closed > test.Closing ? 0 : 1) << "form " << i;
        }
    }
}

TEST_F(ThemeManagerTest, LoadsColorSetsFromThePalette) {
    // A forced dark mode plus the manager's own accent fix the palette whatever the system says.
    ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceDark);
    ThemeManager().SetAccentColor(0x445566);

    FXColorSet set;
    ThemeManager().LoadColorSet(set);
    EXPECT_EQ(set.Accent(), 0x445566);
    EXPECT_EQ(set.BackGround(), 0x202020);
    EXPECT_EQ(set.ForeGround(), 0xFFFFFF);
    FXCompleteColorSet complete;
    ThemeManager().LoadColorSet(complete);
    EXPECT_EQ(complete.BackGroundInterior(), 0x2B2B2B);

    FXColorSets sets(nullptr, true);
    ThemeManager().LoadColorSet(sets);
    EXPECT_EQ(sets.Accent(), 0x445566);
    EXPECT_EQ(sets.LightBackGround(), 0xF3F3F3) << "the palette's own shade, not the focus default";
    FXCompleteColorSets completeSets;
    // Cleared first, so the check below shows that LoadColorSet wrote the dark interior.
    completeSets.SetDarkBackGroundInterior(0);
    ThemeManager().LoadColorSet(completeSets);
    EXPECT_EQ(completeSets.DarkBackGroundInterior(), 0x2B2B2B);
}

TEST_F(ThemeManagerTest, GetColorForThemeUsesTheCurrentTheme) {
    FXCompleteColorSets complete;
    complete.SetAccent(0xA);
    complete.SetLightForeGround(0x1);
    complete.SetLightBackGround(0x2);
    complete.SetLightBackGroundInterior(0x3);
    complete.SetDarkForeGround(0x4);
    complete.SetDarkBackGround(0x5);
    complete.SetDarkBackGroundInterior(0x6);
    // The same object seen through its base type. Its interior shades still come out in the cases
    // below, unlike those of a plain FXColorSets.
    const FXColorSets& asSets = complete;
    FXColorSets sets;

    struct Case {
        FXDarkSetting Mode;
        FXColorKind Kind;
        const FXColorSets* Sets;
        TColor Expected;
    };
    // The mode picks the light or the dark shade, and the accent is shared by both. A plain
    // FXColorSets gives 0 for the interior and 0x202020 for its dark background. A kind outside
    // the listed ones gives 0.
    const Case cases[] = {
        {FXDarkSetting::ForceLight, FXColorKind::Foreground, &asSets, 0x1},
        {FXDarkSetting::ForceLight, FXColorKind::Background, &asSets, 0x2},
        {FXDarkSetting::ForceLight, FXColorKind::BackgroundInterior, &asSets, 0x3},
        {FXDarkSetting::ForceLight, FXColorKind::Accent, &asSets, 0xA},
        {FXDarkSetting::ForceDark, FXColorKind::Foreground, &asSets, 0x4},
        {FXDarkSetting::ForceDark, FXColorKind::Background, &asSets, 0x5},
        {FXDarkSetting::ForceDark, FXColorKind::BackgroundInterior, &asSets, 0x6},
        {FXDarkSetting::ForceDark, FXColorKind::Accent, &asSets, 0xA},
        {FXDarkSetting::ForceDark, FXColorKind::BackgroundInterior, &sets, 0},
        {FXDarkSetting::ForceDark, FXColorKind::Background, &sets, 0x202020},
        {FXDarkSetting::ForceLight, static_cast<FXColorKind>(4), &asSets, 0},
    };
    for (const Case& c : cases) {
        // Changes the global mode on each pass; the fixture's destructor puts Auto back.
        ThemeManager().SetDarkThemeMode(c.Mode);
        EXPECT_EQ(GetColorForTheme(*c.Sets, c.Kind), c.Expected)
            << "mode " << static_cast<int>(c.Mode) << " kind " << static_cast<int>(c.Kind);
    }
}

// The bytes of an installed TrueType font (not a collection), as the system loaded it.
std::vector<char> AnyTrueTypeFont() {
    const TUniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    std::vector<std::wstring> families;
    LOGFONTW all = {};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(
        dc.get(), &all,
        [](const LOGFONTW* Font, const TEXTMETRICW*, DWORD Type, LPARAM Found) -> int {
            // Keeps only TrueType families and skips names starting with '@', which GDI lists as
            // the vertical-writing variants of fonts.
            if ((Type & TRUETYPE_FONTTYPE) != 0 && Font->lfFaceName[0] != L'@') {
                reinterpret_cast<std::vector<std::wstring>*>(Found)->push_back(Font->lfFaceName);
            }
            // Returning 1 keeps the enumeration going, so every family is collected.
            return 1;
        },
        reinterpret_cast<LPARAM>(&families), 0);
    for (const std::wstring& family : families) {
        LOGFONTW wanted = {};
        family.copy(wanted.lfFaceName, LF_FACESIZE - 1);
        const TUniqueFont font(CreateFontIndirectW(&wanted));
        const TSelectObject selected(dc.get(), font.get());
        // Table 0 with a null buffer asks for the size of the whole font file.
        const DWORD size = GetFontData(dc.get(), 0, 0, nullptr, 0);
        // 12 bytes is the size of the sfnt header that RenamedFont reads; a failed call or
        // anything smaller is skipped.
        if (size == GDI_ERROR || size < 12) {
            continue;
        }
        std::vector<char> data(size);
        GetFontData(dc.get(), 0, 0, data.data(), size);
        // Accepts only sfnt version 0x00010000, which TrueType-outline fonts use; a collection
        // starts with a different tag and is skipped.
        if (data[0] == 0 && data[1] == 1 && data[2] == 0 && data[3] == 0) {
            return data;
        }
    }
    // Empty when no family passes, which the caller asserts against.
    return {};
}

uint32_t BigEndian(const std::vector<char>& Data, size_t At, size_t Bytes) {
    uint32_t value = 0;
    for (size_t i = 0; i < Bytes; ++i) {
        // Most significant byte first, as OpenType stores integers; the cast keeps bytes above 127
        // from sign-extending.
        value = (value << 8) | static_cast<unsigned char>(Data[At + i]);
    }
    return value;
}

void PutBigEndian(std::vector<char>& Data, size_t At, size_t Bytes, uint32_t Value) {
    for (size_t i = 0; i < Bytes; ++i) {
        // Writes the low Bytes bytes of Value, most significant first; any higher bits are
        // dropped.
        Data[At + i] = static_cast<char>((Value >> (8 * (Bytes - 1 - i))) & 0xFF);
    }
}

// Font gives its outlines to a font named Family: a new name table (Windows platform, US
// English) replaces the old one, appended at the end of the file.
std::vector<char> RenamedFont(std::vector<char> Font, const std::wstring& Family) {
    // Name IDs 1, 2 and 4 are the family, subfamily and full name, so the font shows up under
    // Family.
    const std::pair<uint16_t, std::wstring> names[] = {{1, Family}, {2, L"Regular"}, {4, Family}};
    // Lays out a format 0 name table: a 6-byte header (format, count, string offset) followed by
    // one 12-byte record per name. The format stays 0 from the zero fill.
    std::vector<char> table(6 + 12 * std::size(names));
    PutBigEndian(table, 2, 2, static_cast<uint32_t>(std::size(names)));
    // Strings start right after the records, at 6 + 12 * 3 = 42.
    PutBigEndian(table, 4, 2, static_cast<uint32_t>(table.size()));
    size_t stringOffset = 0;
    for (size_t i = 0; i < std::size(names); ++i) {
        const size_t record = 6 + 12 * i;
        PutBigEndian(table, record, 2, 3);          // Windows
        PutBigEndian(table, record + 2, 2, 1);      // Unicode BMP
        PutBigEndian(table, record + 4, 2, 0x0409); // US English
        PutBigEndian(table, record + 6, 2, names[i].first);
        // Lengths and offsets count bytes of UTF-16. For the family name "Segoe Fluent Icons" (18
        // characters) the three offsets are 0, 36 and 50.
        PutBigEndian(table, record + 8, 2, static_cast<uint32_t>(names[i].second.size() * 2));
        PutBigEndian(table, record + 10, 2, static_cast<uint32_t>(stringOffset));
        stringOffset += names[i].second.size() * 2;
    }
    for (const auto& name : names) {
        for (const wchar_t c : name.second) {
            // Strings are stored as UTF-16 big-endian, high byte first.
            table.push_back(static_cast<char>(c >> 8));
            table.push_back(static_cast<char>(c & 0xFF));
        }
    }
    // Pads the file to a multiple of 4, so the appended table starts on a 4-byte boundary.
    Font.resize((Font.size() + 3) & ~size_t{3});
    // numTables sits at byte 4, and the table records start at byte 12, 16 bytes each: tag,
    // checksum, offset and length.
    const size_t tables = BigEndian(Font, 4, 2);
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * i;
        if (BigEndian(Font, record, 4) == 0x6E616D65) { // 'name'
            // The old name table stays in the file; only its record now points at the appended
            // one.
            PutBigEndian(Font, record + 8, 4, static_cast<uint32_t>(Font.size()));
            PutBigEndian(Font, record + 12, 4, static_cast<uint32_t>(table.size()));
        }
    }
    Font.insert(Font.end(), table.begin(), table.end());
    return Font;
}

// A font file registered for this process only, for as long as the object lives.
class TPrivateFont {
public:
    explicit TPrivateFont(const std::vector<char>& Data) {
        wchar_t temp[MAX_PATH];
        // The process id in the file name keeps concurrent test processes from writing the same
        // file.
        FPath = std::wstring(temp, GetTempPathW(MAX_PATH, temp)) + L"fetchora-font-" +
                std::to_wstring(GetCurrentProcessId()) + L".ttf";
        WriteFileBytes(FPath, std::string(Data.begin(), Data.end()));
        // FR_PRIVATE limits the font to this process. AddFontResourceExW returns the number of
        // fonts added, so 0 means registration failed.
        FAdded = AddFontResourceExW(FPath.c_str(), FR_PRIVATE, nullptr) > 0;
    }
    ~TPrivateFont() {
        // Unregisters the font before deleting the file it was loaded from.
        Remove();
        DeleteFileW(FPath.c_str());
    }
    // Copying is disabled, so only one object removes the font and deletes the file.
    TPrivateFont(const TPrivateFont&) = delete;
    TPrivateFont& operator=(const TPrivateFont&) = delete;

    bool Added() const noexcept { return FAdded; }
    void Remove() {
        // Clearing FAdded makes repeated calls do nothing, including the destructor's call after
        // an explicit Remove.
        if (FAdded) {
            RemoveFontResourceExW(FPath.c_str(), FR_PRIVATE, nullptr);
            FAdded = false;
        }
    }

private:
    std::wstring FPath;
    bool FAdded = false;
};

TEST_F(ThemeManagerTest, TheIconFontFallsBackWhenFluentIconsAreMissing) {
    const std::wstring installed = AnyInstalledFamily();
    ASSERT_FALSE(installed.empty()) << "no font at all";
    EXPECT_TRUE(FontFamilyInstalled(installed)) << testing::PrintToString(installed);
    EXPECT_FALSE(FontFamilyInstalled(L"FetchoraTests No Such Font"));
    // FontFamilyInstalled rejects an empty name and a name of LF_FACESIZE characters, which can't
    // fit in a face name together with its terminator.
    EXPECT_FALSE(FontFamilyInstalled(L""));
    EXPECT_FALSE(FontFamilyInstalled(std::wstring(LF_FACESIZE, L'x')));
    // With the real icon font installed, the substitute below couldn't be told apart from it.
    if (FontFamilyInstalled(L"Segoe Fluent Icons")) {
        GTEST_SKIP() << "the system has the icon font; the fallback cannot be seen";
    }

    const std::vector<char> outlines = AnyTrueTypeFont();
    ASSERT_FALSE(outlines.empty()) << "no TrueType font to borrow outlines from";
    // Any TrueType outlines will do, since the check is only on the family name that a new manager
    // picks.
    TPrivateFont fluent(RenamedFont(outlines, L"Segoe Fluent Icons"));
    ASSERT_TRUE(fluent.Added());
    ASSERT_TRUE(FontFamilyInstalled(L"Segoe Fluent Icons"));
    // A fresh manager is made each time, so the icon font is chosen from the fonts installed at
    // that moment.
    EXPECT_EQ(FXThemeManager().IconFont(), L"Segoe Fluent Icons");

    fluent.Remove();
    ASSERT_FALSE(FontFamilyInstalled(L"Segoe Fluent Icons"));
    if (FontFamilyInstalled(L"Segoe MDL2 Assets")) {
        EXPECT_EQ(FXThemeManager().IconFont(), L"Segoe MDL2 Assets");
    } else {
        // Neither system font: the program's own, registered while the manager lives.
        const FXThemeManager manager;
        EXPECT_EQ(manager.IconFont(), L"Fetchora Icons");
        EXPECT_TRUE(FontFamilyInstalled(L"Fetchora Icons"));
    }
}

} // namespace
