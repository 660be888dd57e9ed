/*
 * Tests TZipArchive by extracting ZIP archives into scratch folders, checking what lands on disk
 * and the exact error messages for archives it must refuse. BuildArchive writes each test archive
 * in memory with libzip, and helpers such as SetBoth, Deferred and Renamed then change chosen
 * header bytes so that one kind of damage shows. Extract builds a TZipArchive over those bytes,
 * runs ExtractAll with a TInstallJournal and commits the journal only if ExtractAll returns.
 * ErrorOf catches the EError of a refused run, and Tree, FileBytes and LastWriteTime read back the
 * result. Each failing case also checks that the target folder holds nothing new, or holds exactly
 * what it held before.
 */
#include "installer/ZipArchive.h"
#include "installer/InstallJournal.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"
#include "sysutil/Exceptions.h"
#include "sysutil/Handles.h"
#include "sysutil/Utf8.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Entries that give no Time get this value, and the first test expects it back unchanged on
// zero.txt, so it must survive the DOS time's two-second rounding.
constexpr time_t DefaultTime = 1600000000; // 2020-09-13, an even second as DOS times need

// One entry for BuildArchive: when Folder is set, Data and Method are ignored and the entry is
// added as a directory, but Time is still set on it.
struct TTestEntry {
    std::string Name; // the bytes stored as the name
    std::string Data;
    // Used only for files, always with compression level 9.
    zip_int32_t Method = ZIP_CM_DEFLATE;
    time_t Time = DefaultTime;
    bool Folder = false;
};

// Turns a libzip failure into std::runtime_error, so an archive that cannot be built fails the
// test instead of yielding partial bytes.
[[noreturn]] void ZipFailed(const char* What, zip_error_t* Error) {
    throw std::runtime_error(std::string(What) + ": " + zip_error_strerror(Error));
}

// An archive made in memory with libzip's write side.
std::string BuildArchive(const std::vector<TTestEntry>& Entries) {
    // The error must be initialised before zip_source_buffer_create and zip_open_from_source can
    // fill it.
    zip_error_t error;
    zip_error_init(&error);
    // An empty growable buffer source that the archive is written into.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) {
        ZipFailed("buffer", &error);
    }
    // zip_close releases the source it was opened on; this extra reference keeps the buffer alive
    // so its bytes can be read back, and the zip_source_free at the end drops it.
    zip_source_keep(buffer); // read back after zip_close
    // ZIP_TRUNCATE starts an empty archive in the empty buffer.
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        ZipFailed("open", &error);
    }
    for (const TTestEntry& entry : Entries) {
        zip_int64_t index;
        if (entry.Folder) {
            // With ZIP_FL_ENC_GUESS, libzip flags a name as UTF-8 only when it finds it to be
            // UTF-8, so the 0x81 name of the first test is stored unflagged.
            index = zip_dir_add(archive, entry.Name.c_str(), ZIP_FL_ENC_GUESS);
        } else {
            // With freep 0 the source neither copies nor owns entry.Data; libzip reads it only at
            // zip_close, and Entries stays alive until this function returns.
            zip_source_t* data = zip_source_buffer(archive, entry.Data.data(), entry.Data.size(), 0);
            index = zip_file_add(archive, entry.Name.c_str(), data, ZIP_FL_ENC_GUESS);
            if (index < 0) {
                // A source that zip_file_add refused is not owned by the archive, so it is freed
                // here to avoid a leak.
                zip_source_free(data);
            } else {
                zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), entry.Method, 9);
            }
        }
        // index < 0 covers a failed add in either branch, so a single error path serves folders
        // and files.
        if (index < 0 || zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), entry.Time, 0) != 0) {
            ZipFailed(entry.Name.c_str(), zip_get_error(archive));
        }
    }
    // The compressed archive is written into the buffer only now, during zip_close.
    if (zip_close(archive) != 0) {
        ZipFailed("close", zip_get_error(archive));
    }
    zip_stat_t stat;
    std::string bytes;
    // The source has to be opened before it is read, and the stat gives the size of the finished
    // archive.
    if (zip_source_open(buffer) != 0 || zip_source_stat(buffer, &stat) != 0) {
        ZipFailed("read back", zip_source_error(buffer));
    }
    bytes.resize(stat.size);
    // The whole archive is read in one call, and anything shorter than the stat size is treated as
    // a failure.
    const zip_int64_t got = zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    if (got != static_cast<zip_int64_t>(bytes.size())) {
        throw std::runtime_error("short read back");
    }
    return bytes;
}

// Incompressible bytes, the same for every run.
std::string NoiseBytes(size_t Size, uint32_t Seed) {
    // The content is deterministic for a given Seed, so the first test's two big files differ and
    // every run extracts the same bytes.
    std::string data(Size, '\0');
    for (char& c : data) {
        // A linear congruential step. Only the top byte is kept, because the low bits of such a
        // generator repeat with short periods and would compress.
        Seed = Seed * 1664525u + 1013904223u;
        c = static_cast<char>(Seed >> 24);
    }
    return data;
}

// Extracts the archive read in place from Bytes; a failure undoes everything it wrote.
void Extract(const std::string& Bytes, const fs::path& Target, const TExtractProgressEvent& Progress = nullptr) {
    // Commit is reached only when ExtractAll returns. When it throws, the journal is left
    // uncommitted, and the tests then expect every write to be undone.
    TInstallJournal journal;
    // The archive reads from Bytes' own buffer, so Bytes must outlive it, which holds inside this
    // function.
    TZipArchive archive(Bytes.data(), Bytes.size());
    archive.ExtractAll(Target.wstring(), journal, Progress);
    journal.Commit();
}

// Returns the message of the EError that Action throws. Other exception types pass through and
// fail the test, and no exception at all records a failure and returns an empty string, which no
// expected message matches.
std::wstring ErrorOf(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const EError& error) {
        return error.Message();
    }
    ADD_FAILURE() << "no error raised";
    return {};
}

