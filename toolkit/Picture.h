// The picture container: holds one picture of whichever kind its file is (PNG, JPEG, GIF,
// bitmap or icon, told apart by the file's first bytes) and passes its changes on.
#pragma once

#include "toolkit/Graphic.h"
#include "toolkit/Persistent.h"

#include <memory>
#include <string>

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

    // EInvalidGraphic for an unknown or damaged picture; the current one then stays.
    void LoadFromMemory(std::span<const uint8_t> Data);
    void LoadFromFile(const std::wstring& FileName);
    // A raw-data resource of the program itself; stored layouts name pictures this way.
    const std::wstring& ResourceName() const noexcept { return FResourceName; }
    void SetResourceName(const std::wstring& Value);

    // After the picture was replaced, or changed itself (a GIF's next frame).
    std::function<void()> OnChange;

protected:
    void AssignTo(TPersistent& Dest) const override;

private:
    void Changed();

    std::unique_ptr<TGraphic> FGraphic;
    std::wstring FResourceName;
};

// An empty picture of the kind the data's first bytes announce; EInvalidGraphic when none does.
std::unique_ptr<TGraphic> GraphicForData(std::span<const uint8_t> Data);
