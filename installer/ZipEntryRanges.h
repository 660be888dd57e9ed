// Where each entry of a ZIP archive lies: its local header, name, extra field and data. The
// ZIP library does not tell, and two entries whose data overlap (one byte range extracted as
// many files, the trick of "zip bombs") must be refused before anything is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

// The numbers (counted from 0, in the central directory's order) of two entries whose byte
// ranges overlap, or nothing. Raises EError when the directory cannot be walked; call it only
// on an archive the ZIP library has opened with its consistency checks.
std::optional<std::pair<uint64_t, uint64_t>> FindOverlappingEntries(const unsigned char* Data, size_t Size);
