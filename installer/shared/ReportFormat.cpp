#include "installer/shared/ReportFormat.h"

#include "installer/shared/WholeFile.h"
#include "sysutil/Exceptions.h"
#include "sysutil/Handles.h"
#include "sysutil/TextHelpers.h"

#include <windows.h>

#include <vector>

const wchar_t* const ReportFileName = L"InstallReport.ini";
const TVersionRec ReportVersion(1, 0, 0, 0);

namespace {

// Keys in the order of writing, each section once, as the profile functions read them.
class TReportText {
public:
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

std::wstring FlagList(const bool (&Values)[3]) {
    return BooleanToText(Values[0]) + L"," + BooleanToText(Values[1]) + L"," + BooleanToText(Values[2]);
}

class TReportReader {
public:
    explicit TReportReader(const std::wstring& FileName) : FFileName(FileName) {}

    std::wstring Text(const wchar_t* Section, const wchar_t* Key) const {
        // Paths may be long; the profile functions cut a value at the buffer's size.
        std::vector<wchar_t> buffer(32768);
        const DWORD length = GetPrivateProfileStringW(Section, Key, L"", buffer.data(),
                                                      static_cast<DWORD>(buffer.size()), FFileName.c_str());
        return std::wstring(buffer.data(), length);
    }

    std::wstring Required(const wchar_t* Section, const wchar_t* Key) const {
        std::wstring value = Text(Section, Key);
        if (value.empty()) {
            throw Malformed(Key, L"is missing");
        }
        return value;
    }

    bool Flag(const wchar_t* Section, const wchar_t* Key) const {
        const std::wstring value = Text(Section, Key);
        if (value != L"1" && value != L"0") {
            throw Malformed(Key, L"is \"" + value + L"\" instead of 1 or 0");
        }
        return value == L"1";
    }

    EError Malformed(const wchar_t* Key, const std::wstring& Problem) const {
        return EError(L"The install report " + FFileName + L" cannot be used: \"" + Key + L"\" " + Problem + L".");
    }

private:
    std::wstring FFileName;
};

// The profile functions answer a missing or locked file with the default values, which
// would read as an empty report: the file is opened first to tell the two apart.
void CheckReadable(const std::wstring& FileName) {
    TUniqueFileHandle file(CreateFileW(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        throw EError(L"The install report " + FileName + L" cannot be read. " + SystemErrorMessage(GetLastError()));
    }
}

// A file name of its own: no folders, no device or stream syntax.
bool IsPlainName(const std::wstring& Name) {
    return Name != L"." && Name != L".." && Name.find_first_of(L"\\/:*?\"<>|") == std::wstring::npos;
}

} // namespace

std::wstring TInstallReport::Text() const {
    TReportText report;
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
    WriteWholeFile(FileName, text.data(), text.size() * sizeof(wchar_t));
}

TInstallReport TInstallReport::Read(const std::wstring& FileName) {
    CheckReadable(FileName);
    const TReportReader reader(FileName);
    TInstallReport report;

    const std::wstring version = reader.Required(L"Report", L"Report Version");
    try {
        report.FormatVersion.Parse(version);
    } catch (const EConvertError&) {
        throw reader.Malformed(L"Report Version", L"is \"" + version + L"\", which is no version");
    }
    if (report.FormatVersion.NewerThan(ReportVersion)) {
        throw EError(L"The install report " + FileName + L" has the format " + report.FormatVersion.ToString() +
                     L", newer than this uninstaller knows (" + ReportVersion.ToString() +
                     L"). Use the uninstaller of the newer installation.");
    }

    report.Name = reader.Required(L"Application", L"Name");
    if (!IsPlainName(report.Name)) {
        throw reader.Malformed(L"Name", L"is \"" + report.Name + L"\", which is no plain name");
    }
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
