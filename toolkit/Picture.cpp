#include "toolkit/Picture.h"

#include "toolkit/Bitmap.h"
#include "toolkit/GifImage.h"
#include "toolkit/Icon.h"
#include "toolkit/JpegImage.h"
#include "toolkit/PngImage.h"

#include <cstring>

namespace {

bool StartsWith(std::span<const uint8_t> Data, const char* Signature, size_t Length) {
    return Data.size() >= Length && std::memcmp(Data.data(), Signature, Length) == 0;
}

} // namespace

std::unique_ptr<TGraphic> GraphicForData(std::span<const uint8_t> Data) {
    if (StartsWith(Data, "\x89PNG", 4)) {
        return std::make_unique<TPngImage>();
    }
    if (StartsWith(Data, "\xFF\xD8\xFF", 3)) {
        return std::make_unique<TJpegImage>();
    }
    if (StartsWith(Data, "GIF8", 4)) {
        return std::make_unique<TGifImage>();
    }
    if (StartsWith(Data, "BM", 2)) {
        return std::make_unique<TBitmap>();
    }
    if (StartsWith(Data, "\0\0\1\0", 4)) {
        return std::make_unique<TIcon>();
    }
    throw EInvalidGraphic(L"The picture's format is unknown.");
}

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

const TPropertyTable& TPicture::StaticProperties() {
    static const TPropertyTable Table = TPropertyTableBuilder<TPicture>(L"TPicture", &TPersistent::StaticProperties())
                                            .String(L"ResourceName", &TPicture::ResourceName, &TPicture::SetResourceName)
                                            .Build();
    return Table;
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> Value) {
    FGraphic = std::move(Value);
    FResourceName.clear();
    if (FGraphic) {
        FGraphic->OnChange = [this] { Changed(); };
    }
    Changed();
}

void TPicture::LoadFromMemory(std::span<const uint8_t> Data) {
    std::unique_ptr<TGraphic> graphic = GraphicForData(Data);
    graphic->LoadFromMemory(Data);
    SetGraphic(std::move(graphic));
}

void TPicture::LoadFromFile(const std::wstring& FileName) {
    LoadPictureFile(FileName, [this](std::span<const uint8_t> Data) { LoadFromMemory(Data); });
}

void TPicture::SetResourceName(const std::wstring& Value) {
    if (Value.empty()) {
        SetGraphic(nullptr);
    } else {
        LoadFromMemory(ResourceBytes(nullptr, Value));
    }
    FResourceName = Value;
}

void TPicture::Changed() {
    if (OnChange) {
        OnChange();
    }
}

void TPicture::AssignTo(TPersistent& Dest) const {
    auto* picture = dynamic_cast<TPicture*>(&Dest);
    if (picture == nullptr) {
        TPersistent::AssignTo(Dest);
        return;
    }
    if (FResourceName.empty() && FGraphic) {
        // A picture not from a resource is copied as a bitmap of its current look.
        auto copy = std::make_unique<TBitmap>();
        FGraphic->AssignToBitmap(*copy);
        picture->SetGraphic(std::move(copy));
        return;
    }
    picture->SetResourceName(FResourceName);
}
