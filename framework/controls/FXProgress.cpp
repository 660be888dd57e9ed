#include "framework/controls/FXProgress.h"

#include "framework/core/GdiShapes.h"
#include "framework/core/ThemeManager.h"
#include "sysutil/Exceptions.h"
#include "sysutil/Handles.h"
#include "toolkit/Application.h"
#include "toolkit/Thread.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace {

constexpr int SlideSteps = 25;
constexpr DWORD StepPause = 10;
// How long the bar's end waits for its workers; a slower one ends later on its own.
constexpr DWORD EndWait = 100;
// The track contrasts with the page: the opposite of the theme's own interior shade.
constexpr TColor DarkTrack = 0xFBFBFB;
constexpr TColor LightTrack = 0x2B2B2B;
constexpr TColor DarkError = 0xA499FF;
constexpr TColor DarkPaused = 0x00E1FC;
constexpr TColor LightError = 0x1C2BC4;
constexpr TColor LightPaused = 0x005D9D;
// A width far past any screen, so that a huge Value cannot overflow the rectangle.
constexpr double WidestBar = 1e8;

// A band of Height pixels across Area, one pixel short of its width, centred vertically.
RECT Band(const RECT& Area, int Height) {
    const int top = Area.top + (Area.bottom - Area.top - Height) / 2;
    return {Area.left, top, Area.right - 1, top + Height};
}

} // namespace

// What the bar shares with its workers. Bar is read and cleared only on the UI thread; a
// worker stops before its next step once its generation is no longer the current one.
struct FXProgress::TWorkerLink {
    TWorkerLink() : Idle(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {
        if (!Idle) {
            throw EOSError(GetLastError(), L"(creating the progress bar's worker event)");
        }
    }

    FXProgress* Bar = nullptr;
    std::atomic<uint32_t> Slide = 0;
    std::atomic<uint32_t> Segment = 0;
    // Idle is set exactly while no worker lives. Counting and signalling happen together under
    // Lock, so a worker starting cannot clear the signal of one that has just ended.
    std::mutex Lock;
    int Running = 0;
    TUniqueKernelHandle Idle;
};

// A worker that runs one of the bar's steps on the UI thread every 10 ms, at the lowest
// priority, until the step says it is done or the bar or a newer worker outdates it. It frees
// itself at the end.
class FXProgress::TWorker final : public TThread {
public:
    using TGeneration = std::atomic<uint32_t> TWorkerLink::*;
    using TStep = bool (FXProgress::*)();

    TWorker(std::shared_ptr<TWorkerLink> Link, TGeneration Generation, TStep Step)
        : FLink(std::move(Link)), FGeneration(Generation), FMine(++((*FLink).*Generation)), FStep(Step) {
        SetFreeOnTerminate(true);
        std::lock_guard lock(FLink->Lock);
        ++FLink->Running;
        ResetEvent(FLink->Idle.get());
    }
    ~TWorker() override {
        std::lock_guard lock(FLink->Lock);
        if (--FLink->Running == 0) {
            SetEvent(FLink->Idle.get());
        }
    }

    // Outdates the worker running before it; the new one frees itself once done.
    static void Launch(const std::shared_ptr<TWorkerLink>& Link, TGeneration Generation, TStep Step) {
        auto worker = std::make_unique<TWorker>(Link, Generation, Step);
        worker->Start();
        worker.release();
    }

protected:
    void Execute() override {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
        bool more = true;
        while (more && Current()) {
            // Asked again on the UI thread: a newer value may have come while the call waited.
            Synchronize([this, &more] { more = Current() && FLink->Bar != nullptr && (FLink->Bar->*FStep)(); });
            if (more) {
                Sleep(StepPause);
            }
        }
    }

private:
    bool Current() const { return ((*FLink).*FGeneration).load() == FMine; }

