// Detection of an earlier installation of the product through its uninstall record.
#pragma once

#include "installer/InstallerCommandLine.h"

// Fills Previous. A found installation turns the run into an update: its folder becomes the
// installation folder, its install type the only one allowed. The run ends when the
// newer-version question is answered No, and after an elevated restart.
TStartOutcome FindPreviousInstall();
