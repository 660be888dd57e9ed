/*
 * Tests FindPreviousInstall against real uninstall records. The records are written under a name
 * of this test's own in both the user and the machine hive and deleted when the fixture ends. Each
 * test writes one or two records and sets the globals it needs, then calls the stage and checks
 * what comes back. The checks cover the Previous record, the install paths and type, TitleSuffix,
 * and any question or elevated restart the fixture recorded. Version comparisons are made against
 * the installer's own version, which the cases show to be 1.1.0.
 */
#include "InstallerFixture.h"

#include "installer/InstallerCommandLine.h"
#include "installer/InstallerState.h"
#include "installer/PreviousInstall.h"

#include <gtest/gtest.h>

namespace {

class PreviousInstallation : public InstallerFixture {
protected:
    PreviousInstallation() {
        SetDefaults();
        App.AppName = UniqueName();
        // A copy of the options after SetDefaults, used to check the paths a missing record value
        // leaves alone.
        Defaults = ::Setup;
    }
    // Both hives are cleaned so that a record survives neither a passing nor a failing test.
    ~PreviousInstallation() override {
        DeleteRegistryKey(HKEY_LOCAL_MACHINE, UninstallKey(App.AppName));
        DeleteRegistryKey(HKEY_CURRENT_USER, UninstallKey(App.AppName));
    }

    // An empty Location or Version leaves that value out, so a record can lack it. Publisher is
    // always written, so the key exists even then.
    void Record(HKEY Hive, const std::wstring& Location, const std::wstring& Version) {
        WriteRegistryString(Hive, UninstallKey(App.AppName), L"Publisher", L"Halvex Software");
        if (!Location.empty()) {
            WriteRegistryString(Hive, UninstallKey(App.AppName), L"InstallLocation", Location);
        }
        if (!Version.empty()) {
            WriteRegistryString(Hive, UninstallKey(App.AppName), L"DisplayVersion", Version);
        }
    }

    InstallOptions Defaults;
};

TEST_F(PreviousInstallation, NothingChangesWithoutARecord) {
    // A record in the user hive is not searched when only all-users installations are allowed.
    Record(HKEY_CURRENT_USER, WorkFolder(), L"1.1.0");
    ::Setup.InstallSupport = TInstallSupport::AllUser;
    ::Setup.InstallPick = TInstallPick::AllUser;
    EXPECT_EQ(ExitCodeOf(FindPreviousInstall()), std::nullopt);
    EXPECT_FALSE(Previous.Exists);
    EXPECT_EQ(::Setup.InstallPath, L"");
    EXPECT_EQ(::Setup.InstallPathAll, Defaults.InstallPathAll);
    EXPECT_EQ(TitleSuffix, L"");
    EXPECT_EQ(::Setup.InstallSupport, TInstallSupport::AllUser);
    EXPECT_TRUE(Dialogs.empty());
}

TEST_F(PreviousInstallation, AUserRecordMakesAnUpdateOfThatType) {
    Record(HKEY_CURRENT_USER, WorkFolder(), L"1.1.0");
    EXPECT_EQ(ExitCodeOf(FindPreviousInstall()), std::nullopt);
    EXPECT_TRUE(Previous.Exists);
    EXPECT_EQ(Previous.Kind, TInstallSupport::ThisUser);
    EXPECT_EQ(Previous.InstallPath, WorkFolder());
    EXPECT_EQ(Previous.Version.ToString(true), L"1.1.0.0");
    EXPECT_EQ(::Setup.InstallPath, WorkFolder());
    EXPECT_EQ(::Setup.InstallPathAll, WorkFolder());
    EXPECT_EQ(::Setup.InstallPathUser, WorkFolder());
    EXPECT_FALSE(::Setup.AllowCustomPath) << "the folder exists";
    EXPECT_EQ(TitleSuffix, L" - Update to new version");
    EXPECT_EQ(::Setup.InstallSupport, TInstallSupport::ThisUser);
    EXPECT_EQ(::Setup.InstallPick, TInstallPick::User);
    EXPECT_TRUE(Dialogs.empty()) << "an equal version asks nothing";
}

TEST_F(PreviousInstallation, TheMachineRecordWinsAndMissingValuesKeepTheDefaults) {
    Record(HKEY_CURRENT_USER, WorkFolder(), L"");
    // With records in both hives the machine record wins; its missing location leaves the default
    // paths and a changeable path.
    Record(HKEY_LOCAL_MACHINE, L"", L"");
    EXPECT_EQ(ExitCodeOf(FindPreviousInstall()), std::nullopt);
    EXPECT_TRUE(Previous.Exists);
    EXPECT_EQ(Previous.Kind, TInstallSupport::AllUser);
    EXPECT_EQ(::Setup.InstallPath, L"");
    EXPECT_EQ(::Setup.InstallPathAll, Defaults.InstallPathAll);
    EXPECT_TRUE(::Setup.AllowCustomPath);
    EXPECT_EQ(::Setup.InstallSupport, TInstallSupport::AllUser);
    EXPECT_EQ(::Setup.InstallPick, TInstallPick::AllUser);
    EXPECT_EQ(TitleSuffix, L" - Update to new version");
}

TEST_F(PreviousInstallation, AMissingFolderStaysMovable) {
    // A recorded folder that does not exist is still taken as the path but stays changeable.
    Record(HKEY_CURRENT_USER, WorkFolder() + L"gone\\", L"1.0");
    EXPECT_EQ(ExitCodeOf(FindPreviousInstall()), std::nullopt);
    EXPECT_EQ(::Setup.InstallPath, WorkFolder() + L"gone\\");
    EXPECT_TRUE(::Setup.AllowCustomPath);
}

TEST_F(PreviousInstallation, ANewerVersionAsksFirst) {
    // Force: another copy ran and "-force" took effect; Parameters: the run's own switches.
    struct TCase {
        const wchar_t* Version;
        bool Force;
        const wchar_t* Parameters;
        int Answer;
        bool Asked;
        std::optional<UINT> ExitCode;
    };
    const TCase cases[] = {
        {L"1.2.0", false, L"", IDYES, true, std::nullopt},
        {L"1.2.0", false, L"", IDNO, true, ExitNotContinued},
        {L"1.1.0.1", false, L"", IDNO, true, ExitNotContinued},
        {L"1.2.0", true, L"", IDNO, false, std::nullopt},
        // "-force" answers the question with yes, as the help promises.
        {L"1.2.0", false, L"-silent /force", IDNO, false, std::nullopt},
        {L"1.1.0", false, L"", IDNO, false, std::nullopt},
        {L"1.0.9", false, L"", IDNO, false, std::nullopt},
    };
    for (const TCase& c : cases) {
        ResetInstallerState();
        SetDefaults();
        // ResetInstallerState clears App, so the name is set again; UniqueName is the same in
        // every case, so each Record rewrites one key.
        App.AppName = UniqueName();
        Dialogs.clear();
        Record(HKEY_CURRENT_USER, WorkFolder(), c.Version);
        ForceInstance = c.Force;
        StartCommandLine = std::wstring(L"Setup.exe ") + c.Parameters;
        Answer = c.Answer;
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.Version) + L" " + c.Parameters));
        EXPECT_EQ(ExitCodeOf(FindPreviousInstall()), c.ExitCode);
        ASSERT_EQ(Dialogs.size(), c.Asked ? 1u : 0u);
        if (c.Asked) {
            EXPECT_EQ(Dialogs[0].Title, L"Installed version is newer");
            EXPECT_EQ(Dialogs[0].Text, L"The version of this application you are installing is older than the present "
                                       L"version on this computer. Continue anyways?");
            EXPECT_EQ(Dialogs[0].Flags & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        }
        // A run that ends keeps the default type Both; one that goes on has switched to ThisUser
        // from the user record.
        EXPECT_EQ(::Setup.InstallSupport, c.ExitCode ? TInstallSupport::Both : TInstallSupport::ThisUser);
    }
}

