// A file that an update replaces is first renamed aside beside itself, as
// "<file>.old-<process>-<number>", and deleted once the run is committed. One that a program
// still holds open stays behind until the next restart, or until the next installation over
// the folder or the uninstaller removes it: exactly those names beside a listed file, never any
// other file.
#pragma once

#include "installer/shared/InstalledFiles.h"

#include <cstdint>
#include <string>
#include <vector>

class TLinkSafeFolder;

// The name that the Number-th file set aside by the process Process takes beside Path.
std::wstring SetAsideName(const std::wstring& Path, uint32_t Process, uint32_t Number);

// The set-aside files, not folders, that lie beside the listed files of Folder, each relative to
// Folder. Each folder is read once, however many listed files it holds; one that cannot be read
// has none.
std::vector<std::wstring> SetAsideFilesOf(const TLinkSafeFolder& Folder, const std::vector<TInstalledItem>& Listed);
