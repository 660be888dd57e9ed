#include "installer/ZipArchive.h"

#include "installer/ArchiveEntryName.h"
#include "installer/ExtractionWorkers.h"
#include "installer/InstallJournal.h"
#include "installer/ZipEntryHeaders.h"
#include "sysutil/Exceptions.h"
#include "sysutil/Handles.h"
#include "sysutil/PathNames.h"
#include "sysutil/Utf8.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Each entry is inflated and written in blocks of this size.
constexpr DWORD BlockSize = 1 << 20;
// Longest paths the file functions take without the "\\?\" prefix (CreateDirectoryW keeps room for
// an 8.3 name).
constexpr size_t MaxFilePath = MAX_PATH - 1;
constexpr size_t MaxFolderPath = MAX_PATH - 13;

struct TZipErrorText {
    zip_error_t Error;
    explicit TZipErrorText(int Code) { zip_error_init_with_code(&Error, Code); }
    ~TZipErrorText() { zip_error_fini(&Error); }
    TZipErrorText(const TZipErrorText&) = delete;
    TZipErrorText& operator=(const TZipErrorText&) = delete;
    std::wstring Text() { return Utf8ToWide(zip_error_strerror(&Error)); }
};

std::wstring LibraryErrorText(int Code) {
    return TZipErrorText(Code).Text();
}

const wchar_t* const InconsistentText = L"The archive is damaged: its central directory is inconsistent.";

// Folder keys compare the way the file system compares names.
std::wstring NameKey(std::wstring Path) {
    if (!Path.empty()) {
        CharUpperBuffW(Path.data(), static_cast<DWORD>(Path.size()));
    }
    return Path;
}

// The absolute form of Path, without a separator at the end unless it is a drive's root.
std::wstring FullPath(const std::wstring& Path) {
    const DWORD size = GetFullPathNameW(Path.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        throw EOSError(GetLastError(), L"(" + Path + L")");
    }
    std::wstring result(size, L'\0');
    const DWORD length = GetFullPathNameW(Path.c_str(), size, result.data(), nullptr);
    if (length == 0 || length >= size) {
        throw EOSError(GetLastError(), L"(" + Path + L")");
    }
    result.resize(length);
    return ExcludeTrailingBackslash(result);
}

struct TZipFileClose {
    void operator()(zip_file_t* File) const noexcept { zip_fclose(File); }
};
using TUniqueZipFile = std::unique_ptr<zip_file_t, TZipFileClose>;

struct TPlannedEntry {
    zip_uint64_t Index = 0;
    std::wstring Name;
    TArchiveEntryName Target;
    uint64_t Size = 0;
    bool HasTime = false;
    FILETIME Time{};
};

FILETIME UnixTimeToFileTime(time_t Time) {
    // FILETIME counts 100 ns steps since 1601-01-01.
    const uint64_t ticks = static_cast<uint64_t>(Time) * 10000000ull + 116444736000000000ull;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

[[noreturn]] void FailEntry(const std::wstring& Name, const std::wstring& Reason) {
    throw EError(L"The archive entry '" + Name + L"' " + Reason);
}

} // namespace

void TZipArchive::TDiscard::operator()(zip* Archive) const noexcept {
    zip_discard(Archive);
}

TZipArchive::TZipArchive(const void* Data, size_t Size, std::vector<std::wstring> Reserved)
    : FData(static_cast<const unsigned char*>(Data)), FSize(Size), FArchive(Open()), FReserved(std::move(Reserved)) {
    const std::vector<TCentralEntry> entries =
        CheckEntryHeaders(FData, FSize, [this](uint64_t Index) { return EntryName(Index); });
    // The check above found the directory on its own: the library must have read the same one.
    bool same = entries.size() == EntryCount();
    for (zip_uint64_t i = 0; same && i < entries.size(); ++i) {
        zip_stat_t stat;
        same = zip_stat_index(FArchive.get(), i, 0, &stat) == 0 && stat.crc == entries[i].Crc &&
               stat.comp_size == entries[i].CompressedSize && stat.size == entries[i].Size;
    }
    if (!same) {
        throw EError(InconsistentText);
    }
}

