/*
 * Turns the installer's command line into settings and a start-up decision. ReadCommandLine walks
 * the parameters once, in order, writing each switch into the shared globals and reading the
 * values of "-installpath" and "-option" from the split line at the following positions. "-help"
 * or a refused value ends the start-up at once. After the walk it fills unattended defaults, may
 * hand over to an elevated copy, and then either lets the wizard start or performs the silent run
 * itself.
 */
#include "installer/InstallerCommandLine.h"

#include "installer/InstallSteps.h"
#include "installer/InstallerState.h"
#include "installer/InstanceGuard.h"
#include "installer/RunConsole.h"
#include "installer/ShowDialog.h"
#include "installer/shared/SysConsole.h"
#include "sysutil/CommandLine.h"
#include "sysutil/FileSystem.h"
#include "sysutil/PathNames.h"
#include "sysutil/Paths.h"
#include "sysutil/TextHelpers.h"

#include <optional>
#include <vector>

namespace {

// An optionally signed decimal number that fits 32 bits, and nothing else.
std::optional<int32_t> ReadInteger(const std::wstring& Text) {
    size_t index = 0;
    bool negative = false;
    if (index < Text.size() && (Text[index] == L'+' || Text[index] == L'-')) {
        negative = Text[index] == L'-';
        ++index;
    }
    // A sign with no digit after it, like a lone "+", is refused here.
    if (index == Text.size()) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (; index < Text.size(); ++index) {
        if (Text[index] < L'0' || Text[index] > L'9') {
            return std::nullopt;
        }
        value = value * 10 + (Text[index] - L'0');
        // Capping the magnitude at 2^31 keeps the int64 from overflowing on long input.
        // "-2147483648" has exactly that magnitude and becomes INT32_MIN, while "2147483648"
        // passes here but is refused by the INT32_MAX check.
        if (value > 0x80000000LL) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

TStartOutcome ShowHelp(bool FromConsole) {
    if (!FromConsole) {
        ShowDialog(L"Help", HelpText, DialogOK);
        return TStartOutcome::End(ExitSuccess);
    }
    // On a console, each carriage-return-separated line of the help text becomes its own console
    // line, and the console is released before the start-up ends.
    for (const std::wstring& line : SplitText(HelpText, L"\r")) {
        ConsoleLog(line);
    }
    sysconsole::Disconnect();
    return TStartOutcome::End(ExitSuccess);
}

void PickInstallType(TInstallPick Pick) {
    // When the product supports only one type, the pick SetDefaults made stays; the switch is
    // reported but does not end the start-up.
    if (Setup.InstallSupport != TInstallSupport::Both) {
        ConsoleLog(L"(!) Installation does not allow changing install type.");
        return;
    }
    Setup.InstallPick = Pick;
}

// False, after the message, when the value is refused. Only a full path is taken: "C:Fetchora"
// and "\Fetchora" would depend on the current folder as much as "Fetchora" does.
bool ReadInstallPath(const std::wstring& Value, bool FromConsole) {
    const std::wstring expanded = ExpandPath(Value);
    const std::wstring parent = ParentFolder(expanded);
    // The folder itself may be new, but its parent must already exist. Setup.InstallPath keeps the
    // text as typed, not its expanded form.
    if (!NormalizePath(expanded).empty() && !parent.empty() && FolderExists(parent)) {
        Setup.InstallPath = Value;
        return true;
    }
    if (FromConsole) {
        ConsoleLog(L"(!) Attention: The installation path provided is invalid!");
    } else {
        ShowDialog(L"Error", L"The provided instalation path is invalid!", DialogOK);
    }
    return false;
}

// False, after the message, when the option number is refused.
bool ReadOption(const std::wstring& Number, const std::wstring& Value, bool FromConsole) {
    const std::optional<int32_t> option = ReadInteger(Number);
    if (!option) {
        if (FromConsole) {
            ConsoleLog(L"<!> Error: The provided parameter is incorrect");
        } else {
            ShowDialog(L"Error", L"The provided parameters are invalid!", DialogOK);
        }
        return false;
    }
    // Any integer is accepted as an option number; only 1, 2 and 3 change a setting, and others
    // pass without a message.
    const bool state = TextToBoolean(Value);
    switch (*option) {
    case 1:
        Setup.Option1 = state;
        break;
    case 2:
        Setup.Option2 = state;
        break;
    case 3:
        Setup.Option3 = state;
        break;
    default:
        break;
    }
    return true;
}

} // namespace

void ChooseUnattendedDefaults() {
    // Only what the command line left unset is filled, so an explicit "-user", "-alluser" or
    // "-installpath" is kept.
    if (Setup.InstallPick == TInstallPick::Unset) {
        Setup.InstallPick = IsAdmin ? TInstallPick::AllUser : TInstallPick::User;
    }
    if (Setup.InstallPath.empty()) {
        Setup.InstallPath = Setup.InstallPick == TInstallPick::User ? Setup.InstallPathUser : Setup.InstallPathAll;
    }
}

bool SwitchGiven(const std::wstring& Switch) {
    const int count = ParameterCount(StartCommandLine);
    for (int index = 1; index <= count; ++index) {
        if (GetParameter(index, StartCommandLine) == Switch) {
            return true;
        }
    }
    return false;
}

bool SilentRunRequested() {
    bool silent = false;
    const int count = ParameterCount(StartCommandLine);
    // Each "-silent" or "-start" overwrites the earlier one, so "-silent -start" gives false, the
    // same way runMode ends up in ReadCommandLine.
    for (int index = 1; index <= count; ++index) {
        const std::wstring parameter = GetParameter(index, StartCommandLine);
        if (parameter == L"-silent" || parameter == L"-start") {
            silent = parameter == L"-silent";
        }
    }
    return silent;
}

TStartOutcome ReadCommandLine() {
    const bool fromConsole = ConsoleWanted();
    int runMode = 0;
    // The values of "-installpath" and "-option" are taken as typed, a leading "/" included.
    const std::vector<std::wstring> typed = SplitCommandLine(StartCommandLine);
    // A position past the end yields an empty value, which ReadInteger refuses, so a trailing
    // "-option" is reported.
    const auto value = [&typed](int Index) {
        return Index < static_cast<int>(typed.size()) ? typed[Index] : std::wstring();
    };
    const int count = ParameterCount(StartCommandLine);
    // Every parameter is tested against every switch, the values of "-installpath" and
    // "-option" included, and a later parameter overrides an earlier one.
    for (int index = 1; index <= count; ++index) {
        const std::wstring parameter = GetParameter(index, StartCommandLine);
        if (parameter == L"-ad") {
            AutoDelete = true;
        }
        if (parameter == L"-help") {
            // Switches before "-help" have already been applied; later ones are never read.
            return ShowHelp(fromConsole);
        }
        if (parameter == L"-startafterfinish") {
            AfterFinish = 2;
        }
        if (parameter == L"-user") {
            PickInstallType(TInstallPick::User);
        }
        if (parameter == L"-alluser") {
            PickInstallType(TInstallPick::AllUser);
        }
        if (parameter == L"-closeafterfinish") {
            AfterFinish = 1;
        }
        if (parameter == L"-start") {
            runMode = 1;
        }
        if (parameter == L"-silent") {
            runMode = 2;
        }
        if (parameter == L"-installpath" && !ReadInstallPath(value(index + 1), fromConsole)) {
            return TStartOutcome::End(ExitCommandLineRefused);
        }
        if (parameter == L"-option" && !ReadOption(value(index + 1), value(index + 2), fromConsole)) {
            return TStartOutcome::End(ExitCommandLineRefused);
        }
    }

    if (runMode == 2) {
        ChooseUnattendedDefaults();
    }
    // This check runs in every mode, the wizard included. Without admin rights, a silent run
    // reaches it only with an explicit "-alluser", because the defaults pick User. The elevated
    // copy's exit code becomes this one's.
    if (Setup.InstallPick == TInstallPick::AllUser && !IsAdmin) {
        ConsoleLog(L"(!) Restarting as administrator");
        return TStartOutcome::End(RestartAsAdmin(L"-alluser"));
    }
    if (runMode == 0) {
        return TStartOutcome::Continue();
    }
    ConsoleLog(L"(!) Beginning instalation");
    if (runMode == 1) {
        ConsoleLog(L"(!) Installation type: normal");
        Wizard.StartPage = 7;
        return TStartOutcome::Continue();
    }
    ConsoleLog(L"(!) Installation type: silent");
    // Overrides "-startafterfinish", so an unattended run never starts the product.
    AfterFinish = 1;

    RunSilentInstallation();
    // With no window shown, closing the installer only starts the self-deletion for "-ad".
    DoAfterFinish();
    return TStartOutcome::End(InstallFailed ? ExitInstallFailed : ExitSuccess);
}
