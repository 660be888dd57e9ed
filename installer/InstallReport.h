// The install report of the current installation; its format is shared with the uninstaller
// (installer/shared/ReportFormat.h).
#pragma once

#include <string>

// Writes the report of the current installation into Folder. A new report is created as
// UTF-16 so that every character of a path survives; an existing one is updated key by key.
// Raises EOSError when the file cannot be written.
void WriteInstallReport(const std::wstring& Folder);
