/*
 * Tests how TApplication hands calls from worker threads to the UI thread. From a worker,
 * Synchronize blocks until the UI thread has run the call. The UI thread runs queued calls only
 * while it pumps messages, through PumpUntil, WaitFor or Run, so each test pumps before joining
 * its worker. Further tests cover the global form list, the error report shown through
 * TMessageOverride, and an ended application.
 */
#include "toolkit/Application.h"
#include "support/TestMessagePump.h"
#include "sysutil/Exceptions.h"
#include "sysutil/Seams.h"
#include "toolkit/Form.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

struct TShownMessage {
    std::wstring Title;
    std::wstring Text;
    UINT Flags;
};

TEST(Application, SynchronizeRunsTheCallOnTheUIThreadAndWaitsForIt) {
    const DWORD uiThread = GetCurrentThreadId();
    ASSERT_TRUE(Application().InMainThread());
    std::vector<DWORD> ranOn;
    std::vector<int> order;
    std::atomic<bool> workerDone = false;
    // ranOn and order are shared with the UI thread without a lock. This works because Synchronize
    // keeps the worker blocked while the call runs.
    std::thread worker([&] {
        // Worked example: at i = 1 the call pushes 1, so order holds 3 = 2*1+1 entries and 101
        // follows. Had Synchronize returned early, the size would be 2 and -1 would be pushed.
        for (int i = 0; i < 3; ++i) {
            Application().Synchronize([&, i] {
                ranOn.push_back(GetCurrentThreadId());
                order.push_back(i);
            });
            // The call has run by the time Synchronize returns.
            order.push_back(static_cast<int>(order.size()) == 2 * i + 1 ? 100 + i : -1);
        }
        workerDone = true;
    });
    // The result is checked only after join, because an ASSERT that returns while the std::thread
    // is still joinable would end the process.
    const bool finished = PumpUntil([&] { return workerDone.load(); });
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(ranOn, (std::vector<DWORD>(3, uiThread)));
    EXPECT_EQ(order, (std::vector<int>{0, 100, 1, 101, 2, 102}));
}

TEST(Application, SynchronizeOnTheUIThreadRunsAtOnce) {
    bool ran = false;
    Application().Synchronize([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(Application, AnErrorOfTheCallIsRaisedAgainInTheWorker) {
    std::wstring caught;
    std::thread worker([&] {
        try {
            Application().Synchronize([] { throw ERangeError(L"no such step"); });
        } catch (const ERangeError& error) {
            caught = error.Message();
        }
    });
    // Pumping serves the worker's call, and the worker catches its own ERangeError with the
    // message intact.
    ASSERT_TRUE(PumpUntil([&] { return !caught.empty(); }));
    worker.join();
    EXPECT_EQ(caught, L"no such step");
}

// The UI thread waits for an event that the worker sets only after two synchronous calls: the
// wait has to run those calls, or both threads would wait for each other forever.
TEST(Application, AUIThreadWaitServesTheWorkersCalls) {
    TUniqueKernelHandle finished(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    int calls = 0;
    std::thread worker([&] {
        Application().Synchronize([&] { ++calls; });
        Application().Synchronize([&] { ++calls; });
        SetEvent(finished.get());
    });
    // 20000 ms is only a ceiling; WaitFor returns true as soon as the event is signalled.
    const bool signalled = Application().WaitFor(finished.get(), 20000);
    worker.join();
    EXPECT_TRUE(signalled);
    EXPECT_EQ(calls, 2);
}

TEST(Application, WaitForGivesUpAfterItsTimeout) {
    TUniqueKernelHandle never(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    EXPECT_FALSE(Application().WaitFor(never.get(), 30));
}

TEST(Application, TerminateFromAWorkerEndsTheMessageLoop) {
    bool ranInLoop = false;
    std::thread worker([&] {
        // Run's loop serves this call, and Terminate then ends the loop so that Run returns.
        Application().Synchronize([&] { ranInLoop = true; });
        Application().Terminate();
    });
    Application().Run();
    worker.join();
    EXPECT_TRUE(ranInLoop);
    EXPECT_TRUE(Application().Terminated());
}

TEST(Application, FormsAreListedWhileTheyExist) {
    // Application is global and other tests may leave forms behind, so all indices and counts are
    // taken relative to before.
    const int before = Application().FormCount();
    auto* first = &Application().Create<TForm>();
    auto second = MakeComponent<TForm>();
    ASSERT_EQ(Application().FormCount(), before + 2);
    EXPECT_EQ(Application().Forms(before), first);
    EXPECT_EQ(Application().Forms(before + 1), second.get());
    EXPECT_EQ(first->Owner(), &Application());
    EXPECT_THROW(Application().Forms(before + 2), ERangeError);

    Application().SetMainForm(first);
    // Freeing the main form clears MainForm and removes the form from the list, which moves second
    // to index before.
    first->Free();
    EXPECT_EQ(Application().MainForm(), nullptr) << "a freed main form is no longer the main form";
    ASSERT_EQ(Application().FormCount(), before + 1);
    EXPECT_EQ(Application().Forms(before), second.get());
    second.reset();
    EXPECT_EQ(Application().FormCount(), before);
}

TEST(Application, TheGeneralErrorReportShowsTheMessage) {
    std::vector<TShownMessage> shown;
    // Stands in for the message box: each call is recorded and answered IDOK, so nothing is shown.
    TMessageOverride messages([&](const std::wstring& Title, const std::wstring& Text, UINT Flags) {
        shown.push_back({Title, Text, Flags});
        return IDOK;
    });
    Application().SetTitle(L"Fetchora Installer");
    // HandleCurrentException takes no argument and reports the exception in flight, so it is
    // called inside the catch block.
    const auto report = [](auto Raise) {
        try {
            Raise();
        } catch (...) {
            Application().HandleCurrentException();
        }
    };
    // Three kinds of error are raised: a toolkit exception, a std::exception whose text is what it
    // reports, and a value that is no exception, which gets the generic text.
    report([] { throw EConvertError(L"\"1.x\" is not a valid version."); });
    report([] { throw std::runtime_error("plain error"); });
    report([] { throw 42; });

    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].Title, L"Fetchora Installer");
    EXPECT_EQ(shown[0].Text, L"\"1.x\" is not a valid version.");
    EXPECT_EQ(shown[0].Flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(shown[1].Text, L"plain error");
    EXPECT_EQ(shown[2].Text, L"An unknown error has occurred.");
}

TEST(Application, AfterItsEndWorkerCallsNeitherRunNorReturn) {
    // Static storage that outlives the object, as the global Application's does at program exit.
    alignas(TApplication) static unsigned char storage[sizeof(TApplication)];
    // Placement new into static storage keeps the memory valid after the destructor, so the worker
    // below can still call into the ended object.
    auto* application = new (storage) TApplication();
    application->Create<TForm>();
    const int formsBefore = Application().FormCount();
    // Destroying it frees the form it created, which the global Application's count had included.
    application->~TApplication();
    EXPECT_EQ(Application().FormCount(), formsBefore - 1) << "its forms were freed with it";

    // The worker stays blocked until the test process ends, like an animation at program exit.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    auto returned = std::make_shared<std::atomic<bool>>(false);
    std::thread([application, ran, returned] {
        application->Synchronize([ran] { *ran = true; });
        *returned = true;
    }).detach();
    // Pumps for 200 ms with a predicate that is never true, giving a queued call time to run if it
    // wrongly would.
    PumpUntil([] { return false; }, 200);
    EXPECT_FALSE(*ran);
    EXPECT_FALSE(*returned);
}

} // namespace
