/*
 * Table tests for the path text helpers: parent folder, joining, trailing separator removal,
 * normalizing, the extended-length form and folder containment. Each table pairs input text with
 * the exact expected result, covering drive, UNC and extended-length prefixed paths beside
 * relative ones. Several helpers answer a path that is not fully qualified with empty text or
 * false, and the tables hold those cases too.
 */
#include "sysutil/PathNames.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

struct TTextCase {
    const wchar_t* Path;
    const wchar_t* Expected;
};

// A root has no parent: "C:\" and "\\server\share\" give empty text, while "C:a" gives "C:" and
// "\a" gives "\", and a share root counts as the parent of its first folder.
TEST(PathNames, ParentFolderIgnoresTrailingSeparatorsAndKeepsRoots) {
    const TTextCase cases[] = {
        {L"C:\\Program Files\\Fetchora", L"C:\\Program Files"},
        {L"C:\\Program Files\\Fetchora\\", L"C:\\Program Files"},
        {L"C:\\a\\\\b", L"C:\\a"},
        {L"C:/a/b", L"C:/a"},
        {L"C:\\Fetchora", L"C:\\"},
        {L"C:\\", L""},
        {L"C:a", L"C:"},
        {L"\\a", L"\\"},
        {L"\\\\server\\share\\a", L"\\\\server\\share"},
        {L"\\\\server\\share\\", L""},
        {L"\\\\?\\C:\\a\\b", L"\\\\?\\C:\\a"},
        {L"\\\\?\\C:\\a", L"\\\\?\\C:\\"},
        {L"\\\\?\\UNC\\server\\share\\a", L"\\\\?\\UNC\\server\\share"},
        {L"a\\b", L"a"},
        {L"Fetchora", L""},
        {L"", L""},
    };
    for (const TTextCase& c : cases) {
        EXPECT_EQ(ParentFolder(c.Path), c.Expected) << c.Path;
    }
}

