/*
 * Writes and reads whole test files through extended-length paths, so paths longer than MAX_PATH
 * work. Writing throws on failure. Reading returns a marker string instead, so an unreadable file
 * shows up in an assertion's message rather than ending the test.
 */
#include "TestFiles.h"

#include "sysutil/Handles.h"
#include "sysutil/PathNames.h"
#include "sysutil/Utf8.h"

#include <windows.h>

#include <stdexcept>

void WriteFileBytes(const std::wstring& Path, const std::string& Bytes) {
    const TUniqueFileHandle file(CreateFileW(ExtendedLengthPath(Path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    // A short write counts as a failure, just as a failed call does.
    if (!file || !WriteFile(file.get(), Bytes.data(), static_cast<DWORD>(Bytes.size()), &written, nullptr) ||
        written != Bytes.size()) {
        throw std::runtime_error("cannot write the test file " + WideToUtf8(Path));
    }
}

std::string FileBytes(const std::wstring& Path) {
    const TUniqueFileHandle file(CreateFileW(ExtendedLengthPath(Path).c_str(), GENERIC_READ,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size)) {
        return "(unreadable)";
    }
    // The buffer is sized from the file's length at open; an empty file reads as an empty string.
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
        return "(unreadable)";
    }
    // A log may have grown or been cut since its size was taken.
    bytes.resize(read);
    return bytes;
}
