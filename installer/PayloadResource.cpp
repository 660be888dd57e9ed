#include "installer/PayloadResource.h"

#include "sysutil/Exceptions.h"

TPayloadResource::TPayloadResource(const std::wstring& Name) {
    const HRSRC info = FindResourceW(nullptr, Name.c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    const HGLOBAL loaded = info != nullptr ? LoadResource(nullptr, info) : nullptr;
    if (loaded == nullptr) {
        throw EError(L"The installer carries no \"" + Name + L"\" resource.");
    }
    FData = static_cast<const BYTE*>(LockResource(loaded));
    FSize = SizeofResource(nullptr, info);
}
