// The framework's slim progress bar: a thin rounded track with a thicker filled bar over it, in
// four kinds: normal, indeterminate (a segment runs across the track, no track drawn), paused and
// error (fixed warning colours). A new value slides into place in 25 steps about 10 ms apart; the
// indeterminate segment moves every 10 ms.
//
// Both animations time themselves on low-priority worker threads, but every step runs on the UI
// thread through the application's hand-off, so the bar's fields are only ever touched there. A
// worker holds a shared link to the bar, never the bar itself: a new value or kind outdates the
// running worker (it stops before its next step), and a bar that goes cuts the link, so a step
// already queued then finds nobody. The bar's end waits a moment for its workers, serving their
// hand-offs meanwhile, and never longer.
#pragma once

#include "framework/core/ColorSet.h"
#include "framework/core/FXControl.h"
#include "framework/core/FXWindowsControl.h"

#include <cstdint>
#include <memory>
#include <string>

enum class FXProgressKind : uint8_t { Normal, Intermediate, Paused, Error };

class FXProgress : public FXWindowsControl, public FXControl {
public:
    // 200 × 20, value 0, animated, normal, bar 4 and track 2 pixels high; no tab stop.
    explicit FXProgress(TOwnerArg AOwner = {});
    ~FXProgress() override;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    // FXControl
    bool IsContainer() const override { return false; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() const override { return FDrawColors.BackGround(); }

    FXCompleteColorSets& CustomColors() noexcept { return FCustomColors; }
    // The error colour is the background, the paused colour the foreground.
    FXColorSets& CustomOtherColors() noexcept { return FCustomOtherColors; }
    // Percent, not clamped: above 100 the bar reaches past the track.
    float Value() const noexcept { return FValue; }
    void SetValue(float Value);
    bool Animations() const noexcept { return FAnimations; }
    void SetAnimations(bool Value) { FAnimations = Value; }
    FXProgressKind ProgressKind() const noexcept { return FProgressKind; }
    void SetProgressKind(FXProgressKind Value);
    int ProgressHeight() const noexcept { return FProgressHeight; }
    void SetProgressHeight(int Value);
    int ProgressLineHeight() const noexcept { return FProgressLineHeight; }
    void SetProgressLineHeight(int Value);

    // What the colour and rectangle updates resolved.
    const FXCompleteColorSet& DrawColors() const noexcept { return FDrawColors; }
    // Error colour as background, paused colour as foreground.
    const FXColorSet& OtherColors() const noexcept { return FOtherColors; }
    // The paused or error colour for those kinds, else the accent.
    TColor BarColor() const;
    RECT DrawRect() const noexcept { return FDrawRect; }
    RECT FilledRect() const noexcept { return FFilledRect; }
    RECT LineRect() const noexcept { return FLineRect; }
    // The value drawn now: during a slide it runs from the old value to Value.
    float DisplayedValue() const noexcept { return FValue + FValueOffset; }
    bool Sliding() const noexcept { return FSliding; }
    int SegmentOffset() const noexcept { return FSegmentOffset; }
    int SegmentLength() const noexcept { return FSegmentLength; }
    // 0 while the segment is a third of the track, 1 while it is 1 / 2.2 of it.
    int LengthState() const noexcept { return FLengthState; }

    long AccRole() const override { return ROLE_SYSTEM_PROGRESSBAR; }
    long AccState() const override { return FXWindowsControl::AccState() | STATE_SYSTEM_READONLY; }
    // "42%": Value rounded to a whole percent.
    std::wstring AccValue() const override;

protected:
    void PaintBuffer() override;
    void ApplyScaling(float Scaling) override;
    void Resized() override;

private:
    struct TWorkerLink;
    class TWorker;

    void UpdateColors();
    void UpdateRects();
    void Redraw();
    void StartSlide(float NewValue);
    void StopSlide();
    bool SlideStep();
    void SetSegmentActive(bool Value);
    bool SegmentStep();

    FXCompleteColorSets FCustomColors;
    FXColorSets FCustomOtherColors;
    FXCompleteColorSet FDrawColors;
    FXColorSet FOtherColors;
    bool FAnimations = true;
    float FValue = 0;
    FXProgressKind FProgressKind = FXProgressKind::Normal;
    int FProgressHeight = 4;
    int FProgressLineHeight = 2;

    RECT FDrawRect{};
    RECT FFilledRect{};
    RECT FLineRect{};
    // The slide: Value plus the offset is drawn; the offset shrinks from its start to 0.
    bool FSliding = false;
    int FSlidePosition = 0;
    float FValueOffset = 0;
    float FSlideStart = 0;
    // The indeterminate segment.
    bool FSegmentActive = false;
    int FSegmentOffset = 0;
    int FSegmentLength = 0;
    int FLengthState = 0;
    std::shared_ptr<TWorkerLink> FLink;
};
