/*
 * Records each file and folder an installation run creates or replaces so the run can be committed
 * or undone, and refuses to write through links. Creating a file that already exists first renames
 * the existing file to a unique sibling name, and only then creates the new file with CREATE_NEW.
 * Commit deletes those renamed files. RollBack first runs the registered undo steps, then walks
 * the entries newest first: it removes what was created and moves renamed files back. The entry
 * list, the undo steps, the name counter and the ended flag are shared under FLock, so the
 * recording methods may be called from several threads.
 */
#include "installer/InstallJournal.h"

#include "installer/shared/SetAsideFiles.h"
#include "installer/shared/WholeFile.h"
#include "sysutil/Exceptions.h"
#include "sysutil/FileSystem.h"
#include "sysutil/PathNames.h"
#include "sysutil/Seams.h"

#include <windows.h>

namespace {

bool IsReparsePoint(DWORD Attributes) {
    return Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The path the file system opens for Path, in the same form; empty when it cannot be opened.
std::wstring ResolvedPath(const std::wstring& Path) {
    const TUniqueFileHandle file(CreateFileW(Path.c_str(), FILE_READ_ATTRIBUTES,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // A path that cannot be opened gives an empty result, which IsLink treats as no link and
    // RealPlace treats as nothing to follow.
    if (!file) {
        return {};
    }
    return FinalPathOf(file.get());
}

} // namespace

bool TInstallJournal::IsLink(const std::wstring& Path) {
    const DWORD attributes = GetFileAttributesW(Path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    if (IsReparsePoint(attributes)) {
        return true;
    }
    const std::wstring resolved = ResolvedPath(Path);
    // A path that opens under a different final path counts as a link even without a reparse
    // attribute.
    return !resolved.empty() && !SamePath(resolved, NormalizePath(Path));
}

bool TInstallJournal::SetsAside(const std::wstring& Path) {
    return GetFileAttributesW(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring TInstallJournal::RealPlace(const std::wstring& Path) {
    std::wstring folder = ParentFolder(Path);
    // Climbs to the deepest folder that exists. For example, with C:\A\B a junction to D:\X and
    // Path C:\A\B\new\f.txt, the loop stops at C:\A\B; it resolves to D:\X, and the remaining
    // "new\f.txt" is appended, giving D:\X\new\f.txt.
    while (!folder.empty() && !FolderExists(folder)) {
        folder = ParentFolder(folder);
    }
    const std::wstring resolved = folder.empty() ? std::wstring() : ResolvedPath(folder);
    if (resolved.empty()) {
        return Path;
    }
    return JoinPath(resolved, Path.substr(IncludeTrailingBackslash(folder).size()));
}

TInstallJournal::~TInstallJournal() {
    // Leaving the scope without Commit or RollBack, for instance when an exception unwinds, undoes
    // everything recorded.
    if (!FEnded) {
        RollBack();
    }
}

void TInstallJournal::Record(TJournalEntry Entry) {
    const std::lock_guard lock(FLock);
    FEntries.push_back(std::move(Entry));
}

std::wstring TInstallJournal::UniqueSibling(const std::wstring& Path) {
    uint32_t number;
    {
        const std::lock_guard lock(FLock);
        // The counter is taken under the lock, and the process id is passed as well, so concurrent
        // callers and other runs get different names.
        number = ++FCounter;
    }
    return SetAsideName(Path, GetCurrentProcessId(), number);
}

void TInstallJournal::CreateFolderTree(const std::wstring& Path) {
    std::vector<std::wstring> missing;
    // Collects the missing levels from the deepest upward before anything is created, so that only
    // levels this call makes are ever recorded.
    for (std::wstring level = Path; !level.empty() && GetFileAttributesW(level.c_str()) == INVALID_FILE_ATTRIBUTES;
         level = ParentFolder(level)) {
        missing.push_back(level);
    }
    auto recordMade = [&] {
        // Records the shallowest level first, so the reversed walk in RollBack removes the deepest
        // folders first. It also runs on failure, so partly made trees are still undone.
        for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
            if (FolderExists(*level)) {
                Record({*level, true, false, {}, 0});
            }
        }
    };
    try {
        ::CreateFolderTree(Path);
    } catch (...) {
        recordMade();
        throw;
    }
    recordMade();
}

void TInstallJournal::CreateFolder(const std::wstring& Path) {
    if (CreateDirectoryW(Path.c_str(), nullptr)) {
        Record({Path, true, false, {}, 0});
        return;
    }
    // The error code is saved before IsLink and GetFileAttributesW run other system calls.
    const DWORD code = GetLastError();
    if (IsLink(Path)) {
        throw EError(L"'" + Path + L"' is a link; nothing is written through it.");
    }
    const DWORD attributes = GetFileAttributesW(Path.c_str());
    // A folder that was already there is accepted and not recorded, so RollBack never removes it.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        throw EOSError(code, Path);
    }
}

TUniqueFileHandle TInstallJournal::CreateFile(const std::wstring& Path) {
    WIN32_FILE_ATTRIBUTE_DATA existing{};
    TJournalEntry entry{Path, false, false, {}, 0};
    if (GetFileAttributesExW(Path.c_str(), GetFileExInfoStandard, &existing)) {
        if (IsLink(Path)) {
            throw EError(L"'" + Path + L"' is a link; nothing is written through it.");
        }
        if ((existing.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            throw EError(L"'" + Path + L"' is a folder where a file is to be written.");
        }
        // When the sibling name is taken, the loop tries the next counter value; any other error
        // stops the claim.
        for (;;) {
            entry.Aside = UniqueSibling(Path);
            if (MoveFileExW(Path.c_str(), entry.Aside.c_str(), 0)) {
                break;
            }
            const DWORD code = GetLastError();
            if (code != ERROR_ALREADY_EXISTS && code != ERROR_FILE_EXISTS) {
                throw EOSError(code, Path);
            }
        }
        entry.Replaced = true;
        // For example, a high part of 1 and a low part of 5 give 4294967301 bytes.
        entry.AsideBytes = (uint64_t(existing.nFileSizeHigh) << 32) | existing.nFileSizeLow;
        // Recorded as soon as the rename succeeds, so RollBack moves the old file back even if
        // creating the new one fails; deleting the missing new file then reports not found, which
        // RollBack ignores.
        Record(entry);
    }
    TUniqueFileHandle file(
        ::CreateFileW(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD code = GetLastError();
        // Something unlisted stands there (under Wine a link that leads nowhere): it is not ours.
        throw EOSError(code, Path);
    }
    // An entry for a file that did not exist before is added only after creation succeeds, so
    // RollBack never deletes a file this run did not make.
    if (!entry.Replaced) {
        Record(entry);
    }
    return file;
}

void TInstallJournal::ClaimFile(const std::wstring& Path) {
    CreateFile(Path);
}

void TInstallJournal::WriteWholeFile(const std::wstring& Path, const void* Data, size_t Size) {
    // The place is claimed first (an earlier file set aside, an empty one of ours created),
    // and the finished copy then takes the place of that empty file.
    ClaimFile(Path);
    ::WriteWholeFile(Path, Data, Size);
}

void TInstallJournal::OnRollBack(std::function<void()> Undo) {
    const std::lock_guard lock(FLock);
    FUndo.push_back(std::move(Undo));
}

std::vector<TLeftAside> TInstallJournal::Commit() {
    const std::lock_guard lock(FLock);
    FEnded = true;
    std::vector<TLeftAside> left;
    for (const TJournalEntry& entry : FEntries) {
        if (!entry.Replaced) {
            continue;
        }
        // Attributes are cleared so that a read-only renamed file can be deleted. A file that is
        // already gone counts as deleted.
        SetFileAttributesW(entry.Aside.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!DeleteFileW(entry.Aside.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
            const DWORD error = GetLastError();
            // The system keeps the deletions due at restart in the machine's registry.
            const bool atRestart =
                IsUserAdmin() && MoveFileExW(entry.Aside.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
            left.push_back({entry.Aside, error, atRestart});
        }
    }
    return left;
}

std::vector<std::wstring> TInstallJournal::RollBack() noexcept {
    const std::lock_guard lock(FLock);
    FEnded = true;
    std::vector<std::wstring> failures;
    // Swallows exceptions from building the message so that RollBack stays noexcept.
    auto fail = [&](const std::wstring& Path) {
        try {
            failures.push_back(Path + L": " + SystemErrorMessage(GetLastError()));
        } catch (...) {
        }
    };
    for (auto undo = FUndo.rbegin(); undo != FUndo.rend(); ++undo) {
        try {
            (*undo)();
        } catch (const EError& error) {
            failures.push_back(error.Message());
        } catch (...) {
            fail(L"(undo)");
        }
    }
    // Newest first, so files are removed before the folders that hold them; for a replaced file,
    // the new one is deleted before the old one is moved back.
    for (auto entry = FEntries.rbegin(); entry != FEntries.rend(); ++entry) {
        if (entry->Folder) {
            if (!RemoveDirectoryW(entry->Path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
                fail(entry->Path);
            }
            continue;
        }
        if (!DeleteFileW(entry->Path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
            fail(entry->Path);
        }
        if (entry->Replaced && !MoveFileExW(entry->Aside.c_str(), entry->Path.c_str(), 0)) {
            fail(entry->Path);
        }
    }
    // The lists are emptied, so a later RollBack or the destructor finds nothing left to undo.
    FEntries.clear();
    FUndo.clear();
    return failures;
}

std::vector<TJournalEntry> TInstallJournal::Entries() const {
    const std::lock_guard lock(FLock);
    // Returns a copy taken under the lock, so the caller can iterate while other threads keep
    // recording.
    return FEntries;
}

uint64_t TInstallJournal::AsideBytes() const {
    const std::lock_guard lock(FLock);
    uint64_t bytes = 0;
    // Entries for new files and folders carry zero, so the total counts only replaced files.
    for (const TJournalEntry& entry : FEntries) {
        bytes += entry.AsideBytes;
    }
    return bytes;
}
