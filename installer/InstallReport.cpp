/*
 * Builds the install report from the installer's global App and Setup state: the versions, paths,
 * shortcut choices, the three options and three extensions, and the uninstall record's key and
 * hive.
 */
#include "installer/InstallReport.h"

#include "installer/InstallerState.h"

TInstallReport CurrentInstallReport() {
    TInstallReport report;
    report.InstallerVersion = InstallerVersion;
    report.FormatVersion = ReportVersion;
    report.Name = App.AppName;
    report.InstallPath = Setup.InstallPath;
    report.DataPath = App.AppDataPath;
    report.Executable = App.ExeLocation();
    report.ShortcutMenu = Setup.CreateStartMenu;
    report.ShortcutDesktop = Setup.CreateDesktop;
    report.Options[0] = Setup.Option1;
    report.Options[1] = Setup.Option2;
    report.Options[2] = Setup.Option3;
    report.Extensions[0] = Setup.Extension1;
    report.Extensions[1] = Setup.Extension2;
    report.Extensions[2] = Setup.Extension3;
    report.HasEULA = Setup.HasEULA;
    // Any pick other than User is reported as a machine-wide installation.
    report.UserInstall = Setup.InstallPick == TInstallPick::User;
    report.RegistryRecord = Setup.RegistryRecord;
    report.RegistryHive = Setup.RegistryHIVE;
    return report;
}
