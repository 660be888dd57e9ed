/*
 * Writes and reads the install report as INI-style text. TInstallReport::Text feeds the keys one
 * by one to TReportText and yields UTF-16 text, which Write stores whole. Read goes through
 * TReportReader, which decodes the bytes as UTF-16, UTF-8 or ANSI and folds every key into a map
 * by section and key. Read checks the format version first, so a newer report is refused before
 * its values are judged. It then takes only the keys the uninstaller needs and raises EError for
 * any that is missing or malformed.
 */
#include "installer/shared/ReportFormat.h"

#include "installer/shared/WholeFile.h"
#include "sysutil/Exceptions.h"
#include "sysutil/TextHelpers.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

const wchar_t* const ReportFileName = L"InstallReport.ini";
const TVersionRec ReportVersion(1, 0, 0, 0);

namespace {

// Keys in the order of writing, each section once, as the profile functions read them.
class TReportText {
public:
    // A header is written only when the section differs from that of the previous call, so all
    // keys of a section must be written together. Each header except the first is preceded by a
    // blank line.
    void Write(const wchar_t* Section, const wchar_t* Key, const std::wstring& Value) {
        if (FSection != Section) {
            FText += (FText.empty() ? L"[" : L"\r\n[") + std::wstring(Section) + L"]\r\n";
            FSection = Section;
        }
        FText += std::wstring(Key) + L"=" + Value + L"\r\n";
    }
    const std::wstring& Text() const { return FText; }

private:
    std::wstring FSection;
    std::wstring FText;
};

// Single booleans are written as 1 and 0, the lists as the words true and false.
std::wstring Flag(bool Value) {
    return Value ? L"1" : L"0";
}

// Always exactly three entries, joined by commas with no blanks.
std::wstring FlagList(const bool (&Values)[3]) {
    return BooleanToText(Values[0]) + L"," + BooleanToText(Values[1]) + L"," + BooleanToText(Values[2]);
}

std::wstring Decoded(UINT CodePage, DWORD Flags, std::string_view Bytes) {
    // The first call measures and the second fills. With MB_ERR_INVALID_CHARS, invalid bytes make
    // the length zero, and that empty result is what ReportText takes as "not UTF-8".
    const int length = MultiByteToWideChar(CodePage, Flags, Bytes.data(), static_cast<int>(Bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CodePage, Flags, Bytes.data(), static_cast<int>(Bytes.size()), text.data(), length);
    return text;
}

bool IsAscii(std::string_view Bytes) {
    return std::all_of(Bytes.begin(), Bytes.end(), [](char C) { return static_cast<unsigned char>(C) < 0x80; });
}

// The report's text: UTF-16 or UTF-8 after their byte-order marks; without one, UTF-8 when the
// bytes are valid UTF-8 beyond ASCII (text editors save so today, and ANSI text with accented
// letters is hardly ever valid UTF-8), the ANSI code page otherwise.
std::wstring ReportText(std::string_view Bytes) {
    if (Bytes.starts_with("\xFF\xFE")) {
        // The bytes are copied as they stand, little-endian as the mark says; an odd trailing byte
        // is dropped by the division.
        std::wstring text((Bytes.size() - 2) / sizeof(wchar_t), L'\0');
        memcpy(text.data(), Bytes.data() + 2, text.size() * sizeof(wchar_t));
        return text;
    }
    if (Bytes.starts_with("\xEF\xBB\xBF")) {
        return Decoded(CP_UTF8, 0, Bytes.substr(3));
    }
    // Pure ASCII reads the same in UTF-8 and ANSI, so it skips the UTF-8 test and goes straight to
    // the code page.
    if (!IsAscii(Bytes)) {
        // Only non-empty input reaches this line, so empty text here means the bytes were not
        // valid UTF-8.
        if (std::wstring text = Decoded(CP_UTF8, MB_ERR_INVALID_CHARS, Bytes); !text.empty()) {
            return text;
        }
    }
    return Decoded(CP_ACP, 0, Bytes);
}

std::wstring TrimBlanks(const std::wstring& Text) {
    // The carriage return counts as a blank, so the CR that is left on each line after splitting
    // on LF alone is dropped here.
    const size_t first = Text.find_first_not_of(L" \t\r");
    return first == std::wstring::npos ? std::wstring()
                                       : Text.substr(first, Text.find_last_not_of(L" \t\r") - first + 1);
}

// Read as the system's profile functions read a file, which take no path beyond MAX_PATH: names
// in any letter case with the blanks around them ignored, the first of two equal keys, a value
// without the quotation marks around it.
class TReportReader {
public:
    explicit TReportReader(const std::wstring& FileName) : FFileName(FileName) {
        std::string bytes;
        try {
            bytes = ReadWholeFile(FileName, MaxReportSize);
        } catch (const EOSError& error) {
            throw EError(L"The install report " + FileName + L" cannot be read. " +
                         SystemErrorMessage(error.ErrorCode()));
        }
        std::wstring section;
        for (const std::wstring& line : SplitText(ReportText(bytes), L"\n")) {
            const std::wstring text = TrimBlanks(line);
            const size_t equals = text.find(L'=');
            // A header is recognized before a key, so "[a=b]" is a section. Without a "]", find
            // gives npos, and substr then takes the rest of the line: "[Report" reads as "report".
            if (text.starts_with(L"[")) {
                section = LowerText(TrimBlanks(text.substr(1, text.find(L']') - 1)));
            } else if (equals != std::wstring::npos) {
                // emplace leaves an existing entry alone, so the first of two equal keys wins.
                // Keys before any header fall under the empty section name, and a line with
                // neither a "[" nor a "=" is ignored.
                FValues.emplace(section + L"\n" + LowerText(TrimBlanks(text.substr(0, equals))),
                                Unquoted(TrimBlanks(text.substr(equals + 1))));
            }
        }
    }

    std::wstring Text(const wchar_t* Section, const wchar_t* Key) const {
        // Both parts are lower-cased as in the constructor, so "REPORT VERSION" in the file finds
        // "Report Version".
        const auto value = FValues.find(LowerText(Section) + L"\n" + LowerText(Key));
        return value == FValues.end() ? std::wstring() : value->second;
    }

    std::wstring Required(const wchar_t* Section, const wchar_t* Key) const {
        std::wstring value = Text(Section, Key);
        // A key that is present with an empty value counts as missing, just like an absent one.
        if (value.empty()) {
            throw Malformed(Key, L"is missing");
        }
        return value;
    }

    bool Flag(const wchar_t* Section, const wchar_t* Key) const {
        const std::wstring value = Text(Section, Key);
        // A missing flag reads as empty text and is reported as is "" instead of 1 or 0.
        if (value != L"1" && value != L"0") {
            throw Malformed(Key, L"is \"" + value + L"\" instead of 1 or 0");
        }
        return value == L"1";
    }

    // Returns the error rather than throwing it, so callers write "throw reader.Malformed(...)".
    EError Malformed(const wchar_t* Key, const std::wstring& Problem) const {
        return EError(L"The install report " + FFileName + L" cannot be used: \"" + Key + L"\" " + Problem + L".");
    }

private:
    // A report is a few hundred bytes; anything much larger is not one.
    static constexpr size_t MaxReportSize = 1024 * 1024;

    static std::wstring Unquoted(const std::wstring& Value) {
        // Both marks must be the same: 'abc' and "abc" lose them, while "abc' keeps both. A single
        // quote mark is shorter than two characters and stays.
        const bool quoted =
            Value.size() >= 2 && (Value.front() == L'"' || Value.front() == L'\'') && Value.back() == Value.front();
        return quoted ? Value.substr(1, Value.size() - 2) : Value;
    }

    std::wstring FFileName;
    std::unordered_map<std::wstring, std::wstring> FValues; // by "section\nkey", in lower case
};

// A file name of its own: no folders, no device or stream syntax.
bool IsPlainName(const std::wstring& Name) {
    // Rejects "." and "..", any path separator, the drive colon and every character Windows
    // forbids in a file name. An empty name is refused earlier by Required.
    return Name != L"." && Name != L".." && Name.find_first_of(L"\\/:*?\"<>|") == std::wstring::npos;
}

} // namespace

std::wstring TInstallReport::Text() const {
    TReportText report;
    // The keys go out in this fixed order, each section's keys together as TReportText needs them.
    report.Write(L"Report", L"File Type", L"Halvex Software Installer Report");
    report.Write(L"Report", L"Installer", L"Halvex Software Installer");
    report.Write(L"Report", L"Version", InstallerVersion.ToString());
    report.Write(L"Report", L"Report Version", FormatVersion.ToString());
    report.Write(L"Application", L"Name", Name);
    report.Write(L"Application", L"Install Path", InstallPath);
    report.Write(L"Application", L"Data Path", DataPath);
    report.Write(L"Application", L"Executable", Executable);
    report.Write(L"Configuration", L"Shortcut-Menu", Flag(ShortcutMenu));
    report.Write(L"Configuration", L"Shortcut-Desktop", Flag(ShortcutDesktop));
    report.Write(L"Configuration", L"Options", FlagList(Options));
    report.Write(L"Configuration", L"Extensions", FlagList(Extensions));
    report.Write(L"Installation", L"Has EULA", Flag(HasEULA));
    report.Write(L"Installation", L"User Install", Flag(UserInstall));
    report.Write(L"Installation", L"Registry Record", RegistryRecord);
    report.Write(L"Installation", L"Registry HIVE", RegistryHive);
    // UTF-16 with its byte-order mark, the encoding the profile functions read back unchanged.
    return L"\uFEFF" + report.Text();
}

void TInstallReport::Write(const std::wstring& FileName) const {
    const std::wstring text = Text();
    // The size is in bytes, two per wchar_t, and includes the byte-order mark that Text puts
    // first.
    WriteWholeFile(FileName, text.data(), text.size() * sizeof(wchar_t));
}

TInstallReport TInstallReport::Read(const std::wstring& FileName) {
    const TReportReader reader(FileName);
    TInstallReport report;

    // Read and checked before any other key, so a report of a newer format fails with the version
    // message and not with a complaint about a key it has changed.
    const std::wstring version = reader.Required(L"Report", L"Report Version");
    try {
        report.FormatVersion.Parse(version);
    } catch (const EConvertError&) {
        throw reader.Malformed(L"Report Version", L"is \"" + version + L"\", which is no version");
    }
    // Equal and older formats are read; only a strictly newer one is refused.
    if (report.FormatVersion.NewerThan(ReportVersion)) {
        throw EError(L"The install report " + FileName + L" has the format " + report.FormatVersion.ToString() +
                     L", newer than this uninstaller knows (" + ReportVersion.ToString() +
                     L"). Use the uninstaller of the newer installation.");
    }

    report.Name = reader.Required(L"Application", L"Name");
    if (!IsPlainName(report.Name)) {
        throw reader.Malformed(L"Name", L"is \"" + report.Name + L"\", which is no plain name");
    }
    // The two paths may be empty. InstallerVersion, Options, Extensions and HasEULA are not read
    // and keep their defaults.
    report.InstallPath = reader.Text(L"Application", L"Install Path");
    report.DataPath = reader.Text(L"Application", L"Data Path");
    report.Executable = reader.Required(L"Application", L"Executable");
    report.ShortcutMenu = reader.Flag(L"Configuration", L"Shortcut-Menu");
    report.ShortcutDesktop = reader.Flag(L"Configuration", L"Shortcut-Desktop");
    report.UserInstall = reader.Flag(L"Installation", L"User Install");
    report.RegistryRecord = reader.Required(L"Installation", L"Registry Record");
    report.RegistryHive = reader.Required(L"Installation", L"Registry HIVE");
    return report;
}
