/*
 * Tests the easing curves of TIntAniCollection and the TIntAni animation that steps through them.
 * Each curve is compared with hand-computed points, with formulas written out independently, with
 * the mirror relation between In and Out, and for continuity at its joins. The TIntAni tests set
 * start, delta, duration and step count, start the run, then WaitFor it or pump messages.
 * TRecorder logs every OnSync value and the final OnDone in order and checks that each arrives on
 * the test's thread. TTrackedAni raises a flag in its destructor so that self-deletion can be
 * observed.
 */
#include "framework/core/IntAni.h"
#include "support/TestMessagePump.h"
#include "sysutil/Exceptions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using C = TIntAniCollection;

struct TFamily {
    const char* Name;
    TAniFunction In;
    TAniFunction Out;
    TAniFunction InOut;
};

// The order of these rows must match the kinds array in ChooseTheCurveByFamilyAndKind, which pairs
// the two by index.
const TFamily Families[] = {
    {"Quadratic", C::Quadratic_In, C::Quadratic_Out, C::Quadratic_InOut},
    {"Cubic", C::Cubic_In, C::Cubic_Out, C::Cubic_InOut},
    {"Quartic", C::Quartic_In, C::Quartic_Out, C::Quartic_InOut},
    {"Quintic", C::Quintic_In, C::Quintic_Out, C::Quintic_InOut},
    {"Back", C::Back_In, C::Back_Out, C::Back_InOut},
    {"Bounce", C::Bounce_In, C::Bounce_Out, C::Bounce_InOut},
    {"Expo", C::Expo_In, C::Expo_Out, C::Expo_InOut},
    {"Sine", C::Sine_In, C::Sine_Out, C::Sine_InOut},
    {"Circle", C::Circle_In, C::Circle_Out, C::Circle_InOut},
};

TEST(IntAniCollection, CurvesAtKnownPoints) {
    struct Point {
        const char* Name;
        TAniFunction Curve;
        float P;
        double Expected;
    };
    // Values worked by hand: Quadratic_InOut at 0.25 is 2 × 0.25² = 0.125. Bounce_Out at 0.5 falls
    // in the second segment, giving 7.5625 × (0.5 − 1.5/2.75)² + 0.75 = 0.015625 + 0.75 =
    // 0.765625. Expo_In at 0 is 2⁻¹⁰ = 1/1024 rather than 0, and Expo_Out at 0.1 is 1 − 2⁻¹ = 0.5.
    const Point points[] = {
        {"Linear", C::Linear, 0.3f, 0.3},
        {"Quadratic_In", C::Quadratic_In, 0.5f, 0.25},
        {"Quadratic_InOut", C::Quadratic_InOut, 0.25f, 0.125},
        {"Cubic_Out", C::Cubic_Out, 0.5f, 0.875},
        {"Cubic_InOut", C::Cubic_InOut, 0.75f, 0.9375},
        {"Quartic_In", C::Quartic_In, 0.5f, 0.0625},
        {"Quintic_InOut", C::Quintic_InOut, 0.25f, 0.015625},
        {"Back_In", C::Back_In, 0.5f, 0.25 * (2.70158 * 0.5 - 1.70158)},
        {"Back_InOut", C::Back_InOut, 0.25f, 0.25 * (3.5949095 * 0.5 - 2.5949095) / 2},
        {"Bounce_Out", C::Bounce_Out, 0.2f, 7.5625 * 0.04},
        {"Bounce_Out", C::Bounce_Out, 0.5f, 0.765625},
        {"Bounce_Out", C::Bounce_Out, 0.8f, 7.5625 * std::pow(0.8 - 2.25 / 2.75, 2) + 0.9375},
        {"Bounce_Out", C::Bounce_Out, 0.95f, 7.5625 * std::pow(0.95 - 2.625 / 2.75, 2) + 0.984375},
        {"Expo_In", C::Expo_In, 0.0f, 1.0 / 1024},
        {"Expo_Out", C::Expo_Out, 1.0f, 1 - 1.0 / 1024},
        {"Expo_Out", C::Expo_Out, 0.1f, 0.5},
        {"Sine_Out", C::Sine_Out, 0.5f, std::sqrt(0.5)},
        {"Sine_InOut", C::Sine_InOut, 0.25f, (1 - std::sqrt(0.5)) / 2},
        {"Circle_In", C::Circle_In, 0.5f, 1 - std::sqrt(0.75)},
        {"Circle_InOut", C::Circle_InOut, 0.75f, (std::sqrt(0.75) + 1) / 2},
    };
    for (const Point& point : points) {
        // The tolerance absorbs the rounding of a float progress such as 0.3f, which is not
        // exactly 0.3.
        EXPECT_NEAR(point.Curve(point.P), point.Expected, 1e-6) << point.Name << " at " << point.P;
    }
}

