#include "installer/InstallLog.h"

#include "sysutil/Exceptions.h"
#include "sysutil/Utf8.h"

#include <windows.h>

#include <cwchar>

namespace {

// "2026-12-12 18-40-05" for a file name, or "18:40:05.123" for a line.
std::wstring TimeText(bool ForFileName) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t text[40] = {};
    if (ForFileName) {
        swprintf(text, std::size(text), L"%04u-%02u-%02u %02u-%02u-%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                 now.wMinute, now.wSecond);
    } else {
        swprintf(text, std::size(text), L"%02u:%02u:%02u.%03u", now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    }
    return text;
}

void WriteBytes(HANDLE File, const std::string& Bytes) {
    DWORD written = 0;
    WriteFile(File, Bytes.data(), static_cast<DWORD>(Bytes.size()), &written, nullptr);
}

} // namespace

TInstallLog::TInstallLog(const std::wstring& Folder) {
    if (Folder.empty()) {
        FProblem = L"no working folder";
        return;
    }
    const std::wstring base = Folder + (Folder.back() == L'\\' ? L"" : L"\\") + L"Setup " + TimeText(true) + L" " +
                              std::to_wstring(GetCurrentProcessId());
    // CREATE_NEW never opens what is there, a link included; another name is tried instead.
    for (int attempt = 0; attempt < 100 && !FFile; ++attempt) {
        const std::wstring path = base + (attempt == 0 ? L"" : L"-" + std::to_wstring(attempt)) + L".log";
        FFile.reset(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (FFile) {
            FPath = path;
        } else if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            FProblem = SystemErrorMessage(GetLastError()) + L" " + path;
            return;
        }
    }
    if (!FFile) {
        FProblem = L"no free log name in " + Folder;
        return;
    }
    // UTF-8 with its byte-order mark, so editors show every path as it is.
    WriteBytes(FFile.get(), "\xEF\xBB\xBF");
}

std::unique_ptr<TInstallLog> TInstallLog::Unwritten(const std::wstring& Problem) {
    std::unique_ptr<TInstallLog> log(new TInstallLog);
    log->FProblem = Problem;
    return log;
}

void TInstallLog::Line(const std::wstring& Text) noexcept {
    try {
        const std::lock_guard lock(FLock);
        if (!FFile) {
            return;
        }
        WriteBytes(FFile.get(), WideToUtf8(TimeText(false) + L" " + Text + L"\r\n"));
    } catch (...) {
        // A line that cannot be formatted or written is lost; the run goes on.
    }
}
