// Extraction of a ZIP archive into a folder. The archive is read in place from memory (the
// installer's own resource, which the system maps from the executable), so no copy of it is
// ever written. Each entry is inflated straight into its file block by block: memory use
// stays the same whatever the size of the archive.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct zip;
class TInstallJournal;

struct TExtractProgress {
    uint64_t EntriesDone = 0;
    uint64_t EntryCount = 0;
    uint64_t BytesDone = 0;  // uncompressed bytes written so far
    uint64_t BytesTotal = 0; // uncompressed size of all entries
};
// Called on the extracting thread for every block written and every entry done, in the
// order the work was done and shortly after it.
using TExtractProgressEvent = std::function<void(const TExtractProgress& Progress)>;

// What extracting the archive into a folder needs.
struct TArchiveNeeds {
    uint64_t Files = 0;
    uint64_t Bytes = 0; // uncompressed size of the files written
    // Every file and folder the extraction writes, relative to the folder.
    std::vector<std::wstring> Paths;
};

class TZipArchive {
public:
    // Reads the archive's directory from Size bytes at Data, which must outlive this object.
    // Raises EError when they are no ZIP archive, are damaged or truncated, when a local header
    // disagrees with the central directory, or when the data of two entries overlap. Reserved
    // names the files the caller writes into the folder itself: no entry may take one of them.
    TZipArchive(const void* Data, size_t Size, std::vector<std::wstring> Reserved = {});
    ~TZipArchive();
    TZipArchive(const TZipArchive&) = delete;
    TZipArchive& operator=(const TZipArchive&) = delete;

    uint64_t EntryCount() const;

    // Checks every entry against Folder as ExtractAll does, without writing anything.
    TArchiveNeeds Check(const std::wstring& Folder) const;

    // Extracts every entry below Folder, which is created with its parents when missing,
    // keeping the archive's folders and replacing existing files; modification times are
    // taken from the entries. Every entry is checked (name, path length, compression,
    // folder/file clashes, a reserved name, two entries with one name in any letter case)
    // before the first file is written, so an archive with a bad name leaves Folder as it was.
    // Every folder and file written is recorded in Journal, which sets replaced files aside.
    // The files are written by a few threads side by side. Raises EError naming the entry and
    // the cause.
    void ExtractAll(const std::wstring& Folder, TInstallJournal& Journal,
                    const TExtractProgressEvent& Progress = nullptr);

private:
    struct TDiscard {
        void operator()(zip* Archive) const noexcept;
    };
    using TUniqueZip = std::unique_ptr<zip, TDiscard>;
    // Opens one reader of the archive; raises EError as the constructor describes.
    TUniqueZip Open() const;
    std::wstring EntryName(uint64_t Index) const;

    const unsigned char* FData;
    size_t FSize;
    TUniqueZip FArchive;
    std::vector<std::wstring> FReserved;
};
