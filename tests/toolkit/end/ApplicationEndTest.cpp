// Runs without the test environment's application object, so that a test can end the current
// application as the program's end does.
#include "toolkit/Application.h"
#include "toolkit/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// A thread that frees itself and, once released, hands a call to the UI thread.
class THandOffThread : public TThread {
public:
    struct TOutcome {
        std::atomic<bool> Release = false;
        std::atomic<bool> Ran = false;
        std::atomic<bool> Returned = false;
        std::atomic<bool> Threw = false;
    };
    explicit THandOffThread(std::shared_ptr<TOutcome> Outcome) : FOutcome(std::move(Outcome)) {
        SetFreeOnTerminate(true);
    }

protected:
    void Execute() override {
        while (!FOutcome->Release) {
            Sleep(1);
        }
        try {
            Synchronize([outcome = FOutcome] { outcome->Ran = true; });
            FOutcome->Returned = true;
        } catch (...) {
            FOutcome->Threw = true;
        }
    }

private:
    std::shared_ptr<TOutcome> FOutcome;
};

TEST(ApplicationEnd, AWorkerCallAfterTheApplicationEndedNeitherRunsNorReturnsNorFails) {
    auto outcome = std::make_shared<THandOffThread::TOutcome>();
    auto application = MakeComponent<TApplication>();
    (new THandOffThread(outcome))->Start();
    application.reset();
    outcome->Release = true;
    // The worker stays blocked until the test process ends, like an animation at program exit.
    Sleep(300);
    EXPECT_FALSE(outcome->Ran);
    EXPECT_FALSE(outcome->Returned);
    EXPECT_FALSE(outcome->Threw) << "it did not look for the application object";
}

} // namespace