TEST_F(PreviousInstallation, AMachineRecordRestartsElevatedForAUser) {
    // Not elevated with a machine record: the stage restarts itself with "runas", waits, and maps
    // the elevated copy's exit code 1 to ExitInstallFailed.
    IsAdmin = false;
    Record(HKEY_LOCAL_MACHINE, WorkFolder(), L"1.1.0");
    // Handed on as typed: the elevated copy refuses "/2" as this one would have.
    StartCommandLine = L"Setup.exe /silent -option /2 true";
    StartAnswer = {ERROR_SUCCESS, 1};
    EXPECT_EQ(ExitCodeOf(FindPreviousInstall()), ExitInstallFailed) << "the elevated copy's exit code";
    ASSERT_EQ(Starts.size(), 1u);
    EXPECT_EQ(Starts[0].Verb, L"runas");
    EXPECT_TRUE(Starts[0].Wait);
    // "-alluser -force" goes ahead of everything after the program name, unchanged.
    EXPECT_EQ(Starts[0].Parameters, L"-alluser -force /silent -option /2 true");
    EXPECT_EQ(::Setup.InstallPick, TInstallPick::Unset) << "left to the elevated copy";
}

// A version that cannot be read is unknown: the run is an update all the same, and asks
// nothing, whatever numbers came before the unreadable part.
TEST_F(PreviousInstallation, AnUnreadableVersionIsUnknown) {
    // Each spelling reads as version 0.0.0.0. The dialogs are not cleared between cases, so the
    // single check after the loop covers all three.
    for (const wchar_t* version : {L"1.x", L"9..1", L"v2"}) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(version)));
        ResetInstallerState();
        SetDefaults();
        App.AppName = UniqueName();
        Record(HKEY_CURRENT_USER, WorkFolder(), version);
        EXPECT_EQ(ExitCodeOf(FindPreviousInstall()), std::nullopt);
        EXPECT_TRUE(Previous.Exists);
        EXPECT_EQ(Previous.Version.ToString(true), L"0.0.0.0");
        EXPECT_EQ(::Setup.InstallPick, TInstallPick::User);
        EXPECT_EQ(TitleSuffix, L" - Update to new version");
    }
    EXPECT_TRUE(Dialogs.empty());
}

} // namespace
