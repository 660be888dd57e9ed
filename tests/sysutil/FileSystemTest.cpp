/*
 * Exercises the folder and file helpers on a real scratch folder: existence checks, building and
 * removing folder trees, removing single files, and how find-data entries are classed as links or
 * subfolders. Errors are expected as EOSError with the system error code and a message that names
 * the full path. The link cases make real folder or file links and skip the test where the system
 * refuses them. The last table feeds hand-built WIN32_FIND_DATAW records, so it needs no disk at
 * all.
 */
#include "sysutil/FileSystem.h"

#include "support/ScratchFolder.h"
#include "support/TestFiles.h"
#include "sysutil/Exceptions.h"

#include <gtest/gtest.h>

namespace {

bool Contains(const std::wstring& Text, const std::wstring& Part) {
    return Text.find(Part) != std::wstring::npos;
}

// Returns the first letter from Q to Y whose bit is clear in the GetLogicalDrives mask, as "X:";
// bit 0 is A, so Q is bit 16. It returns empty when all nine are in use, which the caller turns
// into a failed assertion.
std::wstring MissingDrive() {
    const DWORD drives = GetLogicalDrives();
    for (wchar_t letter = L'Q'; letter <= L'Y'; ++letter) {
        if ((drives & (1u << (letter - L'A'))) == 0) {
            return std::wstring(1, letter) + L":";
        }
    }
    return std::wstring();
}

TEST(FileSystem, ExistenceTellsFilesFromFoldersAndFollowsLinks) {
    TScratchFolder scratch(L"exists");
    const std::wstring folder = scratch.MakeFolder(L"folder");
    const std::wstring file = scratch.MakeFile(L"file.txt", 10);
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_FALSE(FileExists(folder));
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FolderExists(file));
    EXPECT_FALSE(FolderExists(scratch / L"missing"));
    EXPECT_FALSE(FileExists(scratch / L"missing"));
    // An empty path must report no folder rather than the current one.
    EXPECT_FALSE(FolderExists(L""));

    const std::wstring target = scratch.MakeFolder(L"target");
    const std::wstring link = scratch / L"link";
    // MakeFolderLink gives false where links cannot be made; the test then skips instead of
    // failing.
    if (!scratch.MakeFolderLink(link, target)) {
        GTEST_SKIP() << "no folder links on this system";
    }
    EXPECT_TRUE(FolderExists(link));
    EXPECT_FALSE(FileExists(link));
    // With the target gone the link dangles; both checks must say false, so existence is judged
    // through the link, not from the link entry itself.
    ASSERT_TRUE(RemoveDirectoryW(target.c_str()));
    EXPECT_FALSE(FolderExists(link)) << "a dangling link leads nowhere";
    EXPECT_FALSE(FileExists(link));
    // The host removes its links only while they lead somewhere it can watch.
    ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
}

TEST(FileSystem, CreateFolderTreeMakesEveryMissingLevel) {
    TScratchFolder scratch(L"create");
    // The repeated path shows an existing tree is no error; forward slashes, doubled and trailing
    // separators must end as the plain folders checked below, and the last path holds names that
    // only resemble device names or a variable, which must be made literally.
    const wchar_t* const paths[] = {
        L"a\\b\\c", L"a\\b\\c", L"d/e/f/", L"g\\\\h\\", L"odd names\\ lead\\a.b\\com10\\lpt\\nullish\\con-x\\%TEMP%",
    };
    for (const wchar_t* path : paths) {
        EXPECT_NO_THROW(CreateFolderTree(scratch / path)) << path;
    }
    for (const wchar_t* made :
         {L"a\\b\\c", L"d\\e\\f", L"g\\h", L"odd names\\ lead\\a.b\\com10\\lpt\\nullish\\con-x\\%TEMP%"}) {
        EXPECT_TRUE(FolderExists(scratch / made)) << made;
    }
}

TEST(FileSystem, CreateFolderTreeRefusesBadPathsBeforeMakingAnything) {
    TScratchFolder scratch(L"badpath");
    // Each bad name sits below "made" and above "below", so the whole path has to be checked
    // before any level is created; the FolderExists check after each case proves "made" never
    // appeared.
    const wchar_t* const names[] = {L"NUL",     L"nul.txt",   L"Con .log",  L"COM1", L"lpt9.dat", L"aux",
                                    L"CONOUT$", L"trailing.", L"trailing ", L"a*b",  L"a?b",      L"a<b",
                                    L"a>b",     L"a|b",       L"a\"b",      L"a:b",  L"a\tb"};
    for (const wchar_t* name : names) {
        const std::wstring path = scratch / (std::wstring(L"made\\") + name + L"\\below");
        try {
            CreateFolderTree(path);
            ADD_FAILURE() << "accepted " << path;
        } catch (const EOSError& error) {
            // Name faults are reported as ERROR_INVALID_NAME, and the message must hold the full
            // path, not just the bad part.
            EXPECT_EQ(error.ErrorCode(), static_cast<DWORD>(ERROR_INVALID_NAME)) << path;
            EXPECT_TRUE(Contains(error.Message(), path)) << error.what();
        }
        EXPECT_FALSE(FolderExists(scratch / L"made")) << "nothing is made for " << name;
    }
    // Empty, drive-relative, extended-length and device prefixed paths and a digit in place of a
    // drive letter are refused as well; only the exception type is checked here.
    for (const wchar_t* path : {L"", L"C:relative", L"\\\\?\\C:\\x", L"\\\\.\\pipe\\x", L"1:\\x"}) {
        EXPECT_THROW(CreateFolderTree(path), EOSError) << path;
    }
}

