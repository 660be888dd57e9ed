// A small but real installation in the Wine prefix, as the installer leaves one behind: a
// folder whose path holds characters outside the ANSI code page (Łukasz 张三), a few files, a
// dummy "Uninstall.exe", the report "InstallReport.ini" (UTF-16 with a byte-order mark), the
// list of installed files, two shortcuts, an uninstall record under HKEY_CURRENT_USER and a
// data folder where the installer puts the product's. The product's name is unique to the test
// process unless a test names it, and everything is removed again on destruction.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

class TFixtureInstallation {
public:
    // Report values by "Section/Key", replacing the ones the installation would record.
    using TOverrides = std::map<std::wstring, std::wstring>;

    // An ANSI report cannot hold every character, so its folder is named in plain ASCII. A long
    // folder lies deeper than the plain file functions reach (MAX_PATH); it has no shortcuts.
    explicit TFixtureInstallation(const TOverrides& Overrides = {}, bool Utf16Report = true,
                                  const std::wstring& ProductName = L"", bool LongFolder = false);
    ~TFixtureInstallation();
    TFixtureInstallation(const TFixtureInstallation&) = delete;
    TFixtureInstallation& operator=(const TFixtureInstallation&) = delete;

    // Writes the report again with other values.
    void WriteReport(const TOverrides& Overrides, bool Utf16Report = true) const;
    // Writes the list of installed files again with other text (UTF-8 here, UTF-16 there).
    void WriteList(const std::string& Text) const;

    const std::wstring& Base() const { return FBase; }       // holds everything but links and key
    const std::wstring& Folder() const { return FFolder; }   // the installation folder
    const std::wstring& DataFolder() const { return FData; } // the product's data folder
    const std::wstring& Name() const { return FName; }
    std::wstring SelfPath() const { return FFolder + L"\\Uninstall.exe"; }
    std::wstring Executable() const { return FFolder + L"\\Fetchora.exe"; }
    std::wstring ListPath() const { return FFolder + L"\\InstalledFiles.lst"; }
    // The files the list names, relative to Folder().
    static std::vector<std::wstring> InstalledFiles();
    std::wstring MenuLink() const;
    std::wstring DesktopLink() const;
    std::wstring RecordKey() const; // below HKEY_CURRENT_USER

    bool RecordExists() const;
    // Every part of the installation is still there.
    bool Intact() const;
    // What the uninstaller leaves for its own deletion: the folder holds only Uninstall.exe,
    // the shortcuts and the record are gone.
    bool RemovedButSelf() const;

private:
    std::wstring FName;
    std::wstring FBase;
    std::wstring FFolder;
    std::wstring FData;
};

// Test helpers on real files.
bool PathExists(const std::wstring& Path);
// A fresh folder below the temporary folder, unique to the process and the tag.
std::wstring UniqueTempFolder(const std::wstring& Tag);
// Removes a folder tree of a test, whatever is left in it.
void RemoveTestTree(const std::wstring& Path);
// Makes Link a junction to Target (an existing folder); false when the system cannot.
bool MakeJunction(const std::wstring& Link, const std::wstring& Target);
