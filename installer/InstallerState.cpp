/*
 * Defines the shared installer globals with their starting values, the help text, and the product
 * definition that SetDefaults writes into App and Setup. SetDefaults has to run before the command
 * line is read, because the switches override the pick, path and options it sets.
 */
#include "installer/InstallerState.h"

#include "installer/shared/ProductIdentity.h"
#include "sysutil/PathNames.h"
#include "sysutil/Paths.h"

AppOptions App;
InstallOptions Setup;
PreviousInstall Previous;

TInstallerWindow* Installer = nullptr;
const TVersionRec InstallerVersion(1, 8, 0, 0);
// InstallTickTimer shows the progress of CurrentStep before incrementing it, so the first tick
// shows 0 percent and runs step 1.
int32_t CurrentStep = 0;
bool InstallFailed = false;
uint8_t AfterFinish = 0;
std::wstring TitleSuffix;
TWizardPages Wizard;
std::wstring TempFolder;
TColor TextColor = clBlack;
TProcess FoundProcess;
bool AutoDelete = false;
bool ForceInstance = false;
bool IsAdmin = false;
bool Unattended = false;
std::wstring StartCommandLine;

// Every line ends with a lone carriage return, the last one too.
const std::wstring HelpText = L"Avalabile Parameters:\r"
                              L"\r"
                              L"------------------------\r"
                              L"-help -> Shows this information\r"
                              L"-silent -> Installs the program in the background with no GUI\r"
                              L"-start -> Starts the instalation process after opening the program\r"
                              L"-startafterfinish -> Starts the program after the installation is finished\r"
                              L"-closeafterfinish -> Close the installer after the installation is finnished\r"
                              L"-installpath <PATH> -> Set the install path\r"
                              L"-option <ID> TRUE/FALSE -> Set a option to a boolean value\r"
                              L"-user -> Install application for this user\r"
                              L"-force -> Force multiple instances of the installer, also bypasses dialog "
                              L"confirmations\r"
                              L"-alluser -> Install application for all users\r"
                              L"-ad -> Auto-delete installer when closed\r";

// This reads the global Setup.InstallPath, so the result follows whatever folder was set last.
std::wstring AppOptions::ExeLocation() const {
    return JoinPath(Setup.InstallPath, ExeOfPath);
}

void SetDefaults() {
    App.AppName = ProductName;
    App.AppFullName = ProductFullName;
    // The all-users folder is the short name under the expanded %PROGRAMFILES%. The per-user
    // install folder uses the full name and the data folder the short name, both in local
    // application data.
    Setup.InstallPathAll = ExpandPath(L"%PROGRAMFILES%\\" + App.AppName + L"\\");
    Setup.InstallPathUser = GetAppDataPath(App.AppFullName, true, false, TAppDataKind::adLocal);
    App.AppDataPath = GetAppDataPath(App.AppName, true, false, TAppDataKind::adLocal);
    App.Publisher = ProductPublisher;
    App.ProgramVersion = ProductVersion;
    App.HelpLink = L"https://www.halvex-software.com/fetchora/";
    App.SupportLink = L"https://www.halvex-software.com/contact/";
    // This must come after the HelpLink assignment, whose value it copies.
    App.UpdateLink = App.HelpLink;
    Setup.CanBeRun = true;
    App.ExeOfPath = ProductExecutable;
    Setup.InstallSupport = TInstallSupport::Both;
    Setup.EnableUninstaller = true;
    Setup.AddRecordToRegistry = true;
    Setup.AllowCustomPath = true;
    Setup.AllowOptions = false;
    Setup.AllowExtensions = false;
    Setup.AllowCreateShortcut = true;
    Setup.HasEULA = true;

    if (Setup.AllowCreateShortcut) {
        Setup.CreateDesktop = true;
        Setup.CreateStartMenu = true;
    }
    // Both leaves the pick Unset for the command line, the wizard or ChooseUnattendedDefaults to
    // decide. A single supported type fixes the pick here.
    switch (Setup.InstallSupport) {
    case TInstallSupport::Both:
        Setup.InstallPick = TInstallPick::Unset;
        break;
    case TInstallSupport::AllUser:
        Setup.InstallPick = TInstallPick::AllUser;
        break;
    case TInstallSupport::ThisUser:
        Setup.InstallPick = TInstallPick::User;
        break;
    }
}
