/*
 * Shows a picture held in a TPicture at the rectangles from TargetRects, which Paint and the
 * Opaque check in PictureChanged both use. The constructor routes the picture's change, progress
 * and graphic-class events into the image, so a new or reloaded graphic recomputes Opaque,
 * repaints and re-applies the GIF settings. CImageGif stores two values and, when a CImage owns
 * it, pushes them into a TGifImage picture through ApplyGifSettings. Paint fills the parent colour
 * for an opaque control, draws the picture directly or through an opaque buffer on glass, then
 * draws it again into the cache bitmap.
 */
#include "framework/controls/CImage.h"

#include "toolkit/Form.h"
#include "toolkit/GifImage.h"
#include "toolkit/GlassFrame.h"
#include "toolkit/Icon.h"
#include "toolkit/OpacityDrawing.h"
#include "toolkit/WinControl.h"

#include <utility>

namespace {

// A flipped rectangle's edges back in order.
void NormalizeRect(RECT& Rect) {
    // Each axis is fixed on its own, so a rectangle mirrored by FlipX with left 102 and right -2
    // becomes left -2 and right 102, as the union and coverage tests need.
    if (Rect.left > Rect.right) {
        std::swap(Rect.left, Rect.right);
    }
    if (Rect.top > Rect.bottom) {
        std::swap(Rect.top, Rect.bottom);
    }
}

} // namespace

// Built once, on the first call, as a function-local static; the table chains to the base class's
// table and binds each published name to its getter and setter.
const TPropertyTable& CImageGif::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<CImageGif>(L"CImageGif", &TMPersistent::StaticProperties())
            .Bool(L"Enable", &CImageGif::Enable, &CImageGif::SetEnable)
            .Integer(L"AnimationSpeed", &CImageGif::AnimationSpeed, &CImageGif::SetAnimationSpeed)
            .Build();
    return Table;
}

void CImageGif::SetEnable(bool Value) {
    if (Value != FEnable) {
        FEnable = Value;
        Changed();
    }
}

void CImageGif::SetAnimationSpeed(int Value) {
    if (Value != FAnimationSpeed) {
        FAnimationSpeed = Value;
        Changed();
    }
}

// Fields are copied only from a CImageGif, and Changed runs once after both; any other source goes
// to the base class's Assign.
void CImageGif::Assign(const TPersistent& Source) {
    const auto* settings = dynamic_cast<const CImageGif*>(&Source);
    if (settings == nullptr) {
        TMPersistent::Assign(Source);
        return;
    }
    FEnable = settings->FEnable;
    FAnimationSpeed = settings->FAnimationSpeed;
    Changed();
}

void CImageGif::Changed() {
    if (auto* image = dynamic_cast<CImage*>(Owner())) {
        image->ApplyGifSettings();
    }
}

// The settings get the image as owner so their Changed reaches ApplyGifSettings; the picture's
// handlers capture this, which is why the destructor detaches OnChange.
CImage::CImage(TOwnerArg AOwner) : TControl(AOwner), FGifSettings(std::make_unique<CImageGif>(this)) {
    FPicture.OnChange = [this] { PictureChanged(); };
    FPicture.OnProgress = [this](TPersistent*, const TProgressInfo& Info) { Progress(Info); };
    FPicture.OnFindGraphicClass = [this](TPersistent*, const TFindGraphicClassContext& Context,
                                         TGraphicClass& GraphicClass) {
        if (FOnFindGraphicClass) {
            FOnFindGraphicClass(this, Context, GraphicClass);
        }
    };
    SetBounds(Left(), Top(), 150, 100);
}

CImage::~CImage() {
    // A GIF's last frame change must not reach a half-destroyed image.
    FPicture.OnChange = nullptr;
}

