/*
 * Picks the kind of graphic for some bytes and implements the container that holds it. Load asks
 * NewGraphic for an empty graphic (by signature, else through OnFindGraphicClass), passes its
 * progress on to OnProgress and decodes into it. Only then does SetGraphic install it and pass its
 * later changes on to OnChange. A picture loaded from a resource keeps that resource's name, so
 * AssignTo copies it by name instead of as pixels.
 */
#include "toolkit/Picture.h"

#include "toolkit/Bitmap.h"
#include "toolkit/GifImage.h"
#include "toolkit/Icon.h"
#include "toolkit/JpegImage.h"
#include "toolkit/PngImage.h"

#include <cstring>

namespace {

// Length is passed explicitly because a signature may contain zero bytes, where strlen would stop
// early; data shorter than the signature never matches.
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
    return nullptr;
}

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

const TPropertyTable& TPicture::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<TPicture>(L"TPicture", &TPersistent::StaticProperties())
            .String(L"ResourceName", &TPicture::ResourceName, &TPicture::SetResourceName)
            .Build();
    return Table;
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> Value) {
    FGraphic = std::move(Value);
    // A directly set graphic has no resource name; SetResourceName sets its name again afterwards.
    FResourceName.clear();
    if (FGraphic) {
        FGraphic->OnChange = [this] { Changed(); };
    }
    Changed();
}

void TPicture::LoadFromMemory(std::span<const uint8_t> Data) {
    Load(Data, {});
}

void TPicture::LoadFromFile(const std::wstring& FileName) {
    LoadPictureFile(FileName, [&](std::span<const uint8_t> Data) { Load(Data, FileName); });
}

void TPicture::Load(std::span<const uint8_t> Data, const std::wstring& FileName) {
    std::unique_ptr<TGraphic> graphic = NewGraphic(Data, FileName);
    graphic->OnProgress = [this](const TProgressInfo& Info) {
        if (OnProgress) {
            OnProgress(this, Info);
        }
    };
    // If decoding throws, SetGraphic is never reached and the current graphic stays.
    graphic->LoadFromMemory(Data);
    SetGraphic(std::move(graphic));
}

std::unique_ptr<TGraphic> TPicture::NewGraphic(std::span<const uint8_t> Data, const std::wstring& FileName) {
    if (std::unique_ptr<TGraphic> graphic = GraphicForData(Data)) {
        return graphic;
    }
    TGraphicClass graphicClass;
    if (OnFindGraphicClass) {
        OnFindGraphicClass(this, {FileName, Data}, graphicClass);
    }
    // Either no class being named or a class that yields null ends in EInvalidGraphic.
    std::unique_ptr<TGraphic> graphic = graphicClass ? graphicClass() : nullptr;
    if (!graphic) {
        throw EInvalidGraphic(L"The picture's format is unknown.");
    }
    return graphic;
}

void TPicture::SetResourceName(const std::wstring& Value) {
    if (Value.empty()) {
        SetGraphic(nullptr);
    } else {
        LoadFromMemory(ResourceBytes(nullptr, Value));
    }
    // The name is stored after loading because SetGraphic clears it; a failed load leaves the old
    // name.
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
    // An empty name here empties the target too.
    picture->SetResourceName(FResourceName);
}
