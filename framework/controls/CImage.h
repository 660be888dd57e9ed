// The picture component: a windowless control that shows a picture of the toolkit's container
// placed by a draw mode, grown by an inflation, mirrored, at an opacity, optionally animated (a
// GIF) and optionally also drawn into a cache bitmap the owner can read back. It can show a
// picture while it still decodes, and paints a picture without alpha opaque on a glass frame.
// Screen readers read it as a graphic named by its hint.
#pragma once

#include "framework/core/MPersistent.h"
#include "sysutil/DrawMode.h"
#include "toolkit/Accessible.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Control.h"
#include "toolkit/Picture.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CImage;

// How a GIF picture of the image animates.
class CImageGif : public TMPersistent {
public:
    explicit CImageGif(TPersistent* AOwner) : TMPersistent(AOwner) {}

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    bool Enable() const noexcept { return FEnable; }
    void SetEnable(bool Value);
    // In percent of the file's own pace.
    int AnimationSpeed() const noexcept { return FAnimationSpeed; }
    void SetAnimationSpeed(int Value);

    void Assign(const TPersistent& Source) override;

private:
    void Changed();

    bool FEnable = false;
    int FAnimationSpeed = 100;
};

class CImage : public TControl, public TAccessibleSource {
public:
    // 150 × 100, centred to fit, fully opaque, smooth, transparent.
    explicit CImage(TOwnerArg AOwner = {});
    ~CImage() override;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    TPicture& Picture() noexcept { return FPicture; }
    // Copies Value into the image's own picture (nullptr empties it).
    void SetPicture(const TPicture* Value);
    TDrawMode DrawMode() const noexcept { return FDrawMode; }
    void SetDrawMode(TDrawMode Value);
    uint8_t Opacity() const noexcept { return FOpacity; }
    void SetOpacity(uint8_t Value);
    bool Smooth() const noexcept { return FSmooth; }
    void SetSmooth(bool Value);
    bool FlipX() const noexcept { return FFlipX; }
    void SetFlipX(bool Value);
    bool FlipY() const noexcept { return FFlipY; }
    void SetFlipY(bool Value);
    int InflationValue() const noexcept { return FInflationValue; }
    void SetInflationValue(int Value);
    bool Transparent() const noexcept { return FTransparent; }
    void SetTransparent(bool Value);
    bool TransparentGraphic() const noexcept { return FTransparentGraphic; }
    void SetTransparentGraphic(bool Value);
    bool DrawCache() const noexcept { return FDrawCache; }
    void SetDrawCache(bool Value);
    // Kept and repainted; the drawing does not rotate.
    int RotationAngle() const noexcept { return FRotationAngle; }
    void SetRotationAngle(int Value);
    CImageGif& GifSettings() noexcept { return *FGifSettings; }
    // Replaces the settings with a copy of Value and applies them.
    void SetGifSettings(const CImageGif* Value);
    bool AutoSize() const noexcept { return FAutoSize; }
    void SetAutoSize(bool Value);
    // Repaints with the part decoded so far while a picture is read.
    bool IncrementalDisplay() const noexcept { return FIncrementalDisplay; }
    void SetIncrementalDisplay(bool Value) { FIncrementalDisplay = Value; }

    // The picture's events, with the image as the sender.
    const TProgressEvent& OnProgress() const noexcept { return FOnProgress; }
    void SetOnProgress(TProgressEvent Value) { FOnProgress = std::move(Value); }
    const TFindGraphicClassEvent& OnFindGraphicClass() const noexcept { return FOnFindGraphicClass; }
    void SetOnFindGraphicClass(TFindGraphicClassEvent Value) { FOnFindGraphicClass = std::move(Value); }

    // Whether the picture covers the whole control without see-through pixels, so nothing
    // beneath it needs drawing.
    bool Opaque() const noexcept { return FOpaque; }

    // Moves each edge outwards by its amount (a negative amount moves it inwards).
    void Inflate(int Up, int Right, int Down, int Left);
    // Invalidates and paints at once.
    void InvalidateControl();

    // Where the picture is drawn, in the control's coordinates: one rectangle per draw, each
    // grown by InflationValue and with its edges swapped by the flips.
    std::vector<RECT> TargetRects() const;
    // On a glass frame of its form, where the picture must be made opaque if it has no alpha.
    bool PaintedOnGlass() const;

    // The canvas of the picture's bitmap; an empty picture first gets a bitmap of the control's
    // size. EInvalidOperation when the picture is of another kind.
    TCanvas& Canvas();
    // The cache bitmap's canvas while there is a cache, else Canvas.
    TCanvas& CachedCanvas();
    // The cache bitmap, or nullptr without one.
    const TBitmap* Cache() const noexcept { return FCache.get(); }

    void Paint(TCanvas& Canvas) override;

    TAccessibleSource* AccessibleSource() noexcept override { return this; }
    std::wstring AccName() const override { return Hint(); }
    long AccRole() const override { return ROLE_SYSTEM_GRAPHIC; }
    long AccState() const override { return STATE_SYSTEM_READONLY; }

protected:
    void Resized() override;

private:
    friend class CImageGif;
    void PictureChanged();
    void Progress(const TProgressInfo& Info);
    void ApplyGifSettings();
    // The picture, or while one is read with IncrementalDisplay, the part of it decoded so far.
    const TGraphic* ShownGraphic() const noexcept { return FPartial != nullptr ? FPartial : FPicture.Graphic(); }
    void DrawPicture(TCanvas& Canvas, uint8_t Opacity) const;

    TPicture FPicture;
    TDrawMode FDrawMode = TDrawMode::CenterFit;
    uint8_t FOpacity = 255;
    bool FSmooth = true;
    bool FFlipX = false;
    bool FFlipY = false;
    int FInflationValue = 0;
    bool FTransparent = true;
    bool FTransparentGraphic = false;
    bool FDrawCache = false;
    int FRotationAngle = 0;
    bool FAutoSize = false;
    bool FIncrementalDisplay = false;
    bool FOpaque = false;
    const TGraphic* FPartial = nullptr;
    TProgressEvent FOnProgress;
    TFindGraphicClassEvent FOnFindGraphicClass;
    std::unique_ptr<CImageGif> FGifSettings;
    std::unique_ptr<TBitmap> FCache;
};
