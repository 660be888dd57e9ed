// Whole files for tests: written and read back byte for byte, long paths included.
#pragma once

#include <string>

// Writes Bytes as the whole file, replacing any there; throws when the file cannot be written.
void WriteFileBytes(const std::wstring& Path, const std::string& Bytes);

// The whole content of a file, or "(unreadable)". Others may have it open for writing, as a
// log is while its program runs.
std::string FileBytes(const std::wstring& Path);
