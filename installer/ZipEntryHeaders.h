// The check of every entry's local header against its record in the central directory, and of
// where the entries lie. The ZIP library's own consistency check refuses what common tools
// write (a data descriptor with the sizes also in the local header), and it does not tell
// where entries lie: two entries whose data overlap (one byte range extracted as many files,
// the trick of "zip bombs") must be refused before anything is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the central directory says of one entry.
struct TCentralEntry {
    uint32_t Crc = 0;
    uint64_t CompressedSize = 0;
    uint64_t Size = 0;
};

// The entry's name for a message, by its number (counted from 0 in the directory's order).
using TEntryNamer = std::function<std::wstring(uint64_t Index)>;

// The central directory's entries, in its order. Raises EError "The archive is damaged: ..."
// naming the entry when a local header disagrees with its central record (name, compression
// method, CRC-32 or sizes; a header flagged for a data descriptor may leave any of the last
// three at 0), when the data of two entries overlap or run into the directory, or when the
// directory points outside the archive. Call it only on an archive the ZIP library has opened.
std::vector<TCentralEntry> CheckEntryHeaders(const unsigned char* Data, size_t Size, const TEntryNamer& Name);
