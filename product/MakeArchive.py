#!/usr/bin/env python3
"""Builds the product archive that the installer carries.

    MakeArchive.py OUTPUT.zip INPUT...

Each INPUT is a file (stored at the archive's root under its own name) or a folder (its
contents stored with their relative paths). A single INPUT that is a .zip archive is
checked and copied as it is. Entries are compressed with Deflate; the installer reads
only stored and Deflate entries, so a ready-made archive using anything else is refused.

The archive is checked by the installer's own rules, so that the build never embeds what the
installer then refuses: every entry name, no name twice (Windows does not tell letter case
apart), none of the installer's own files, and every local header against the central
directory. A link inside a payload folder is refused too: it would put the content of whatever
host file it reaches into the archive.
"""
import os
import shutil
import stat
import struct
import sys
import zipfile
import zlib

READABLE_METHODS = {zipfile.ZIP_STORED: "stored", zipfile.ZIP_DEFLATED: "Deflate"}

# The installer's own files in the installation folder (OwnFileNames in installer/InstallRun.cpp).
OWN_FILES = ("InstallReport.ini", "InstalledFiles.lst", "Uninstall.exe")

# The installer's entry-name rules, the same as installer/ArchiveEntryName.cpp and
# sysutil/FileNameRules.cpp; a change there belongs here as well.
#  - '/' and '\' separate names; the entry may not be empty, start with a separator
#    (absolute, UNC or device path) or hold ':' (a drive or an alternate data stream);
#  - leading "./" components are dropped, and an entry of nothing else is the installation
#    folder itself, which has nothing to create;
#  - no other name may be empty (two separators in a row), "." or "..";
#  - no name may hold a control character (0x00-0x1F, 0x7F) or one of <>"|?*;
#  - no name may end in a dot or blank, which Windows drops;
#  - no name may be longer than 255 characters;
#  - no name may be a reserved device name, in any letter case, also with an extension and
#    with blanks before it: CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1-COM9, LPT1-LPT9, the
#    superscript digits one to three counting as digits.
MAX_NAME_LENGTH = 255
SEPARATORS = "/\\"
FORBIDDEN_CHARACTERS = '<>:"/\\|?*'
DEVICE_NAMES = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}
DEVICE_DIGITS = "123456789\u00b9\u00b2\u00b3"


def is_control(character):
    return ord(character) < 0x20 or ord(character) == 0x7F


def ascii_upper(text):
    # Device names are matched in ASCII letter case only, as Windows does.
    return "".join(chr(ord(c) - 32) if "a" <= c <= "z" else c for c in text)


def is_reserved_device_name(name):
    base = ascii_upper(name.split(".", 1)[0].rstrip(" "))
    return base in DEVICE_NAMES or (len(base) == 4 and base[:3] in ("COM", "LPT") and base[3] in DEVICE_DIGITS)


def name_problem(name):
    """What is wrong with one name of an entry, or None."""
    if not name:
        return "has an empty folder name"
    if any(is_control(c) for c in name):
        return "contains a control character"
    for c in name:
        if c in FORBIDDEN_CHARACTERS:
            return f"contains the character {c!r}, which a file name cannot hold"
    if name in (".", ".."):
        return f"has the relative path component {name!r}"
    if name[-1] in ". ":
        return f"has the name {name!r}, which ends in a dot or blank that Windows would drop"
    if len(name) > MAX_NAME_LENGTH:
        return f"has a name longer than {MAX_NAME_LENGTH} characters"
    if is_reserved_device_name(name):
        return f"uses the reserved device name {name!r}"
    return None


def without_current_folder(entry):
    """The entry without its leading "./" components (bsdtar writes them when it packs a folder's
    contents given as "."); empty when the entry names the installation folder itself."""
    while len(entry) >= 2 and entry[0] == "." and entry[1] in SEPARATORS:
        entry = entry[2:]
    return entry


