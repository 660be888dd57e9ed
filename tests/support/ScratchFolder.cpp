/*
 * Makes a per-test folder under the temporary folder and removes it at destruction. It also makes
 * symbolic links, either through Windows or, when that fails, by running the host's ln through
 * Wine's drive Z. Host links are listed in FHostLinks so the destructor can remove them with the
 * host's rm before RemoveFolderTree removes the rest. Links that RemoveFolderTree reports as left
 * over, and any exception it throws, become test failures instead of leaving the destructor.
 */
#include "ScratchFolder.h"

#include "sysutil/FileSystem.h"
#include "sysutil/Handles.h"
#include "sysutil/Utf8.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Wine's own export: the host path of a Windows path, allocated on the process heap.
using TWineUnixName = char*(CDECL*)(const wchar_t*);

// Null when kernel32 has no such export. FHostLinks only gets entries once this is non-null, so
// the destructor converts those paths without checking it again.
TWineUnixName WineUnixName() {
    return reinterpret_cast<TWineUnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
}

std::wstring HostPath(TWineUnixName Convert, const std::wstring& Path) {
    // An empty result means the conversion gave nothing. Otherwise the buffer is freed with
    // HeapFree on the process heap, as it was allocated there.
    char* name = Convert(Path.c_str());
    if (name == nullptr) {
        return std::wstring();
    }
    // Host paths are UTF-8, whatever the names hold.
    const std::wstring hostName = Utf8ToWide(name);
    HeapFree(GetProcessHeap(), 0, name);
    return hostName;
}

// Wine starts a host program named by its drive-Z path, but gives no handle to wait on: the
// caller watches for the program's effect instead.
bool RunHostCommand(std::wstring Command, const std::wstring& Watched, bool ExistsAfter) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW needs a writable command line, which is why Command is taken by value and
    // passed through data().
    if (!CreateProcessW(nullptr, Command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return false;
    }
    // The handles are only closed, never waited on.
    const TUniqueKernelHandle processHandle(process.hProcess);
    const TUniqueKernelHandle threadHandle(process.hThread);
    // Polls up to 100 times at 50 ms, about five seconds, for Watched to exist (ExistsAfter true)
    // or to vanish (false). It returns false when time runs out.
    for (int wait = 0; wait < 100; ++wait) {
        if ((GetFileAttributesW(Watched.c_str()) != INVALID_FILE_ATTRIBUTES) == ExistsAfter) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace

TScratchFolder::TScratchFolder(const std::wstring& Tag) {
    wchar_t temp[MAX_PATH + 1];
    // GetTempPathW's result ends with a backslash, so the name is appended directly. For example,
    // tag "Copies" in process 412 gives a name ending in "-Copies-412".
    FPath = std::wstring(temp, GetTempPathW(MAX_PATH + 1, temp)) + L"fetchora-" + Tag + L"-" +
            std::to_wstring(GetCurrentProcessId());
    if (!CreateDirectoryW(FPath.c_str(), nullptr)) {
        // A failure is recorded, but the object is still made, so the test goes on and its later
        // steps fail on their own.
        ADD_FAILURE() << "cannot make the scratch folder, error " << GetLastError();
    }
}

TScratchFolder::TScratchFolder()
    : TScratchFolder(Utf8ToWide(testing::UnitTest::GetInstance()->current_test_info()->name())) {}

TScratchFolder::~TScratchFolder() {
    // Wine would remove a host link's target through any Windows call, so the host removes it.
    const TWineUnixName convert = WineUnixName();
    for (const std::wstring& link : FHostLinks) {
        // Watched is the link's own Windows path, so the wait ends once rm has made it disappear.
        RunHostCommand(L"Z:\\bin\\rm -f \"" + HostPath(convert, link) + L"\"", link, false);
    }
    try {
        // RemoveFolderTree returns the links it left in place; each one is reported as a failure.
        for (const std::wstring& link : RemoveFolderTree(FPath)) {
            ADD_FAILURE() << "link left in the scratch folder: " << testing::PrintToString(link);
        }
    } catch (const std::exception& error) {
        ADD_FAILURE() << "scratch folder left behind: " << error.what();
    }
}

std::wstring TScratchFolder::MakeFolder(const std::wstring& Name) const {
    const std::wstring path = *this / Name;
    EXPECT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << "error " << GetLastError();
    return path;
}

std::wstring TScratchFolder::MakeFile(const std::wstring& Name, size_t Size) const {
    const std::wstring path = *this / Name;
    const TUniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    EXPECT_TRUE(file) << "error " << GetLastError();
    const std::string content(Size, 'x');
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file.get(), content.data(), static_cast<DWORD>(Size), &written, nullptr));
    return path;
}

bool TScratchFolder::MakeFolderLink(const std::wstring& Link, const std::wstring& Target) {
    if (CreateSymbolicLinkW(Link.c_str(), Target.c_str(),
                            SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
        const DWORD attributes = GetFileAttributesW(Link.c_str());
        // CreateSymbolicLinkW can succeed without making anything. The link must therefore exist
        // and be a reparse point before the host fallback is skipped.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            return true;
        }
    }
    return MakeHostLink(Link, Target);
}

bool TScratchFolder::MakeFileLink(const std::wstring& Link, const std::wstring& Target) {
    // A file link only has to exist, because a host link shows as the file itself, without the
    // reparse point attribute.
    if (CreateSymbolicLinkW(Link.c_str(), Target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        GetFileAttributesW(Link.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    return MakeHostLink(Link, Target);
}

bool TScratchFolder::MakeHostLink(const std::wstring& Link, const std::wstring& Target) {
    const TWineUnixName convert = WineUnixName();
    // Both Wine's path export and the host's ln, reached through drive Z, are needed; without
    // either, no link can be made.
    if (convert == nullptr || GetFileAttributesW(L"Z:\\bin\\ln") == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    // The link is recorded before ln runs, so the destructor still removes it if the wait below
    // runs out.
    FHostLinks.push_back(Link);
    return RunHostCommand(L"Z:\\bin\\ln -s \"" + HostPath(convert, Target) + L"\" \"" + HostPath(convert, Link) + L"\"",
                          Link, true);
}
