// What one installation run changed on the disk, so that a failed run can be undone and the
// uninstaller later removes exactly what was installed. Every file and folder the run creates
// is recorded; a file it replaces is first renamed aside beside itself (so on the same volume)
// and only deleted when the run is committed, or put back when it is rolled back.
//
// Nothing is written through a link: files are created new (CREATE_NEW) after whatever stood
// at their path was renamed, and renaming or deleting a link acts on the link itself.
#pragma once

#include "sysutil/Handles.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// A set-aside file that the commit could not delete (a program holds it open).
struct TLeftAside {
    std::wstring Path;
    DWORD Error = ERROR_SUCCESS; // why it could not be deleted
    bool AtRestart = false;      // the system deletes it at the next restart
};

struct TJournalEntry {
    std::wstring Path; // absolute
    bool Folder = false;
    bool Replaced = false; // a file of that name existed before the run
    std::wstring Aside;    // where the replaced file waits until the run ends
    uint64_t AsideBytes = 0;
};

class TInstallJournal {
public:
    // Characters a set-aside name adds to the path of the file it stands for.
    static constexpr size_t NameReserve = 32;
    // Whether creating a file at Path first sets aside what stands there, so that the longer
    // name must fit as well.
    static bool SetsAside(const std::wstring& Path);

    // Whether Path is a link: a reparse point (junction, symbolic link), or a name that the file
    // system resolves to another path (Wine shows a host link to a file as the file itself).
    static bool IsLink(const std::wstring& Path);
    // Where Path really lies: the links among the folders above its last name followed (the
    // final path of the deepest of them that exists, the missing ones after it as written), the
    // last name as it is, a link or not. A linked Documents or Desktop is where the user or the
    // system keeps that folder; only what is written below it must not be reached through a link.
    static std::wstring RealPlace(const std::wstring& Path);

    TInstallJournal() = default;
    // A run that was neither committed nor rolled back is rolled back.
    ~TInstallJournal();
    TInstallJournal(const TInstallJournal&) = delete;
    TInstallJournal& operator=(const TInstallJournal&) = delete;

    // Creates the folder and every missing parent (with the name rules of CreateFolderTree);
    // each level made is recorded. Raises EOSError; the levels made before a failure are
    // recorded all the same.
    void CreateFolderTree(const std::wstring& Path);
    // Creates one folder unless a folder (not a link) is already there.
    void CreateFolder(const std::wstring& Path);

    // Makes room for a new file at Path: an existing file is set aside; a folder or a link to
    // one there raises EError, a file in use raises EOSError. The file counts as this run's.
    void ClaimFile(const std::wstring& Path);
    // ClaimFile, then creates the file new for writing.
    TUniqueFileHandle CreateFile(const std::wstring& Path);
    // Writes the whole content to a temporary file beside Path first and puts it in place
    // only when it is complete.
    void WriteWholeFile(const std::wstring& Path, const void* Data, size_t Size);

    // An undo step that is not a file, run in reverse order on roll back.
    void OnRollBack(std::function<void()> Undo);

    // The run succeeded: the set-aside files are deleted. One that cannot be deleted is left
    // for the system to delete at the next restart, which only an administrator may ask for.
    // Returns what could not be deleted.
    std::vector<TLeftAside> Commit();
    // The run failed: created files and folders are removed, set-aside files put back.
    // Returns the paths that could not be restored, each with the system's message.
    std::vector<std::wstring> RollBack() noexcept;

    std::vector<TJournalEntry> Entries() const;
    // Bytes of the replaced files that still lie aside (they stand in the folder till the end).
    uint64_t AsideBytes() const;

private:
    std::wstring UniqueSibling(const std::wstring& Path);
    void Record(TJournalEntry Entry);

    mutable std::mutex FLock;
    std::vector<TJournalEntry> FEntries;
    std::vector<std::function<void()>> FUndo;
    uint32_t FCounter = 0;
    bool FEnded = false;
};
