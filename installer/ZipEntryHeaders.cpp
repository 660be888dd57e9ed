/*
 * Walks a ZIP archive's central directory straight from its bytes, pairing each record with the
 * local header it points to and collecting the CRC-32 and sizes the directory gives. FindDirectory
 * locates the end record, or the ZIP64 one when a locator sits just before it. ReadHeader and
 * ReadZip64Extra decode one header of either kind, and Disagreement compares the pair.
 * RefuseOverlaps looks at all entries' byte ranges once the walk is done. Every read goes through
 * TReader, so any offset taken from the archive that leaves the buffer ends in Damaged instead of
 * a read past the end.
 */
#include "installer/ZipEntryHeaders.h"

#include "sysutil/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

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
constexpr uint16_t DataDescriptorFlag = 0x0008;
constexpr uint16_t Zip64ExtraId = 0x0001;
constexpr uint64_t Full32 = 0xFFFFFFFF;

[[noreturn]] void Damaged() {
    throw EError(L"The archive is damaged: its directory points outside the archive.");
}

// Bounds-checked little-endian reads.
class TReader {
public:
    TReader(const unsigned char* Data, size_t Size) : FData(Data), FSize(Size) {}

    const unsigned char* Bytes(uint64_t At, uint64_t Count) const {
        // Tested as Count > FSize - At, once At <= FSize is known, so that At + Count cannot wrap
        // around for huge 64-bit offsets taken from the archive.
        if (At > FSize || Count > FSize - At) {
            Damaged();
        }
        return FData + At;
    }
    uint64_t Read(uint64_t At, size_t Count) const {
        const unsigned char* bytes = Bytes(At, Count);
        uint64_t value = 0;
        // Builds the value from the last byte down, so the bytes 01 02 yield 0x0201, the
        // little-endian reading.
        for (size_t i = Count; i-- > 0;) {
            value = value << 8 | bytes[i];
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
    // Scans backwards from the last position where a whole end record fits, so the match nearest
    // the end of the data wins.
    for (size_t at = Zip.Size() - EndRecordSize + 1; at-- > lowest;) {
        if (Zip.U32(at) != EndSignature) {
            continue;
        }
        // These 32- and 16-bit values are replaced by 64-bit ones when a ZIP64 locator lies right
        // before the end record.
        TDirectory directory{Zip.U32(at + 16), Zip.U16(at + 10)};
        if (at >= Zip64LocatorSize && Zip.U32(at - Zip64LocatorSize) == Zip64LocatorSignature) {
            // The locator gives the ZIP64 end record's offset; that record's fields at 48 and 32
            // supply the directory offset and the entry count.
            const uint64_t end64 = Zip.U64(at - Zip64LocatorSize + 8);
            if (Zip.U32(end64) != Zip64EndSignature) {
                Damaged();
            }
            directory = {Zip.U64(end64 + 48), Zip.U64(end64 + 32)};
        }
        return directory;
    }
    // Reached when no end signature lies in the searched span, which includes data that is no ZIP
    // archive at all.
    Damaged();
}

// The fields a local header and a central record share.
struct THeader {
    uint16_t Flags = 0;
    uint16_t Method = 0;
    uint32_t Crc = 0;
    uint64_t Compressed = 0;
    uint64_t Size = 0;
    uint64_t Name = 0; // where the name begins
    uint64_t NameLength = 0;
    uint64_t Extra = 0; // where the extra field begins
    uint64_t ExtraLength = 0;
};

// A central record holds the shared fields two bytes later than a local header, after the
// version that made it.
THeader ReadHeader(const TReader& Zip, uint64_t At, uint64_t Shift, uint64_t FixedSize) {
    // Sizes are read as 32-bit fields here; ReadZip64Extra widens those that are full. Shift is 2
    // for a central record and 0 for a local header. After FixedSize bytes come the name, then the
    // extra field: a central record at 1000 with a 10-byte name has its extra field at 1056.
    THeader header;
    header.Flags = Zip.U16(At + Shift + 6);
    header.Method = Zip.U16(At + Shift + 8);
    header.Crc = Zip.U32(At + Shift + 14);
    header.Compressed = Zip.U32(At + Shift + 18);
    header.Size = Zip.U32(At + Shift + 22);
    header.NameLength = Zip.U16(At + Shift + 26);
    header.ExtraLength = Zip.U16(At + Shift + 28);
    header.Name = At + FixedSize;
    header.Extra = header.Name + header.NameLength;
    return header;
}

// Replaces each full 32-bit field by the next value of the ZIP64 extra field, which holds
// only those, in the order the format gives (size, compressed size, offset).
void ReadZip64Extra(const TReader& Zip, const THeader& Header, std::initializer_list<uint64_t*> Fields) {
    const uint64_t end = Header.Extra + Header.ExtraLength;
    for (uint64_t extra = Header.Extra; extra + 4 <= end; extra += 4 + uint64_t{Zip.U16(extra + 2)}) {
        if (Zip.U16(extra) != Zip64ExtraId) {
            continue;
        }
        // Clamped to the extra field's end, so a block that claims more length than remains cannot
        // pull values from beyond it; a value whose 8 bytes do not fit keeps its full 32-bit
        // value.
        const uint64_t fieldEnd = std::min(end, extra + 4 + Zip.U16(extra + 2));
        uint64_t field = extra + 4;
        // Each full value takes the next 8 bytes in turn: with size and offset full and compressed
        // size not, the first 8 bytes become the size and the next 8 the offset.
        for (uint64_t* value : Fields) {
            if (*value == Full32 && field + 8 <= fieldEnd) {
                *value = Zip.U64(field);
                field += 8;
            }
        }
        // Only the first ZIP64 block is used.
        return;
    }
}

// What the local header says otherwise than the central record, or nothing.
std::wstring Disagreement(const TReader& Zip, const THeader& Central, const THeader& Local) {
    // A header written before its data was known may leave what the data descriptor after
    // the data holds at 0; common tools fill in the sizes all the same.
    const bool deferred = (Local.Flags & DataDescriptorFlag) != 0;
    // A zero local value passes only under the data descriptor flag; any nonzero value must match
    // the central record exactly.
    const auto agree = [deferred](uint64_t LocalValue, uint64_t CentralValue) {
        return LocalValue == CentralValue || (deferred && LocalValue == 0);
    };
    // The lengths are compared first, so memcmp never reads past the shorter name; both Bytes
    // calls also check that the names lie inside the archive.
    if (Local.NameLength != Central.NameLength ||
        std::memcmp(Zip.Bytes(Local.Name, Local.NameLength), Zip.Bytes(Central.Name, Central.NameLength),
                    Local.NameLength) != 0) {
        return L"its name";
    }
    if (Local.Method != Central.Method) {
        return L"its compression method";
    }
    if (!agree(Local.Crc, Central.Crc)) {
        return L"its CRC-32";
    }
    if (!agree(Local.Compressed, Central.Compressed)) {
        return L"its compressed size";
    }
    if (!agree(Local.Size, Central.Size)) {
        return L"its size";
    }
    return {};
}

struct TRange {
    uint64_t Begin; // the local header
    uint64_t End;   // the end of the data
    uint64_t Entry;
};

void RefuseOverlaps(std::vector<TRange> Ranges, const TEntryNamer& Name) {
    // Once the ranges are sorted by start, any two that overlap imply an overlapping pair of
    // neighbours, so one pass suffices; the pair named is that neighbour pair.
    std::sort(Ranges.begin(), Ranges.end(), [](const TRange& A, const TRange& B) { return A.Begin < B.Begin; });
    for (size_t i = 1; i < Ranges.size(); ++i) {
        if (Ranges[i].Begin < Ranges[i - 1].End) {
            const uint64_t first = std::min(Ranges[i - 1].Entry, Ranges[i].Entry);
            const uint64_t second = std::max(Ranges[i - 1].Entry, Ranges[i].Entry);
            throw EError(L"The archive is damaged: the data of the entries '" + Name(first) + L"' and '" +
                         Name(second) + L"' overlap.");
        }
    }
}

} // namespace

std::vector<TCentralEntry> CheckEntryHeaders(const unsigned char* Data, size_t Size, const TEntryNamer& Name) {
    const TReader zip(Data, Size);
    const TDirectory directory = FindDirectory(zip);
    // Capped by how many 46-byte records the data could hold, so a forged entry count cannot force
    // a huge allocation.
    const size_t expected = static_cast<size_t>(std::min<uint64_t>(directory.Count, Size / CentralRecordSize));
    std::vector<TCentralEntry> entries;
    entries.reserve(expected);
    std::vector<TRange> ranges;
    ranges.reserve(expected);
    uint64_t at = directory.Offset;
    for (uint64_t entry = 0; entry < directory.Count; ++entry) {
        if (zip.U32(at) != CentralSignature) {
            Damaged();
        }
        THeader central = ReadHeader(zip, at, 2, CentralRecordSize);
        uint64_t offset = zip.U32(at + 42);
        // The central record may widen both sizes and the local header offset; the local header's
        // block below holds only the two sizes.
        ReadZip64Extra(zip, central, {&central.Size, &central.Compressed, &offset});
        if (zip.U32(offset) != LocalSignature) {
            Damaged();
        }
        THeader local = ReadHeader(zip, offset, 0, LocalHeaderSize);
        ReadZip64Extra(zip, local, {&local.Size, &local.Compressed});
        const std::wstring disagreement = Disagreement(zip, central, local);
        if (!disagreement.empty()) {
            throw EError(L"The archive is damaged: the local header of the entry '" + Name(entry) +
                         L"' disagrees with the central directory about " + disagreement + L".");
        }
        // The data follows the local header's own name and extra field, whose lengths may differ
        // from those in the central record.
        const uint64_t dataStart = local.Extra + local.ExtraLength;
        if (dataStart > Size || central.Compressed > Size - dataStart) {
            Damaged();
        }
        // The central directory bounds every entry's data from above.
        if (dataStart + central.Compressed > directory.Offset) {
            throw EError(L"The archive is damaged: the data of the entry '" + Name(entry) +
                         L"' runs into the central directory.");
        }
        // The range starts at the local header, so data that covers another entry's header also
        // counts as an overlap.
        ranges.push_back({offset, dataStart + central.Compressed, entry});
        entries.push_back({central.Crc, central.Compressed, central.Size});
        // The next record follows this one's extra field and its comment, whose length is at byte
        // 32.
        at = central.Extra + central.ExtraLength + zip.U16(at + 32);
    }
    RefuseOverlaps(std::move(ranges), Name);
    return entries;
}