std::wstring TZipArchive::EntryName(uint64_t Index) const {
    const char* stored = zip_get_name(FArchive.get(), Index, ZIP_FL_ENC_GUESS);
    return stored == nullptr ? std::to_wstring(Index + 1) : Utf8ToWide(stored);
}

// Without the library's consistency check, which refuses what common tools write: the
// constructor checks the local headers itself.
TZipArchive::TUniqueZip TZipArchive::Open() const {
    // libzip would take no bytes at all for an empty archive.
    if (FSize == 0) {
        throw EError(L"The file is not a ZIP archive.");
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(FData, FSize, 0, &error);
    zip_t* archive = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &error);
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (archive != nullptr) {
        return TUniqueZip(archive);
    }
    // On failure the source is still ours.
    zip_source_free(source);
    switch (code) {
    case ZIP_ER_NOZIP:
        if (FSize >= 4 && std::memcmp(FData, "PK\3\4", 4) == 0) {
            throw EError(L"The archive is truncated or damaged: no valid central directory was found.");
        }
        throw EError(L"The file is not a ZIP archive.");
    case ZIP_ER_INCONS:
        throw EError(InconsistentText);
    default:
        throw EError(L"The archive could not be opened: " + LibraryErrorText(code) + L".");
    }
}

TZipArchive::~TZipArchive() = default;

uint64_t TZipArchive::EntryCount() const {
    return static_cast<uint64_t>(zip_get_num_entries(FArchive.get(), 0));
}

namespace {

// Reads every entry's directory record and refuses the archive before anything is written.
class TExtractPlan {
public:
    TExtractPlan(zip_t* Archive, const std::wstring& Root, const std::vector<std::wstring>& Reserved) : FRoot(Root) {
        for (const std::wstring& name : Reserved) {
            FReserved.emplace(NameKey(name), name);
        }
        const zip_int64_t count = zip_get_num_entries(Archive, 0);
        FEntries.reserve(static_cast<size_t>(std::max<zip_int64_t>(count, 0)));
        for (zip_int64_t i = 0; i < count; ++i) {
            Add(Archive, static_cast<zip_uint64_t>(i));
        }
    }

    const std::vector<TPlannedEntry>& Entries() const { return FEntries; }
    uint64_t TotalBytes() const { return FTotalBytes; }

