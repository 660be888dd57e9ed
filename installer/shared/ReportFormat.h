// The install report "InstallReport.ini" that the installer leaves in the installation
// folder and the uninstaller reads back: its sections, keys and value forms are fixed.
#pragma once

#include "installer/shared/VersionRec.h"

#include <string>

// The report's file name inside the installation folder.
extern const wchar_t* const ReportFileName;
// The version of the report's format that this build writes, and the newest it reads.
extern const TVersionRec ReportVersion;

struct TInstallReport {
    TVersionRec InstallerVersion;
    TVersionRec FormatVersion; // "Report Version"
    std::wstring Name;         // the product's short name: the file name of its shortcuts
    std::wstring InstallPath;
    std::wstring DataPath;
    std::wstring Executable;
    bool ShortcutMenu = false;
    bool ShortcutDesktop = false;
    bool Options[3] = {};
    bool Extensions[3] = {};
    bool HasEULA = false;
    bool UserInstall = false;
    std::wstring RegistryRecord;
    std::wstring RegistryHive;

    // The whole file: every key in the order of writing, as UTF-16 with a byte-order mark,
    // so that every character of a path survives.
    std::wstring Text() const;
    // Writes Text() whole and new into FileName, whatever encoding an earlier report had.
    // Raises EOSError when the file cannot be written.
    void Write(const std::wstring& FileName) const;

    // Reads the keys the uninstaller relies on from a report written as UTF-16 with a
    // byte-order mark, as UTF-8 with or without one, or in the ANSI code page. Raises EError
    // when the file cannot be read, when such a value is missing or malformed, or when the
    // report's format is newer than ReportVersion.
    static TInstallReport Read(const std::wstring& FileName);
};