const TPropertyTable& CImage::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<CImage>(L"CImage", &TControl::StaticProperties())
            .Object(
                L"Picture", [](const CImage& I) { return const_cast<TPicture*>(&I.FPicture); }, nullptr)
            .Enum(L"DrawMode",
                  {L"Fill", L"Fit", L"Stretch", L"Center", L"CenterFill", L"Center3Fill", L"CenterFit", L"Normal",
                   L"Tile"},
                  &CImage::DrawMode, &CImage::SetDrawMode)
            .Integer(L"Opacity", &CImage::Opacity, &CImage::SetOpacity)
            .Bool(L"Smooth", &CImage::Smooth, &CImage::SetSmooth)
            .Bool(L"FlipX", &CImage::FlipX, &CImage::SetFlipX)
            .Bool(L"FlipY", &CImage::FlipY, &CImage::SetFlipY)
            .Integer(L"InflationValue", &CImage::InflationValue, &CImage::SetInflationValue)
            .Bool(L"Transparent", &CImage::Transparent, &CImage::SetTransparent)
            .Bool(L"TransparentGraphic", &CImage::TransparentGraphic, &CImage::SetTransparentGraphic)
            .Bool(L"DrawCache", &CImage::DrawCache, &CImage::SetDrawCache)
            .Integer(L"RotationAngle", &CImage::RotationAngle, &CImage::SetRotationAngle)
            .Object(
                L"GifSettings", [](const CImage& I) { return I.FGifSettings.get(); }, nullptr)
            .Bool(L"AutoSize", &CImage::AutoSize, &CImage::SetAutoSize)
            .Bool(L"IncrementalDisplay", &CImage::IncrementalDisplay, &CImage::SetIncrementalDisplay)
            .Event(L"OnProgress", &CImage::OnProgress, &CImage::SetOnProgress)
            .Event(L"OnFindGraphicClass", &CImage::OnFindGraphicClass, &CImage::SetOnFindGraphicClass)
            .Build();
    return Table;
}

void CImage::SetPicture(const TPicture* Value) {
    if (Value == nullptr) {
        FPicture.SetGraphic(nullptr);
    } else {
        FPicture.Assign(*Value);
    }
}

void CImage::SetDrawMode(TDrawMode Value) {
    if (Value != FDrawMode) {
        FDrawMode = Value;
        InvalidateControl();
    }
}

// Goes through PictureChanged rather than a plain repaint because Opaque can only hold at an
// opacity of 255.
void CImage::SetOpacity(uint8_t Value) {
    if (Value != FOpacity) {
        FOpacity = Value;
        PictureChanged();
    }
}

// Smoothing and the flips leave Opaque as it was, since the coverage check normalises flipped
// edges, so they only schedule a repaint.
void CImage::SetSmooth(bool Value) {
    if (Value != FSmooth) {
        FSmooth = Value;
        Invalidate();
    }
}

void CImage::SetFlipX(bool Value) {
    if (Value != FFlipX) {
        FFlipX = Value;
        Invalidate();
    }
}

void CImage::SetFlipY(bool Value) {
    if (Value != FFlipY) {
        FFlipY = Value;
        Invalidate();
    }
}

// Inflation moves every target rectangle, which can gain or lose full coverage, so Opaque is
// recomputed.
void CImage::SetInflationValue(int Value) {
    if (Value != FInflationValue) {
        FInflationValue = Value;
        PictureChanged();
    }
}

void CImage::SetTransparent(bool Value) {
    if (Value != FTransparent) {
        FTransparent = Value;
        PictureChanged();
    }
}

void CImage::SetTransparentGraphic(bool Value) {
    if (Value != FTransparentGraphic) {
        FTransparentGraphic = Value;
        PictureChanged();
    }
}

// The flag is stored even when unchanged; off frees the cache, on creates a control-sized bitmap
// only if none exists, and Resized keeps it at the control's size.
void CImage::SetDrawCache(bool Value) {
    FDrawCache = Value;
    if (!Value) {
        FCache.reset();
    } else if (!FCache) {
        FCache = std::make_unique<TBitmap>(Width(), Height());
    }
}

void CImage::SetRotationAngle(int Value) {
    if (Value != FRotationAngle) {
        FRotationAngle = Value;
        InvalidateControl();
    }
}

