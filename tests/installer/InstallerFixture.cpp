/*
 * Builds the fixture that the installer's tests share. The constructor installs message and
 * program-start overrides that record each call in Dialogs and Starts and answer with Answer and
 * StartAnswer. It puts every installer global back to its start value both when the fixture is
 * built and when it is torn down, so no test sees another's state. Free helpers read, write and
 * delete uninstall registry keys on the 64-bit view and read profile-file keys, and the work
 * folder is created only on first use.
 */
#include "InstallerFixture.h"

#include "installer/InstallSteps.h"
#include "installer/InstallerState.h"

// A global left out of this list keeps its value from one test to the next. IsAdmin comes back as
// true, so a test that needs a non-elevated run sets it to false itself.
void ResetInstallerState() {
    App = AppOptions{};
    Setup = InstallOptions{};
    Previous = PreviousInstall{};
    Installer = nullptr;
    CurrentStep = 0;
    InstallFailed = false;
    AfterFinish = 0;
    TitleSuffix.clear();
    Wizard = TWizardPages{};
    TempFolder.clear();
    TextColor = clBlack;
    FoundProcess = TProcess{};
    AutoDelete = false;
    ForceInstance = false;
    IsAdmin = true;
    Unattended = false;
    StartCommandLine.clear();
    ResetInstallRun();
}

InstallerFixture::InstallerFixture()
    : FMessages([this](const std::wstring& Title, const std::wstring& Text, UINT Flags) {
          Dialogs.push_back({Title, Text, Flags});
          return Answer;
      }),
      FStarts([this](const TProgramStart& Start) {
          Starts.push_back(Start);
          return StartAnswer;
      }) {
    // Runs after the overrides are built, so the reset happens while dialogs and starts are
    // already recorded.
    ResetInstallerState();
}

InstallerFixture::~InstallerFixture() {
    ResetInstallerState();
}

std::optional<UINT> InstallerFixture::ExitCodeOf(const TStartOutcome& Outcome) {
    // A start-up stage that goes on yields nothing; one that ends yields its exit code.
    return Outcome.Ends ? std::optional<UINT>(Outcome.ExitCode) : std::nullopt;
}

std::wstring InstallerFixture::UniqueName() const {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::wstring name = L"FetchoraTest";
    // Any character that is not a letter or digit becomes an underscore, e.g. a test named "A-b"
    // gives "..._A_b_" followed by the process id. The process id keeps parallel runs of the test
    // program apart.
    for (const char c : std::string(info->name())) {
        name += isalnum(static_cast<unsigned char>(c)) ? static_cast<wchar_t>(c) : L'_';
    }
    return name + L"_" + std::to_wstring(GetCurrentProcessId());
}

const std::wstring& InstallerFixture::WorkFolder() {
    // The scratch folder is made on the first call only; later calls return the same path with its
    // trailing backslash.
    if (!FScratch) {
        FScratch.emplace();
        FWorkFolder = FScratch->Path() + L"\\";
    }
    return FWorkFolder;
}

std::wstring UninstallKey(const std::wstring& AppName) {
    return L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + AppName;
}

std::optional<TRegistryValueRead> ReadRegistryValue(HKEY Hive, const std::wstring& Key, const std::wstring& Name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(Hive, Key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    TRegistryValueRead value;
    BYTE data[4096] = {};
    // One character is held back, so a string that fills the rest of the zeroed buffer still ends
    // in a zero. Types other than REG_SZ and REG_DWORD come back with empty Text and Number 0.
    DWORD size = sizeof(data) - sizeof(wchar_t);
    const LONG result = RegQueryValueExW(key, Name.c_str(), nullptr, &value.Type, data, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) {
        return std::nullopt;
    }
    if (value.Type == REG_SZ) {
        value.Text = reinterpret_cast<const wchar_t*>(data);
    } else if (value.Type == REG_DWORD) {
        value.Number = *reinterpret_cast<const DWORD*>(data);
    }
    return value;
}

void ExpectRegistryValues(HKEY Hive, const std::wstring& Key, const std::vector<TExpectedValue>& Values) {
    for (const TExpectedValue& expected : Values) {
        const auto value = ReadRegistryValue(Hive, Key, expected.Name);
        // A failing ASSERT returns only from this helper, so once one value is missing the values
        // after it are not checked.
        ASSERT_TRUE(value) << expected.Name;
        EXPECT_EQ(value->Type, expected.Type) << expected.Name;
        EXPECT_EQ(value->Type == REG_DWORD ? std::to_wstring(value->Number) : value->Text, expected.Content)
            << expected.Name;
    }
}

bool RegistryKeyExists(HKEY Hive, const std::wstring& Key) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(Hive, Key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

void WriteRegistryString(HKEY Hive, const std::wstring& Key, const std::wstring& Name, const std::wstring& Value) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(Hive, Key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegSetValueExW(key, Name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.c_str()),
                   static_cast<DWORD>((Value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void DeleteRegistryKey(HKEY Hive, const std::wstring& Key) {
    HKEY key = nullptr;
    // A key that cannot be opened is no error. The tree delete removes the subkeys and values, and
    // then the key itself is removed on the same 64-bit view.
    if (RegOpenKeyExW(Hive, Key.c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
        RegDeleteTreeW(key, nullptr);
        RegCloseKey(key);
        RegDeleteKeyExW(Hive, Key.c_str(), KEY_WOW64_64KEY, 0);
    }
}

std::wstring ReadProfileKey(const std::wstring& FileName, const std::wstring& Section, const std::wstring& Key) {
    wchar_t buffer[1024] = {};
    // The default "<missing>" marks an absent key. Values longer than 1023 characters are cut
    // short.
    GetPrivateProfileStringW(Section.c_str(), Key.c_str(), L"<missing>", buffer, 1024, FileName.c_str());
    return buffer;
}

void ExpectProfileKeys(const std::wstring& FileName, const std::vector<TExpectedProfileKey>& Keys) {
    for (const TExpectedProfileKey& key : Keys) {
        EXPECT_EQ(ReadProfileKey(FileName, key.Section, key.Key), key.Value) << key.Key;
    }
}
