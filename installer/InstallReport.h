// The install report of the current installation; its format is shared with the uninstaller
// (installer/shared/ReportFormat.h).
#pragma once

#include "installer/shared/ReportFormat.h"

// The report of the current installation, from the installer's state.
TInstallReport CurrentInstallReport();