void CImage::SetGifSettings(const CImageGif* Value) {
    // The Assign below already triggers ApplyGifSettings while the old settings are still
    // installed, so the call after the move is the one that pushes the new values; a null Value
    // leaves fresh defaults.
    auto settings = std::make_unique<CImageGif>(this);
    if (Value != nullptr) {
        settings->Assign(*Value);
    }
    FGifSettings = std::move(settings);
    ApplyGifSettings();
}

void CImage::SetAutoSize(bool Value) {
    if (Value != FAutoSize) {
        FAutoSize = Value;
        PictureChanged();
    }
}

// The parameter Left hides the method, hence this->Left(). Example: Inflate(2, 3, 4, 5) on a
// control at 10,10 sized 100×50 gives 5,8 sized 108×56.
void CImage::Inflate(int Up, int Right, int Down, int Left) {
    SetBounds(this->Left() - Left, Top() - Up, Width() + Left + Right, Height() + Up + Down);
}

// Update paints before returning, which Progress relies on to show a partial picture while
// FPartial is still set.
void CImage::InvalidateControl() {
    Invalidate();
    Update();
}

// Example: a 100×50 control with no graphic and InflationValue 2 gets -2,-2,102,52; with FlipX the
// left and right edges swap, giving 102,-2,-2,52.
std::vector<RECT> CImage::TargetRects() const {
    const RECT client{0, 0, Width(), Height()};
    std::vector<RECT> rects;
    const TGraphic* graphic = ShownGraphic();
    // A draw-mode calculation that throws EError is treated like having no graphic; the list is
    // never empty afterwards, which PictureChanged's front() relies on.
    try {
        if (graphic != nullptr) {
            rects = GetDrawModeRects(client, {graphic->Width(), graphic->Height()}, FDrawMode, 0);
        }
    } catch (const EError&) {
        rects.clear();
    }
    if (rects.empty()) {
        rects.push_back(client);
    }
    for (RECT& rect : rects) {
        InflateRect(&rect, FInflationValue, FInflationValue);
        if (FFlipX) {
            std::swap(rect.left, rect.right);
        }
        if (FFlipY) {
            std::swap(rect.top, rect.bottom);
        }
    }
    return rects;
}

// An empty picture first gets a bitmap of the control's current size; any other kind of graphic
// throws instead of being replaced.
TCanvas& CImage::Canvas() {
    if (FPicture.Graphic() == nullptr) {
        FPicture.SetGraphic(std::make_unique<TBitmap>(Width(), Height()));
    }
    auto* bitmap = dynamic_cast<TBitmap*>(FPicture.Graphic());
    if (bitmap == nullptr) {
        throw EInvalidOperation(L"Only a bitmap picture can be drawn on; this image holds another kind of picture.");
    }
    return bitmap->Canvas();
}

TCanvas& CImage::CachedCanvas() {
    // The choice is made per call, so a caller must not keep the reference across
    // SetDrawCache(false), which frees the cache bitmap.
    return FCache ? FCache->Canvas() : Canvas();
}

bool CImage::PaintedOnGlass() const {
    const TForm* form = Parent() != nullptr ? Parent()->Form() : nullptr;
    return form != nullptr && form->ControlOnGlass(*this);
}

void CImage::Paint(TCanvas& Canvas) {
    if (!FTransparent && Parent() != nullptr) {
        // An opaque image hides what lies beneath it on the parent.
        Canvas.Brush().SetStyle(TBrushStyle::Solid);
        Canvas.Brush().SetColor(Parent()->Color());
        Canvas.FillRect({0, 0, Width(), Height()});
    }
    const TGraphic* graphic = ShownGraphic();
    if (graphic != nullptr && !graphic->Transparent() && PaintedOnGlass()) {
        // Drawn as it is, a picture without alpha would leave the glass showing through it. The
        // buffer covers every tile, not only the first, within the control.
        RECT area{};
        // Starting from an empty RECT, UnionRect yields the first rectangle and then grows over
        // the rest; flipped rectangles are normalised first because the Win32 rectangle calls
        // treat reversed edges as empty.
        for (RECT rect : TargetRects()) {
            NormalizeRect(rect);
            UnionRect(&area, &area, &rect);
        }
        const RECT control{0, 0, Width(), Height()};
        IntersectRect(&area, &area, &control);
        // The buffer gets the picture at full opacity, whatever Opacity holds.
        PaintOpaqueOnGlass(Canvas, area, [this](TCanvas& Buffer) { DrawPicture(Buffer, 255); });
    } else {
        DrawPicture(Canvas, FOpacity);
    }
    if (FDrawCache && FCache) {
        DrawPicture(FCache->Canvas(), FOpacity);
    }
}