// Each curve against its formula, written out here on its own, at both ends and on both halves
// of the in-out curves.
TEST(IntAniCollection, EveryCurveFollowsItsFormula) {
    using F = double (*)(double T);
    // The f suffix rounds each constant to float precision before it is widened to double.
    constexpr double s = 1.70158f;
    constexpr double s2 = 2.5949095f;
    constexpr double pi = 3.14159265358979323846;
    // The reference bounce is four parabolas split at 1, 2 and 2.5 over 2.75, and each reaches
    // exactly 1 where it meets the next. For example, at 2/2.75 the third gives 7.5625 ×
    // (0.25/2.75)² + 0.9375 = 0.0625 + 0.9375 = 1.
    static const F bounce = [](double t) {
        constexpr double n = 7.5625;
        constexpr double d = 2.75;
        if (t < 1 / d) {
            return n * t * t;
        }
        if (t < 2 / d) {
            return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
        }
        if (t < 2.5 / d) {
            return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
        }
        return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
    };
    // Lower and Upper follow the split that the in-out curves make at 0.5; for single-piece curves
    // both hold the same formula.
    struct Formula {
        const char* Name;
        TAniFunction Curve;
        F Lower; // below 0.5
        F Upper; // from 0.5 on
    };
    const Formula formulas[] = {
        {"Linear", C::Linear, [](double t) { return t; }, [](double t) { return t; }},
        {"Quadratic_In", C::Quadratic_In, [](double t) { return t * t; }, [](double t) { return t * t; }},
        {"Quadratic_Out", C::Quadratic_Out, [](double t) { return 1 - (1 - t) * (1 - t); },
         [](double t) { return 1 - (1 - t) * (1 - t); }},
        {"Quadratic_InOut", C::Quadratic_InOut, [](double t) { return 2 * t * t; },
         [](double t) { return 1 - 2 * (t - 1) * (t - 1); }},
        {"Cubic_In", C::Cubic_In, [](double t) { return t * t * t; }, [](double t) { return t * t * t; }},
        {"Cubic_Out", C::Cubic_Out, [](double t) { return 1 - std::pow(1 - t, 3); },
         [](double t) { return 1 - std::pow(1 - t, 3); }},
        {"Cubic_InOut", C::Cubic_InOut, [](double t) { return 4 * t * t * t; },
         [](double t) { return 4 * std::pow(t - 1, 3) + 1; }},
        {"Quartic_In", C::Quartic_In, [](double t) { return std::pow(t, 4); }, [](double t) { return std::pow(t, 4); }},
        {"Quartic_Out", C::Quartic_Out, [](double t) { return 1 - std::pow(1 - t, 4); },
         [](double t) { return 1 - std::pow(1 - t, 4); }},
        {"Quartic_InOut", C::Quartic_InOut, [](double t) { return 8 * std::pow(t, 4); },
         [](double t) { return 1 - 8 * std::pow(t - 1, 4); }},
        {"Quintic_In", C::Quintic_In, [](double t) { return std::pow(t, 5); }, [](double t) { return std::pow(t, 5); }},
        {"Quintic_Out", C::Quintic_Out, [](double t) { return 1 - std::pow(1 - t, 5); },
         [](double t) { return 1 - std::pow(1 - t, 5); }},
        {"Quintic_InOut", C::Quintic_InOut, [](double t) { return 16 * std::pow(t, 5); },
         [](double t) { return 16 * std::pow(t - 1, 5) + 1; }},
        {"Back_In", C::Back_In, [](double t) { return t * t * ((s + 1) * t - s); },
         [](double t) { return t * t * ((s + 1) * t - s); }},
        {"Back_Out", C::Back_Out, [](double t) { return (t - 1) * (t - 1) * ((s + 1) * (t - 1) + s) + 1; },
         [](double t) { return (t - 1) * (t - 1) * ((s + 1) * (t - 1) + s) + 1; }},
        {"Back_InOut", C::Back_InOut, [](double t) { return 4 * t * t * ((s2 + 1) * 2 * t - s2) / 2; },
         [](double t) { return (2 * t - 2) * (2 * t - 2) * ((s2 + 1) * (2 * t - 2) + s2) / 2 + 1; }},
        {"Bounce_In", C::Bounce_In, [](double t) { return 1 - bounce(1 - t); },
         [](double t) { return 1 - bounce(1 - t); }},
        {"Bounce_Out", C::Bounce_Out, [](double t) { return bounce(t); }, [](double t) { return bounce(t); }},
        {"Bounce_InOut", C::Bounce_InOut, [](double t) { return (1 - bounce(1 - 2 * t)) / 2; },
         [](double t) { return (1 + bounce(2 * t - 1)) / 2; }},
        {"Expo_In", C::Expo_In, [](double t) { return std::pow(2, 10 * (t - 1)); },
         [](double t) { return std::pow(2, 10 * (t - 1)); }},
        {"Expo_Out", C::Expo_Out, [](double t) { return 1 - std::pow(2, -10 * t); },
         [](double t) { return 1 - std::pow(2, -10 * t); }},
        {"Expo_InOut", C::Expo_InOut, [](double t) { return std::pow(2, 10 * (2 * t - 1)) / 2; },
         [](double t) { return (2 - std::pow(2, -10 * (2 * t - 1))) / 2; }},
        {"Sine_In", C::Sine_In, [](double t) { return 1 - std::cos(t * pi / 2); },
         [](double t) { return 1 - std::cos(t * pi / 2); }},
        {"Sine_Out", C::Sine_Out, [](double t) { return std::sin(t * pi / 2); },
         [](double t) { return std::sin(t * pi / 2); }},
        {"Sine_InOut", C::Sine_InOut, [](double t) { return (1 - std::cos(t * pi)) / 2; },
         [](double t) { return (1 - std::cos(t * pi)) / 2; }},
        {"Circle_In", C::Circle_In, [](double t) { return 1 - std::sqrt(1 - t * t); },
         [](double t) { return 1 - std::sqrt(1 - t * t); }},
        {"Circle_Out", C::Circle_Out, [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); },
         [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
        {"Circle_InOut", C::Circle_InOut, [](double t) { return (1 - std::sqrt(1 - 4 * t * t)) / 2; },
         [](double t) { return (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1) / 2; }},
    };
    for (const Formula& formula : formulas) {
        for (float p : {0.0f, 0.15f, 0.4f, 0.5f, 0.65f, 0.9f, 1.0f}) {
            // p = 0.5 goes to Upper, so the upper half is checked exactly at the middle and the
            // lower half only below it.
            const double expected = p < 0.5f ? formula.Lower(p) : formula.Upper(p);
            EXPECT_NEAR(formula.Curve(p), expected, 1e-6) << formula.Name << " at " << p;
        }
    }
}

TEST(IntAniCollection, InIsOutMirroredAndInOutHalvesMeetAtTheMiddle) {
    // The largest float below 0.5 reaches the lower half's formula at its very end, where it
    // should meet the upper half's value of 0.5.
    const float justBelowHalf = std::nextafter(0.5f, 0.0f);
    for (const TFamily& family : Families) {
        for (float t : {0.0f, 0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f}) {
            // In mirrors Out through the centre. For Quadratic at t = 0.3: 0.3² = 0.09 and 1 −
            // Out(0.7) = 1 − (1 − 0.3²) = 0.09.
            EXPECT_NEAR(family.In(t), 1 - family.Out(1 - t), 1e-5) << family.Name << " at " << t;
        }
        EXPECT_NEAR(family.InOut(0.5f), 0.5, 1e-6) << family.Name << " upper half";
        // Loose: the circle is vertical at the middle.
        EXPECT_NEAR(family.InOut(justBelowHalf), 0.5, 1e-3) << family.Name << " lower half";
    }
    // At exactly 0.5 the upper halves give exact results: Quartic gives 1 − 8 × 0.5⁴ = 0.5 and
    // Expo gives (2 − 2⁰)/2 = 0.5. So these two compare without tolerance.
    EXPECT_EQ(C::Quartic_InOut(0.5f), 0.5f);
    EXPECT_EQ(C::Expo_InOut(0.5f), 0.5f);
}

TEST(IntAniCollection, BounceIsContinuousAtEachThreshold) {
    for (double k : {1.0, 2.0, 2.5}) {
        // The threshold is rounded to float, and below and above are its neighbouring floats, the
        // closest the float input can come from each side.
        const float threshold = static_cast<float>(k / 2.75);
        const float below = std::nextafter(threshold, 0.0f);
        const float above = std::nextafter(threshold, 1.0f);
        // At 1/2.75 the second segment gives 7.5625 × (0.5/2.75)² + 0.75 = 0.25 + 0.75 = 1, the
        // same as where the first segment ends. So both sides of each join must agree and touch 1.
        EXPECT_NEAR(C::Bounce_Out(below), C::Bounce_Out(above), 1e-5) << "at " << k << "/d";
        EXPECT_NEAR(C::Bounce_Out(threshold), 1.0, 1e-5) << "the curve touches 1 at " << k << "/d";
    }
}

TEST(IntAniCollection, CirclesStayDefinedBeyondTheEnd) {
    // A rounded step interval can carry the progress up to almost 2.
    for (float p : {1.02f, 1.5f, 1.9f}) {
        for (TAniFunction curve : {C::Circle_In, C::Circle_Out, C::Circle_InOut}) {
            // Past 1 the circle formulas would take the square root of a negative number. The
            // curves must return a number there, not NaN.
            EXPECT_FALSE(std::isnan(curve(p))) << p;
        }
    }
    // Circle_In at 1.02 yields exactly 1, its value at the end.
    EXPECT_EQ(C::Circle_In(1.02f), 1.0f);
}

TEST(IntAni, ChoosesTheCurveByFamilyAndKind) {
    const TAniFunctionKind kinds[] = {afkQuadratic, afkCubic, afkQuartic, afkQuintic, afkBack,
                                      afkBounce,    afkExpo,  afkSine,    afkCircle};
    for (size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_EQ(TIntAni::ChooseFunction(akIn, kinds[i]), Families[i].In) << Families[i].Name;
        EXPECT_EQ(TIntAni::ChooseFunction(akOut, kinds[i]), Families[i].Out) << Families[i].Name;
        EXPECT_EQ(TIntAni::ChooseFunction(akInOut, kinds[i]), Families[i].InOut) << Families[i].Name;
    }
    for (TAniKind kind : {akIn, akOut, akInOut}) {
        EXPECT_EQ(TIntAni::ChooseFunction(kind, afkLinear), C::Linear);
    }
    // An out-of-range kind yields nullptr even with the linear function, so Linear comes back only
    // for the three valid kinds. A function kind of 10 likewise yields nullptr.
    EXPECT_EQ(TIntAni::ChooseFunction(static_cast<TAniKind>(3), afkLinear), nullptr);
    EXPECT_EQ(TIntAni::ChooseFunction(akIn, static_cast<TAniFunctionKind>(10)), nullptr);
}

TEST(IntAni, EndValueWrapsLikeItsParts) {
    const struct {
        int32_t Start;
        int32_t End;
        int32_t Delta;
    } cases[] = {
        {20, 50, 30},
        {50, 20, -30},
        {-2000000000, 2000000000, -294967296}, // 4000000000 wraps
        {INT32_MAX, INT32_MIN, 1},
    };
    // Delta is End − Start with 32-bit wraparound, and EndValue wraps back to End. For example,
    // 2000000000 − (−2000000000) = 4000000000, which minus 2³² gives −294967296. Likewise
    // INT32_MIN − INT32_MAX wraps to 1.
    for (const auto& c : cases) {
        TIntAni ani;
        ani.SetStartValue(c.Start);
        ani.SetEndValue(c.End);
        EXPECT_EQ(ani.DeltaValue(), c.Delta) << c.Start << " to " << c.End;
        EXPECT_EQ(ani.EndValue(), c.End) << c.Start << " to " << c.End;
    }
}

TEST(IntAni, AZeroStepIsRefusedAndChangesNothing) {
    TIntAni ani;
    ani.SetStep(7);
    EXPECT_THROW(ani.SetStep(0), ERangeError);
    // The refused zero leaves the earlier step of 7 in place.
    EXPECT_EQ(ani.Step(), 7);
}

// What the callbacks saw, in order; each entry notes whether it ran on the UI thread.
struct TRecorder {
    std::vector<std::wstring> Events;
    // Once any callback runs on another thread this stays false, however many later ones run on
    // the right thread.
    bool AllOnUIThread = true;
    // Taken when the recorder is built on the test's thread, which serves as the UI thread the
    // callbacks must use.
    DWORD UIThread = GetCurrentThreadId();

    TAniSyncProc Sync(const std::wstring& Prefix = L"") {
        // The callbacks capture this, so the recorder must outlive every animation that holds
        // them.
        return [this, Prefix](int32_t Value) { Note(Prefix + std::to_wstring(Value)); };
    }
    TAniDoneProc Done(const std::wstring& Prefix = L"") {
        return [this, Prefix] { Note(Prefix + L"done"); };
    }
    void Note(std::wstring Event) {
        AllOnUIThread = AllOnUIThread && GetCurrentThreadId() == UIThread;
        Events.push_back(std::move(Event));
    }
};

// Builds an expected log: each number as text, then the final done entry.
std::vector<std::wstring> Values(std::initializer_list<int> Numbers) {
    std::vector<std::wstring> events;
    for (int number : Numbers) {
        events.push_back(std::to_wstring(number));
    }
    events.push_back(L"done");
    return events;
}

TEST(IntAni, RunsDeliverEveryValueOnTheUIThreadThenRepeatTheLastThenEnd) {
    struct Run {
        const char* Name;
        TAniKind Kind;
        TAniFunctionKind Function;
        int32_t Start;
        int32_t Delta;
        uint32_t Duration;
        uint8_t Steps;
        std::vector<std::wstring> Expected;
        double LastPercent;
    };
    // Outside zero duration, each value is Start + Delta × curve(progress), rounded. Progress is k
    // × interval / Duration, where the interval is Duration / Steps rounded. For quadratic:
    // interval 25, progress 0.25 to 1, values 6.25, 25, 56.25 and 100 round to 6, 25, 56 and 100.
    // Every log ends with the last value repeated, then done.
    const Run runs[] = {
        // T = 33, progress 0.165 (rounds up as a single) ... 0.99, no clamp to 125.
        {"colour fade", akIn, afkLinear, 25, 100, 200, 6, Values({42, 58, 75, 91, 107, 124, 124}), 0.99},
        {"button state", akIn, afkLinear, 0, 255, 10, 10, Values({26, 51, 77, 102, 128, 153, 178, 204, 229, 255, 255}),
         1.0},
        // T = 17, so the last progress is 1.02 and the value passes the end.
        {"overshoot", akIn, afkLinear, 0, 100, 100, 6, Values({17, 34, 51, 68, 85, 102, 102}), 1.02},
        // Halves round to even: the interval 5 / 2 to 2, the value 5 x 0.5 to 2.
        {"interval tie", akIn, afkLinear, 0, 10, 5, 2, Values({4, 8, 8}), 0.8},
        {"value tie", akIn, afkLinear, 0, 5, 4, 2, Values({2, 5, 5}), 1.0},
        {"quadratic", akIn, afkQuadratic, 0, 100, 100, 4, Values({6, 25, 56, 100, 100}), 1.0},
        {"expo ends short", akOut, afkExpo, 0, 1024, 10, 1, Values({1023, 1023}), 1.0},
        {"slide", akIn, afkSine, -40, 40, 40, 2, Values({-28, 0, 0}), 1.0},
        {"zero duration", akIn, afkLinear, 5, 10, 0, 3, Values({15, 15, 15, 15}), 1.0},
    };
    // Expo ends short because Expo_Out(1) = 1 − 1/1024 gives 1023 of 1024. Slide reaches −40 + 40
    // × (1 − cos 45°) ≈ −28.3, rounded to −28, half way. Zero duration delivers the end value 15
    // at every step with progress 1.
    for (const Run& run : runs) {
        TRecorder recorder;
        TIntAni ani;
        ani.SetOnSync(recorder.Sync());
        ani.SetOnDone(recorder.Done());
        // Set after construction: Execute chooses the curve again.
        ani.SetAniKind(run.Kind);
        ani.SetAniFunctionKind(run.Function);
        ani.SetStartValue(run.Start);
        ani.SetDeltaValue(run.Delta);
        ani.SetDuration(run.Duration);
        ani.SetStep(run.Steps);
        ani.Start();
        ani.Terminate(); // a request only: the run goes to its end
        ani.WaitFor();   // on the UI thread, serving the callbacks
        EXPECT_EQ(recorder.Events, run.Expected) << run.Name;
        // OnDone as well as every OnSync must have run on the UI thread, which WaitFor serves
        // here.
        EXPECT_TRUE(recorder.AllOnUIThread) << run.Name;
        EXPECT_FALSE(ani.Running()) << run.Name;
        // Percent keeps the last progress as computed, which can stay under 1, as 0.99 does, or
        // pass it, as 1.02 does.
        EXPECT_NEAR(ani.Percent(), run.LastPercent, 1e-12) << run.Name;
        // CurrentValue must equal the last value delivered, the log entry just before done.
        EXPECT_EQ(std::to_wstring(ani.CurrentValue()), run.Expected[run.Expected.size() - 2]) << run.Name;
    }
}

TEST(IntAni, ADefaultAnimationRunsLinearlyInTwentyFiveSteps) {
    TRecorder recorder;
    TIntAni ani;
    ani.SetOnSync(recorder.Sync());
    ani.SetOnDone(recorder.Done());
    ani.SetDeltaValue(25);
    ani.SetDuration(25); // the default 400 ms only slows the test
    // The linear default over 25 steps gives one unit of the delta 25 per step, so the values run
    // 1 to 25, each 1 ms apart.
    ani.Start();
    ani.WaitFor();
    EXPECT_EQ(recorder.Events,
              Values({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 25}));
}

TEST(IntAni, KindsOutOfRangeCallNothing) {
    TRecorder recorder;
    // ChooseFunction yields nullptr for both of these, and such a run calls neither OnSync nor
    // OnDone.
    TIntAni badKind(false, static_cast<TAniKind>(3), afkLinear, 0, 10, recorder.Sync(), recorder.Done());
    TIntAni badFunction(false, akIn, static_cast<TAniFunctionKind>(10), 0, 10, recorder.Sync(), recorder.Done());
    badKind.Start();
    badFunction.Start();
    badKind.WaitFor();
    // Both runs are waited for before the log is read, so a late callback from either would still
    // show up.
    badFunction.WaitFor();
    EXPECT_TRUE(recorder.Events.empty());
}

class TTrackedAni : public TIntAni {
public:
    // The leading true makes the animation delete itself once it finishes. Instances are therefore
    // made with new and never deleted by a test.
    TTrackedAni(TAniSyncProc Sync, TAniDoneProc Done, std::atomic<bool>& AFreed)
        : TIntAni(true, akIn, afkLinear, 0, 10, std::move(Sync), std::move(Done)), FFreed(AFreed) {}
    // Raising the flag on destruction is how the tests see the self-deletion, so the flag must
    // outlive the animation.
    ~TTrackedAni() override { FFreed = true; }

private:
    std::atomic<bool>& FFreed;
};

TEST(IntAni, FreeOnFinishDeletesItselfAfterOnDone) {
    TRecorder recorder;
    std::atomic<bool> freed = false;
    auto* ani = new TTrackedAni(recorder.Sync(), recorder.Done(), freed);
    ani->SetDuration(4);
    ani->SetStep(2);
    ani->Start();
    // PumpUntil serves messages on this thread, which lets the callbacks and the final deletion
    // happen until the flag rises.
    ASSERT_TRUE(PumpUntil([&] { return freed.load(); }));
    // Two steps over 4 ms give progress 0.5 then 1, so 5 and 10 over the range this class is built
    // with, then the repeat and done.
    EXPECT_EQ(recorder.Events, Values({5, 10, 10}));
}

TEST(IntAni, TwoAnimationsInterleaveOnTheUIThread) {
    TRecorder recorder;
    std::atomic<bool> longFreed = false;
    std::atomic<bool> shortFreed = false;
    // The short one starts from the long one's first step and ends long before the long one's
    // second step (20 steps of 100 ms).
    bool shortStarted = false;
    auto* longAni = new TTrackedAni(
        [&](int32_t Value) {
            recorder.Note(L"long " + std::to_wstring(Value));
            // Only the first long step starts the short animation. The flag is touched only from
            // callbacks, which the test checks run on the UI thread.
            if (!shortStarted) {
                shortStarted = true;
                auto* shortAni = new TTrackedAni(recorder.Sync(L"short "), recorder.Done(L"short "), shortFreed);
                shortAni->SetDuration(4);
                shortAni->SetStep(2);
                shortAni->Start();
            }
        },
        recorder.Done(L"long "), longFreed);
    longAni->SetDeltaValue(20);
    // 2000 ms over 20 steps is 100 ms per step, and a delta of 20 makes the long values 1 to 20.
    longAni->SetDuration(2000);
    longAni->SetStep(20);
    longAni->Start();
    ASSERT_TRUE(PumpUntil([&] { return longFreed && shortFreed; }));

    std::vector<std::wstring> longEvents;
    std::vector<std::wstring> shortEvents;
    // Splitting the log by prefix checks each run's own order while letting the two runs
    // interleave.
    for (const std::wstring& event : recorder.Events) {
        (event.starts_with(L"long ") ? longEvents : shortEvents).push_back(event);
    }
    std::vector<std::wstring> expectedLong;
    for (int i = 1; i <= 20; ++i) {
        expectedLong.push_back(L"long " + std::to_wstring(i));
    }
    expectedLong.push_back(L"long 20");
    expectedLong.push_back(L"long done");
    EXPECT_EQ(longEvents, expectedLong);
    EXPECT_EQ(shortEvents, (std::vector<std::wstring>{L"short 5", L"short 10", L"short 10", L"short done"}));
    EXPECT_TRUE(recorder.AllOnUIThread);
    EXPECT_EQ(recorder.Events.front(), L"long 1");
    EXPECT_EQ(recorder.Events.back(), L"long done") << "the short run ended in between";
}

} // namespace