    // What is written, relative to the root: each file once and each folder once.
    TArchiveNeeds Needs() const {
        TArchiveNeeds needs;
        needs.Bytes = FTotalBytes;
        std::unordered_set<std::wstring> folders;
        for (const TPlannedEntry& entry : FEntries) {
            const std::wstring& relative = entry.Target.RelativePath;
            for (size_t separator = relative.find(L'\\'); separator != std::wstring::npos;
                 separator = relative.find(L'\\', separator + 1)) {
                if (folders.insert(NameKey(relative.substr(0, separator))).second) {
                    needs.Paths.push_back(relative.substr(0, separator));
                }
            }
            if (!entry.Target.IsFolder || folders.insert(NameKey(relative)).second) {
                needs.Paths.push_back(relative);
                needs.Files += entry.Target.IsFolder ? 0 : 1;
            }
        }
        return needs;
    }

private:
    void Add(zip_t* Archive, zip_uint64_t Index) {
        // ZIP_FL_ENC_GUESS: UTF-8 when the entry is flagged so (or is valid UTF-8), otherwise CP437.
        const char* decoded = zip_get_name(Archive, Index, ZIP_FL_ENC_GUESS);
        const char* stored = zip_get_name(Archive, Index, ZIP_FL_ENC_RAW);
        zip_stat_t stat;
        if (decoded == nullptr || stored == nullptr || zip_stat_index(Archive, Index, 0, &stat) != 0) {
            throw EError(L"The archive entry number " + std::to_wstring(Index + 1) + L" could not be read: " +
                         Utf8ToWide(zip_strerror(Archive)) + L".");
        }
        TPlannedEntry entry;
        entry.Index = Index;
        entry.Name = Utf8ToWide(decoded);
        entry.Target = CheckArchiveEntryName(entry.Name, stored);
        // The extraction folder itself ("./") is made anyway: the entry adds nothing to write.
        if (entry.Target.IsExtractionFolder()) {
            return;
        }
        if (!entry.Target.IsFolder) {
            if ((stat.valid & ZIP_STAT_COMP_METHOD) == 0 ||
                (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)) {
                FailEntry(entry.Name, L"uses a compression method other than Stored or Deflate.");
            }
            if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
                FailEntry(entry.Name, L"is encrypted.");
            }
            entry.Size = stat.size;
            FTotalBytes += stat.size;
        }
        if ((stat.valid & ZIP_STAT_MTIME) != 0 && stat.mtime >= 0) {
            entry.HasTime = true;
            entry.Time = UnixTimeToFileTime(stat.mtime);
        }
        // A replaced file waits beside its new one under a longer name.
        const std::wstring path = JoinPath(FRoot, entry.Target.RelativePath);
        const size_t limit = entry.Target.IsFolder ? MaxFolderPath : MaxFilePath;
        const bool asideTooLong = !entry.Target.IsFolder && path.size() + TInstallJournal::NameReserve > limit &&
                                  TInstallJournal::SetsAside(path);
        if (path.size() > limit || asideTooLong) {
            FailEntry(entry.Name, L"would get a path of " + std::to_wstring(path.size()) + L" characters in '" + FRoot +
                                      (asideTooLong ? L"', too long to set the file it replaces aside beside it."
                                                    : L"', longer than Windows allows."));
        }
        Claim(entry);
        FEntries.push_back(std::move(entry));
    }

    // A path may not be a file for one entry and a folder for another, nor the path of a file
    // the caller writes itself; and no two entries may name one path, which on Windows would
    // be one file written twice.
    void Claim(const TPlannedEntry& Entry) {
        const std::wstring key = NameKey(Entry.Target.RelativePath);
        for (size_t separator = key.find(L'\\'); separator != std::wstring::npos;
             separator = key.find(L'\\', separator + 1)) {
            ClaimPath(Entry, key.substr(0, separator), true);
        }
        ClaimPath(Entry, key, Entry.Target.IsFolder);
        const auto [it, added] = FNames.try_emplace(key, FEntries.size());
        if (!added) {
            const std::wstring& earlier = FEntries[it->second].Name;
            throw EError(L"The archive holds the name '" + earlier + L"' twice" +
                         (earlier == Entry.Name
                              ? L"."
                              : L", the second time as '" + Entry.Name + L"', which names the same file on Windows."));
        }
    }

    void ClaimPath(const TPlannedEntry& Entry, const std::wstring& Key, bool Folder) {
        if (const auto reserved = FReserved.find(Key); reserved != FReserved.end()) {
            FailEntry(Entry.Name, L"takes the name of the installer's own file '" + reserved->second + L"'.");
        }
        const auto [it, added] = FKinds.try_emplace(Key, Folder);
        if (!added && it->second != Folder) {
            // The key is the upper-cased path, as long as the entry's own spelling of it.
            const std::wstring path = Entry.Target.RelativePath.substr(0, Key.size());
            FailEntry(Entry.Name, L"needs '" + path + L"' as a " + (Folder ? L"folder" : L"file") +
                                      L", but another entry makes it a " + (Folder ? L"file." : L"folder."));
        }
    }

    std::wstring FRoot;
    std::vector<TPlannedEntry> FEntries;
    std::unordered_map<std::wstring, std::wstring> FReserved; // upper-cased name -> the name
    std::unordered_map<std::wstring, bool> FKinds;            // upper-cased relative path -> is a folder
    std::unordered_map<std::wstring, size_t> FNames;          // upper-cased relative path -> its entry
    uint64_t FTotalBytes = 0;
};

