// The installer and the programs it carries start on a bare Windows: every library they
// load at start-up is one of the system's own.
#include "sysutil/Handles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <dbghelp.h>

#include <map>
#include <set>
#include <string>

namespace {

// The libraries in an executable's import table, upper-cased, each with the functions it
// gives by name.
std::map<std::string, std::set<std::string>> Imports(const std::wstring& Executable) {
    // Each step runs only if the one before it succeeded. A missing file, a failed mapping or a
    // failed view therefore all end at the single null check on base.
    const TUniqueFileHandle file(CreateFileW(Executable.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
    const TUniqueKernelHandle mapping(file ? CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr)
                                           : nullptr);
    void* const base = mapping ? MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0) : nullptr;
    if (base == nullptr) {
        ADD_FAILURE() << "cannot read the executable";
        return {};
    }
    std::map<std::string, std::set<std::string>> imports;
    // ImageDirectoryEntryToData is passed FALSE, so the view is read as the raw file and not as a
    // loaded image. Every RVA below must therefore go through ImageRvaToVa with these NT headers.
    IMAGE_NT_HEADERS* const headers = ImageNtHeader(base);
    ULONG size = 0;
    auto* descriptor = static_cast<IMAGE_IMPORT_DESCRIPTOR*>(
        ImageDirectoryEntryToData(base, FALSE, IMAGE_DIRECTORY_ENTRY_IMPORT, &size));
    // The descriptor array ends with an entry whose Name is zero. If there is no import directory
    // at all, descriptor is null and the map stays empty.
    for (; descriptor != nullptr && descriptor->Name != 0; ++descriptor) {
        const auto* text = static_cast<const char*>(ImageRvaToVa(headers, base, descriptor->Name, nullptr));
        if (text == nullptr) {
            ADD_FAILURE() << "an import names no library";
            break;
        }
        std::string name = text;
        // Upper-cases the name so that a library spelled in any case lands on one key and matches
        // the upper-case list in the test.
        CharUpperBuffA(name.data(), static_cast<DWORD>(name.size()));
        // operator[] creates the entry even if no function is later added, so a library imported
        // only by ordinal still appears with an empty set.
        std::set<std::string>& functions = imports[name];
        // OriginalFirstThunk points to the name table. When it is zero, FirstThunk is used, which
        // in the file on disk holds the same entries.
        const auto* thunk = static_cast<const IMAGE_THUNK_DATA*>(ImageRvaToVa(
            headers, base, descriptor->OriginalFirstThunk ? descriptor->OriginalFirstThunk : descriptor->FirstThunk,
            nullptr));
        for (; thunk != nullptr && thunk->u1.AddressOfData != 0; ++thunk) {
            // An import by ordinal carries no name, so it adds nothing to the set.
            if (IMAGE_SNAP_BY_ORDINAL(thunk->u1.Ordinal)) {
                continue;
            }
            const auto* byName = static_cast<const IMAGE_IMPORT_BY_NAME*>(
                ImageRvaToVa(headers, base, static_cast<ULONG>(thunk->u1.AddressOfData), nullptr));
            if (byName != nullptr) {
                functions.insert(reinterpret_cast<const char*>(byName->Name));
            }
        }
    }
    // Only a non-null view gets this far, so there is always a view to unmap.
    UnmapViewOfFile(base);
    return imports;
}

// Any library not in the list fails the test and names the executable that needs it.
TEST(SelfContained, ExecutablesImportOnlySystemLibraries) {
    const std::set<std::string> system = {
        "ADVAPI32.DLL", "COMCTL32.DLL", "COMDLG32.DLL", "DWMAPI.DLL", "GDI32.DLL",   "GDIPLUS.DLL",
        "KERNEL32.DLL", "MSIMG32.DLL",  "MSVCRT.DLL",   "OLE32.DLL",  "OLEACC.DLL",  "OLEAUT32.DLL",
        "PSAPI.DLL",    "SHELL32.DLL",  "SHLWAPI.DLL",  "USER32.DLL", "UXTHEME.DLL", "VERSION.DLL",
    };
    for (const wchar_t* executable :
         {L"\\installer\\Setup.exe", L"\\product\\Uninstall.exe", L"\\product\\Fetchora.exe"}) {
        const auto imports = Imports(FETCHORA_BINARY_DIR + std::wstring(executable));
        // An empty map means the executable could not be read or imports nothing; either way the
        // test fails.
        EXPECT_FALSE(imports.empty()) << executable;
        for (const auto& library : imports) {
            EXPECT_TRUE(system.contains(library.first)) << library.first << " is needed by " << executable;
        }
    }
}

// A function the system lacks keeps the program from starting at all: those that arrived
// after Windows 7 are looked up at run time instead.
TEST(SelfContained, TheInstallerAndUninstallerStartWithoutNewerSystemFunctions) {
    for (const wchar_t* executable : {L"\\installer\\Setup.exe", L"\\product\\Uninstall.exe"}) {
        const auto imports = Imports(FETCHORA_BINARY_DIR + std::wstring(executable));
        // This is an ASSERT because the at call on the next line would throw on a missing key.
        ASSERT_TRUE(imports.contains("KERNEL32.DLL")) << executable;
        const std::set<std::string>& kernel = imports.at("KERNEL32.DLL");
        // Requiring GetProcAddress and forbidding SetDefaultDllDirectories shows that the function
        // is looked up at run time. A static import of a function the system lacks would stop the
        // program from starting.
        EXPECT_TRUE(kernel.contains("GetProcAddress")) << executable;
        EXPECT_FALSE(kernel.contains("SetDefaultDllDirectories")) << executable;
    }
}

} // namespace
