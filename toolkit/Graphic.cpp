/*
 * Supplies the shared picture plumbing: file and resource loading both funnel into the subclass's
 * LoadFromMemory. A default AssignToBitmap renders through a canvas, and TDecodeProgress reports a
 * decode through the graphic's OnProgress. TDecodeProgress::Run brackets the decoding between
 * Starting and Ending, and Step raises Running only as the percentage grows. ReadFileBytes and
 * LoadPictureFile add a size limit and name the file in any error.
 */
#include "toolkit/Graphic.h"

#include "sysutil/Handles.h"
#include "sysutil/Resources.h"
#include "toolkit/Bitmap.h"

#include <algorithm>

void TGraphic::AssignToBitmap(TBitmap& Target) const {
    // A transparent picture gets 32 bits with premultiplied alpha; any other gets 24 bits with
    // alpha ignored.
    const bool alpha = Transparent();
    Target.SetPixelFormat(alpha ? TPixelFormat::pf32bit : TPixelFormat::pf24bit);
    Target.SetAlphaFormat(alpha ? TAlphaFormat::afPremultiplied : TAlphaFormat::afIgnored);
    // A new size starts cleared: transparent black for an alpha bitmap.
    Target.SetSize(0, 0);
    Target.SetSize(Width(), Height());
    if (!Empty()) {
        // Drawing through the canvas raises its notifications like any other draw.
        Target.Canvas().StretchDraw({0, 0, Width(), Height()}, *this);
    }
}

void TGraphic::LoadFromFile(const std::wstring& FileName) {
    // Errors raised while reading the file carry its name, and so does an EInvalidGraphic from
    // decoding.
    LoadPictureFile(FileName, [this](std::span<const uint8_t> Data) { LoadFromMemory(Data); });
}

void TGraphic::LoadFromResource(HMODULE Module, const std::wstring& Name) {
    LoadFromMemory(ResourceBytes(Module, Name));
}

void TGraphic::Changed() {
    if (OnChange) {
        OnChange();
    }
}

void TDecodeProgress::Run(const std::function<void()>& Decode) {
    Raise(TProgressStage::Starting, {}, nullptr);
    try {
        Decode();
    } catch (...) {
        // A viewer that showed part of the picture learns that there is nothing more to show.
        Raise(TProgressStage::Ending, {}, nullptr);
        throw;
    }
    // Set before Ending so that a successful run always reports 100 %.
    FPercent = 100;
    Raise(TProgressStage::Ending, {0, 0, FGraphic.Width(), FGraphic.Height()}, nullptr);
}

void TDecodeProgress::Step(int64_t Done, int64_t Total, const RECT& R, const TGraphic* Partial) {
    // 1 of 3 gives 33, 2 of 3 gives 66 and 3 of 3 gives 100; a Total of 0 or less counts as 100.
    const auto percent = static_cast<uint8_t>(Total > 0 ? std::clamp<int64_t>(Done * 100 / Total, 0, 100) : 100);
    // Only a strictly greater percentage raises an event, so repeated steps at the same share stay
    // quiet.
    if (percent > FPercent) {
        FPercent = percent;
        Raise(TProgressStage::Running, R, Partial);
    }
}

void TDecodeProgress::Raise(TProgressStage Stage, const RECT& R, const TGraphic* Partial) const {
    if (FGraphic.OnProgress) {
        FGraphic.OnProgress(TProgressInfo{Stage, FPercent, R, Partial});
    }
}

std::vector<uint8_t> ReadFileBytes(const std::wstring& FileName) {
    const TUniqueFileHandle file(CreateFileW(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size)) {
        throw EOSError(GetLastError(), FileName);
    }
    // Pictures are small; anything past 256 MB is not one.
    if (size.QuadPart > (256 << 20)) {
        throw EInvalidGraphic(L"The file is too large for a picture: " + FileName);
    }
    std::vector<uint8_t> data(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file skips ReadFile and returns an empty vector, leaving the decoder to refuse it.
    if (!data.empty() &&
        (!ReadFile(file.get(), data.data(), static_cast<DWORD>(data.size()), &read, nullptr) || read != data.size())) {
        throw EOSError(GetLastError(), FileName);
    }
    return data;
}

void LoadPictureFile(const std::wstring& FileName, const std::function<void(std::span<const uint8_t>)>& Load) {
    const std::vector<uint8_t> data = ReadFileBytes(FileName);
    try {
        Load(data);
    } catch (const EInvalidGraphic& error) {
        // Only EInvalidGraphic gains the file name; other exceptions pass unchanged.
        throw EInvalidGraphic(error.Message() + L" (" + FileName + L")");
    }
}

std::span<const uint8_t> ResourceBytes(HMODULE Module, const std::wstring& Name) {
    const std::span<const uint8_t> bytes = RawDataResource(Module, Name);
    // An empty resource is treated as a missing one.
    if (bytes.empty()) {
        throw EInvalidGraphic(L"The picture resource " + Name + L" does not exist.");
    }
    return bytes;
}