def entry_problem(entry):
    """What the installer would refuse about an archive entry name, or None."""
    if not entry:
        return "has an empty name"
    if entry[0] in SEPARATORS:
        return "is an absolute path"
    if ":" in entry:
        return "names a drive or an alternate data stream (':')"
    body = without_current_folder(entry)
    if not body:
        return None
    body = body[:-1] if body[-1] in SEPARATORS else body
    for name in body.replace("\\", "/").split("/"):
        problem = name_problem(name)
        if problem:
            return problem
    return None


def check_entry(entry, origin):
    problem = entry_problem(entry)
    if problem:
        fail(f"{origin}: the archive entry {entry!r} {problem}; the installer would refuse it")


def fail(message):
    sys.exit(f"MakeArchive: {message}")


def name_key(path):
    """A relative path as Windows compares it: either separator, any letter case."""
    # Upper-cased letter by letter, as the installer does: 'ß' stays, it does not become 'SS'.
    upper = "".join(c.upper() if len(c.upper()) == 1 else c for c in path)
    return upper.replace("\\", "/").rstrip("/")


OWN_FILE_KEYS = {name_key(name): name for name in OWN_FILES}


class EntryNames:
    """The installer's checks of an archive's names taken together (installer/ZipArchive.cpp)."""

    def __init__(self):
        self.kinds = {}  # name key -> it is a folder
        self.names = {}  # name key -> the entry's name

    def add(self, entry, origin):
        check_entry(entry, origin)
        path = without_current_folder(entry)
        if not path:
            return
        key = name_key(path)
        levels = key.split("/")
        for depth in range(1, len(levels) + 1):
            folder = depth < len(levels) or entry[-1] in SEPARATORS
            self.claim(entry, path, "/".join(levels[:depth]), folder, origin)
        if key in self.names:
            earlier = self.names[key]
            second = "" if earlier == entry else f", the second time as {entry!r}, which names the same file on Windows"
            fail(f"{origin}: the archive holds the name {earlier!r} twice{second}")
        self.names[key] = entry

    def claim(self, entry, path, key, folder, origin):
        if key in OWN_FILE_KEYS:
            fail(f"{origin}: the archive entry {entry!r} takes the name of the installer's own file "
                 f"{OWN_FILE_KEYS[key]!r}")
        if self.kinds.setdefault(key, folder) != folder:
            needed = path.replace("\\", "/")[:len(key)]
            wanted, other = ("folder", "file") if folder else ("file", "folder")
            fail(f"{origin}: the archive entry {entry!r} needs {needed!r} as a {wanted}, "
                 f"but another entry makes it a {other}")


class Damaged(Exception):
    pass


class Reader:
    """Bounds-checked little-endian reads."""

    def __init__(self, data):
        self.data = data

    def read(self, at, layout):
        if at + struct.calcsize(layout) > len(self.data):
            raise Damaged("its directory points outside the archive")
        return struct.unpack_from(layout, self.data, at)

    def bytes(self, at, count):
        if at + count > len(self.data):
            raise Damaged("its directory points outside the archive")
        return self.data[at:at + count]


def find_directory(archive):
    """The offset, size and entry count of the central directory, from the last end record that
    fits."""
    length = len(archive.data)
    at = archive.data.rfind(b"PK\5\6", max(0, length - 22 - 0xFFFF), max(0, length - 22 + 4))
    if at < 0:
        raise Damaged("no valid central directory was found")
    count, size, offset = archive.read(at + 10, "<HII")
    if at >= 20 and archive.read(at - 20, "<I")[0] == 0x07064B50:
        (end64,) = archive.read(at - 20 + 8, "<Q")
        if archive.read(end64, "<I")[0] != 0x06064B50:
            raise Damaged("its directory points outside the archive")
        count, size, offset = archive.read(end64 + 32, "<QQQ")
    return offset, size, count


