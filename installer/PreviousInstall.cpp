/*
 * Looks for the product's uninstall record, first under HKEY_LOCAL_MACHINE unless the setup allows
 * only a per-user install, then under HKEY_CURRENT_USER unless it allows only an all-user one. A
 * record that is found fills Previous and steers Setup. Its InstallLocation becomes every install
 * path, its DisplayVersion is compared with the program's version, and its kind becomes the only
 * install type. The returned outcome tells the caller whether to go on or to end with an exit
 * code.
 */
#include "installer/PreviousInstall.h"

#include "installer/InstallerCommandLine.h"
#include "installer/InstallerState.h"
#include "installer/InstanceGuard.h"
#include "installer/RunConsole.h"
#include "installer/ShowDialog.h"
#include "installer/shared/UninstallKey.h"
#include "sysutil/Exceptions.h"
#include "sysutil/FileSystem.h"
#include "sysutil/WinRegistry.h"

namespace {

// The installed version; one that cannot be read counts as unknown (0.0.0.0): a record that
// another program changed must not end every later run.
TVersionRec ReadInstalledVersion(const std::wstring& Text) {
    TVersionRec version;
    try {
        version.Parse(Text);
    } catch (const EConvertError&) {
        version.Clear();
        ConsoleLog(L"(!) The installed version \"" + Text +
                   L"\" cannot be read: updating an installation of unknown version");
    }
    return version;
}

// Whether the run goes on over a newer installed version: "-force" answers yes, as the help
// promises, and so does a copy that found its predecessor running and took "-force".
bool ContinueOverNewerVersion() {
    return ForceInstance || SwitchGiven(L"-force") ||
           ShowDialog(L"Installed version is newer",
                      L"The version of this application you are installing is older than the present version on "
                      L"this computer. Continue anyways?",
                      DialogYesNo) != DialogResultNo;
}

} // namespace

TStartOutcome FindPreviousInstall() {
    Previous.Exists = false;
    TWinRegistry registry;
    const std::wstring record = UninstallRecordKey(App.AppName);
    std::wstring key;
    if (Setup.InstallSupport != TInstallSupport::ThisUser) {
        key = L"HKEY_LOCAL_MACHINE\\" + record;
        Previous.Exists = registry.KeyExists(key);
        Previous.Kind = TInstallSupport::AllUser;
    }
    // Previous.Exists is false here either because the machine key was missing or because a
    // per-user-only setup skipped that search, so Kind is set to ThisUser only when the user hive
    // is actually searched.
    if (!Previous.Exists && Setup.InstallSupport != TInstallSupport::AllUser) {
        key = L"HKEY_CURRENT_USER\\" + record;
        Previous.Exists = registry.KeyExists(key);
        Previous.Kind = TInstallSupport::ThisUser;
    }
    if (!Previous.Exists) {
        return TStartOutcome::Continue();
    }

    if (registry.GetValueExists(key, L"InstallLocation")) {
        Previous.InstallPath = registry.GetStringValue(key, L"InstallLocation");
        Setup.InstallPath = Previous.InstallPath;
        Setup.InstallPathAll = Previous.InstallPath;
        Setup.InstallPathUser = Previous.InstallPath;
        // The path is locked only when the recorded folder still exists; a missing folder leaves
        // AllowCustomPath as it was.
        if (FolderExists(Setup.InstallPath)) {
            Setup.AllowCustomPath = false;
        }
    }
    if (registry.GetValueExists(key, L"DisplayVersion")) {
        Previous.Version = ReadInstalledVersion(registry.GetStringValue(key, L"DisplayVersion"));
        if (Previous.Version.NewerThan(App.ProgramVersion) && !ContinueOverNewerVersion()) {
            return TStartOutcome::End(ExitNotContinued);
        }
    }
    TitleSuffix += L" - Update to new version";
    // From here on, the install type is the one that was found. An all-user install in a process
    // that is not elevated needs an elevated copy, which this process waits for; that copy's exit
    // code ends this run.
    Setup.InstallSupport = Previous.Kind;
    if (Previous.Kind == TInstallSupport::AllUser && !IsAdmin) {
        return TStartOutcome::End(RestartAsAdmin(L"-alluser"));
    }
    Setup.InstallPick = Previous.Kind == TInstallSupport::AllUser ? TInstallPick::AllUser : TInstallPick::User;
    return TStartOutcome::Continue();
}
