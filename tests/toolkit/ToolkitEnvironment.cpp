/*
 * Registers TApplicationEnvironment with googletest for the toolkit test program.
 */
#include "support/ApplicationEnvironment.h"

namespace {

const testing::Environment* const Environment = testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

} // namespace