class Header:
    """The fields a local header (at shift 0) and a central record (two bytes later) share."""

    def __init__(self, archive, at, shift, fixed):
        (self.flags, self.method, _, _, self.crc, self.compressed, self.size, name_length,
         extra_length) = archive.read(at + shift + 6, "<HHHHIIIHH")
        self.name = archive.bytes(at + fixed, name_length)
        self.extra_at = at + fixed + name_length
        self.extra = archive.bytes(self.extra_at, extra_length)

    def extra_fields(self):
        at = 0
        while at + 4 <= len(self.extra):
            field_id, length = struct.unpack_from("<HH", self.extra, at)
            yield field_id, self.extra[at + 4:at + 4 + length]
            at += 4 + length

    def zip64(self, *values):
        """The values with each full 32-bit one taken from the ZIP64 extra field, in order."""
        for field_id, field in self.extra_fields():
            if field_id == 1:
                result, at = [], 0
                for value in values:
                    if value == 0xFFFFFFFF and at + 8 <= len(field):
                        value = struct.unpack_from("<Q", field, at)[0]
                        at += 8
                    result.append(value)
                return result
        return list(values)


def disagreement(central, local):
    # A header written before its data was known (flagged for a data descriptor) may leave
    # CRC-32 and sizes at 0; common tools fill in the sizes all the same.
    deferred = local.flags & 0x0008

    def agree(local_value, central_value):
        return local_value == central_value or (deferred and local_value == 0)

    if local.name != central.name:
        return "its name"
    if local.method != central.method:
        return "its compression method"
    for what, local_value, central_value in (("its CRC-32", local.crc, central.crc),
                                             ("its compressed size", local.compressed, central.compressed),
                                             ("its size", local.size, central.size)):
        if not agree(local_value, central_value):
            return what
    return None


def utf8_by_structure(raw):
    """Whether the ZIP library takes an unflagged name for UTF-8: every byte ASCII or part of a
    well-formed sequence (its guess; control bytes other than CR, LF and tab make it CP437)."""
    i = 0
    while i < len(raw):
        byte = raw[i]
        if 31 < byte < 128 or byte in (9, 10, 13):
            i += 1
            continue
        length = 1 if byte & 0xE0 == 0xC0 else 2 if byte & 0xF0 == 0xE0 else 3 if byte & 0xF8 == 0xF0 else 0
        if not length or i + length >= len(raw) or any(b & 0xC0 != 0x80 for b in raw[i + 1:i + 1 + length]):
            return False
        i += 1 + length
    return True


def decoded_name(central):
    """The entry's name as the installer reads it (the ZIP library's guess of the encoding)."""
    for field_id, field in central.extra_fields():
        # Info-ZIP's Unicode path field, when it belongs to the name beside it.
        if field_id == 0x7075 and len(field) >= 5 and field[0] == 1:
            if struct.unpack_from("<I", field, 1)[0] == zlib.crc32(central.name):
                return field[5:].decode("utf-8", "replace")
    if central.flags & 0x0800 or utf8_by_structure(central.name):
        return central.name.decode("utf-8", "replace")
    return central.name.decode("cp437")


def read_entries(data):
    """(name, central record) of every entry, each local header checked against its record, as
    installer/ZipEntryHeaders.cpp does."""
    archive = Reader(data)
    directory, size, count = find_directory(archive)
    entries, ranges = [], []
    at = directory
    for _ in range(count):
        if archive.read(at, "<I")[0] != 0x02014B50:
            raise Damaged("its directory points outside the archive")
        central = Header(archive, at, 2, 46)
        (comment_length,), (central.external_attr, offset) = archive.read(at + 32, "<H"), archive.read(at + 38, "<II")
        central.size, central.compressed, offset = central.zip64(central.size, central.compressed, offset)
        name = decoded_name(central)
        if archive.read(offset, "<I")[0] != 0x04034B50:
            raise Damaged("its directory points outside the archive")
        local = Header(archive, offset, 0, 30)
        local.size, local.compressed = local.zip64(local.size, local.compressed)
        problem = disagreement(central, local)
        if problem:
            raise Damaged(f"the local header of the entry {name!r} disagrees with the central directory "
                          f"about {problem}")
        data_end = local.extra_at + len(local.extra) + central.compressed
        if data_end > len(data):
            raise Damaged("its directory points outside the archive")
        if data_end > directory:
            raise Damaged(f"the data of the entry {name!r} runs into the central directory")
        ranges.append((offset, data_end, len(entries)))
        entries.append((name, central))
        at = central.extra_at + len(central.extra) + comment_length
    # The ZIP library takes a directory only when its records fill exactly the size it declares.
    if at != directory + size:
        raise Damaged("its central directory is inconsistent")
    ranges.sort()
    for (_, end, first), (begin, _, second) in zip(ranges, ranges[1:]):
        if begin < end:
            first, second = sorted((first, second))
            raise Damaged(f"the data of the entries {entries[first][0]!r} and {entries[second][0]!r} overlap")
    return entries


