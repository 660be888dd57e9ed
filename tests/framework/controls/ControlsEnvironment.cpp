#include "framework/controls/FrameworkClasses.h"

#include <gtest/gtest.h>

namespace {

// The controls' tests read layouts that name the framework's classes, as the program does
// after its start.
class TControlsEnvironment : public testing::Environment {
public:
    void SetUp() override { RegisterFrameworkClasses(); }
};

const testing::Environment* const Environment = testing::AddGlobalTestEnvironment(new TControlsEnvironment);

} // namespace
