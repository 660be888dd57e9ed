/*
 * Tests how accent colours are read from the registry and cached. Each fixture holds a
 * TThemeValuesGuard, which saves the registry values and keeps these tests to one process at a
 * time, and it counts reads through the change notification. GetAccentColorAt takes an explicit
 * tick time. Each test starts an hour after the one before, so the process-wide cache is stale at
 * its first request.
 */
#include "sysutil/AccentColor.h"
#include "support/ThemeValuesGuard.h"

#include <gtest/gtest.h>

namespace {

// Counts the cache's registry reads; the cache itself lives for the whole test process.
class AccentColorTest : public ::testing::Test {
protected:
    AccentColorTest() {
        // The callback captures this, and the destructor clears it before the fixture goes away.
        SetAccentColorChangeNotify([this] { ++Reads; });
    }
    ~AccentColorTest() override {
        SetAccentColorChangeNotify(nullptr);
        // Resets the always-read switch so one test's setting does not carry over into the next.
        SetAccentColorAlwaysRead(false);
    }

    TThemeValuesGuard Values;
    int Reads = 0;
    // An hour past every earlier request of this process, so the first request here reads.
    const uint64_t Start = NextStart();

    static uint64_t NextStart() {
        static uint64_t start = GetTickCount64();
        // The base is set from the tick count on the first call, and each call moves it on by
        // 3,600,000 ms before returning it.
        return start += 3600 * 1000;
    }
};

TEST_F(AccentColorTest, ReadsTheStoredAccentWithoutItsTopByte) {
    struct Case {
        DWORD Stored;
        TColor Accent;
        TColor Adjusted;
    };
    const Case cases[] = {
        {0xFFD47800, 0xD47800, 0xD47800}, // luminance 110: inside the band
        {0xFF000000, 0x000000, 0x6E6E6E}, // black is lifted into the band
        {0xFFFFFFFF, 0xFFFFFF, 0x9B9B9B}, // white is lowered into it
        {0xFF9B9B9B, 0x9B9B9B, 0x9B9B9B}, // 155: inside as well
        {0xFF6D6D6D, 0x6D6D6D, 0x6E6E6E}, // 109: raised by 1
        {0x00123456, 0x123456, 0x4C6E90}, // a top byte below 0xFF is kept as it is
    };
    uint64_t now = Start;
    for (const Case& c : cases) {
        TThemeValuesGuard::SetAccent(c.Stored);
        // Each case steps 31 s, past the 30 whole seconds a cached value is kept, so every case
        // reads its own stored value.
        now += 31 * 1000;
        EXPECT_EQ(GetAccentColorAt(CAccentColor::Accent, now), c.Accent) << std::hex << c.Stored;
        EXPECT_EQ(GetAccentColorAt(CAccentColor::AccentAdjust, now), c.Adjusted) << std::hex << c.Stored;
    }
    // Sees the last case's stored value, 0x00123456, which has no top byte to remove.
    EXPECT_EQ(ReadSystemAccentColor(), 0x123456);
}

TEST_F(AccentColorTest, FixedColorsForCustomAndNone) {
    EXPECT_EQ(GetAccentColorAt(CAccentColor::AccentCustom, Start), 0xC57517);
    EXPECT_EQ(GetAccentColorAt(CAccentColor::None, Start), 0xD47800);
    // A value outside the named cases gives the same colour as None.
    EXPECT_EQ(GetAccentColorAt(static_cast<CAccentColor>(9), Start), 0xD47800);
}

TEST_F(AccentColorTest, WithoutAStoredAccentTheDefaultBlueIsUsed) {
    // The guard puts the removed value back when the test ends.
    TThemeValuesGuard::RemoveAccent();
    EXPECT_EQ(ReadSystemAccentColor(), DefaultAccentColor);
    EXPECT_EQ(GetAccentColorAt(CAccentColor::Accent, Start), 0xD77800);
    EXPECT_EQ(GetAccentColorAt(CAccentColor::AccentAdjust, Start), 0xD77800) << "luminance 111 lies in the band";
}

TEST_F(AccentColorTest, ReadsTheRegistryAgainOnlyAfterThirtyWholeSeconds) {
    TThemeValuesGuard::SetAccent(0xFFD47800);
    EXPECT_EQ(GetAccentColorAt(CAccentColor::Accent, Start), 0xD47800);
    EXPECT_EQ(Reads, 1);

    TThemeValuesGuard::SetAccent(0xFF102030);
    EXPECT_EQ(GetAccentColorAt(CAccentColor::Accent, Start + 1000), 0xD47800);
    // Start + 30999 ms is still under 31 s, so the cached colour is kept.
    EXPECT_EQ(GetAccentColorAt(CAccentColor::Accent, Start + 30999), 0xD47800);
    EXPECT_EQ(Reads, 1) << "30.999 s are 30 whole seconds";
    EXPECT_EQ(GetAccentColorAt(CAccentColor::Accent, Start + 31000), 0x102030);
    EXPECT_EQ(Reads, 2);
    // Moving back from Start + 31000 to Start does not count as elapsed time.
    EXPECT_EQ(GetAccentColorAt(CAccentColor::Accent, Start), 0x102030) << "an earlier moment is no reason to read";
    EXPECT_EQ(Reads, 2);
}

TEST_F(AccentColorTest, AlwaysReadSeesEveryChange) {
    // With this switch set, each request reads the registry again without any time passing.
    SetAccentColorAlwaysRead(true);
    TThemeValuesGuard::SetAccent(0xFF010203);
    EXPECT_EQ(GetAccentColor(CAccentColor::Accent), 0x010203);
    TThemeValuesGuard::SetAccent(0xFF040506);
    EXPECT_EQ(GetAccentColor(CAccentColor::Accent), 0x040506);
    // Two requests gave two reads, one per change.
    EXPECT_EQ(Reads, 2);
}

} // namespace
