#include "toolkit/Clipboard.h"

#include "sysutil/Exceptions.h"

#include <windows.h>

namespace {

// Holds the clipboard open; another program may have it for a moment, so opening is retried.
class TClipboardLock {
public:
    TClipboardLock() {
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (OpenClipboard(nullptr)) {
                return;
            }
            Sleep(20);
        }
        throw EOSError(GetLastError(), L"(opening the clipboard)");
    }
    ~TClipboardLock() { CloseClipboard(); }
    TClipboardLock(const TClipboardLock&) = delete;
    TClipboardLock& operator=(const TClipboardLock&) = delete;
};

// Memory the clipboard takes over once SetClipboardData succeeds.
struct TGlobalMemory {
    HGLOBAL Handle;
    ~TGlobalMemory() {
        if (Handle != nullptr) {
            GlobalFree(Handle);
        }
    }
};

} // namespace

std::wstring ClipboardText() {
    TClipboardLock lock;
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data == nullptr) {
        return {};
    }
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    if (text == nullptr) {
        return {};
    }
    // The block may be larger than the text; the text ends at its terminator or at the block's end.
    const size_t capacity = GlobalSize(data) / sizeof(wchar_t);
    std::wstring result(text, wcsnlen(text, capacity));
    GlobalUnlock(data);
    return result;
}

void SetClipboardText(const std::wstring& Text) {
    TGlobalMemory memory{GlobalAlloc(GMEM_MOVEABLE, (Text.size() + 1) * sizeof(wchar_t))};
    if (memory.Handle == nullptr) {
        throw EOSError(GetLastError(), L"(copying to the clipboard)");
    }
    auto* target = static_cast<wchar_t*>(GlobalLock(memory.Handle));
    Text.copy(target, Text.size());
    target[Text.size()] = L'\0';
    GlobalUnlock(memory.Handle);
    TClipboardLock lock;
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, memory.Handle) == nullptr) {
        throw EOSError(GetLastError(), L"(copying to the clipboard)");
    }
    memory.Handle = nullptr; // the clipboard owns it now
}
