/*
 * Writes a file by filling a newly created temporary file beside it and moving that over the
 * target, and reads a file into a string once its size is within a limit. Both move data in blocks
 * of at most BlockSize bytes, so every length handed to WriteFile or ReadFile fits a DWORD.
 */
#include "installer/shared/WholeFile.h"

#include "sysutil/Exceptions.h"
#include "sysutil/Handles.h"
#include "sysutil/PartialFile.h"
#include "sysutil/PathNames.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace {

// 1 MiB: a 2.5 MiB buffer goes as 1 MiB, 1 MiB and 0.5 MiB.
constexpr size_t BlockSize = 1 << 20;

// A file of this process's own beside FileName, created new so that nothing planted there
// under the same name is ever written through.
TUniqueFileHandle CreateTemporaryBeside(const std::wstring& FileName, std::wstring& Temporary) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The name joins the process id and a counter raised on each attempt, as in
        // "x.cfg.4120-3.tmp". CREATE_NEW fails on a taken name, and only that failure tries again,
        // up to 100 times.
        Temporary = ExtendedLengthPath(FileName + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                       std::to_wstring(++counter) + L".tmp");
        TUniqueFileHandle file(
            CreateFileW(Temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return TUniqueFileHandle();
}

} // namespace

void WriteWholeFile(const std::wstring& FileName, const void* Data, size_t Size) {
    std::wstring temporary;
    TUniqueFileHandle file = CreateTemporaryBeside(FileName, temporary);
    if (!file) {
        throw EOSError(GetLastError(), FileName);
    }
    TPartialFile partial(temporary);
    const BYTE* const bytes = static_cast<const BYTE*>(Data);
    for (size_t offset = 0; offset < Size;) {
        const DWORD block = static_cast<DWORD>(std::min(BlockSize, Size - offset));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes + offset, block, &written, nullptr)) {
            throw EOSError(GetLastError(), FileName);
        }
        // A write that reports success but stores fewer bytes is treated as a full disk.
        if (written != block) {
            throw EOSError(ERROR_DISK_FULL, FileName);
        }
        offset += written;
    }
    // The handle was opened without sharing, so it must be closed before the move. A failing close
    // is an error as well.
    if (!CloseHandle(file.release())) {
        throw EOSError(GetLastError(), FileName);
    }
    if (!MoveFileExW(temporary.c_str(), ExtendedLengthPath(FileName).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        throw EOSError(GetLastError(), FileName);
    }
    // Reached only after the move, so any throw above leaves partial uncompleted.
    partial.Complete();
}

std::string ReadWholeFile(const std::wstring& FileName, size_t MaxSize) {
    const TUniqueFileHandle file(CreateFileW(ExtendedLengthPath(FileName).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                             nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size)) {
        throw EOSError(GetLastError(), FileName);
    }
    // The limit is checked before the buffer is allocated, so an oversized file costs no memory.
    if (static_cast<uint64_t>(size.QuadPart) > MaxSize) {
        throw EOSError(ERROR_FILE_TOO_LARGE, FileName);
    }
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    for (size_t offset = 0; offset < bytes.size();) {
        const DWORD block = static_cast<DWORD>(std::min(BlockSize, bytes.size() - offset));
        DWORD read = 0;
        if (!ReadFile(file.get(), bytes.data() + offset, block, &read, nullptr)) {
            throw EOSError(GetLastError(), FileName);
        }
        // Zero bytes means the file ended early, having shrunk since its size was taken. The
        // result keeps only what was read.
        if (read == 0) {
            bytes.resize(offset);
            break;
        }
        offset += read;
    }
    return bytes;
}
