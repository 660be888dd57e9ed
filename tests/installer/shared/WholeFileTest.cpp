/*
 * Tests WriteWholeFile in a fixture that creates a folder under the temporary path, named with the
 * process id, and removes the whole tree when the test ends. The tests check that a file is
 * replaced in full by longer, shorter, empty and large content. They also check that a failed
 * write throws EOSError, leaves what was there before and adds no other file to the folder.
 */
#include "installer/shared/WholeFile.h"
#include "sysutil/Exceptions.h"
#include "sysutil/FileSystem.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>

namespace {

class WholeFile : public ::testing::Test {
protected:
    WholeFile() {
        // The temporary path ends in a backslash, so the folder name is appended directly.
        wchar_t temp[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, temp);
        FFolder = std::wstring(temp) + L"WholeFileTest_" + std::to_wstring(GetCurrentProcessId());
        CreateFolderTree(FFolder);
    }
    ~WholeFile() override { RemoveFolderTree(FFolder); }

    std::wstring Path(const wchar_t* Name) const { return FFolder + L"\\" + Name; }

    // Binary mode keeps the bytes exactly, with no newline translation.
    static std::string Read(const std::wstring& FileName) {
        std::ifstream file(FileName.c_str(), std::ios::binary);
        std::stringstream content;
        content << file.rdbuf();
        return content.str();
    }

    static void Write(const std::wstring& FileName, const std::string& Content) {
        WriteWholeFile(FileName, Content.data(), Content.size());
    }

    // The names in the folder, so that a left-over temporary file shows.
    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW entry;
        const HANDLE find = FindFirstFileW((FFolder + L"\\*").c_str(), &entry);
        if (find == INVALID_HANDLE_VALUE) {
            return names;
        }
        do {
            // Skips "." and ".."; a name starting with a dot is skipped as well.
            if (entry.cFileName[0] != L'.') {
                names.push_back(entry.cFileName);
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
        return names;
    }

private:
    std::wstring FFolder;
};

TEST_F(WholeFile, CreatesAndReplacesWithTheWholeContent) {
    // More than 3 MiB, with 17 more bytes.
    const std::string big(3 * 1024 * 1024 + 17, 'x');
    // Long content followed by short checks that nothing of the longer file is left, and the empty
    // string checks a zero-length file.
    for (const std::string& content : {std::string("first and longer"), std::string("short"), std::string(), big}) {
        Write(Path(L"report.ini"), content);
        EXPECT_EQ(Read(Path(L"report.ini")), content);
        // Only the target name may exist after each write, so no temporary file is left behind.
        EXPECT_EQ(Names(), std::vector<std::wstring>{L"report.ini"});
    }
}

TEST_F(WholeFile, AFailureLeavesTheEarlierStateAndNoOtherFile) {
    // A folder in the file's place cannot be replaced by a file.
    CreateFolderTree(Path(L"taken"));
    EXPECT_THROW(Write(Path(L"taken"), "new"), EOSError);
    EXPECT_TRUE(FolderExists(Path(L"taken")));
    // The parent folder does not exist, so the file cannot be created.
    EXPECT_THROW(Write(Path(L"missing\\file.txt"), "new"), EOSError);
    // Neither failure left a file beside the folder.
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"taken"});
}

} // namespace
