/*
 * Walks the central directory from the raw bytes to find each entry's span, from its local header
 * to the end of its compressed data, and reports the first pair of spans that overlap once sorted
 * by start. Only what that needs is read: compressed size and local header offset from the central
 * record, widened from a ZIP64 extra block when full, plus the local header's name and extra
 * lengths. TReader bounds every read, so an offset from the archive that leaves the data ends in
 * Damaged.
 */
#include "installer/ZipEntryRanges.h"

#include "sysutil/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t EndSignature = 0x06054B50;
constexpr uint32_t Zip64EndSignature = 0x06064B50;
constexpr uint32_t Zip64LocatorSignature = 0x07064B50;
constexpr uint32_t CentralSignature = 0x02014B50;
constexpr uint32_t LocalSignature = 0x04034B50;
constexpr size_t EndRecordSize = 22;
constexpr size_t Zip64LocatorSize = 20;
constexpr size_t CentralRecordSize = 46;
constexpr size_t LocalHeaderSize = 30;

[[noreturn]] void Damaged() {
    throw EError(L"The archive is damaged: its directory points outside the archive.");
}

// Bounds-checked little-endian reads.
class TReader {
public:
    TReader(const unsigned char* Data, size_t Size) : FData(Data), FSize(Size) {}

    uint64_t Read(uint64_t At, size_t Bytes) const {
        // Tested as Bytes > FSize - At after At <= FSize, so that a huge offset from the archive
        // cannot wrap the sum around.
        if (At > FSize || Bytes > FSize - At) {
            Damaged();
        }
        uint64_t value = 0;
        for (size_t i = Bytes; i-- > 0;) {
            value = value << 8 | FData[At + i];
        }
        return value;
    }
    uint32_t U32(uint64_t At) const { return static_cast<uint32_t>(Read(At, 4)); }
    uint16_t U16(uint64_t At) const { return static_cast<uint16_t>(Read(At, 2)); }
    uint64_t U64(uint64_t At) const { return Read(At, 8); }
    size_t Size() const { return FSize; }

private:
    const unsigned char* FData;
    size_t FSize;
};

struct TDirectory {
    uint64_t Offset = 0;
    uint64_t Count = 0;
};

TDirectory FindDirectory(const TReader& Zip) {
    if (Zip.Size() < EndRecordSize) {
        Damaged();
    }
    // The end record is the last one that fits, before a comment of up to 64 KiB.
    const size_t lowest = Zip.Size() > EndRecordSize + 0xFFFF ? Zip.Size() - EndRecordSize - 0xFFFF : 0;
    // Scans backwards from the last place a whole end record fits, so the match nearest the end is
    // taken.
    for (size_t at = Zip.Size() - EndRecordSize + 1; at-- > lowest;) {
        if (Zip.U32(at) != EndSignature) {
            continue;
        }
        TDirectory directory{Zip.U32(at + 16), Zip.U16(at + 10)};
        // With a ZIP64 locator just before the end record, the 64-bit offset and count of the
        // ZIP64 end record replace the classic ones.
        if (at >= Zip64LocatorSize && Zip.U32(at - Zip64LocatorSize) == Zip64LocatorSignature) {
            const uint64_t end64 = Zip.U64(at - Zip64LocatorSize + 8);
            if (Zip.U32(end64) != Zip64EndSignature) {
                Damaged();
            }
            directory = {Zip.U64(end64 + 48), Zip.U64(end64 + 32)};
        }
        return directory;
    }
    Damaged();
}

struct TRange {
    uint64_t Begin;
    uint64_t End;
    uint64_t Entry;
};

// The 64-bit sizes and offset of a central record whose 32-bit fields are full.
void ReadZip64Extra(const TReader& Zip, uint64_t Extra, uint64_t ExtraEnd, uint64_t& Compressed, uint64_t& Offset,
                    bool SizeFull) {
    // Steps over extra blocks by their length fields until the first ZIP64 block, or until fewer
    // than 4 bytes remain.
    while (Extra + 4 <= ExtraEnd) {
        const uint16_t id = Zip.U16(Extra);
        const uint16_t length = Zip.U16(Extra + 2);
        if (id == 0x0001) {
            uint64_t field = Extra + 4;
            // The ZIP64 block holds only the full fields, in the order size, compressed size,
            // offset: with size and offset full and compressed size not, the offset is read at
            // Extra + 12.
            if (SizeFull) {
                field += 8; // the uncompressed size comes first
            }
            if (Compressed == 0xFFFFFFFF) {
                Compressed = Zip.U64(field);
                field += 8;
            }
            if (Offset == 0xFFFFFFFF) {
                Offset = Zip.U64(field);
            }
            return;
        }
        Extra += 4 + uint64_t{length};
    }
}

} // namespace

std::optional<std::pair<uint64_t, uint64_t>> FindOverlappingEntries(const unsigned char* Data, size_t Size) {
    const TReader zip(Data, Size);
    const TDirectory directory = FindDirectory(zip);
    std::vector<TRange> ranges;
    // Capped by how many 46-byte records fit in the data, so a forged count cannot force a huge
    // allocation.
    ranges.reserve(static_cast<size_t>(std::min<uint64_t>(directory.Count, Size / CentralRecordSize)));
    uint64_t at = directory.Offset;
    for (uint64_t entry = 0; entry < directory.Count; ++entry) {
        if (zip.U32(at) != CentralSignature) {
            Damaged();
        }
        uint64_t compressed = zip.U32(at + 20);
        // Only whether the uncompressed size is full matters, since that shifts the ZIP64 layout;
        // its value is never needed.
        const bool sizeFull = zip.U32(at + 24) == 0xFFFFFFFF;
        const uint64_t nameLength = zip.U16(at + 28);
        const uint64_t extraLength = zip.U16(at + 30);
        const uint64_t commentLength = zip.U16(at + 32);
        uint64_t offset = zip.U32(at + 42);
        const uint64_t extra = at + CentralRecordSize + nameLength;
        ReadZip64Extra(zip, extra, extra + extraLength, compressed, offset, sizeFull);
        if (zip.U32(offset) != LocalSignature) {
            Damaged();
        }
        const uint64_t begin = offset;
        // The local header's name and extra lengths, at bytes 26 and 28, decide where the data
        // begins; they may differ from the central record's.
        const uint64_t dataStart = offset + LocalHeaderSize + zip.U16(offset + 26) + zip.U16(offset + 28);
        // Ordered so that dataStart + compressed cannot wrap around before it is compared with
        // Size.
        if (dataStart > Size || compressed > Size - dataStart) {
            Damaged();
        }
        ranges.push_back({begin, dataStart + compressed, entry});
        // The next record follows this one's extra field and comment.
        at = extra + extraLength + commentLength;
    }
    std::sort(ranges.begin(), ranges.end(), [](const TRange& A, const TRange& B) { return A.Begin < B.Begin; });
    // After sorting, any overlap shows between some pair of neighbours, so one pass finds one; the
    // smaller entry number is returned first.
    for (size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[i].Begin < ranges[i - 1].End) {
            return std::make_pair(std::min(ranges[i - 1].Entry, ranges[i].Entry),
                                  std::max(ranges[i - 1].Entry, ranges[i].Entry));
        }
    }
    return std::nullopt;
}