// Everything below Folder: relative paths with '/', folders ending in '/'.
std::set<std::wstring> Tree(const fs::path& Folder) {
    std::set<std::wstring> items;
    // recursive_directory_iterator throws if Folder does not exist, so tests that expect no target
    // at all check with fs::exists instead.
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(Folder)) {
        std::wstring name = item.path().lexically_relative(Folder).generic_wstring();
        // The trailing '/' keeps an empty folder apart from an empty file of the same name.
        items.insert(item.is_directory() ? name + L"/" : name);
    }
    return items;
}

time_t LastWriteTime(const fs::path& Path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Path.c_str(), GetFileExInfoStandard, &data)) {
        throw std::runtime_error("no attributes for " + Path.string());
    }
    // FILETIME splits its 100-nanosecond tick count into two 32-bit halves.
    const uint64_t ticks = (uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    // Subtracting the tick count between the FILETIME epoch and the Unix epoch, then dividing by
    // 10^7, gives whole seconds. Because DOS times are even seconds, the integer division loses
    // nothing.
    return static_cast<time_t>((ticks - 116444736000000000ull) / 10000000ull);
}

TEST(ZipArchive, ExtractsStoredAndDeflatedEntriesWithFoldersAndTimes) {
    TScratchFolder work;
    // Just over 3 MiB of noise, so deflate cannot shrink it and the extractor works through many
    // blocks, the last one partial.
    const std::string big = NoiseBytes(3 * 1024 * 1024 + 17, 1); // several blocks
    const std::string stored = NoiseBytes(1536 * 1024, 2);
    std::string text;
    // Repetitive text, so this entry is really deflated.
    for (int i = 0; i < 2000; ++i) {
        text += "line " + std::to_string(i) + " of a compressible text\r\n";
    }
    // Covers deflated and stored data, folders implied only by file paths, a UTF-8 name, an empty
    // file, an explicit empty folder and a name without the UTF-8 flag.
    const std::vector<TTestEntry> entries = {
        {"readme.txt", text, ZIP_CM_DEFLATE, 1262304000},
        {"bin/random.bin", big, ZIP_CM_DEFLATE, 1500000000},
        {"bin/stored.bin", stored, ZIP_CM_STORE, 1400000000},
        {"docs/deep/nested/\u00FCber \u20AC.txt", "utf-8 name", ZIP_CM_STORE}, // UTF-8 in a narrow literal
        {"zero.txt", "", ZIP_CM_STORE},
        {"empty/", "", ZIP_CM_STORE, DefaultTime, true},
        {std::string(1, '\x81') + "ber-cp437.txt", "cp437 name"}, // 0x81 is u-umlaut in CP437, no UTF-8 flag
    };
    const fs::path target = work / L"target";
    // The callback compares each call's thread against this one, catching progress sent from a
    // worker thread.
    const DWORD caller = GetCurrentThreadId();
    std::vector<TExtractProgress> reports;
    bool elsewhere = false;
    Extract(BuildArchive(entries), target, [&](const TExtractProgress& p) {
        reports.push_back(p);
        elsewhere = elsewhere || GetCurrentThreadId() != caller;
    });

    // bin/, docs/ and docs/deep/ appear although no entry names them, so folders come from the
    // file paths. The unflagged 0x81 name comes out as U+00FC.
    EXPECT_EQ(Tree(target),
              (std::set<std::wstring>{L"readme.txt", L"bin/", L"bin/random.bin", L"bin/stored.bin", L"docs/",
                                      L"docs/deep/", L"docs/deep/nested/", L"docs/deep/nested/\u00FCber \u20AC.txt",
                                      L"zero.txt", L"empty/", L"\u00FCber-cp437.txt"}));
    EXPECT_EQ(FileBytes(target / L"readme.txt"), text);
    // EXPECT_TRUE with == keeps a mismatch from printing megabytes of data.
    EXPECT_TRUE(FileBytes(target / L"bin/random.bin") == big);
    EXPECT_TRUE(FileBytes(target / L"bin/stored.bin") == stored);
    EXPECT_EQ(FileBytes(target / L"docs/deep/nested/\u00FCber \u20AC.txt"), "utf-8 name");
    EXPECT_EQ(FileBytes(target / L"\u00FCber-cp437.txt"), "cp437 name");
    EXPECT_EQ(fs::file_size(target / L"zero.txt"), 0u);
    // The modification times come from the entries, not from the time of extraction.
    EXPECT_EQ(LastWriteTime(target / L"readme.txt"), 1262304000);
    EXPECT_EQ(LastWriteTime(target / L"bin/random.bin"), 1500000000);
    EXPECT_EQ(LastWriteTime(target / L"bin/stored.bin"), 1400000000);
    EXPECT_EQ(LastWriteTime(target / L"zero.txt"), DefaultTime);

    // The two 10s are the lengths of "utf-8 name" and "cp437 name"; the empty file and the folder
    // add nothing. BytesTotal counts uncompressed bytes.
    const uint64_t total = text.size() + big.size() + stored.size() + 10 + 10;
    ASSERT_FALSE(reports.empty());
    // The count includes the folder entry and the empty file, which have no data.
    EXPECT_EQ(reports.back().EntriesDone, entries.size());
    EXPECT_EQ(reports.back().EntryCount, entries.size());
    EXPECT_EQ(reports.back().BytesDone, total);
    EXPECT_EQ(reports.back().BytesTotal, total);
    // Seven entries need more than ten reports, so the multi-megabyte entries must report partway
    // through.
    EXPECT_GT(reports.size(), entries.size() + 3) << "large entries report every block";
    EXPECT_FALSE(elsewhere) << "progress is reported on the extracting thread";
    // Neither counter may go backwards between two reports.
    for (size_t i = 1; i < reports.size(); ++i) {
        EXPECT_GE(reports[i].BytesDone, reports[i - 1].BytesDone);
        EXPECT_GE(reports[i].EntriesDone, reports[i - 1].EntriesDone);
    }
}

