/*
 * Tests the uninstall registry record and the install report against the shared installer state: a
 * fixture gives each test its own application name, an install folder and a record key in the
 * current user's hive, and removes that key from both hives afterwards. The tests check each
 * written value with its registry type, the size estimate, empty links, how the hive name picks
 * the hive, that deletion follows the current hive setting, and that the report is written as
 * UTF-16 with its sections in order.
 */
#include "InstallerFixture.h"

#include "installer/InstallReport.h"
#include "installer/InstallerState.h"
#include "installer/UninstallRecord.h"
#include "support/TestFiles.h"
#include "sysutil/Exceptions.h"
#include "sysutil/FileSystem.h"

#include <gtest/gtest.h>

namespace {

class InstallRecords : public InstallerFixture {
protected:
    InstallRecords() {
        SetDefaults();
        // A unique name gives each test its own key, so leftovers from one test cannot satisfy
        // another.
        App.AppName = UniqueName();
        ::Setup.InstallPath = WorkFolder() + L"\u0141ukasz\\Fetchora\\";
        CreateFolderTree(::Setup.InstallPath);
        ::Setup.RegistryRecord = UninstallKey(App.AppName);
        ::Setup.RegistryHIVE = L"HKEY_CURRENT_USER";
    }
    // Both hives are cleared because tests write the record to either one.
    ~InstallRecords() override {
        DeleteRegistryKey(HKEY_CURRENT_USER, UninstallKey(App.AppName));
        DeleteRegistryKey(HKEY_LOCAL_MACHINE, UninstallKey(App.AppName));
    }

    // The optional is empty when the value does not exist, which the EXPECT_FALSE checks rely on.
    std::optional<TRegistryValueRead> Value(const wchar_t* Name, HKEY Hive = HKEY_CURRENT_USER) {
        return ReadRegistryValue(Hive, UninstallKey(App.AppName), Name);
    }
    std::wstring Report() const { return ::Setup.InstallPath + L"InstallReport.ini"; }
};

TEST_F(InstallRecords, TheRecordHoldsEveryValueWithItsType) {
    // 2048000 bytes in the folder give an estimated size of 2048000 / 1024 = 2000.
    WriteFileBytes(::Setup.InstallPath + L"data.bin", std::string(2048000, 'x'));
    WriteUninstallRecord();

    const std::wstring exe = ::Setup.InstallPath + L"Fetchora.exe";
    ExpectRegistryValues(HKEY_CURRENT_USER, UninstallKey(App.AppName),
                         {
                             {L"DisplayIcon", REG_SZ, exe},
                             {L"DisplayName", REG_SZ, L"Quorvane Media Fetcher"},
                             {L"DisplayVersion", REG_SZ, L"1.1.0"},
                             {L"EstimatedSize", REG_DWORD, L"2000"},
                             {L"InstallLocation", REG_SZ, ::Setup.InstallPath},
                             {L"NoModify", REG_DWORD, L"1"},
                             {L"NoRepair", REG_DWORD, L"1"},
                             {L"Publisher", REG_SZ, L"Halvex Software"},
                             {L"UninstallString", REG_SZ, L"\"" + ::Setup.InstallPath + L"Uninstall.exe\""},
                             {L"URLInfoAbout", REG_SZ, App.HelpLink},
                             {L"HelpLink", REG_SZ, App.SupportLink},
                             {L"URLUpdateInfo", REG_SZ, App.UpdateLink},
                         });
    // The registry's HelpLink receives SupportLink and URLInfoAbout receives HelpLink, so the two
    // must differ for a swap to show.
    EXPECT_NE(App.HelpLink, App.SupportLink) << "HelpLink carries the contact page";
    EXPECT_FALSE(Value(L"DisplayName", HKEY_LOCAL_MACHINE));

    // Earlier files kept aside during an update are not the installation's size.
    WriteUninstallRecord(1024000);
    // Leaving out 1024000 of the 2048000 bytes gives 1024000 / 1024 = 1000.
    EXPECT_EQ(Value(L"EstimatedSize")->Number, 1000u);
}

TEST_F(InstallRecords, EmptyLinksAreNotWrittenAndWithoutUninstallerTheProductIsNamed) {
    WriteUninstallRecord();
    App.HelpLink.clear();
    App.SupportLink.clear();
    App.UpdateLink.clear();
    ::Setup.EnableUninstaller = false;
    ::Setup.InstallPath.pop_back(); // without the trailing backslash
    WriteUninstallRecord();
    // With the uninstaller disabled, the uninstall string runs the product's executable, and a
    // backslash is still put between the path and its name.
    EXPECT_EQ(Value(L"UninstallString")->Text, L"\"" + ::Setup.InstallPath + L"\\Fetchora.exe\"");
    EXPECT_EQ(Value(L"InstallLocation")->Text, ::Setup.InstallPath);
    // An earlier record's links stay where this one writes none.
    EXPECT_EQ(Value(L"URLInfoAbout")->Text, L"https://www.halvex-software.com/fetchora/");

    // A key that was never written holds no links, so none of the three may appear there.
    const std::wstring freshKey = UninstallKey(App.AppName + L"_fresh");
    ::Setup.RegistryRecord = freshKey;
    WriteUninstallRecord();
    for (const wchar_t* name : {L"URLInfoAbout", L"HelpLink", L"URLUpdateInfo"}) {
        EXPECT_FALSE(ReadRegistryValue(HKEY_CURRENT_USER, freshKey, name)) << name;
    }
    // The destructor removes only the application's own key, so this extra key is removed here.
    DeleteRegistryKey(HKEY_CURRENT_USER, freshKey);
}

TEST_F(InstallRecords, TheHiveFollowsTheRecordedName) {
    ::Setup.RegistryHIVE = L"HKEY_LOCAL_MACHINE";
    WriteUninstallRecord();
    EXPECT_TRUE(Value(L"DisplayName", HKEY_LOCAL_MACHINE));
    EXPECT_FALSE(Value(L"DisplayName", HKEY_CURRENT_USER));

    DeleteRegistryKey(HKEY_LOCAL_MACHINE, UninstallKey(App.AppName));
    ::Setup.RegistryHIVE = L"no such hive";
    WriteUninstallRecord();
    EXPECT_TRUE(Value(L"DisplayName", HKEY_CURRENT_USER)) << "the user hive is the fallback";

    ::Setup.RegistryHIVE = L"HKEY_PERFORMANCE_DATA";
    // Unlike an unknown name, this hive does not fall back to the user hive: the write fails with
    // EOSError.
    EXPECT_THROW(WriteUninstallRecord(), EOSError);
}

TEST_F(InstallRecords, DeletingTheRecordUsesItsOwnHive) {
    WriteUninstallRecord();
    ::Setup.RegistryHIVE = L"HKEY_LOCAL_MACHINE";
    WriteUninstallRecord();
    ::Setup.RegistryHIVE = L"HKEY_CURRENT_USER";
    // With the setting back on the user hive, only that copy is deleted.
    DeleteUninstallRecord();
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, UninstallKey(App.AppName)));
    EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, UninstallKey(App.AppName)));
}