TEST(FileSystem, CreateFolderTreeReportsAMissingDriveAndAFileInTheWay) {
    TScratchFolder scratch(L"blocked");
    const std::wstring drive = MissingDrive();
    // An empty result means no free letter from Q to Y, and the case cannot be built.
    ASSERT_FALSE(drive.empty());
    try {
        CreateFolderTree(drive + L"\\Fetchora");
        ADD_FAILURE() << "no error for drive " << drive;
    } catch (const EOSError& error) {
        // The drive fault has its own code, ERROR_INVALID_DRIVE, and the message still carries the
        // whole path.
        EXPECT_EQ(error.ErrorCode(), static_cast<DWORD>(ERROR_INVALID_DRIVE));
        EXPECT_TRUE(Contains(error.Message(), drive + L"\\Fetchora")) << error.what();
    }

    // A file standing where a folder is needed must give an error naming that file, and the file
    // itself must survive.
    const std::wstring file = scratch.MakeFile(L"file", 1);
    try {
        CreateFolderTree(file + L"\\sub");
        ADD_FAILURE() << "no error for a file in the way";
    } catch (const EOSError& error) {
        EXPECT_TRUE(Contains(error.Message(), file)) << error.what();
    }
    EXPECT_TRUE(FileExists(file));
}

TEST(FileSystem, RemoveFileReportsTheSystemMessageAndThePath) {
    TScratchFolder scratch(L"rmfile");
    const std::wstring file = scratch.MakeFile(L"gone.txt", 5);
    RemoveFile(file);
    EXPECT_FALSE(FileExists(file));
    try {
        RemoveFile(file);
        ADD_FAILURE() << "no error for a missing file";
    } catch (const EOSError& error) {
        EXPECT_EQ(error.ErrorCode(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        // The message is exactly the system text for the code, one blank, then the path.
        EXPECT_EQ(error.Message(), SystemErrorMessage(ERROR_FILE_NOT_FOUND) + L" " + file);
    }
}

// Read-only, hidden and system attributes on files and on a folder would each stop a plain delete,
// yet the whole tree must go.
TEST(FileSystem, RemoveFolderTreeRemovesProtectedEntriesToo) {
    TScratchFolder scratch(L"rmtree");
    const std::wstring tree = scratch.MakeFolder(L"tree");
    scratch.MakeFolder(L"tree\\sub");
    const std::wstring locked = scratch.MakeFolder(L"tree\\sub\\locked");
    scratch.MakeFile(L"tree\\top.txt", 3);
    const std::wstring readOnly = scratch.MakeFile(L"tree\\sub\\readonly.txt", 3);
    const std::wstring hidden = scratch.MakeFile(L"tree\\sub\\locked\\hidden.txt", 3);
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    const std::wstring beside = scratch.MakeFile(L"tree-beside.txt", 3);

    // The trailing backslash must be accepted, and the sibling "tree-beside.txt", whose name
    // starts with the tree's name, must stay, so removal does not match by prefix.
    RemoveFolderTree(tree + L"\\");
    EXPECT_FALSE(FolderExists(tree));
    EXPECT_TRUE(FileExists(beside));
}

TEST(FileSystem, RemoveFolderTreeRefusesWhatIsNoFolderOfItsOwn) {
    TScratchFolder scratch(L"rmrefuse");
    const std::wstring tree = scratch.MakeFolder(L"tree");
    const std::wstring file = scratch.MakeFile(L"tree\\file.txt", 3);
    // Every entry must be refused: a missing path, a file, wildcard patterns, empty text, drive
    // roots with and without a separator, the bare root, a relative name, and the scratch drive's
    // root reached through "..".
    const std::wstring paths[] = {
        scratch / L"missing",
        file,
        scratch / L"tr*",
        scratch / L"tre?",
        L"",
        L"C:\\",
        L"C:",
        L"\\",
        L"tree",
        scratch.Path().substr(0, 3) + L"fetchora-missing\\..",
    };
    for (const std::wstring& path : paths) {
        EXPECT_THROW(RemoveFolderTree(path), EError) << path;
    }
    // The file inside "tree" still existing shows no refused call removed anything first.
    EXPECT_TRUE(FileExists(file));
}

// A link inside the tree, or the tree itself, goes as a link; one that the system cannot remove
// without reaching its target (Wine's links of the host, which it shows as a plain file or
// folder) stays with the folders that hold it, is returned, and everything else goes.
TEST(FileSystem, RemoveFolderTreeNeverFollowsALinkOutOfTheTree) {
    TScratchFolder scratch(L"rmlink");
    const std::wstring target = scratch.MakeFolder(L"outside");
    const std::wstring kept = scratch.MakeFile(L"outside\\kept.txt", 4);
    const struct {
        const char* Label;
        const wchar_t* Folder; // holds the tree
        const wchar_t* Link;   // relative to the tree; "" the tree itself
        bool FolderLink;       // to the folder "outside", else to its file
    } cases[] = {
        {"a folder link inside", L"a", L"inner\\link", true},
        {"a file link inside", L"b", L"inner\\link.txt", false},
        {"the tree itself a link", L"c", L"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        // Each case gets its own folder, so a link left behind by one case cannot disturb the
        // next.
        const std::wstring tree = scratch.MakeFolder(c.Folder) + L"\\tree";
        // In the third case the link is the tree path itself, so nothing is made inside it and the
        // link takes the tree's place.
        const std::wstring link = *c.Link != 0 ? tree + L"\\" + c.Link : tree;
        if (*c.Link != 0) {
            scratch.MakeFolder(std::wstring(c.Folder) + L"\\tree");
            scratch.MakeFolder(std::wstring(c.Folder) + L"\\tree\\inner");
            scratch.MakeFile(std::wstring(c.Folder) + L"\\tree\\inner\\beside.txt", 2);
            scratch.MakeFile(std::wstring(c.Folder) + L"\\tree\\top.txt", 2);
        }
        if (!(c.FolderLink ? scratch.MakeFolderLink(link, target) : scratch.MakeFileLink(link, kept))) {
            GTEST_SKIP() << "no links on this system";
        }
        // The returned list holds what could not be removed; empty means everything went, the link
        // included.
        const std::vector<std::wstring> left = RemoveFolderTree(tree);
        // The target file must keep the four bytes MakeFile wrote, so removal never went through
        // the link.
        EXPECT_EQ(FileBytes(kept), "xxxx") << "the target stays whole";
        if (left.empty()) {
            EXPECT_EQ(GetFileAttributesW(tree.c_str()), INVALID_FILE_ATTRIBUTES) << "removed as a link";
        } else {
            // Otherwise exactly the link remains, and the plain files that were beside it are
            // gone.
            EXPECT_EQ(left, std::vector<std::wstring>{link});
            EXPECT_NE(GetFileAttributesW(link.c_str()), INVALID_FILE_ATTRIBUTES);
            for (const wchar_t* gone : {L"\\top.txt", L"\\inner\\beside.txt"}) {
                EXPECT_EQ(GetFileAttributesW((tree + gone).c_str()), INVALID_FILE_ATTRIBUTES);
            }
        }
    }
}

// Tag goes into dwReserved0, the find-data field that holds the reparse tag.
struct LinkCase {
    DWORD Attributes;
    DWORD Tag;
    bool Link;
};

// Only entries with both the directory and reparse attributes can be links, and then the tag
// decides: mount point, symlink and tag 0 count, other tags do not; IsSubFolder must be true
// exactly for directories that are not links.
TEST(FileSystem, OnlyNameSurrogatesAndUnnamedReparseFoldersAreLinks) {
    const LinkCase cases[] = {
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_MOUNT_POINT, true},
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_SYMLINK, true},
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, 0, true},
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, 0x9000001A, false}, // a cloud-synced folder
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_DEDUP, false},
        {FILE_ATTRIBUTE_DIRECTORY, IO_REPARSE_TAG_SYMLINK, false},
        {FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_SYMLINK, false},
    };
    for (const LinkCase& c : cases) {
        WIN32_FIND_DATAW entry{};
        wcscpy(entry.cFileName, L"entry");
        entry.dwFileAttributes = c.Attributes;
        entry.dwReserved0 = c.Tag;
        EXPECT_EQ(IsFolderLink(entry), c.Link) << std::hex << c.Attributes << " " << c.Tag;
        EXPECT_EQ(IsSubFolder(entry), (c.Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !c.Link)
            << std::hex << c.Attributes << " " << c.Tag;
    }
    // The dot entries are never subfolders, so a walk guided by IsSubFolder cannot revisit the
    // folder or climb to its parent.
    WIN32_FIND_DATAW dots{};
    dots.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
    for (const wchar_t* name : {L".", L".."}) {
        wcscpy(dots.cFileName, name);
        EXPECT_FALSE(IsSubFolder(dots)) << name;
    }
}

} // namespace
