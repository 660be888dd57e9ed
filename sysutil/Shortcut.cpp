/*
 * Makes shell shortcut files with the system's shell link COM object and saves them through its
 * IPersistFile interface. COM must already be initialised on the calling thread; TComInitializer
 * does this and balances CoInitializeEx with CoUninitialize over its lifetime. A failure to obtain
 * the objects throws EError with the HRESULT in hex.
 */
#include "sysutil/Shortcut.h"

#include "sysutil/Exceptions.h"
#include "sysutil/Handles.h"
#include "sysutil/PathNames.h"

#include <objidl.h>
#include <shlobj.h>

#include <cwchar>

namespace {

// COM results are shown by number: the system has no text for many of them.
std::wstring DescribeResult(HRESULT Result) {
    wchar_t code[16];
    // Ten characters and the terminating zero fit the buffer: E_FAIL gives "(error 0x80004005)".
    std::swprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(Result));
    return std::wstring(L"(error ") + code + L")";
}

} // namespace

TComInitializer::TComInitializer(DWORD Model) {
    const HRESULT result = CoInitializeEx(nullptr, Model);
    // RPC_E_CHANGED_MODE means COM is already running on this thread with another model. It is
    // accepted, but as a failure it is not balanced by CoUninitialize.
    if (FAILED(result) && result != RPC_E_CHANGED_MODE) {
        throw EError(L"COM could not be initialised " + DescribeResult(result));
    }
    // S_FALSE (already initialised) counts as well and must be balanced too.
    FInitialized = SUCCEEDED(result);
}

TComInitializer::~TComInitializer() {
    if (FInitialized) {
        CoUninitialize();
    }
}

void CreateShortcut(const std::wstring& Target, const std::wstring& LinkFile, const std::wstring& Description,
                    const std::wstring& Arguments) {
    TComPtr<IShellLinkW> link;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void());
    TComPtr<IPersistFile> file;
    if (SUCCEEDED(result)) {
        result = link->QueryInterface(IID_IPersistFile, file.put_void());
    }
    if (FAILED(result)) {
        throw EError(L"The shortcut " + LinkFile + L" cannot be made: the shell link object is unavailable " +
                     DescribeResult(result));
    }
    link->SetArguments(Arguments.c_str());
    link->SetDescription(Description.c_str());
    link->SetPath(Target.c_str());
    // The shortcut starts in the folder that holds its target.
    link->SetWorkingDirectory(ParentFolder(Target).c_str());
    file->Save(LinkFile.c_str(), FALSE);
}