TEST_F(InstallRecords, TheReportHoldsEveryKeyInUnicode) {
    ::Setup.Option2 = true;
    ::Setup.Extension3 = true;
    ::Setup.CreateDesktop = false;
    ::Setup.InstallPick = TInstallPick::User;
    // An older report in the ANSI code page is replaced whole.
    WriteFileBytes(Report(), "[Report]\r\nVersion=0.9.0\r\nNote=old\r\n");
    CurrentInstallReport().Write(Report());
    // The file starts with the UTF-16 little-endian byte order mark FF FE.
    EXPECT_EQ(FileBytes(Report()).substr(0, 2), "\xFF\xFE");
    // The old Note key is gone after the rewrite and reads back as "<missing>".
    EXPECT_EQ(ReadProfileKey(Report(), L"Report", L"Note"), L"<missing>");
    // Options and Extensions list three flags each, true only where Option2 and Extension3 were
    // set.
    ExpectProfileKeys(Report(), {
                                    {L"Report", L"File Type", L"Halvex Software Installer Report"},
                                    {L"Report", L"Installer", L"Halvex Software Installer"},
                                    {L"Report", L"Version", L"1.8.0"},
                                    {L"Report", L"Report Version", L"1.0.0"},
                                    {L"Application", L"Name", App.AppName},
                                    {L"Application", L"Install Path", ::Setup.InstallPath},
                                    {L"Application", L"Data Path", App.AppDataPath},
                                    {L"Application", L"Executable", ::Setup.InstallPath + L"Fetchora.exe"},
                                    {L"Configuration", L"Shortcut-Menu", L"1"},
                                    {L"Configuration", L"Shortcut-Desktop", L"0"},
                                    {L"Configuration", L"Options", L"false,true,false"},
                                    {L"Configuration", L"Extensions", L"false,false,true"},
                                    {L"Installation", L"Has EULA", L"1"},
                                    {L"Installation", L"User Install", L"1"},
                                    {L"Installation", L"Registry Record", ::Setup.RegistryRecord},
                                    {L"Installation", L"Registry HIVE", L"HKEY_CURRENT_USER"},
                                });
    // The sections in the order of writing.
    wchar_t sections[256] = {};
    // The names come back one after another, each ending in a NUL, with a final NUL that the
    // returned length does not count.
    const DWORD length = GetPrivateProfileSectionNamesW(sections, 256, Report().c_str());
    // The expected string takes an explicit length of 46 to keep its NULs: 7 + 12 + 14 + 13 for
    // the four names and their terminators.
    EXPECT_EQ(std::wstring(sections, length), std::wstring(L"Report\0Application\0Configuration\0Installation\0", 46));
}

} // namespace
