// Integer animations: a value runs from StartValue by DeltaValue over Duration milliseconds in
// Step steps, shaped by an easing curve. Each animation is its own worker thread that sleeps
// between steps and hands every value to the UI thread through a synchronous call, so OnSync
// and OnDone may touch controls directly. After the last step the value is handed over once
// more, then OnDone runs. A terminate request does not shorten a run; an animation runs once.
//
//     auto* fade = new TIntAni(true, akIn, afkLinear, 25, 100, [this](int32_t V) { Blend(V); }, nullptr);
//     fade->SetDuration(200);
//     fade->SetStep(6);
//     fade->Start(); // frees itself at the end; do not touch the pointer any more
#pragma once

#include "toolkit/Thread.h"

#include <atomic>
#include <cstdint>
#include <functional>

enum TAniKind : uint8_t { akIn, akOut, akInOut };

enum TAniFunctionKind : uint8_t {
    afkLinear,
    afkQuadratic,
    afkCubic,
    afkQuartic,
    afkQuintic,
    afkBack,
    afkBounce,
    afkExpo,
    afkSine,
    afkCircle
};

using TAniSyncProc = std::function<void(int32_t Value)>;
using TAniDoneProc = std::function<void()>;
// An easing curve: progress in, eased progress out.
using TAniFunction = float (*)(float P);

// The easing curves, in single precision. They have no special case at the ends (Expo_In at 0
// is 2^-10), and take progress slightly beyond 1, which a rounded step interval can give.
class TIntAniCollection {
public:
    // The curve of a family and a kind at progress P.
    static float Ease(TAniFunctionKind Family, TAniKind Kind, float P);
    template <TAniFunctionKind Family, TAniKind Kind> static float Curve(float P) { return Ease(Family, Kind, P); }

    static constexpr TAniFunction Linear = Curve<afkLinear, akIn>;
    static constexpr TAniFunction Quadratic_In = Curve<afkQuadratic, akIn>;
    static constexpr TAniFunction Quadratic_Out = Curve<afkQuadratic, akOut>;
    static constexpr TAniFunction Quadratic_InOut = Curve<afkQuadratic, akInOut>;
    static constexpr TAniFunction Cubic_In = Curve<afkCubic, akIn>;
    static constexpr TAniFunction Cubic_Out = Curve<afkCubic, akOut>;
    static constexpr TAniFunction Cubic_InOut = Curve<afkCubic, akInOut>;
    static constexpr TAniFunction Quartic_In = Curve<afkQuartic, akIn>;
    static constexpr TAniFunction Quartic_Out = Curve<afkQuartic, akOut>;
    static constexpr TAniFunction Quartic_InOut = Curve<afkQuartic, akInOut>;
    static constexpr TAniFunction Quintic_In = Curve<afkQuintic, akIn>;
    static constexpr TAniFunction Quintic_Out = Curve<afkQuintic, akOut>;
    static constexpr TAniFunction Quintic_InOut = Curve<afkQuintic, akInOut>;
    static constexpr TAniFunction Back_In = Curve<afkBack, akIn>;
    static constexpr TAniFunction Back_Out = Curve<afkBack, akOut>;
    static constexpr TAniFunction Back_InOut = Curve<afkBack, akInOut>;
    static constexpr TAniFunction Bounce_In = Curve<afkBounce, akIn>;
    static constexpr TAniFunction Bounce_Out = Curve<afkBounce, akOut>;
    static constexpr TAniFunction Bounce_InOut = Curve<afkBounce, akInOut>;
    static constexpr TAniFunction Expo_In = Curve<afkExpo, akIn>;
    static constexpr TAniFunction Expo_Out = Curve<afkExpo, akOut>;
    static constexpr TAniFunction Expo_InOut = Curve<afkExpo, akInOut>;
    static constexpr TAniFunction Sine_In = Curve<afkSine, akIn>;
    static constexpr TAniFunction Sine_Out = Curve<afkSine, akOut>;
    static constexpr TAniFunction Sine_InOut = Curve<afkSine, akInOut>;
    static constexpr TAniFunction Circle_In = Curve<afkCircle, akIn>;
    static constexpr TAniFunction Circle_Out = Curve<afkCircle, akOut>;
    static constexpr TAniFunction Circle_InOut = Curve<afkCircle, akInOut>;
};

class TIntAni : public TThread {
public:
    // Step 25, Duration 400, no delay, akIn with afkLinear from 0 by 0, no callbacks, kept
    // after its run.
    TIntAni();
    TIntAni(bool FreeOnFinish, TAniKind aAniKind, TAniFunctionKind aAniFunctionKind, int32_t aStartValue,
            int32_t aDeltaValue, TAniSyncProc aSyncProc, TAniDoneProc aDoneProc);
    ~TIntAni() override;

    // The curve named after the family and the kind (Linear for every kind of afkLinear); null
    // when either is out of range.
    static TAniFunction ChooseFunction(TAniKind Kind, TAniFunctionKind FunctionKind);

    // The value of the last step, readable while the animation runs.
    int32_t CurrentValue() const noexcept { return FCurrentValue; }
    // The progress of the last step.
    double Percent() const noexcept { return FPercent; }
    // Started and not yet finished.
    bool Running() const noexcept { return Started() && !Finished(); }

    // The properties are set between construction and Start.
    const TAniSyncProc& OnSync() const noexcept { return FOnSync; }
    void SetOnSync(TAniSyncProc Value) { FOnSync = std::move(Value); }
    const TAniDoneProc& OnDone() const noexcept { return FOnDone; }
    void SetOnDone(TAniDoneProc Value) { FOnDone = std::move(Value); }
    uint8_t Step() const noexcept { return FStep; }
    // 1 to 255; ERangeError for 0, which would leave the step interval undefined.
    void SetStep(uint8_t Value);
    TAniKind AniKind() const noexcept { return FAniKind; }
    void SetAniKind(TAniKind Value) { FAniKind = Value; }
    TAniFunctionKind AniFunctionKind() const noexcept { return FAniFunctionKind; }
    void SetAniFunctionKind(TAniFunctionKind Value) { FAniFunctionKind = Value; }
    uint32_t DelayStartTime() const noexcept { return FDelayStartTime; }
    void SetDelayStartTime(uint32_t Value) { FDelayStartTime = Value; }
    uint32_t Duration() const noexcept { return FDuration; }
    void SetDuration(uint32_t Value) { FDuration = Value; }
    int32_t StartValue() const noexcept { return FStartValue; }
    void SetStartValue(int32_t Value) { FStartValue = Value; }
    int32_t DeltaValue() const noexcept { return FDeltaValue; }
    void SetDeltaValue(int32_t Value) { FDeltaValue = Value; }
    // Wraps around like the 32-bit values it is made of.
    int32_t EndValue() const noexcept { return static_cast<int32_t>(int64_t{FStartValue} + FDeltaValue); }
    void SetEndValue(int32_t Value) { FDeltaValue = static_cast<int32_t>(int64_t{Value} - FStartValue); }

protected:
    void Execute() override;

private:
    void SyncValue();
    void SyncDone();

    std::atomic<int32_t> FCurrentValue = 0;
    uint8_t FStep = 25;
    TAniFunction FAniFunction = nullptr;
    TAniSyncProc FOnSync;
    TAniDoneProc FOnDone;
    TAniKind FAniKind = akIn;
    TAniFunctionKind FAniFunctionKind = afkLinear;
    uint32_t FDelayStartTime = 0;
    uint32_t FDuration = 400;
    int32_t FStartValue = 0;
    int32_t FDeltaValue = 0;
    std::atomic<double> FPercent = 0;
};
