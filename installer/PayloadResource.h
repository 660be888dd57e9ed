// A raw-data (RCDATA) resource of the running executable: the program archive, the
// uninstaller, the logo. The system maps resource memory straight from the executable; it
// belongs to the module and needs no release.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

class TPayloadResource {
public:
    // Raises EError when the executable carries no such resource. Names match without regard
    // to case.
    explicit TPayloadResource(const std::wstring& Name);

    const BYTE* Data() const noexcept { return FData; }
    size_t Size() const noexcept { return FSize; }

private:
    const BYTE* FData = nullptr;
    size_t FSize = 0;
};