TEST(ZipArchive, ReplacesExistingFilesAndKeepsOthers) {
    TScratchFolder work;
    const fs::path target = work / L"target";
    fs::create_directories(target / L"sub");
    WriteFileBytes(target / L"a.txt", "an older and much longer content");
    WriteFileBytes(target / L"sub/b.txt", "old b");
    WriteFileBytes(target / L"keep.txt", "not in the archive");
    // Read-only must not stop the replacement, and it must come back when the run is undone.
    SetFileAttributesW((target / L"a.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW((target / L"sub/b.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);

    // Snapshot used twice: after the failed run, and after the successful one, when the set-aside
    // copies must be gone.
    const std::set<std::wstring> before = Tree(target);

    // A corrupt entry after them: the replaced files come back as they were.
    std::string failing = BuildArchive({{"a.txt", "new a"},
                                        {"sub/b.txt", "new b", ZIP_CM_STORE},
                                        {"new/c.txt", "c"},
                                        {"bad.bin", "corrupt stored data", ZIP_CM_STORE}});
    // find hits the stored data in the local part before any name, and flipping 0x20 changes the
    // case of one letter, so the headers still hold the old CRC-32.
    failing[failing.find("corrupt stored data")] ^= 0x20;
    // bad.bin comes last, so a.txt, sub/b.txt and new/c.txt have already been written when its CRC
    // check fails. The unchanged Tree shows that new/ was removed again.
    EXPECT_NE(ErrorOf([&] { Extract(failing, target); }).find(L"CRC-32"), std::wstring::npos);
    EXPECT_EQ(Tree(target), before);
    EXPECT_EQ(FileBytes(target / L"a.txt"), "an older and much longer content");
    EXPECT_EQ(GetFileAttributesW((target / L"a.txt").c_str()) & FILE_ATTRIBUTE_READONLY,
              DWORD(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(FileBytes(target / L"sub/b.txt"), "old b");

    // This time the replacement goes through over the read-only a.txt.
    Extract(BuildArchive({{"a.txt", "new a"}, {"sub/b.txt", "new b", ZIP_CM_STORE}}), target);

    EXPECT_EQ(FileBytes(target / L"a.txt"), "new a");
    EXPECT_EQ(FileBytes(target / L"sub/b.txt"), "new b");
    EXPECT_EQ(FileBytes(target / L"keep.txt"), "not in the archive");
    EXPECT_EQ(Tree(target), before) << "the replaced files kept aside are gone";
}

// A file that replaces another sets it aside under a name up to 32 characters longer while the
// run lasts; a new file needs no such room, and the message gives the path's own length.
TEST(ZipArchive, KeepsRoomForASetAsideNameOnlyWhereAFileIsReplaced) {
    TScratchFolder work;
    // The cases count full path lengths, so the file name's length is worked out from this
    // folder's length.
    const std::wstring target = work.Path();
    const struct {
        size_t Length; // of the file's path
        bool Replaces;
        const wchar_t* Refusal; // nothing: it is written
    } cases[] = {
        {259, false, nullptr},
        {260, false, L" characters in '"},
        {227, true, nullptr},
        {228, true, L"too long to set the file it replaces aside"},
        {259, true, L"too long to set the file it replaces aside"},
    };
    // 259 is the longest path allowed here, with 260 counting the terminator. A replacing file
    // needs 32 more characters, so 227 + 32 = 259 passes and 228 + 32 = 260 is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Length << (c.Replaces ? " replacing a file" : " new"));
        // For example, a folder path of 40 characters and a Length of 259 give a name of 259 - 40
        // - 1 = 218 'n's, the 1 being the backslash.
        const std::string name(c.Length - target.size() - 1, 'n');
        // The name is ASCII, so the UTF-8 to UTF-16 conversion keeps its length, as the assertion
        // below checks.
        const std::wstring path = target + L"\\" + Utf8ToWide(name);
        ASSERT_EQ(path.size(), c.Length);
        if (c.Replaces) {
            WriteFileBytes(path, "the earlier file");
        }
        const std::string archive = BuildArchive({{name, "the new file"}});
        if (c.Refusal == nullptr) {
            Extract(archive, target);
            EXPECT_EQ(FileBytes(path), "the new file");
        } else {
            const std::wstring message = ErrorOf([&] { Extract(archive, target); });
            EXPECT_NE(message.find(L"would get a path of " + std::to_wstring(c.Length) + L" characters"),
                      std::wstring::npos)
                << message;
            EXPECT_NE(message.find(c.Refusal), std::wstring::npos) << message;
            // A refused new file must not exist, and the test expects FileBytes to give
            // "(unreadable)" for it. A refused replacement keeps the earlier content.
            EXPECT_EQ(FileBytes(path), c.Replaces ? "the earlier file" : "(unreadable)");
        }
        // Cleans up so the next case, which may use the same length, starts without the file.
        DeleteFileW(path.c_str());
    }
}

// Replaces every Placeholder in the archive's bytes (the names in the local headers and the
// central directory) by Name, which libzip's write side would not take twice.
std::string Renamed(std::string Zip, const std::string& Placeholder, const std::string& Name) {
    // The search continues after the inserted Name, so a Name that contains Placeholder is not
    // matched again. The cases use names of equal length, because the name lengths and offsets in
    // the headers are not updated.
    for (size_t at = Zip.find(Placeholder); at != std::string::npos; at = Zip.find(Placeholder, at + Name.size())) {
        Zip.replace(at, Placeholder.size(), Name);
    }
    return Zip;
}

TEST(ZipArchive, RefusesOneNameTwiceAndTheCallersOwnNamesBeforeWritingAnything) {
    // Names reserved at the top of the target. The last case shows that the same names inside
    // folders are extracted.
    const std::vector<std::wstring> reserved = {L"InstalledFiles.lst", L"Uninstall.exe"};
    const struct {
        const char* What;
        std::vector<std::string> Names;
        const wchar_t* Message;       // nothing: the archive is extracted
        // Needed because libzip refuses to add one name twice, so the duplicate is made under
        // another name and renamed in the bytes afterwards.
        std::string Placeholder = {}; // replaced by Name once the archive is made
        std::string Name = {};
    } cases[] = {
        {"one name twice",
         {"twice.txt", "other.txt", "twice.tx_"},
         L"The archive holds the name 'twice.txt' twice.",
         "twice.tx_",
         "twice.txt"},
        {"one folder twice",
         {"dir/", "dir/in.txt", "di_/"},
         L"The archive holds the name 'dir/' twice.",
         "di_/",
         "dir/"},
        {"names differing in letter case",
         {"docs/Same.txt", "DOCS/SAME.TXT"},
         L"The archive holds the name 'docs/Same.txt' twice, the second time as 'DOCS/SAME.TXT', which names the "
         L"same file on Windows."},
        {"names differing in their separators",
         {"docs/same.txt", "docs\\same.txt"},
         L"The archive holds the name 'docs/same.txt' twice, the second time as 'docs\\same.txt', which names the "
         L"same file on Windows."},
        {"the caller's own file",
         {"good.txt", "installedfiles.LST"},
         L"The archive entry 'installedfiles.LST' takes the name of the installer's own file 'InstalledFiles.lst'."},
        {"a folder in the place of the caller's own file",
         {"Uninstall.exe/readme.txt"},
         L"The archive entry 'Uninstall.exe/readme.txt' takes the name of the installer's own file 'Uninstall.exe'."},
        {"a name with and without a leading ./",
         {"./a.txt", "a.txt"},
         L"The archive holds the name './a.txt' twice, the second time as 'a.txt', which names the same file on "
         L"Windows."},
        {"the caller's own file after a leading ./",
         {"./Uninstall.exe"},
         L"The archive entry './Uninstall.exe' takes the name of the installer's own file 'Uninstall.exe'."},
        {"the caller's names in a folder", {"docs/InstalledFiles.lst", "bin/Uninstall.exe"}, nullptr},
    };
    TScratchFolder work;
    const fs::path target = work / L"target";
    // All cases share one target, so the only accepted case must stay last: the failing cases
    // leave nothing behind, and the Tree check sees only its files.
    for (const auto& c : cases) {
        std::vector<TTestEntry> entries;
        for (const std::string& name : c.Names) {
            // A name ending in '/' becomes a folder entry, and its data is then ignored.
            entries.push_back({name, "content of " + name, ZIP_CM_DEFLATE, DefaultTime, name.back() == '/'});
        }
        const std::string zip =
            c.Placeholder.empty() ? BuildArchive(entries) : Renamed(BuildArchive(entries), c.Placeholder, c.Name);
        const auto extract = [&] {
            TInstallJournal journal;
            TZipArchive archive(zip.data(), zip.size(), reserved);
            archive.ExtractAll(target.wstring(), journal);
            journal.Commit();
        };
        if (c.Message == nullptr) {
            extract();
            EXPECT_EQ(Tree(target),
                      (std::set<std::wstring>{L"docs/", L"docs/InstalledFiles.lst", L"bin/", L"bin/Uninstall.exe"}));
        } else {
            EXPECT_EQ(ErrorOf(extract), c.Message) << c.What;
            // The target was never created, so these checks run before the first write.
            EXPECT_FALSE(fs::exists(target)) << c.What;
        }
    }
}

// bsdtar writes a folder's contents packed as "." so: every name after "./", and "./" first.
TEST(ZipArchive, ExtractsNamesAfterALeadingDotSlashIntoTheFolderItself) {
    TScratchFolder work;
    const fs::path target = work / L"target";
    // The longest path Windows takes, counted without the "./".
    const std::string longest = std::string(MAX_PATH - 1 - target.wstring().size() - 1, 'n');
    // The "./" entry names the target itself, "././" shows that several leading components are
    // dropped, and ".\" shows that the backslash form is dropped too.
    const std::vector<TTestEntry> entries = {
        {"./", "", ZIP_CM_STORE, DefaultTime, true},
        {"./docs/", "", ZIP_CM_STORE, DefaultTime, true},
        {"././docs/a.txt", "a"},
        {".\\" + longest, "the longest"},
    };
    const std::string zip = BuildArchive(entries);
    TZipArchive archive(zip.data(), zip.size());
    // Check reports without extracting: 2 files, and relative paths with backslashes and without
    // the dropped "./", while the target itself is not listed.
    const TArchiveNeeds needs = archive.Check(target.wstring());
    EXPECT_EQ(needs.Files, 2u);
    EXPECT_EQ(needs.Paths, (std::vector<std::wstring>{L"docs", L"docs\\a.txt", Utf8ToWide(longest)}));

    std::optional<TExtractProgress> last;
    Extract(zip, target, [&](const TExtractProgress& p) { last = p; });
    EXPECT_EQ(Tree(target), (std::set<std::wstring>{L"docs/", L"docs/a.txt", Utf8ToWide(longest)}));
    EXPECT_EQ(FileBytes(target / Utf8ToWide(longest)), "the longest");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->EntriesDone, 3u) << "the folder itself is nothing to extract";
    // EntryCount also leaves out the "./" entry, so four entries count as three.
    EXPECT_EQ(last->EntryCount, 3u);
}

TEST(ZipArchive, AFailingProgressEventStopsTheExtraction) {
    // The wizard's cancel button ends an extraction this way.
    TScratchFolder work;
    std::vector<TTestEntry> entries;
    // 300 small entries, so extraction is far from done when the callback throws.
    for (int i = 0; i < 300; ++i) {
        entries.push_back({"file" + std::to_string(i) + ".txt", std::string(2000, 'x')});
    }
    const fs::path target = work / L"target";
    const std::wstring message = ErrorOf([&] {
        Extract(BuildArchive(entries), target, [](const TExtractProgress& p) {
            // The exception raised inside the callback comes out of ExtractAll unchanged as the
            // error.
            if (p.EntriesDone == 3) {
                throw EError(L"Cancelled.");
            }
        });
    });
    EXPECT_EQ(message, L"Cancelled.");
    // The target did not exist before, so the folder itself must be removed as well.
    EXPECT_FALSE(fs::exists(target)) << "what was extracted before is removed";
}

// One hostile case: the names appended after the harmless entries, and the start of the entry name
// the refusal should quote.
struct HostileCase {
    std::vector<std::string> Names; // added after a harmless entry
    const wchar_t* Shown;           // the entry the message names
};

TEST(ZipArchive, RefusesHostileNamesBeforeWritingAnything) {
    TScratchFolder work;
    const fs::path parent = work / L"parent";
    const fs::path target = parent / L"target";
    // Absolute names that would land right beside the target folder.
    const std::string besideTarget = WideToUtf8((parent / L"escaped.txt").wstring());
    // Dropping the first two characters removes the drive letter and colon, leaving a path rooted
    // at the drive's top. The case only checks that the quoted name starts with a backslash.
    const std::string rooted = WideToUtf8((parent / L"escaped.txt").wstring().substr(2));
    const std::wstring besideTargetW = (parent / L"escaped.txt").wstring();
    // Covers parent traversal, drive-absolute and rooted paths, device and UNC prefixes, a stream
    // suffix, reserved device names, a trailing dot or space, a control byte, and a file-or-folder
    // clash.
    const HostileCase cases[] = {
        {{"../escaped.txt"}, L"../escaped.txt"},
        {{"..\\escaped.txt"}, L"..\\escaped.txt"},
        {{"sub/../../escaped.txt"}, L"sub/../../escaped.txt"},
        {{besideTarget}, besideTargetW.c_str()},
        {{rooted}, L"\\"},
        {{"\\\\?\\" + besideTarget}, L"\\\\?\\"},
        {{"\\\\.\\" + besideTarget}, L"\\\\.\\"},
        {{"//localhost/c$/escaped.txt"}, L"//localhost/c$/escaped.txt"},
        {{"good.txt:stream"}, L"good.txt:stream"},
        {{"NUL.txt"}, L"NUL.txt"},
        {{"dir/com1"}, L"dir/com1"},
        {{"trailing."}, L"trailing."},
        {{"blank /x.txt"}, L"blank /x.txt"},
        // Unflagged names are read as CP437, which shows control bytes as symbols (0x07 as U+2022).
        {{"bell\x07.txt"}, L"bell\u2022.txt"},
        // A path that is a file for one entry and a folder for another, in any case.
        {{"clash", "CLASH/inner.txt"}, L"CLASH/inner.txt"},
        {{"Docs/x.txt", "docs"}, L"docs"},
        {{"./clash", "clash/inner.txt"}, L"clash/inner.txt"},
        // Only leading "./" components are dropped.
        {{"./../escaped.txt"}, L"./../escaped.txt"},
    };
    for (const HostileCase& c : cases) {
        // The harmless entries come first, so a refusal after writing them would show up in the
        // checks below.
        std::vector<TTestEntry> entries = {{"good.txt", "harmless"}, {"sub/fine.txt", "harmless"}};
        for (const std::string& name : c.Names) {
            entries.push_back({name, "hostile"});
        }
        // parent must exist for the is_empty check; after the first case this is a no-op.
        fs::create_directories(parent);
        const std::wstring message = ErrorOf([&] { Extract(BuildArchive(entries), target); });
        // rfind(..., 0) == 0 checks that the message starts with the quoted text.
        EXPECT_EQ(message.rfind(std::wstring(L"The archive entry '") + c.Shown, 0), 0u) << message;
        EXPECT_TRUE(fs::is_empty(parent)) << "something was written for " << c.Names.back();
        // The whole scratch tree is compared as well, so a file escaping next to parent would be
        // caught.
        EXPECT_EQ(Tree(work.Path()), (std::set<std::wstring>{L"parent/"})) << c.Names.back();
    }
}

// The offset of the central directory record of the entry Name.
size_t CentralRecord(const std::string& Zip, const std::string& Name) {
    // "PK\1\2" is the central directory record signature, and the file name starts 46 bytes into
    // the record. Throws when no record carries Name.
    for (size_t at = Zip.find("PK\1\2"); at != std::string::npos; at = Zip.find("PK\1\2", at + 4)) {
        if (Zip.compare(at + 46, Name.size(), Name) == 0) {
            return at;
        }
    }
    throw std::runtime_error("no central record for " + Name);
}

// Copied with memcpy because ZIP fields sit at unaligned offsets. The value is read in host byte
// order against ZIP's little-endian fields.
uint32_t Field32(const std::string& Zip, size_t At) {
    uint32_t value;
    std::memcpy(&value, Zip.data() + At, 4);
    return value;
}

// Writes the four bytes of Value at At in host byte order, matching Field32.
void SetField32(std::string& Zip, size_t At, uint32_t Value) {
    std::memcpy(Zip.data() + At, &Value, 4);
}

// Changes a field of the entry Name alike in its central record and its local header, so that
// the two still agree: the damage shows only when the entry's data is read.
void SetBoth(std::string& Zip, const std::string& Name, size_t CentralAt, size_t LocalAt, uint32_t Value,
             size_t Bytes = 4) {
    const size_t record = CentralRecord(Zip, Name);
    // Offset 42 of the central record holds the offset of the entry's local header.
    const size_t local = Field32(Zip, record + 42);
    // Bytes below 4 writes the first bytes of Value, which on a little-endian host are its low
    // bytes, for the 1- and 2-byte fields.
    std::memcpy(Zip.data() + record + CentralAt, &Value, Bytes);
    std::memcpy(Zip.data() + local + LocalAt, &Value, Bytes);
}

// One way to damage an archive: Method is the second entry's compression method, Damage edits the
// built bytes, and Cause is expected in the error.
struct CorruptionCase {
    const char* What;
    zip_int32_t Method;
    void (*Damage)(std::string& Zip);
    const wchar_t* Cause;
};

// 20 + 4000 + 1 = 4021 bytes, so a declared size one too small is 4020, as one case's message
// says.
const std::string DamagedData = std::string("damaged entry data, ") + std::string(4000, 'x') + "!";

TEST(ZipArchive, RefusesCorruptEntriesAndRemovesWhatWasWritten) {
    // Central record fields: CRC-32 at 16, uncompressed size at 24, data offset at 42; local header
    // fields: CRC-32 at 14, uncompressed size at 22.
    const CorruptionCase cases[] = {
        {"a byte of stored data", ZIP_CM_STORE,
         [](std::string& zip) { zip[zip.find("damaged entry data") + 3] ^= 0x20; }, L"CRC-32 does not match"},
        {"the stored CRC", ZIP_CM_DEFLATE,
         [](std::string& zip) {
             // Flips the lowest CRC bit in both headers, so the headers still agree and only the
             // CRC check of the data fails.
             SetBoth(zip, "second.bin", 16, 14, Field32(zip, CentralRecord(zip, "second.bin") + 16) ^ 1);
         },
         L"CRC-32 does not match"},
        {"a declared size too big", ZIP_CM_STORE,
         [](std::string& zip) { SetBoth(zip, "second.bin", 24, 22, DamagedData.size() + 1); }, L"is corrupt"},
        {"a declared size too small", ZIP_CM_DEFLATE,
         [](std::string& zip) { SetBoth(zip, "second.bin", 24, 22, DamagedData.size() - 1); },
         L"longer than the 4020 bytes"},
        {"garbled deflate data", ZIP_CM_DEFLATE,
         [](std::string& zip) {
             // The first match is the name in second.bin's local header, since local headers come
             // before the directory; 10 is the name's length.
             const size_t local = zip.find("second.bin") + 10; // the data follows the local name
             // Overwrites ten bytes near the start of the deflate stream, leaving the first two
             // untouched.
             for (size_t i = 2; i < 12; ++i) {
                 zip[local + i] = '\xFF';
             }
         },
         L"is corrupt"},
    };
    TScratchFolder work;
    const fs::path target = work / L"target";
    for (const CorruptionCase& c : cases) {
        std::string zip = BuildArchive({{"first.txt", "fine", ZIP_CM_STORE}, {"second.bin", DamagedData, c.Method}});
        c.Damage(zip);
        // Clears any target left by the previous case so the exists check below is about this
        // case.
        fs::remove_all(target);
        const std::wstring message = ErrorOf([&] { Extract(zip, target); });
        EXPECT_EQ(message.rfind(L"The archive entry 'second.bin' ", 0), 0u) << c.What << ": " << message;
        EXPECT_NE(message.find(c.Cause), std::wstring::npos) << c.What << ": " << message;
        // first.txt is written before second.bin fails, so it must have been removed again.
        EXPECT_FALSE(fs::exists(target)) << c.What;
    }
}

TEST(ZipArchive, RefusesEntriesItCannotDecodeBeforeWritingAnything) {
    // General flags (bit 0: encrypted) at 8 in the central record and 6 in the local header, the
    // method at 10 and 8.
    const CorruptionCase cases[] = {
        {"bzip2", ZIP_CM_DEFLATE, [](std::string& zip) { SetBoth(zip, "second.bin", 10, 8, 12, 2); },
         L"uses a compression method other than Stored or Deflate."},
        {"encryption", ZIP_CM_DEFLATE,
         [](std::string& zip) { SetBoth(zip, "second.bin", 8, 6, zip[CentralRecord(zip, "second.bin") + 8] | 1, 1); },
         L"is encrypted."},
    };
    TScratchFolder work;
    for (const CorruptionCase& c : cases) {
        std::string zip = BuildArchive({{"first.txt", "fine"}, {"second.bin", DamagedData, c.Method}});
        c.Damage(zip);
        const std::wstring message = ErrorOf([&] { Extract(zip, work / L"target"); });
        // The whole message is compared here, not only a part.
        EXPECT_EQ(message, std::wstring(L"The archive entry 'second.bin' ") + c.Cause) << c.What;
        EXPECT_FALSE(fs::exists(work / L"target")) << c.What;
    }
}

struct BadArchiveCase {
    const char* What;
    std::string Bytes;
    const wchar_t* Message;
};

TEST(ZipArchive, RefusesFilesThatAreNoCompleteArchive) {
    const wchar_t* const truncated = L"The archive is truncated or damaged: no valid central directory was found.";
    const std::string valid = BuildArchive({{"one.txt", "one"}, {"two.txt", std::string(5000, 't')}});
    std::string noDirectory = valid;
    // Renames the first central record's signature, so no valid central directory can be found.
    noDirectory.replace(valid.find("PK\1\2"), 4, "XXXX");
    std::string wrongCount = valid; // the end record counts one entry more than the directory holds
    const size_t end = valid.rfind("PK\5\6");
    // Offsets 8 and 10 of the end record hold the entry counts; both are set to 3 while the
    // directory holds 2 records.
    wrongCount[end + 8] = wrongCount[end + 10] = 3;
    // The truncated cases cut into the data, the end record and the directory. Text and empty
    // input are reported as not a ZIP archive at all.
    const BadArchiveCase cases[] = {
        {"cut in half", valid.substr(0, valid.size() / 2), truncated},
        {"cut in its end record", valid.substr(0, valid.size() - 5), truncated},
        {"a local header only", valid.substr(0, 30), truncated},
        {"a damaged central directory", noDirectory, truncated},
        {"a wrong entry count", wrongCount, L"The archive is damaged: its central directory is inconsistent."},
        {"text", "This is a text file, not an archive.\r\n", L"The file is not a ZIP archive."},
        {"empty", "", L"The file is not a ZIP archive."},
    };
    TScratchFolder work;
    for (const BadArchiveCase& c : cases) {
        const std::wstring message = ErrorOf([&] { Extract(c.Bytes, work / L"target"); });
        EXPECT_EQ(message, c.Message) << c.What;
        EXPECT_FALSE(fs::exists(work / L"target")) << c.What;
    }
}

TEST(ZipArchive, ReadsZip64Archives) {
    // Every size and offset of this fixture is in the ZIP64 fields only (fixtures/make-zip64.py).
    TScratchFolder work;
    const fs::path fixture = fs::path(FETCHORA_SOURCE_DIR) / L"tests/installer/fixtures/zip64.zip";
    const std::string bytes = FileBytes(fixture);
    TZipArchive archive(bytes.data(), bytes.size());
    // The count of two comes only from the ZIP64 fields.
    EXPECT_EQ(archive.EntryCount(), 2u);
    TInstallJournal journal;
    archive.ExtractAll(work / L"target", journal);
    journal.Commit();

    std::string hello;
    for (int i = 0; i < 40; ++i) {
        hello += "Hello from a ZIP64 archive.\r\n";
    }
    EXPECT_EQ(FileBytes(work / L"target/zip64/hello.txt"), hello);
    EXPECT_EQ(FileBytes(work / L"target/zip64/deeper/second.txt"), "second entry\r\n");
    // The archive holds 2021-06-15 10:20:30 as local time.
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0. tm_isdst of -1 lets mktime decide on daylight
    // saving, because DOS times are local time.
    local.tm_year = 121;
    local.tm_mon = 5;
    local.tm_mday = 15;
    local.tm_hour = 10;
    local.tm_min = 20;
    local.tm_sec = 30;
    local.tm_isdst = -1;
    EXPECT_EQ(LastWriteTime(work / L"target/zip64/hello.txt"), std::mktime(&local));
}

// Like SetField32, but writes only the first Bytes bytes, which are the low bytes on a
// little-endian host.
void SetField(std::string& Zip, size_t At, uint32_t Value, size_t Bytes) {
    std::memcpy(Zip.data() + At, &Value, Bytes);
}

// The local header offset read from offset 42 of the entry's central record.
size_t LocalHeader(const std::string& Zip, const std::string& Name) {
    return Field32(Zip, CentralRecord(Zip, Name) + 42);
}

// A local header written before its entry's data was known: flagged for a data descriptor,
// with its CRC-32 and compressed size left at 0 as the tools leave them (Size, when given, too).
void Deferred(std::string& Zip, const std::string& Name, std::optional<uint32_t> Size = std::nullopt) {
    // Sets flag bit 3 (0x0008), which marks a data descriptor, in both headers, so the flags still
    // agree.
    SetBoth(Zip, Name, 8, 6, Field32(Zip, CentralRecord(Zip, Name) + 8) | 0x0008, 2);
    const size_t local = LocalHeader(Zip, Name);
    // The local CRC-32 at 14 and compressed size at 18 are zeroed; the central record keeps the
    // real values the check must use.
    SetField32(Zip, local + 14, 0);
    SetField32(Zip, local + 18, 0);
    if (Size) {
        SetField32(Zip, local + 22, *Size);
    }
}

// Central record fields: flags at 8, CRC-32 at 16, sizes at 20 and 24, name at 46; local header
// fields: flags at 6, method at 8, CRC-32 at 14, sizes at 18 and 22, name at 30.
TEST(ZipArchive, ChecksLocalHeadersAgainstTheCentralDirectory) {
    // Expected for both a compressed size and a data offset that point past the end of the
    // archive.
    const wchar_t* const outside = L"The archive is damaged: its directory points outside the archive.";
    const struct {
        const char* What;
        zip_int32_t Method;
        void (*Damage)(std::string& Zip);
        const wchar_t* Message; // nothing: the archive is extracted
    } cases[] = {
        {"a data descriptor, the size in the local header", ZIP_CM_DEFLATE,
         [](std::string& zip) { Deferred(zip, "second.bin"); }, nullptr},
        {"a data descriptor, the size left at 0", ZIP_CM_STORE,
         [](std::string& zip) { Deferred(zip, "second.bin", 0); }, nullptr},
        {"a data descriptor and a size that differs", ZIP_CM_DEFLATE,
         [](std::string& zip) { Deferred(zip, "second.bin", DamagedData.size() + 1); },
         L"The archive is damaged: the local header of the entry 'second.bin' disagrees with the central directory "
         L"about its size."},
        {"a CRC left at 0 without a data descriptor", ZIP_CM_STORE,
         [](std::string& zip) { SetField32(zip, LocalHeader(zip, "second.bin") + 14, 0); },
         L"The archive is damaged: the local header of the entry 'second.bin' disagrees with the central directory "
         L"about its CRC-32."},
        {"a central CRC that differs", ZIP_CM_STORE,
         [](std::string& zip) {
             const size_t record = CentralRecord(zip, "second.bin");
             SetField32(zip, record + 16, Field32(zip, record + 16) ^ 1);
         },
         L"The archive is damaged: the local header of the entry 'second.bin' disagrees with the central directory "
         L"about its CRC-32."},
        {"a local name that differs", ZIP_CM_STORE, [](std::string& zip) { zip[zip.find("first.txt")] = 'F'; },
         L"The archive is damaged: the local header of the entry 'first.txt' disagrees with the central directory "
         L"about its name."},
        {"a local method that differs", ZIP_CM_STORE,
         [](std::string& zip) { SetField(zip, LocalHeader(zip, "second.bin") + 8, ZIP_CM_DEFLATE, 2); },
         L"The archive is damaged: the local header of the entry 'second.bin' disagrees with the central directory "
         L"about its compression method."},
        {"a local compressed size that differs", ZIP_CM_STORE,
         [](std::string& zip) { SetField(zip, 18, Field32(zip, 18) + 1, 4); },
         L"The archive is damaged: the local header of the entry 'first.txt' disagrees with the central directory "
         L"about its compressed size."},
        {"a compressed size beyond the archive", ZIP_CM_STORE,
         [](std::string& zip) { SetBoth(zip, "second.bin", 20, 18, 0x7FFFFFF0); }, outside},
        {"a data offset beyond the archive", ZIP_CM_STORE,
         [](std::string& zip) {
             // Only the central offset moves, past the end of the archive.
             SetField32(zip, CentralRecord(zip, "second.bin") + 42, static_cast<uint32_t>(zip.size()) + 100);
         },
         outside},
        {"data running into the directory", ZIP_CM_STORE,
         [](std::string& zip) { SetBoth(zip, "second.bin", 20, 18, static_cast<uint32_t>(DamagedData.size()) + 1); },
         L"The archive is damaged: the data of the entry 'second.bin' runs into the central directory."},
        // The library takes the first end record, the header check the last one.
        {"a second end record in the comment, of the first entry only", ZIP_CM_STORE,
         [](std::string& zip) {
             // The last end record is the real one, because the archive has no comment yet.
             const size_t end = zip.rfind("PK\5\6");
             // 22 bytes is the fixed end record without a comment.
             std::string fake = zip.substr(end, 22);
             // Entry counts at 8 and 10 set to 1.
             SetField(fake, 8, 1, 2);
             SetField(fake, 10, 1, 2);
             // Directory size at 12: the distance from the directory start (the offset at 16) to
             // second.bin's record, so that it covers only first.txt's record.
             SetField32(fake, 12, static_cast<uint32_t>(CentralRecord(zip, "second.bin") - Field32(zip, end + 16)));
             // The comment length at 20 of the real end record is set to 22, so the appended fake
             // record becomes its comment.
             SetField(zip, end + 20, static_cast<uint32_t>(fake.size()), 2);
             zip += fake;
         },
         L"The archive is damaged: its central directory is inconsistent."},
        // The first entry's data made to cover the second entry's header and data, in both headers alike.
        {"the data of two entries overlapping", ZIP_CM_STORE,
         [](std::string& zip) {
             const size_t second = CentralRecord(zip, "second.bin");
             // Assuming 30-byte local headers with no extra fields, first.txt's data starts at 30
             // + 9, and second.bin's ends at its header offset + 30 + 10 + its compressed size.
             // The difference makes the first entry's data end exactly where the second's does.
             const uint32_t size = Field32(zip, second + 42) + 30 + 10 + Field32(zip, second + 20) - (30 + 9);
             // Compressed and uncompressed sizes in first.txt's local header at offset 0.
             for (const size_t at : {size_t{18}, size_t{22}}) {
                 SetField(zip, at, size, 4);
             }
             const size_t first = CentralRecord(zip, "first.txt");
             // The same two sizes in first.txt's central record, so the headers agree.
             for (const size_t at : {first + 20, first + 24}) {
                 SetField(zip, at, size, 4);
             }
         },
         L"The archive is damaged: the data of the entries 'first.txt' and 'second.bin' overlap."},
    };
    TScratchFolder work;
    for (const auto& c : cases) {
        std::string zip = BuildArchive({{"first.txt", "fine", ZIP_CM_STORE}, {"second.bin", DamagedData, c.Method}});
        c.Damage(zip);
        // A separate target per case, so accepted cases do not share files.
        const fs::path target = work / Utf8ToWide(c.What);
        if (c.Message == nullptr) {
            Extract(zip, target);
            EXPECT_TRUE(FileBytes(target / L"second.bin") == DamagedData) << c.What;
        } else {
            EXPECT_EQ(ErrorOf([&] { Extract(zip, target); }), c.Message) << c.What;
            EXPECT_FALSE(fs::exists(target)) << c.What;
        }
    }
}

TEST(ZipArchive, InstallsWhatToolsWriteByteForByte) {
    // Made on the build machine by fixtures/make-tool-archives.sh.
    const fs::path made = fs::path(FETCHORA_BINARY_DIR) / L"tests/tool-archives";
    const struct {
        const wchar_t* Archive;
        const wchar_t* Source;
    } cases[] = {
        {L"zip.zip", L"source"},    {L"zip-fd.zip", L"source"},        {L"zip-streamed.zip", L"source"},
        {L"bsdtar.zip", L"source"}, {L"bsdtar-stored.zip", L"source"}, {L"bsdtar-dot.zip", L"source"},
        {L"piped.zip", L"piped"},
    };
    TScratchFolder work;
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.Archive));
        const fs::path source = made / c.Source;
        const fs::path target = work / c.Archive;
        Extract(FileBytes(made / c.Archive), target);
        const std::set<std::wstring> names = Tree(source);
        // The same set of names is required first; then every file is compared byte for byte with
        // its source.
        ASSERT_EQ(Tree(target), names);
        for (const std::wstring& name : names) {
            if (name.back() != L'/') {
                EXPECT_TRUE(FileBytes(target / name) == FileBytes(source / name)) << WideToUtf8(name);
            }
        }
    }
}

