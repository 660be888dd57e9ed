// The picture container: holds one picture of whichever kind its file is (PNG, JPEG, GIF,
// bitmap or icon, told apart by the file's first bytes) and passes its changes and the progress
// of its decoding on. For a kind it does not know, its owner may name a graphic class.
#pragma once

#include "toolkit/Graphic.h"
#include "toolkit/Persistent.h"

#include <memory>
#include <string>

// Makes an empty graphic of one kind.
using TGraphicClass = std::function<std::unique_ptr<TGraphic>()>;

// What the container knows of a picture whose kind it does not recognise.
struct TFindGraphicClassContext {
    // The file the picture is read from; empty for data from memory or a resource.
    std::wstring FileName;
    std::span<const uint8_t> Data;
};

using TProgressEvent = std::function<void(TPersistent* Sender, const TProgressInfo& Info)>;
// Leaving GraphicClass empty keeps the picture unknown.
using TFindGraphicClassEvent =
    std::function<void(TPersistent* Sender, const TFindGraphicClassContext& Context, TGraphicClass& GraphicClass)>;

class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    // Null while empty.
    TGraphic* Graphic() const noexcept { return FGraphic.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> Value);
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // EInvalidGraphic for an unknown or damaged picture; the current one then stays. A picture
    // of a kind the container does not know is offered to OnFindGraphicClass first.
    void LoadFromMemory(std::span<const uint8_t> Data);
    void LoadFromFile(const std::wstring& FileName);
    // A raw-data resource of the program itself; stored layouts name pictures this way.
    const std::wstring& ResourceName() const noexcept { return FResourceName; }
    void SetResourceName(const std::wstring& Value);

    // After the picture was replaced, or changed itself (a GIF's next frame).
    std::function<void()> OnChange;
    // While a picture is read, with the picture as the sender.
    TProgressEvent OnProgress;
    TFindGraphicClassEvent OnFindGraphicClass;

protected:
    void AssignTo(TPersistent& Dest) const override;

private:
    void Load(std::span<const uint8_t> Data, const std::wstring& FileName);
    std::unique_ptr<TGraphic> NewGraphic(std::span<const uint8_t> Data, const std::wstring& FileName);
    void Changed();

    std::unique_ptr<TGraphic> FGraphic;
    std::wstring FResourceName;
};

// An empty picture of the kind the data's first bytes announce; null when none does.
std::unique_ptr<TGraphic> GraphicForData(std::span<const uint8_t> Data);