    std::shared_ptr<TWorkerLink> FLink;
    TGeneration FGeneration;
    uint32_t FMine;
    TStep FStep;
};

FXProgress::FXProgress(TOwnerArg AOwner)
    : FXWindowsControl(AOwner), FCustomColors(this), FCustomOtherColors(this), FLink(std::make_shared<TWorkerLink>()) {
    FLink->Bar = this;
    SetAutoFocusLine(true);
    SetTabStop(false);
    SetBounds(Left(), Top(), 200, 20);
    UpdateRects();
    UpdateColors();
}

FXProgress::~FXProgress() {
    // A step already queued finds nobody; a worker stops before its next one.
    FLink->Bar = nullptr;
    ++FLink->Slide;
    ++FLink->Segment;
    // Serving the hand-off while waiting lets a worker that is inside it finish.
    try {
        if (TApplication* application = CurrentApplication()) {
            application->WaitFor(FLink->Idle.get(), EndWait);
        } else {
            WaitForSingleObject(FLink->Idle.get(), EndWait);
        }
    } catch (...) {
        // The workers end on their own: the link they hold is cut.
    }
}

const TPropertyTable& FXProgress::StaticProperties() {
    using T = FXProgress;
    static const TPropertyTable Table =
        TPropertyTableBuilder<T>(L"FXProgress", &FXWindowsControl::StaticProperties())
            .Object(
                L"CustomColors", [](const T& C) { return const_cast<FXCompleteColorSets*>(&C.FCustomColors); }, nullptr)
            .Object(
                L"CustomOtherColors", [](const T& C) { return const_cast<FXColorSets*>(&C.FCustomOtherColors); },
                nullptr)
            .Float(L"Value", &T::Value, &T::SetValue)
            .Bool(L"Animations", &T::Animations, &T::SetAnimations)
            .Enum(L"ProgressKind", {L"Normal", L"Intermediate", L"Paused", L"Error"}, &T::ProgressKind,
                  &T::SetProgressKind)
            .Integer(L"ProgressHeight", &T::ProgressHeight, &T::SetProgressHeight)
            .Integer(L"ProgressLineHeight", &T::ProgressLineHeight, &T::SetProgressLineHeight)
            .Build();
    return Table;
}

// Colours and rectangles

void FXProgress::UpdateTheme(bool) {
    UpdateColors();
    Redraw();
}

void FXProgress::UpdateColors() {
    const bool dark = ThemeManager().DarkTheme();
    FDrawColors.Assign(ThemeManager().SystemColor());
    if (!Enabled()) {
        FDrawColors.SetForeGround(FXDisabledColor);
        return;
    }
    if (FCustomColors.Enabled()) {
        FDrawColors.LoadFrom(FCustomColors, dark);
    } else {
        FDrawColors.LoadFrom(ThemeManager().SystemColorSet(), dark);
        FDrawColors.SetBackGroundInterior(dark ? DarkTrack : LightTrack);
        FDrawColors.SetBackGround(GetParentBackgroundColor(FDrawColors.BackGround()));
    }
    if (FCustomOtherColors.Enabled()) {
        FOtherColors.LoadFrom(FCustomOtherColors, dark);
    } else {
        FOtherColors.SetBackGround(dark ? DarkError : LightError);
        FOtherColors.SetForeGround(dark ? DarkPaused : LightPaused);
    }
}

TColor FXProgress::BarColor() const {
    switch (FProgressKind) {
    case FXProgressKind::Paused:
        return FOtherColors.ForeGround();
    case FXProgressKind::Error:
        return FOtherColors.BackGround();
    default:
        return FDrawColors.Accent();
    }
}

void FXProgress::UpdateRects() {
    FDrawRect = ClientRect();
    FFilledRect = Band(FDrawRect, FProgressHeight);
    const double filled = DisplayedValue() / 100.0 * (FFilledRect.right - FFilledRect.left);
    FFilledRect.right = FFilledRect.left + static_cast<int>(std::clamp(std::round(filled), -WidestBar, WidestBar));
    FLineRect = Band(FDrawRect, FProgressLineHeight);
    if (FProgressKind == FXProgressKind::Intermediate) {
        FFilledRect.left += FSegmentOffset;
        FFilledRect.right = FFilledRect.left + FSegmentLength;
    }
}

void FXProgress::Redraw() {
    UpdateRects();
    Invalidate();
}

// Painting

namespace {

// A bar with fully rounded ends, cut to what the buffer can show: the ends cut away lie outside.
void DrawPill(TCanvas& Canvas, RECT Rect, int VisibleWidth, TColor Color) {
    const int height = Rect.bottom - Rect.top;
    Rect.left = std::max<LONG>(Rect.left, -height);
    Rect.right = std::min<LONG>(Rect.right, VisibleWidth + height);
    if (Rect.right <= Rect.left || height <= 0) {
        return;
    }
    const TGdipBrush brush = GdipSolidBrush(ColorToARGB(Color));
    GDIRoundRect(Canvas, TRoundRect::Make(Rect, height), brush.get(), nullptr);
}

} // namespace

void FXProgress::PaintBuffer() {
    SetColor(FDrawColors.BackGround());
    TBitmap& background = FXWindowsControl::Background();
    DrawBackground(background);
    TCanvas& canvas = BufferCanvas();
    canvas.Draw(0, 0, background);
    if (FProgressKind != FXProgressKind::Intermediate) {
        DrawPill(canvas, FLineRect, Width(), FDrawColors.BackGroundInterior());
    }
    DrawPill(canvas, FFilledRect, Width(), BarColor());
    FXWindowsControl::PaintBuffer();
}

// The value slide

void FXProgress::SetValue(float Value) {
    if (Value == FValue) {
        return;
    }
    if (FAnimations && !Loading()) {
        StartSlide(Value);
    } else {
        StopSlide();
    }
    FValue = Value;
    Redraw();
    NotifyAccessibility(EVENT_OBJECT_VALUECHANGE);
}

void FXProgress::StartSlide(float NewValue) {
    // A slide under way hands over the value it shows now; starting the next outdates it.
    FValue = DisplayedValue();
    FValueOffset = FValue - NewValue;
    FSlideStart = FValueOffset;
    FSlidePosition = 0;
    FSliding = true;
    try {
        TWorker::Launch(FLink, &TWorkerLink::Slide, &FXProgress::SlideStep);
    } catch (...) {
        StopSlide();
        throw;
    }
}

void FXProgress::StopSlide() {
    ++FLink->Slide;
    FSliding = false;
    FValueOffset = 0;
}

bool FXProgress::SlideStep() {
    if (FSlidePosition < SlideSteps) {
        FValueOffset = static_cast<float>(SlideSteps - FSlidePosition) / SlideSteps * FSlideStart;
        ++FSlidePosition;
    } else {
        FValueOffset = 0;
        FSliding = false;
    }
    Redraw();
    return FSliding;
}

// The indeterminate segment

void FXProgress::SetProgressKind(FXProgressKind Value) {
    if (Value == FProgressKind) {
        return;
    }
    SetSegmentActive(Value == FXProgressKind::Intermediate);
    FProgressKind = Value;
    Redraw();
}

void FXProgress::SetSegmentActive(bool Value) {
    if (Value == FSegmentActive) {
        return;
    }
    if (!Value) {
        ++FLink->Segment;
        FSegmentActive = false;
        return;
    }
    // The segment starts at the left; a slide under way would only move a bar nobody sees.
    FSegmentOffset = 0;
    StopSlide();
    TWorker::Launch(FLink, &TWorkerLink::Segment, &FXProgress::SegmentStep);
    FSegmentActive = true;
}

bool FXProgress::SegmentStep() {
    const int width = FDrawRect.right - FDrawRect.left;
    FSegmentOffset += FLengthState == 0 ? width / 30 : width / 20;
    const bool wrapped = FSegmentOffset >= width;
    if (wrapped) {
        FLengthState = (FLengthState + 1) % 2;
    }
    FSegmentLength = static_cast<int>(std::ceil(width / (FLengthState == 0 ? 3.0 : 2.2)));
    if (wrapped) {
        // The segment comes back in from the left.
        FSegmentOffset = -FSegmentLength;
    }
    Redraw();
    return true;
}

// Properties

void FXProgress::SetProgressHeight(int Value) {
    FProgressHeight = Value;
    Redraw();
}

void FXProgress::SetProgressLineHeight(int Value) {
    FProgressLineHeight = Value;
    Redraw();
}

// Hooks

void FXProgress::Resized() {
    UpdateRects();
    FXWindowsControl::Resized();
}

void FXProgress::ApplyScaling(float Scaling) {
    FXWindowsControl::ApplyScaling(Scaling);
    // The padding has scaled: the rectangles follow it.
    UpdateRects();
}

std::wstring FXProgress::AccValue() const {
    return std::to_wstring(std::lround(FValue)) + L"%";
}