TEST(ZipArchive, FailsOnTargetsItCannotWriteAndLeavesThem) {
    TScratchFolder work;
    const fs::path target = work / L"target";
    // A folder where the archive puts a file, for the second check.
    fs::create_directories(target / L"folder.txt");
    WriteFileBytes(target / L"locked.txt", "in use");
    {
        // A running copy of the product holds its file open.
        const TUniqueFileHandle lock(CreateFileW((target / L"locked.txt").c_str(), GENERIC_READ, 0, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(lock);
        const std::wstring message = ErrorOf([&] { Extract(BuildArchive({{"locked.txt", "new"}}), target); });
        EXPECT_EQ(message.rfind(L"The archive entry 'locked.txt' could not be written to '", 0), 0u) << message;
    }
    // The content is read only after the block, once the handle is out of scope.
    EXPECT_EQ(FileBytes(target / L"locked.txt"), "in use");

    const std::wstring message = ErrorOf([&] { Extract(BuildArchive({{"folder.txt", "new"}}), target); });
    EXPECT_EQ(message.rfind(L"The archive entry 'folder.txt' could not be written to '", 0), 0u) << message;
    EXPECT_NE(message.find(L"is a folder where a file is to be written"), std::wstring::npos) << message;
    // The folder standing in the file's place is left as it was.
    EXPECT_TRUE(fs::is_directory(target / L"folder.txt"));

    // An empty target path is refused with its own message before anything else happens.
    EXPECT_EQ(ErrorOf([&] {
                  Extract(BuildArchive({{"a.txt", "a"}}), L"");
              }),
              L"No folder was given to extract the archive into.");
}

} // namespace
