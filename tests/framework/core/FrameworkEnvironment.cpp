/*
 * Registers a global test environment that starts the application object and then a theme manager
 * before any test runs. Tear-down destroys the forms first, then the theme manager, then the
 * application, so nothing created during the tests outlives what it uses.
 */
#include "framework/core/ThemeManager.h"
#include "support/ApplicationEnvironment.h"

#include <memory>

namespace {

// The application object, then the theme manager; freed in reverse.
class TFrameworkEnvironment : public TApplicationEnvironment {
public:
    void SetUp() override {
        TApplicationEnvironment::SetUp();
        FThemeManager = std::make_unique<FXThemeManager>();
    }
    void TearDown() override {
        Application().DestroyForms();
        FThemeManager.reset();
        TApplicationEnvironment::TearDown();
    }

private:
    std::unique_ptr<FXThemeManager> FThemeManager;
};

// Registered during static initialisation; gtest takes ownership of the environment.
const testing::Environment* const Environment = testing::AddGlobalTestEnvironment(new TFrameworkEnvironment);

} // namespace
