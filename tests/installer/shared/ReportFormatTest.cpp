/*
 * Checks that TInstallReport::Read gets the same values from a report file as the Windows
 * private-profile functions, and that it decodes each encoding a text editor may save. Each case
 * writes raw bytes to one temporary file with WriteWholeFile and reads them back through
 * TInstallReport::Read. The first test compares every field with GetPrivateProfileStringW on the
 * same file, and the second compares against the values written. The file name carries the process
 * id, so parallel test processes do not share it, and it is deleted after the last case.
 */
#include "installer/shared/ReportFormat.h"

#include "installer/shared/WholeFile.h"
#include "sysutil/Utf8.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// The buffer holds 32768 characters, and the call returns the count copied without the terminator,
// so the string has exactly that length. A missing key gives the empty default.
std::wstring Profile(const wchar_t* Section, const wchar_t* Key, const std::wstring& File) {
    std::vector<wchar_t> value(32768);
    const DWORD length =
        GetPrivateProfileStringW(Section, Key, L"", value.data(), static_cast<DWORD>(value.size()), File.c_str());
    return std::wstring(value.data(), length);
}

// The uninstaller reads the report itself, since the system's profile functions take no path
// beyond MAX_PATH; it reads what they would, whatever the encoding, blanks, letter case, quotes
// and repeated keys.
TEST(ReportFormat, ReadsWhatTheProfileFunctionsRead) {
    // Non-ASCII characters in the paths make the UTF-16 case carry text that a single-byte reading
    // would spoil.
    TInstallReport written;
    written.Name = L"Fetchora";
    written.InstallPath = L"C:\\\u0141ukasz \u5F20\u4E09\\Fetchora\\";
    written.DataPath = L"C:\\Data\\Fetchora\\";
    written.Executable = L"C:\\\u0141ukasz \u5F20\u4E09\\Fetchora\\Fetchora.exe";
    written.ShortcutMenu = true;
    written.UserInstall = true;
    written.RegistryRecord = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Fetchora";
    written.RegistryHive = L"HKEY_CURRENT_USER";
    written.FormatVersion = ReportVersion;
    // Tail shared by the hand-written cases: User Install and Registry HIVE differ from `written`,
    // so those cases are checked against what their own text says.
    const std::wstring installation = L"[Installation]\r\nUser Install=0\r\nRegistry Record=" + written.RegistryRecord +
                                      L"\r\nRegistry HIVE=HKEY_LOCAL_MACHINE\r\n";
    // Ansi picks the encoding: true writes the text in the ANSI code page, false writes
    // little-endian UTF-16 after a byte-order mark. The first case drops the first character of
    // Text() because the UTF-16 branch adds the mark itself. The ANSI case has no Data Path, so
    // both readers must give empty. The blanks case pads the section and keys and leaves one quote
    // unclosed. The duplicate case expects the same occurrence the profile functions pick.
    const struct {
        const char* Label;
        std::wstring Text;
        bool Ansi;
    } cases[] = {
        {"as the installer writes it", written.Text().substr(1), false},
        {"in the ANSI code page",
         L"[Report]\r\nReport Version=1.0.0\r\n[Application]\r\nName=Fetchora\r\nInstall Path=C:\\Fetchora\\\r\n"
         L"Executable=C:\\Fetchora\\Fetchora.exe\r\n[Configuration]\r\nShortcut-Menu=0\r\nShortcut-Desktop=1\r\n" +
             installation,
         true},
        {"blanks, letter case and quotes",
         L" [ REPORT ] \r\n  report version =\t1.0.0 \r\n[application]\r\nNAME = \"Fetchora\"\r\n"
         L"Install Path='C:\\Fetchora\\'\r\nData Path=\"C:\\Data\r\nExecutable = C:\\Fetchora\\Fetchora.exe \r\n"
         L"[Configuration]\r\nShortcut-Menu=\"1\"\r\nShortcut-Desktop=0\r\n" +
             installation,
         false},
        {"keys written twice",
         L"[Report]\r\nReport Version=1.0.0\r\nReport Version=9.0.0\r\n[Application]\r\nName=Fetchora\r\n"
         L"Name=Other\r\nExecutable=C:\\Fetchora\\Fetchora.exe\r\nExecutable=C:\\Other\\Other.exe\r\n"
         L"[Configuration]\r\nShortcut-Menu=1\r\nShortcut-Desktop=1\r\nShortcut-Menu=0\r\n" +
             installation,
         false},
    };
    // GetTempPathW returns the length without the terminator, and its path ends in a backslash, so
    // the name is appended directly.
    wchar_t temp[MAX_PATH + 1];
    const std::wstring file = std::wstring(temp, GetTempPathW(MAX_PATH + 1, temp)) + L"ReportFormatTest-" +
                              std::to_wstring(GetCurrentProcessId()) + L".ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        std::string bytes;
        if (c.Ansi) {
            // Two-call pattern: with a null output the first call returns the byte count needed,
            // and the second fills the resized string.
            const int size = WideCharToMultiByte(CP_ACP, 0, c.Text.data(), static_cast<int>(c.Text.size()), nullptr, 0,
                                                 nullptr, nullptr);
            bytes.resize(static_cast<size_t>(size));
            WideCharToMultiByte(CP_ACP, 0, c.Text.data(), static_cast<int>(c.Text.size()), bytes.data(), size, nullptr,
                                nullptr);
        } else {
            // FF FE is the UTF-16LE byte-order mark; the wchar_t units are copied as raw bytes,
            // two per unit, little-endian on Windows.
            bytes = "\xFF\xFE" + std::string(reinterpret_cast<const char*>(c.Text.data()), c.Text.size() * 2);
        }
        WriteWholeFile(file, bytes.data(), bytes.size());

        const TInstallReport read = TInstallReport::Read(file);
        TVersionRec version;
        // Both sides go through TVersionRec, so the test compares version values and not the exact
        // text.
        version.Parse(Profile(L"Report", L"Report Version", file));
        EXPECT_EQ(read.FormatVersion.ToString(), version.ToString());
        EXPECT_EQ(read.Name, Profile(L"Application", L"Name", file));
        EXPECT_EQ(read.InstallPath, Profile(L"Application", L"Install Path", file));
        EXPECT_EQ(read.DataPath, Profile(L"Application", L"Data Path", file));
        EXPECT_EQ(read.Executable, Profile(L"Application", L"Executable", file));
        // A flag counts as set only where the profile functions return exactly "1".
        EXPECT_EQ(read.ShortcutMenu, Profile(L"Configuration", L"Shortcut-Menu", file) == L"1");
        EXPECT_EQ(read.ShortcutDesktop, Profile(L"Configuration", L"Shortcut-Desktop", file) == L"1");
        EXPECT_EQ(read.UserInstall, Profile(L"Installation", L"User Install", file) == L"1");
        EXPECT_EQ(read.RegistryRecord, Profile(L"Installation", L"Registry Record", file));
        EXPECT_EQ(read.RegistryHive, Profile(L"Installation", L"Registry HIVE", file));
    }
    // A failed EXPECT does not leave the test, so the file is removed even when a case fails.
    DeleteFileW(file.c_str());
}

