/*
 * Tests TTimer. Ticks arrive on the UI thread with the timer as Sender and stop once the timer is
 * disabled. A disabled, zero-interval or handler-less timer never ticks. Enabled and Interval can
 * be reached as named properties, with defaults of true and 1000. A throwing handler is reported
 * through the message seam while the timer keeps going.
 */
#include "toolkit/Timer.h"
#include "support/TestMessagePump.h"
#include "sysutil/Exceptions.h"
#include "sysutil/Seams.h"
#include "toolkit/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Timer, TicksOnTheUIThreadUntilDisabled) {
    TComponent owner;
    auto* timer = &owner.Create<TTimer>();
    timer->SetInterval(10);
    std::vector<DWORD> tickThreads;
    std::vector<TPersistent*> senders;
    timer->SetOnTimer([&](TPersistent* Sender) {
        tickThreads.push_back(GetCurrentThreadId());
        senders.push_back(Sender);
        if (tickThreads.size() == 3) {
            // Disabling from inside the third tick's handler must take effect before another tick
            // can be delivered.
            timer->SetEnabled(false);
        }
    });
    ASSERT_TRUE(PumpUntil([&] { return tickThreads.size() >= 3; }));
    // Disabled in the third tick: no fourth one, however long the loop runs on.
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(tickThreads, (std::vector<DWORD>(3, GetCurrentThreadId())));
    EXPECT_EQ(senders, (std::vector<TPersistent*>(3, timer)));
}

TEST(Timer, DoesNotTickWhenDisabledWithoutIntervalOrWithoutHandler) {
    TTimer disabled;
    TTimer noInterval;
    TTimer noHandler;
    int ticks = 0;
    const auto count = [&](TPersistent*) { ++ticks; };
    disabled.SetEnabled(false);
    disabled.SetInterval(5);
    disabled.SetOnTimer(count);
    // noInterval and noHandler stay enabled by default, so only their missing interval or missing
    // handler keeps them quiet.
    noInterval.SetInterval(0);
    noInterval.SetOnTimer(count);
    noHandler.SetInterval(5);

    // A reference timer proves the loop ran long enough for the others to have ticked.
    TTimer reference;
    reference.SetInterval(5);
    int referenceTicks = 0;
    reference.SetOnTimer([&](TPersistent*) { ++referenceTicks; });
    // Five reference ticks at a 5 ms interval give the other timers time to have ticked, had they
    // been running.
    ASSERT_TRUE(PumpUntil([&] { return referenceTicks >= 5; }));
    EXPECT_EQ(ticks, 0);

    disabled.SetEnabled(true);
    ASSERT_TRUE(PumpUntil([&] { return ticks > 0; })) << "enabling starts it";
}

TEST(Timer, StoredPropertiesAreReachableByName) {
    TTimer timer;
    EXPECT_EQ(timer.GetProperty(L"Enabled"), TPropertyValue::Bool(true));
    EXPECT_EQ(timer.GetProperty(L"Interval"), TPropertyValue::Integer(1000));
    timer.SetProperty(L"Interval", TPropertyValue::Integer(800));
    timer.SetProperty(L"Enabled", TPropertyValue::Bool(false));
    EXPECT_EQ(timer.Interval(), 800u);
    EXPECT_FALSE(timer.Enabled());
    // Interval is unsigned, so a negative integer is rejected with ERangeError.
    EXPECT_THROW(timer.SetProperty(L"Interval", TPropertyValue::Integer(-1)), ERangeError);
}

TEST(Timer, AnErrorInTheHandlerGoesToTheGeneralErrorReport) {
    std::vector<std::wstring> shown;
    TMessageOverride messages([&](const std::wstring&, const std::wstring& Text, UINT) {
        shown.push_back(Text);
        return IDOK;
    });
    TTimer timer;
    timer.SetInterval(5);
    int ticks = 0;
    timer.SetOnTimer([&](TPersistent*) {
        if (++ticks == 1) {
            throw EError(L"tick failed");
        }
    });
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 2; })) << "the timer goes on after the error";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], L"tick failed");
}

} // namespace
