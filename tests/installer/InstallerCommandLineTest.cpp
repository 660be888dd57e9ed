/*
 * Tests the installer's command-line stage in-process. Each case puts the shared installer globals
 * back to their start values, applies the defaults, writes a command line and calls
 * ReadCommandLine through the fixture, which turns the outcome into an exit code or nothing.
 * Dialogs and program starts go to the fixture's seams and are recorded there, so a case can check
 * the state left behind as well as each message or elevated restart. The last test calls
 * ChooseUnattendedDefaults directly to see how a silent run fills in the install type and folder
 * it was not given.
 */
#include "InstallerFixture.h"

#include "installer/InstallerCommandLine.h"
#include "installer/InstallerState.h"
#include "installer/InstanceGuard.h"

#include <gtest/gtest.h>

namespace {

class CommandLine : public InstallerFixture {
protected:
    // Tests that run a single command line start from the defaults set here; the table-driven
    // tests reset and apply the defaults again for each case.
    CommandLine() { SetDefaults(); }

    // Runs ReadCommandLine over the parameters, with {W} standing for the test's folder; the
    // exit code when the run ends.
    std::optional<UINT> Read(std::wstring Parameters) {
        // Every occurrence is replaced, so "-installpath {W}\\a -installpath {W}\\b" gets the
        // folder in both places.
        for (size_t at; (at = Parameters.find(L"{W}")) != std::wstring::npos;) {
            Parameters.replace(at, 3, Folder());
        }
        // ReadCommandLine takes no arguments; the parameters reach it through the StartCommandLine
        // global, behind a program name as in a real process command line.
        StartCommandLine = L"Setup.exe " + Parameters;
        // Nothing means the start-up goes on; a value is the exit code the run ends with.
        return ExitCodeOf(ReadCommandLine());
    }
    // WorkFolder ends in a backslash, so "C:\\Temp\\T\\" becomes "C:\\Temp\\T" and a case can
    // write "{W}\\Target" without a doubled separator.
    std::wstring Folder() { return WorkFolder().substr(0, WorkFolder().size() - 1); }
};

// What a command line leaves behind when it returns to the start-up.
struct TSettingsCase {
    const wchar_t* Parameters;
    // 1 expects the wizard to open on page 7; any other value expects page 2.
    int RunMode;
    // The expected AfterFinish global: the cases expect 1 when "-closeafterfinish" comes last and
    // 2 when "-startafterfinish" does.
    uint8_t AfterFinish;
    bool AutoDelete;
    TInstallPick Pick;
    const wchar_t* InstallPath; // {W} for the test's folder
    // Expected Option1 to Option3; index 0 is the one set by "-option 1".
    bool Options[3];
};

TEST_F(CommandLine, AppliesSwitchesInOrder) {
    // Later switches override earlier ones ("-user -alluser" ends with AllUser), "/" and "-" both
    // start a switch, and upper-case spellings change nothing. An option value that is not one of
    // the accepted forms, an index outside 1 to 3, or a missing value is ignored rather than
    // refused; "+3" counts as index 3 and "-1" as true.
    const TSettingsCase cases[] = {
        {L"", 0, 0, false, TInstallPick::Unset, L"", {}},
        {L"-ad", 0, 0, true, TInstallPick::Unset, L"", {}},
        {L"/ad /user", 0, 0, true, TInstallPick::User, L"", {}},
        {L"-AD -User -SILENT", 0, 0, false, TInstallPick::Unset, L"", {}},
        {L"-startafterfinish -closeafterfinish", 0, 1, false, TInstallPick::Unset, L"", {}},
        {L"-closeafterfinish -startafterfinish", 0, 2, false, TInstallPick::Unset, L"", {}},
        {L"-user -alluser", 0, 0, false, TInstallPick::AllUser, L"", {}},
        {L"-alluser -user", 0, 0, false, TInstallPick::User, L"", {}},
        {L"-silent -start", 1, 0, false, TInstallPick::Unset, L"", {}},
        {L"-installpath {W}\\Target", 0, 0, false, TInstallPick::Unset, L"{W}\\Target", {}},
        {L"-installpath \"{W}\\with blank\\\"", 0, 0, false, TInstallPick::Unset, L"{W}\\with blank\\", {}},
        {L"-installpath %TEMP%\\Fetchora", 0, 0, false, TInstallPick::Unset, L"%TEMP%\\Fetchora", {}},
        {L"-installpath {W}\\a -installpath {W}\\b", 0, 0, false, TInstallPick::Unset, L"{W}\\b", {}},
        {L"-option 2 TRUE", 0, 0, false, TInstallPick::Unset, L"", {false, true, false}},
        {L"-option 2 yes", 0, 0, false, TInstallPick::Unset, L"", {}},
        {L"-option 1 1 -option +3 -1", 0, 0, false, TInstallPick::Unset, L"", {true, false, true}},
        {L"-option 7 true -option -1 true", 0, 0, false, TInstallPick::Unset, L"", {}},
        {L"-option 1", 0, 0, false, TInstallPick::Unset, L"", {}},
        // A value that equals a switch acts as that switch as well.
        {L"-option 1 -ad", 0, 0, true, TInstallPick::Unset, L"", {}},
    };
    // The globals outlive a case, so each case starts again from reset state and defaults.
    for (const TSettingsCase& c : cases) {
        ResetInstallerState();
        SetDefaults();
        // An optional that holds a value counts as true here, so this fails whenever the command
        // line ended the run.
        EXPECT_FALSE(Read(c.Parameters)) << "ended the program: " << ::testing::PrintToString(c.Parameters);
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.Parameters)));
        std::wstring path = c.InstallPath;
        // Only the first "{W}" of the expected path is replaced; no expected path holds more than
        // one.
        if (const size_t at = path.find(L"{W}"); at != std::wstring::npos) {
            path.replace(at, 3, Folder());
        }
        EXPECT_EQ(Wizard.StartPage, c.RunMode == 1 ? 7 : 2);
        EXPECT_EQ(AfterFinish, c.AfterFinish);
        EXPECT_EQ(AutoDelete, c.AutoDelete);
        EXPECT_EQ(::Setup.InstallPick, c.Pick);
        EXPECT_EQ(::Setup.InstallPath, path);
        EXPECT_EQ(::Setup.Option1, c.Options[0]);
        EXPECT_EQ(::Setup.Option2, c.Options[1]);
        EXPECT_EQ(::Setup.Option3, c.Options[2]);
        // None of these command lines may show a message, not even the ignored option values.
        EXPECT_TRUE(Dialogs.empty());
    }
}