// Creates the folders below the root, each once.
class TFolderMaker {
public:
    TFolderMaker(const std::wstring& Root, TInstallJournal& Journal) : FRoot(Root), FJournal(Journal) {}

    void Make(const std::wstring& EntryName, const std::wstring& Relative) {
        const std::wstring key = NameKey(Relative);
        if (FMade.contains(key)) {
            return;
        }
        const size_t separator = Relative.find_last_of(L'\\');
        if (separator != std::wstring::npos) {
            Make(EntryName, Relative.substr(0, separator));
        }
        const std::wstring path = JoinPath(FRoot, Relative);
        try {
            FJournal.CreateFolder(path);
        } catch (const EError& error) {
            FailEntry(EntryName, L"needs the folder '" + path + L"', which could not be created: " + error.Message());
        }
        FMade.insert(key);
    }

private:
    std::wstring FRoot;
    TInstallJournal& FJournal;
    std::unordered_set<std::wstring> FMade;
};

// Creates the root, every folder entry and every file's folder, before any file is written.
void MakeFolders(const std::wstring& Root, const TExtractPlan& Plan, TInstallJournal& Journal) {
    Journal.CreateFolderTree(Root);
    TFolderMaker folders(Root, Journal);
    for (const TPlannedEntry& entry : Plan.Entries()) {
        const std::wstring& relative = entry.Target.RelativePath;
        const size_t separator = relative.find_last_of(L'\\');
        if (entry.Target.IsFolder) {
            folders.Make(entry.Name, relative);
        } else if (separator != std::wstring::npos) {
            folders.Make(entry.Name, relative.substr(0, separator));
        }
    }
}

// The threads that write the files. They mostly wait for the file system, so a few more
// than there are processors still help; never more than there are files.
size_t WorkerCount(const TExtractPlan& Plan) {
    constexpr size_t MostWorkers = 4;
    const size_t files =
        static_cast<size_t>(std::count_if(Plan.Entries().begin(), Plan.Entries().end(),
                                          [](const TPlannedEntry& Entry) { return !Entry.Target.IsFolder; }));
    return std::clamp<size_t>(files, 1, MostWorkers);
}

// Writes the files of the entries one worker is handed.
class TExtractor {
public:
    TExtractor(zip_t* Archive, TInstallJournal& Journal, TExtractionWorkers& Workers)
        : FArchive(Archive), FJournal(Journal), FWorkers(Workers), FBlock(BlockSize) {}