// A report opened and saved again in a text editor comes back in whatever encoding the editor
// chose; every character of its paths must survive. UTF-8 without a byte-order mark is told
// from ANSI by being valid UTF-8.
TEST(ReportFormat, ReadsTheEncodingsEditorsSave) {
    // Only characters that the ANSI code page can hold are used here, so one report can be saved
    // in all four encodings.
    TInstallReport written;
    written.Name = L"Fetchora";
    written.InstallPath = L"C:\\J\u00FCrgen M\u00FCller\\Fetchora\\";
    written.Executable = L"C:\\J\u00FCrgen M\u00FCller\\Fetchora\\Fetchora.exe";
    written.RegistryRecord = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Fetchora";
    written.RegistryHive = L"HKEY_CURRENT_USER";
    written.FormatVersion = ReportVersion;
    // Drops the first character of Text(); the UTF-16 case below adds the byte-order mark itself,
    // and the UTF-8 cases with and without a mark differ only in their first bytes.
    const std::wstring text = written.Text().substr(1);
    // Two bytes per character is enough even for a double-byte code page, and the string is cut to
    // the count returned. `lossy` becomes TRUE when a character had no mapping and was replaced.
    std::string ansi(text.size() * 2, '\0');
    BOOL lossy = FALSE;
    ansi.resize(static_cast<size_t>(WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                                        ansi.data(), static_cast<int>(ansi.size()), nullptr, &lossy)));
    // The ASSERT stops the test on a code page without this letter, because the ANSI case could
    // not carry the path.
    ASSERT_FALSE(lossy) << "the ANSI code page has no \u00FC";
    const struct {
        const char* Label;
        std::string Bytes;
    } cases[] = {
        {"UTF-16 with a byte-order mark",
         "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t))},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + WideToUtf8(text)},
        {"UTF-8 without one", WideToUtf8(text)},
        {"ANSI", ansi},
    };
    wchar_t temp[MAX_PATH + 1];
    const std::wstring file = std::wstring(temp, GetTempPathW(MAX_PATH + 1, temp)) + L"ReportEncodingTest-" +
                              std::to_wstring(GetCurrentProcessId()) + L".ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        WriteWholeFile(file, c.Bytes.data(), c.Bytes.size());
        const TInstallReport read = TInstallReport::Read(file);
        // Only these four fields are checked; DataPath was never set.
        EXPECT_EQ(read.FormatVersion.ToString(), ReportVersion.ToString());
        EXPECT_EQ(read.InstallPath, written.InstallPath);
        EXPECT_EQ(read.Executable, written.Executable);
        EXPECT_EQ(read.RegistryHive, written.RegistryHive);
    }
    DeleteFileW(file.c_str());
}

} // namespace