TEST_F(CommandLine, RefusesBadValuesWithAMessage) {
    struct TCase {
        const wchar_t* Parameters;
        const wchar_t* Text;
    };
    // The path cases cover a missing value, a missing parent folder, paths relative to the current
    // folder or drive, and an unset environment variable. 4294967297 is 2^32 + 1, one past the
    // largest 32-bit unsigned value plus one.
    const TCase cases[] = {
        {L"-installpath", L"The provided instalation path is invalid!"},
        {L"-installpath {W}\\missing\\Target", L"The provided instalation path is invalid!"},
        {L"-installpath Target", L"The provided instalation path is invalid!"},
        // Relative to the current folder of drive C, and to the current drive.
        {L"-installpath C:Target", L"The provided instalation path is invalid!"},
        {L"-installpath \\Target", L"The provided instalation path is invalid!"},
        {L"-silent -installpath %NOSUCHVARIABLE%\\Target", L"The provided instalation path is invalid!"},
        {L"-option", L"The provided parameters are invalid!"},
        {L"-option two true", L"The provided parameters are invalid!"},
        {L"-option 1.5 true", L"The provided parameters are invalid!"},
        {L"-option 4294967297 true", L"The provided parameters are invalid!"},
        // The values are read as typed: "/2" is no number, whatever "/" means for a switch.
        {L"-option /2 true", L"The provided parameters are invalid!"},
    };
    for (const TCase& c : cases) {
        // Only the dialogs are cleared between cases; the check of InstallPath below relies on a
        // refused run never keeping the path it rejected.
        Dialogs.clear();
        EXPECT_EQ(Read(c.Parameters), ExitCommandLineRefused) << ::testing::PrintToString(c.Parameters);
        ASSERT_EQ(Dialogs.size(), 1u);
        EXPECT_EQ(Dialogs[0].Title, L"Error");
        EXPECT_EQ(Dialogs[0].Text, c.Text);
        EXPECT_EQ(::Setup.InstallPath, L"");
    }
}

TEST_F(CommandLine, HelpShowsOneDialogAndEnds) {
    // "-help" ends the run with ExitSuccess; the "-silent" after it does not stop the help dialog,
    // and the "-ad" before it has already been applied.
    EXPECT_EQ(Read(L"-ad -help -silent"), ExitSuccess);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Title, L"Help");
    EXPECT_EQ(Dialogs[0].Text, HelpText);
    EXPECT_TRUE(AutoDelete) << "switches before it were applied";
}