TEST(PathNames, JoinPathPutsOneSeparatorBetween) {
    const struct {
        const wchar_t* Folder;
        const wchar_t* Name;
        const wchar_t* Expected;
    } cases[] = {
        {L"C:\\a", L"b.txt", L"C:\\a\\b.txt"},   {L"C:\\a\\", L"b.txt", L"C:\\a\\b.txt"},
        {L"C:/a/", L"b.txt", L"C:/a/b.txt"},     {L"C:\\", L"b.txt", L"C:\\b.txt"},
        {L"C:\\a", L"\\b.txt", L"C:\\a\\b.txt"}, {L"", L"b.txt", L"b.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinPath(c.Folder, c.Name), c.Expected) << c.Folder << " + " << c.Name;
    }
    // Roots keep their separator, as in "C:\", "C:/" and "\", but a share root "\\s\sh\" loses it.
    const TTextCase trimmed[] = {
        {L"C:\\a\\\\", L"C:\\a"},       {L"C:\\", L"C:\\"}, {L"C:/", L"C:/"}, {L"\\", L"\\"}, {L"a/", L"a"}, {L"", L""},
        {L"\\\\s\\sh\\", L"\\\\s\\sh"},
    };
    for (const TTextCase& c : trimmed) {
        EXPECT_EQ(ExcludeTrailingBackslash(c.Path), c.Expected) << c.Path;
    }
}

// Slashes become backslashes, "." and ".." are resolved without climbing above the drive root, and
// both extended prefixes are dropped; anything not fully qualified, including "C:", "\\.\C:" and a
// digit drive, gives empty text.
TEST(PathNames, NormalizesOnlyFullyQualifiedPaths) {
    const TTextCase cases[] = {
        {L"C:/Fetch/Media/", L"C:\\Fetch\\Media"},
        {L"c:\\Fetch\\..\\Media\\.\\", L"c:\\Media"},
        {L"C:\\Fetch\\\\", L"C:\\Fetch"},
        {L"C:\\", L"C:\\"},
        {L"C:\\..\\..", L"C:\\"},
        {L"\\\\server\\share\\Fetch\\", L"\\\\server\\share\\Fetch"},
        {L"\\\\server\\share\\", L"\\\\server\\share"},
        {L"\\\\?\\C:\\Fetch\\..\\Media", L"C:\\Media"},
        {L"//?/C:/Fetch", L"C:\\Fetch"},
        {L"\\\\?\\UNC\\server\\share\\Fetch", L"\\\\server\\share\\Fetch"},
        {L"C:", L""},
        {L"C:Fetch", L""},
        {L"Fetch\\Media", L""},
        {L"\\Fetch", L""},
        {L"\\\\.\\C:", L""},
        {L"\\\\?\\Fetch", L""},
        {L"1:\\Fetch", L""},
        {L"", L""},
    };
    for (const TTextCase& c : cases) {
        EXPECT_EQ(NormalizePath(c.Path), c.Expected) << c.Path;
    }
}

// Only a path too long for the plain file functions (a new folder needs room for an 8.3 name
// below it) takes the extended-length form, and it is resolved first.
TEST(PathNames, GivesOnlyLongPathsTheExtendedLengthForm) {
    // Segments with non-ASCII letters are added until the text reaches MAX_PATH, so each case
    // using it is over the limit and also shows wide characters pass through unchanged.
    std::wstring deep;
    while (deep.size() < MAX_PATH) {
        deep += L"\\\u0141ukasz \u5F20\u4E09 Media";
    }
    // "C:\" plus 244 letters is 247 characters and stays plain; one more letter, 248, takes the
    // prefix.
    const std::wstring limit = L"C:\\" + std::wstring(MAX_PATH - 16, L'a');
    const struct {
        std::wstring Path;
        std::wstring Expected;
    } cases[] = {
        {L"C:" + deep, L"\\\\?\\C:" + deep},
        {L"C:\\Fetchora\\..\\" + deep.substr(1) + L"/x", L"\\\\?\\C:" + deep + L"\\x"},
        {L"\\\\server\\share" + deep, L"\\\\?\\UNC\\server\\share" + deep},
        {L"\\\\?\\C:" + deep, L"\\\\?\\C:" + deep},
        {deep.substr(1), deep.substr(1)},
        {limit, limit},
        {limit + L"a", L"\\\\?\\" + limit + L"a"},
        {L"C:\\Fetchora", L"C:\\Fetchora"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtendedLengthPath(c.Path), c.Expected) << c.Path.size();
    }
}

// Comparison ignores case, also of non-ASCII letters, ignores trailing and doubled separators,
// resolves ".." first and treats extended forms like plain ones; a path equal to the folder is
// same-or-inside but not inside.
TEST(PathNames, TellsWhatIsOrLiesInsideAFolder) {
    const struct {
        const wchar_t* Path;
        const wchar_t* Folder;
        bool SameOrInside;
        bool Inside;
    } cases[] = {
        {L"C:\\Windows\\System32", L"C:\\Windows", true, true},
        {L"c:\\WINDOWS\\x", L"C:\\Windows", true, true},
        {L"C:\\\u00C4rger\\x", L"C:\\\u00E4RGER", true, true},
        {L"C:\\Fetch", L"C:\\", true, true},
        {L"C:\\Windows", L"C:\\Windows", true, false},
        {L"C:\\Windows\\", L"c:/windows", true, false},
        {L"C:\\Windows", L"C:\\Windows\\\\", true, false},
        {L"C:\\a\\b\\..", L"C:\\a", true, false},
        {L"\\\\?\\C:\\a\\b", L"C:\\a", true, true},
        {L"C:\\a\\b", L"\\\\?\\c:\\A\\", true, true},
        {L"\\\\server\\share\\x", L"\\\\server\\share\\", true, true},
        {L"\\\\server\\share", L"\\\\server\\share\\", true, false},
        {L"\\\\?\\UNC\\server\\share\\x", L"\\\\SERVER\\share", true, true},
        // A shared beginning is not enough.
        {L"C:\\ab", L"C:\\a", false, false},
        {L"C:\\Windows2\\x", L"C:\\Windows", false, false},
        {L"C:\\a", L"C:\\ab", false, false},
        {L"C:\\a\\..\\b", L"C:\\a", false, false},
        {L"C:\\a\\..\\..\\Windows", L"C:\\a", false, false},
        {L"D:\\a", L"C:\\a", false, false},
        {L"\\\\server\\share2\\x", L"\\\\server\\share", false, false},
        // Only fully qualified paths are compared.
        {L"C:\\Windows\\x", L"", false, false},
        {L"a\\b", L"a", false, false},
        {L"", L"C:\\", false, false},
        {L"\\\\.\\C:\\x", L"C:\\", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSameOrInsideFolder(c.Path, c.Folder), c.SameOrInside) << c.Path << " in " << c.Folder;
        EXPECT_EQ(IsInsideFolder(c.Path, c.Folder), c.Inside) << c.Path << " in " << c.Folder;
    }
}

} // namespace
