/*
 * Looks up Name with RawDataResource and keeps the span's pointer and length; an empty span raises
 * EError.
 */
#include "installer/PayloadResource.h"

#include "sysutil/Exceptions.h"
#include "sysutil/Resources.h"

TPayloadResource::TPayloadResource(const std::wstring& Name) {
    const std::span<const uint8_t> bytes = RawDataResource(nullptr, Name);
    if (bytes.empty()) {
        throw EError(L"The installer carries no \"" + Name + L"\" resource.");
    }
    FData = bytes.data();
    FSize = bytes.size();
}
