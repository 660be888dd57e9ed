#!/usr/bin/env python3
"""Builds the product archive that the installer carries.

    MakeArchive.py OUTPUT.zip INPUT...

Each INPUT is a file (stored at the archive's root under its own name) or a folder (its
contents stored with their relative paths). A single INPUT that is a .zip archive is
checked and copied as it is. Entries are compressed with Deflate; the installer reads
only stored and Deflate entries, so a ready-made archive using anything else is refused.

Every entry name must pass the installer's own check, so that the build never embeds what
the installer then refuses. A link inside a payload folder is refused too: it would put the
content of whatever host file it reaches into the archive.
"""
import os
import shutil
import stat
import sys
import zipfile

READABLE_METHODS = {zipfile.ZIP_STORED: "stored", zipfile.ZIP_DEFLATED: "Deflate"}

# The installer's entry-name rules, the same as installer/ArchiveEntryName.cpp and
# sysutil/FileNameRules.cpp; a change there belongs here as well.
#  - '/' and '\' separate names; the entry may not be empty, start with a separator
#    (absolute, UNC or device path) or hold ':' (a drive or an alternate data stream);
#  - no name may be empty (two separators in a row), "." or "..";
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


def entry_problem(entry):
    """What the installer would refuse about an archive entry name, or None."""
    if not entry:
        return "has an empty name"
    if entry[0] in SEPARATORS:
        return "is an absolute path"
    if ":" in entry:
        return "names a drive or an alternate data stream (':')"
    body = entry[:-1] if entry[-1] in SEPARATORS else entry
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


def check_ready_made(path):
    if not zipfile.is_zipfile(path):
        fail(f"{path} is not a ZIP archive")
    with zipfile.ZipFile(path) as archive:
        for entry in archive.infolist():
            check_entry(entry.filename, path)
            if stat.S_ISLNK(entry.external_attr >> 16):
                fail(f"{path}: the archive entry {entry.filename!r} is a link")
            if entry.compress_type not in READABLE_METHODS:
                fail(f"{path}: entry {entry.filename!r} uses compression method {entry.compress_type}; "
                     "only stored and Deflate entries can be installed")


def collect(inputs):
    """Archive name -> source path (None for a folder entry), in a stable order."""
    entries = {}

    def add(name, source, origin):
        check_entry(name, origin)
        if name in entries:
            fail(f"two inputs give the archive entry {name!r}")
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
    if len(inputs) == 1 and os.path.isfile(inputs[0]) and inputs[0].lower().endswith(".zip"):
        check_ready_made(inputs[0])
        shutil.copyfile(inputs[0], partial)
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
    # Replaced in one step, so a failed build never leaves half an archive behind.
    os.replace(partial, output)


if __name__ == "__main__":
    main()