// Nothing is drawn for a missing or empty graphic; otherwise each target rectangle gets the whole
// picture, through the blended routine while the GIF setting is enabled, else through the opacity
// routine with true as its last argument when Smooth is off.
void CImage::DrawPicture(TCanvas& Canvas, uint8_t Opacity) const {
    const TGraphic* graphic = ShownGraphic();
    if (graphic == nullptr || graphic->Empty()) {
        return;
    }
    for (const RECT& rect : TargetRects()) {
        if (FGifSettings->Enable()) {
            DrawGraphicBlended(Canvas, rect, graphic, Opacity);
        } else {
            DrawGraphicWithOpacity(Canvas, rect, graphic, Opacity, !FSmooth);
        }
    }
}

void CImage::Resized() {
    if (FCache) {
        FCache->SetSize(Width(), Height());
    }
}

// AutoSize is applied first so the rectangle below already uses the picture's size; a picture with
// a zero dimension leaves the bounds alone.
void CImage::PictureChanged() {
    const TGraphic* graphic = FPicture.Graphic();
    if (FAutoSize && FPicture.Width() > 0 && FPicture.Height() > 0) {
        SetBounds(Left(), Top(), FPicture.Width(), FPicture.Height());
    }
    // An icon keeps its own transparency; any other picture is see-through as the flag says,
    // or where its own pixels are.
    const bool seeThrough = graphic == nullptr || graphic->Transparent() ||
                            (FTransparentGraphic && dynamic_cast<const TIcon*>(graphic) == nullptr);
    RECT first = TargetRects().front();
    NormalizeRect(first);
    // A non-transparent control is always opaque because Paint fills its background. Otherwise all
    // must hold: a graphic that is not see-through, Opacity 255, and a first rectangle covering
    // the control, so 10,0,90,50 in a 100×50 control fails.
    FOpaque = !FTransparent || (!seeThrough && FOpacity == 255 && first.left <= 0 && first.top <= 0 &&
                                first.right >= Width() && first.bottom >= Height());
    InvalidateControl();
    ApplyGifSettings();
}

// A partial graphic is shown only during the synchronous repaint, and FPartial is cleared
// afterwards or on an exception, so ShownGraphic never keeps it; OnProgress fires for every
// notification.
void CImage::Progress(const TProgressInfo& Info) {
    if (FIncrementalDisplay && Info.Partial != nullptr) {
        FPartial = Info.Partial;
        try {
            InvalidateControl();
        } catch (...) {
            FPartial = nullptr;
            throw;
        }
        FPartial = nullptr;
    } else if (FIncrementalDisplay && Info.Stage == TProgressStage::Ending) {
        // The partial picture shown goes: the new picture follows at once, or after a failure
        // the old one comes back.
        Invalidate();
    }
    if (FOnProgress) {
        FOnProgress(this, Info);
    }
}

void CImage::ApplyGifSettings() {
    auto* gif = dynamic_cast<TGifImage*>(FPicture.Graphic());
    if (gif == nullptr) {
        return;
    }
    // Looping is always forced on; speed and animation are read from the settings each time, so a
    // replaced picture picks them up.
    gif->SetLoopForever(true);
    gif->SetAnimationSpeed(FGifSettings->AnimationSpeed());
    gif->SetAnimate(FGifSettings->Enable());
}