TEST_F(CommandLine, AFixedInstallTypeIgnoresTheTypeSwitches) {
    ::Setup.InstallSupport = TInstallSupport::ThisUser;
    ::Setup.InstallPick = TInstallPick::User;
    // With the type fixed to ThisUser, "-alluser" is neither applied nor refused.
    EXPECT_FALSE(Read(L"-alluser"));
    EXPECT_EQ(::Setup.InstallPick, TInstallPick::User);
    EXPECT_TRUE(Dialogs.empty());
}

// The first copy waits for the elevated one and ends with its exit code; a declined or
// failed elevation ends with an exit code of its own.
TEST_F(CommandLine, AllUsersWithoutAdministratorRightsRestartsElevatedAndWaits) {
    struct TCase {
        TProgramRun Run;
        UINT ExitCode;
    };
    // StartAnswer pairs the start result with the exit code of the waited-for copy: exit code 0
    // maps to ExitSuccess, 1 to ExitInstallFailed, and a cancelled or failed start to
    // ExitElevationRefused.
    const TCase cases[] = {
        {{ERROR_SUCCESS, 0}, ExitSuccess},
        {{ERROR_SUCCESS, 1}, ExitInstallFailed},
        {{ERROR_CANCELLED, std::nullopt}, ExitElevationRefused},
        {{ERROR_FILE_NOT_FOUND, std::nullopt}, ExitElevationRefused},
    };
    for (const TCase& c : cases) {
        ResetInstallerState();
        SetDefaults();
        Starts.clear();
        IsAdmin = false;
        StartAnswer = c.Run;
        EXPECT_EQ(Read(L"/alluser -installpath \"{W}\\with blank\""), c.ExitCode);
        ASSERT_EQ(Starts.size(), 1u);
        EXPECT_EQ(Starts[0].Verb, L"runas");
        EXPECT_EQ(Starts[0].FileName, InstallerExecutablePath());
        // The elevated copy gets "-alluser -force" ahead of the parameters as typed, quotes
        // included. The "-force" lets it past the running-copy check while this copy waits for it.
        EXPECT_EQ(Starts[0].Parameters, L"-alluser -force /alluser -installpath \"" + Folder() + L"\\with blank\"");
        EXPECT_EQ(Starts[0].ShowCommand, SW_SHOWNORMAL);
        EXPECT_TRUE(Starts[0].Wait);
    }
}

// A silent run asks no one: without a type it installs for all users only when elevated,
// and without "-installpath" into the default folder of its type. Whole silent runs are
// the end-to-end tests' (SetupRunTest).
TEST_F(CommandLine, ASilentRunChoosesItsTypeAndFolder) {
    struct TCase {
        TInstallPick Pick;
        const wchar_t* Path;
        bool Admin;
        TInstallPick ChosenPick;
        const wchar_t* ChosenPath;
    };
    const TCase cases[] = {
        {TInstallPick::Unset, L"", false, TInstallPick::User, L"C:\\User\\"},
        {TInstallPick::Unset, L"", true, TInstallPick::AllUser, L"C:\\All\\"},
        {TInstallPick::User, L"", true, TInstallPick::User, L"C:\\User\\"},
        {TInstallPick::AllUser, L"", false, TInstallPick::AllUser, L"C:\\All\\"},
        {TInstallPick::Unset, L"D:\\Given", false, TInstallPick::User, L"D:\\Given"},
        {TInstallPick::AllUser, L"D:\\Given", true, TInstallPick::AllUser, L"D:\\Given"},
    };
    // State is not reset between these cases; each one sets all four Setup fields and IsAdmin,
    // which is all this step reads according to the cases.
    for (const TCase& c : cases) {
        ::Setup.InstallPathAll = L"C:\\All\\";
        ::Setup.InstallPathUser = L"C:\\User\\";
        ::Setup.InstallPick = c.Pick;
        ::Setup.InstallPath = c.Path;
        IsAdmin = c.Admin;
        // Without a pick it takes User, or AllUser when elevated; an empty path becomes the
        // default folder of the chosen type, while a given path such as "D:\\Given" is kept.
        ChooseUnattendedDefaults();
        EXPECT_EQ(::Setup.InstallPick, c.ChosenPick) << int(c.Pick) << " " << c.Admin;
        EXPECT_EQ(::Setup.InstallPath, c.ChosenPath) << int(c.Pick) << " " << c.Admin;
    }
}

} // namespace
