/*
 * Checks the single-name rules with two tables: names that must pass, where FileNameProblem gives
 * empty text and IsReservedDeviceName gives false, and names that must fail, each paired with a
 * phrase the problem text has to contain. The accepted table holds near misses of the refused
 * patterns, so a rule that is too broad or too narrow breaks one side; for example COM with a
 * superscript four passes while COM with a superscript one is refused.
 */
#include "sysutil/FileNameRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FileNameRules, AcceptsNamesWindowsTakesAsTheyAre) {
    // The last entry is exactly MaxFileNameLength characters and must still pass, while the
    // refusing test uses one more, so the limit is inclusive.
    const std::wstring names[] = {
        L"readme.txt",
        L"..hidden",
        L".gitignore",
        L" leading blank",
        L"a..b.txt",
        L"\u00FCber \u540D\u524D",
        // Near the reserved device names without being one.
        L"CONFIG.sys",
        L"COM10.txt",
        L"com0",
        L"LPT.txt",
        L"nul_device",
        L"NULL",
        L"CONOUT.txt",
        L"COM\u2074",
        L"xNUL.txt",
        std::wstring(MaxFileNameLength, L'n'),
    };
    for (const std::wstring& name : names) {
        // Empty text is the only way the function reports that nothing is wrong.
        EXPECT_EQ(FileNameProblem(name), L"") << name;
        EXPECT_FALSE(IsReservedDeviceName(name)) << name;
    }
}

TEST(FileNameRules, RefusesNamesWindowsRefusesOrRewrites) {
    const struct {
        std::wstring Name;
        const wchar_t* Problem;
    } cases[] = {
        {L"", L"is empty"},
        {L".", L"relative path component"},
        {L"..", L"relative path component"},
        {L"CON", L"reserved device name"},
        {L"nul.txt", L"reserved device name"},
        {L"Aux.tar.gz", L"reserved device name"},
        {L"prn", L"reserved device name"},
        {L"COM1", L"reserved device name"},
        {L"lpt9.log", L"reserved device name"},
        {L"CON .txt", L"reserved device name"},
        {L"conin$", L"reserved device name"},
        {L"CONOUT$.x", L"reserved device name"},
        {L"COM\u00B9.txt", L"reserved device name"},
        {L"lpt\u00B3", L"reserved device name"},
        {L"trailing.", L"ends in a dot or blank"},
        {L"trailing ", L"ends in a dot or blank"},
        {L"NUL.", L"ends in a dot or blank"},
        {L"tab\t.txt", L"control character"},
        {std::wstring(L"nul\0byte", 8), L"control character"},
        {L"del\x7F", L"control character"},
        {L"\x1F", L"control character"},
        {L"a:b", L"character ':'"},
        {L"a/b", L"character '/'"},
        {L"a\\b", L"character '\\'"},
        {L"wild*.txt", L"character '*'"},
        {L"q?.txt", L"character '?'"},
        {L"a<b", L"character '<'"},
        {L"a>b", L"character '>'"},
        {L"a|b", L"character '|'"},
        {L"a\"b", L"character '\"'"},
        {std::wstring(MaxFileNameLength + 1, L'n'), L"longer than 255 characters"},
    };
    for (const auto& c : cases) {
        // Only containment of the phrase is checked, so wording around it may change; for "NUL."
        // the text has to mention the trailing dot.
        const std::wstring problem = FileNameProblem(c.Name);
        EXPECT_NE(problem.find(c.Problem), std::wstring::npos) << c.Name << ": " << problem;
    }
}

} // namespace
