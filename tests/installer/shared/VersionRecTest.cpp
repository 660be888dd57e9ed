/*
 * Tests TVersionRec: parsing text into four unsigned fields, comparing versions and formatting
 * them. Parse accepts dots, commas or hyphens as separators. It sets any missing fields to zero
 * and ignores parts beyond the fourth. A part that is no number throws EConvertError, which names
 * the text, and the fields parsed before it are kept.
 */
#include "installer/shared/VersionRec.h"
#include "sysutil/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// One input text and the four fields it must give.
struct ParseCase {
    const wchar_t* Text;
    TVersionRec Expected;
};

TEST(VersionRec, ParsesEverySeparator) {
    const ParseCase cases[] = {
        {L"1.2", {1, 2, 0, 0}},
        {L"7", {7, 0, 0, 0}},
        {L"1,2,3", {1, 2, 3, 0}},
        {L"2024-01-30", {2024, 1, 30, 0}},
        {L"1.2.3.4.5", {1, 2, 3, 4}},
        {L"", {0, 0, 0, 0}},
        {L"4294967295.0", {4294967295u, 0, 0, 0}},
    };
    for (const ParseCase& c : cases) {
        // Starting from all nines shows any field that Parse leaves unset. The fifth part of
        // "1.2.3.4.5" is dropped, and 4294967295 is the largest 32-bit unsigned value.
        TVersionRec version(9, 9, 9, 9);
        version.Parse(c.Text);
        EXPECT_EQ(version.CompareTo(c.Expected), TRelation::Equal) << c.Text << " gave " << version.ToString(true);
    }
}

TEST(VersionRec, RefusesPartsThatAreNoNumber) {
    // The cases are an empty part, a letter before the number, a letter as the third part, a bad
    // fifth part, which throws even though a fifth part is otherwise ignored, and a blank after a
    // separator.
    for (const wchar_t* text : {L"1..2", L"v1.2", L"1.2.x", L"1.2.3.4.y", L"1. 2"}) {
        TVersionRec version;
        EXPECT_THROW(version.Parse(text), EConvertError) << text;
    }
    TVersionRec version;
    try {
        version.Parse(L"3.4.x");
    } catch (const EConvertError& error) {
        // The message must hold the whole input text.
        EXPECT_NE(error.Message().find(L"3.4.x"), std::wstring::npos);
    }
    // 3 and 4 were stored before the bad third part threw, and the fourth field is zero.
    EXPECT_EQ(version.CompareTo({3, 4, 0, 0}), TRelation::Equal) << "the parts before the bad one stay";
}

TEST(VersionRec, ComparesNumericallyFieldByField) {
    EXPECT_EQ(TVersionRec(1, 10, 0, 0).CompareTo({1, 9, 0, 0}), TRelation::Bigger);
    EXPECT_EQ(TVersionRec(1, 9, 0, 0).CompareTo({1, 10, 0, 0}), TRelation::Smaller);
    EXPECT_EQ(TVersionRec(1, 2, 3, 4).CompareTo({1, 2, 3, 4}), TRelation::Equal);
    EXPECT_EQ(TVersionRec(1, 2, 3, 5).CompareTo({1, 2, 3, 4}), TRelation::Bigger);
    // 0x80000000 would be negative as a signed 32-bit value, so Bigger shows the fields are
    // compared as unsigned numbers.
    EXPECT_EQ(TVersionRec(0x80000000u, 0, 0, 0).CompareTo({1, 0, 0, 0}), TRelation::Bigger) << "unsigned";
    // NewerThan is strict: an equal version is not newer.
    EXPECT_TRUE(TVersionRec(2, 0, 0, 0).NewerThan({1, 99, 99, 99}));
    EXPECT_FALSE(TVersionRec(1, 0, 0, 0).NewerThan({1, 0, 0, 0}));
}

TEST(VersionRec, Formats) {
    const TVersionRec version(1, 8, 0, 0);
    // Here the default, and false, give three fields, while true gives all four; a separator
    // character may be passed before the flag.
    EXPECT_EQ(version.ToString(), L"1.8.0");
    EXPECT_EQ(version.ToString(false), L"1.8.0");
    EXPECT_EQ(version.ToString(true), L"1.8.0.0");
    EXPECT_EQ(TVersionRec(10, 2, 30, 4).ToString(L',', true), L"10,2,30,4");
}

} // namespace
