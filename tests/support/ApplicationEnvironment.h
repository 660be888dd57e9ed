// The program objects a test executable needs, made the way an entry point makes them: the
// application object before the first test and freed after the last.
#pragma once

#include "toolkit/Application.h"

#include <gtest/gtest.h>

class TApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override { FApplication = MakeComponent<TApplication>(); }
    void TearDown() override { FApplication.reset(); }

private:
    TComponentPtr<TApplication> FApplication;
};