    void Run(const std::wstring& Root, const TExtractPlan& Plan) {
        for (size_t index; FWorkers.Next(index);) {
            const TPlannedEntry& entry = Plan.Entries()[index];
            if (!entry.Target.IsFolder) {
                ExtractFile(entry, JoinPath(Root, entry.Target.RelativePath));
            }
            FWorkers.Advance(1, 0);
        }
    }

private:
    void ExtractFile(const TPlannedEntry& Entry, const std::wstring& Path) {
        const std::wstring& name = Entry.Name;
        TUniqueZipFile source(zip_fopen_index(FArchive, Entry.Index, 0));
        if (!source) {
            FailEntry(name, OpenFailure(zip_error_code_zip(zip_get_error(FArchive))));
        }

        // A file already there is set aside (also a read-only one, or a link) and a new one created.
        TUniqueFileHandle file;
        try {
            file = FJournal.CreateFile(Path);
        } catch (const EError& error) {
            FailEntry(name, L"could not be written to '" + Path + L"': " + error.Message());
        }

        uint64_t done = 0;
        while (true) {
            const zip_int64_t got = zip_fread(source.get(), FBlock.data(), FBlock.size());
            if (got < 0) {
                FailEntry(name, ReadFailure(zip_error_code_zip(zip_file_get_error(source.get()))));
            }
            if (got == 0) {
                break;
            }
            // Stop as soon as the data outgrows the declared size, before it fills the disk.
            if (static_cast<uint64_t>(got) > Entry.Size - done) {
                FailEntry(name, L"is corrupt: its data is longer than the " + std::to_wstring(Entry.Size) +
                                    L" bytes its header declares.");
            }
            DWORD wrote = 0;
            if (!WriteFile(file.get(), FBlock.data(), static_cast<DWORD>(got), &wrote, nullptr)) {
                const DWORD code = GetLastError();
                FailEntry(name, L"could not be written to '" + Path + L"': " + SystemErrorMessage(code));
            }
            if (wrote != static_cast<DWORD>(got)) {
                FailEntry(name, L"could not be written completely to '" + Path + L"' (" + std::to_wstring(wrote) +
                                    L" of " + std::to_wstring(got) + L" bytes); the disk may be full.");
            }
            done += wrote;
            FWorkers.Advance(0, wrote);
        }
        if (done != Entry.Size) {
            FailEntry(name, L"is corrupt: it holds " + std::to_wstring(done) + L" bytes instead of the " +
                                std::to_wstring(Entry.Size) + L" its header declares.");
        }
        if (Entry.HasTime && !SetFileTime(file.get(), nullptr, nullptr, &Entry.Time)) {
            const DWORD code = GetLastError();
            FailEntry(name, L"could not get its modification time on '" + Path + L"': " + SystemErrorMessage(code));
        }
    }

    // The cause when libzip cannot start reading an entry: most often a header that points nowhere.
    std::wstring OpenFailure(int Code) const {
        switch (Code) {
        case ZIP_ER_READ:
        case ZIP_ER_SEEK:
        case ZIP_ER_EOF:
        case ZIP_ER_MEMORY:
            return ReadFailure(Code);
        default:
            return L"is damaged: its data cannot be found in the archive (" + LibraryErrorText(Code) + L").";
        }
    }

    std::wstring ReadFailure(int Code) const {
        switch (Code) {
        case ZIP_ER_CRC:
            return L"is corrupt: its CRC-32 does not match its data.";
        case ZIP_ER_INCONS:
            return L"is corrupt: its size does not match its data.";
        case ZIP_ER_ZLIB:
        case ZIP_ER_COMPRESSED_DATA:
            return L"is corrupt: its compressed data is invalid.";
        case ZIP_ER_EOF:
            return L"is truncated: the archive ends inside its data.";
        default:
            return L"could not be read: " + LibraryErrorText(Code) + L".";
        }
    }

    zip_t* FArchive;
    TInstallJournal& FJournal;
    TExtractionWorkers& FWorkers;
    std::vector<unsigned char> FBlock;
};

} // namespace

TArchiveNeeds TZipArchive::Check(const std::wstring& Folder) const {
    return TExtractPlan(FArchive.get(), FullPath(Folder), FReserved).Needs();
}

void TZipArchive::ExtractAll(const std::wstring& Folder, TInstallJournal& Journal,
                             const TExtractProgressEvent& Progress) {
    if (Folder.empty()) {
        throw EError(L"No folder was given to extract the archive into.");
    }
    const std::wstring root = FullPath(Folder);
    const TExtractPlan plan(FArchive.get(), root, FReserved);
    MakeFolders(root, plan, Journal);

    // zip_t is not shared between threads: the first worker reads through this object's
    // reader, every other one through a reader of its own over the same bytes.
    const size_t workers = WorkerCount(plan);
    std::vector<TUniqueZip> archives;
    archives.reserve(workers);
    for (size_t worker = 1; worker < workers; ++worker) {
        archives.push_back(Open());
    }
    TExtractionWorkers run(plan.Entries().size(), plan.TotalBytes(), Progress);
    run.Run(workers, [&](size_t Worker) {
        zip_t* archive = Worker == 0 ? FArchive.get() : archives[Worker - 1].get();
        TExtractor(archive, Journal, run).Run(root, plan);
    });
}
