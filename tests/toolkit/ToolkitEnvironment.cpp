#include "toolkit/ApplicationEnvironment.h"

namespace {

const testing::Environment* const Environment = testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

} // namespace
