// Writing a file whole: it holds either its earlier content or all of the new one, never a
// part, whatever goes wrong on the way. And reading one whole, at any path length.
#pragma once

#include <cstddef>
#include <string>

// Writes Data into a new file beside FileName and then puts that file in FileName's place.
// A link at FileName is replaced, never followed. Raises EOSError when the file cannot be
// written or put in place; FileName is then as it was and no other file is left.
void WriteWholeFile(const std::wstring& FileName, const void* Data, size_t Size);

// The whole content of FileName. Raises EOSError when the file cannot be opened or read, and
// when it holds more than MaxSize bytes (ERROR_FILE_TOO_LARGE).
std::string ReadWholeFile(const std::wstring& FileName, size_t MaxSize);