def check_archive(path, origin):
    """Refuses what the installer would refuse of the archive at path."""
    with open(path, "rb") as file:
        data = file.read()
    try:
        entries = read_entries(data)
    except Damaged as damage:
        fail(f"{origin}: the archive is damaged: {damage}")
    names = EntryNames()
    for name, central in entries:
        names.add(name, origin)
        if name[-1] in SEPARATORS:
            continue
        if stat.S_ISLNK(central.external_attr >> 16):
            fail(f"{origin}: the archive entry {name!r} is a link")
        if central.method not in READABLE_METHODS:
            fail(f"{origin}: entry {name!r} uses compression method {central.method}; "
                 "only stored and Deflate entries can be installed")
        if central.flags & 0x0001:
            fail(f"{origin}: the archive entry {name!r} is encrypted")


def collect(inputs):
    """Archive name -> source path (None for a folder entry), in a stable order."""
    entries = {}
    names = EntryNames()

    def add(name, source, origin):
        names.add(name, origin)
        entries[name] = source

    for item in inputs:
        if os.path.isdir(item):
            for folder, subfolders, files in os.walk(item):
                subfolders.sort()
                relative = os.path.relpath(folder, item).replace(os.sep, "/")
                prefix = "" if relative == "." else relative + "/"
                for name in subfolders + files:
                    if os.path.islink(os.path.join(folder, name)):
                        fail(f"{item}: the payload entry {prefix + name!r} is a link; "
                             "copy what it leads to into the payload instead")
                    if "\\" in name:
                        fail(f"{item}: the payload entry {prefix + name!r} holds a backslash, "
                             "which Windows reads as a folder separator")
                if prefix and not files and not subfolders:
                    add(prefix, None, item)
                for name in sorted(files):
                    source = os.path.join(folder, name)
                    if not stat.S_ISREG(os.stat(source).st_mode):
                        fail(f"{item}: the payload entry {prefix + name!r} is not a regular file")
                    add(prefix + name, source, item)
        elif os.path.isfile(item):
            add(os.path.basename(item), item, item)
        else:
            fail(f"{item} does not exist")
    if not entries:
        fail("the payload is empty")
    return entries


def main():
    if len(sys.argv) < 3:
        fail("usage: MakeArchive.py OUTPUT.zip INPUT...")
    output, inputs = sys.argv[1], sys.argv[2:]
    partial = output + ".partial"
    try:
        if len(inputs) == 1 and os.path.isfile(inputs[0]) and inputs[0].lower().endswith(".zip"):
            shutil.copyfile(inputs[0], partial)
            origin = inputs[0]
        else:
            entries = collect(inputs)
            # Times before 1980 cannot be stored and become 1980-01-01.
            with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9,
                                 strict_timestamps=False) as archive:
                for name, source in entries.items():
                    if source is None:
                        archive.writestr(zipfile.ZipInfo(name), b"")
                    else:
                        archive.write(source, name)
            origin = output
        # What is embedded passed the installer's rules, whoever wrote it.
        check_archive(partial, origin)
    except BaseException:
        if os.path.exists(partial):
            os.remove(partial)
        raise
    # Replaced in one step, so a failed build never leaves half an archive behind.
    os.replace(partial, output)

if __name__ == "__main__":
    main()
