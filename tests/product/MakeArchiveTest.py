"""The payload build refuses what the installer would refuse, naming the entry."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import warnings
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "product", "MakeArchive.py")
TOOL_ARCHIVES = os.path.join(HERE, "..", "installer", "fixtures", "make-tool-archives.sh")


def set_field(data, at, layout, value):
    struct.pack_into(layout, data, at, value)


def central_record(data, name):
    at = data.index(b"PK\1\2")
    while data[at + 46:at + 46 + len(name)] != name:
        at = data.index(b"PK\1\2", at + 4)
    return at


def local_header(data, name):
    return struct.unpack_from("<I", data, central_record(data, name) + 42)[0]


def deferred(data, name, size=None):
    """Flags the entry's local header for a data descriptor with CRC-32 and compressed size at 0,
    as zip -fd, a streamed zip and bsdtar write it."""
    local = local_header(data, name)
    for flags in (central_record(data, name) + 8, local + 6):
        set_field(data, flags, "<H", struct.unpack_from("<H", data, flags)[0] | 0x0008)
    set_field(data, local + 14, "<I", 0)
    set_field(data, local + 18, "<I", 0)
    if size is not None:
        set_field(data, local + 22, "<I", size)


class MakeArchiveTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.addCleanup(self.scratch.cleanup)
        self.payload = os.path.join(self.scratch.name, "payload")
        self.output = os.path.join(self.scratch.name, "program.zip")
        os.makedirs(self.payload)

    def write(self, relative, content=b"x"):
        path = os.path.join(self.payload, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as file:
            file.write(content)
        return path

    def build(self, *inputs):
        return subprocess.run([sys.executable, SCRIPT, self.output, *(inputs or [self.payload])],
                              capture_output=True, text=True)

    def assert_refused(self, entry, reason, *inputs):
        run = self.build(*inputs)
        self.assertNotEqual(run.returncode, 0, f"{entry!r} was packed")
        self.assertIn(repr(entry), run.stderr)
        self.assertIn(reason, run.stderr)
        self.assertFalse(os.path.exists(self.output))
        self.assertFalse(os.path.exists(self.output + ".partial"))

    def test_packs_names_the_installer_takes(self):
        names = ["app.exe", "CONFIG.sys", "COM10.txt", "lpt0", "nul_device/x.txt", "..hidden",
                 "\u00fcber/\u540d\u524d.txt", "docs/deep/readme.md"]
        for name in names:
            self.write(name)
        os.makedirs(os.path.join(self.payload, "empty"))
        run = self.build()
        self.assertEqual(run.returncode, 0, run.stderr)
        with zipfile.ZipFile(self.output) as archive:
            self.assertEqual(sorted(archive.namelist()), sorted(names + ["empty/"]))

    def test_refuses_names_the_installer_refuses(self):
        cases = [
            ("NUL.txt", "reserved device name"),
            ("sub/CON/x.txt", "reserved device name 'CON'"),
            ("Aux .log", "reserved device name"),
            ("com\u00b9", "reserved device name"),
            ("CONOUT$", "reserved device name"),
            ("a:b", "drive or an alternate data stream"),
            ("trailing.", "dot or blank"),
            ("folder /x.txt", "dot or blank"),
            ("bell\x07.txt", "control character"),
            ("wild*.txt", "'*'"),
            ("q?.txt", "'?'"),
            ('quote".txt', "'\"'"),
            ("pipe|.txt", "'|'"),
            ("back\\slash.txt", "backslash"),
        ]
        for name, reason in cases:
            with self.subTest(name=name):
                self.write("fine.txt")
                self.write(name)
                self.assert_refused(name, reason)
                top = name.split("/")[0]
                target = os.path.join(self.payload, top)
                if os.path.isdir(target):
                    shutil.rmtree(target)
                else:
                    os.remove(target)

    def test_refuses_links_without_reading_what_they_reach(self):
        host = os.path.join(self.scratch.name, "host-secret.txt")
        with open(host, "w") as file:
            file.write("secret")
        outside = os.path.join(self.scratch.name, "outside")
        os.makedirs(outside)
        cases = [
            ("bin/secret.txt", host),
            ("bin/elsewhere", outside),
            ("dangling", os.path.join(self.scratch.name, "missing")),
        ]
        for entry, target in cases:
            with self.subTest(entry=entry):
                self.write("bin/app.exe")
                link = os.path.join(self.payload, entry)
                os.symlink(target, link)
                try:
                    self.assert_refused(entry, "is a link")
                finally:
                    os.remove(link)

    def test_refuses_a_ready_made_archive_the_installer_would_refuse(self):
        cases = [
            ("../evil.txt", "relative path component"),
            ("/etc/passwd", "absolute path"),
            ("\\\\server\\share\\x", "absolute path"),
            ("C:/Windows/x.dll", "drive"),
            ("dir/NUL", "reserved device name"),
            ("a//b.txt", "empty folder name"),
            ("x/./y", "relative path component"),
            ("./../x", "relative path component"),
            ("./.", "relative path component"),
            (".//x", "empty folder name"),
            ("n" * 256, "longer than 255"),
        ]
        ready = os.path.join(self.scratch.name, "ready.zip")
        for name, reason in cases:
            with self.subTest(name=name):
                with zipfile.ZipFile(ready, "w") as archive:
                    archive.writestr("good.txt", b"x")
                    archive.writestr(zipfile.ZipInfo(name), b"x")
                self.assert_refused(name, reason, ready)

    def ready_made(self, entries, damage=None):
        """A ready-made archive of (name, data) entries, stored, its bytes changed by damage."""
        path = os.path.join(self.scratch.name, "ready.zip")
        with zipfile.ZipFile(path, "w") as archive:
            for name, data in entries:
                archive.writestr(name, data)
        if damage:
            with open(path, "r+b") as file:
                data = bytearray(file.read())
                damage(data)
                file.seek(0)
                file.write(data)
        return path

    def test_packs_what_tools_write(self):
        made = os.path.join(self.scratch.name, "tools")
        subprocess.run(["bash", TOOL_ARCHIVES, made], check=True)
        for archive in ("zip.zip", "zip-fd.zip", "zip-streamed.zip", "bsdtar.zip", "bsdtar-stored.zip", "bsdtar-dot.zip",
                        "piped.zip"):
            with self.subTest(archive=archive):
                run = self.build(os.path.join(made, archive))
                self.assertEqual(run.returncode, 0, run.stderr)
                with open(self.output, "rb") as packed, open(os.path.join(made, archive), "rb") as original:
                    self.assertEqual(packed.read(), original.read())

    def test_checks_local_headers_as_the_installer_does(self):
        second = b"second.bin"
        data = b"damaged entry data, " + b"x" * 4000 + b"!"

        def local_field(name, at, layout, value):
            return lambda zip: set_field(zip, local_header(zip, name) + at, layout, value)

        def both_sizes(name, value):
            def damage(zip):
                for at in (central_record(zip, name) + 20, central_record(zip, name) + 24, local_header(zip, name) + 18,
                           local_header(zip, name) + 22):
                    set_field(zip, at, "<I", value)
            return damage

        # The first entry's data made to cover the second entry's header and data.
        overlap = (30 + 9) + 4 + 30 + len(second) + len(data) - (30 + 9)
        cases = [
            ("a data descriptor, the size in the local header", lambda zip: deferred(zip, second), None, None),
            ("a data descriptor, the size left at 0", lambda zip: deferred(zip, second, 0), None, None),
            ("a data descriptor and a size that differs", lambda zip: deferred(zip, second, len(data) + 1),
             "second.bin", "disagrees with the central directory about its size"),
            ("a CRC left at 0 without a data descriptor", local_field(second, 14, "<I", 0), "second.bin",
             "about its CRC-32"),
            ("a local name that differs", lambda zip: zip.__setitem__(30, ord("F")), "first.txt", "about its name"),
            ("a local method that differs", local_field(second, 8, "<H", 8), "second.bin",
             "about its compression method"),
            ("a local compressed size that differs", local_field(second, 18, "<I", len(data) - 1), "second.bin",
             "about its compressed size"),
            ("data running into the directory", both_sizes(second, len(data) + 1), "second.bin",
             "runs into the central directory"),
            ("the data of two entries overlapping", both_sizes(b"first.txt", overlap), "second.bin", "overlap"),
        ]
        for what, damage, entry, reason in cases:
            with self.subTest(what):
                ready = self.ready_made([("first.txt", b"fine"), ("second.bin", data)], damage)
                if reason is None:
                    run = self.build(ready)
                    self.assertEqual(run.returncode, 0, run.stderr)
                    os.remove(self.output)
                else:
                    self.assert_refused(entry, reason, ready)

    def test_refuses_one_name_twice_and_the_installers_own_files(self):
        payload_cases = [
            (["README", "readme"], "README", "twice, the second time as 'readme', which names the same file"),
            (["InstalledFiles.lst"], "InstalledFiles.lst", "takes the name of the installer's own file"),
            (["installreport.INI"], "installreport.INI", "own file 'InstallReport.ini'"),
            (["uninstall.exe/x.txt"], "uninstall.exe/x.txt", "own file 'Uninstall.exe'"),
        ]
        for files, entry, reason in payload_cases:
            with self.subTest(files=files):
                shutil.rmtree(self.payload)
                for name in files:
                    self.write(name)
                self.assert_refused(entry, reason)
        ready_cases = [
            (["same.txt", "other.txt", "same.txt"], "same.txt", "holds the name 'same.txt' twice"),
            (["docs/a.txt", "docs\\a.txt"], "docs/a.txt", "the second time as 'docs\\\\a.txt'"),
            (["Uninstall.exe/"], "Uninstall.exe/", "own file 'Uninstall.exe'"),
            (["./a.txt", "a.txt"], "./a.txt", "twice, the second time as 'a.txt'"),
            (["./Uninstall.exe"], "./Uninstall.exe", "own file 'Uninstall.exe'"),
            (["./clash", "clash/x.txt"], "clash/x.txt", "needs 'clash' as a folder"),
        ]
        for names, entry, reason in ready_cases:
            with self.subTest(names=names):
                with warnings.catch_warnings():
                    warnings.simplefilter("ignore")  # zipfile warns of a name written twice
                    ready = self.ready_made([(name, b"x") for name in names])
                self.assert_refused(entry, reason, ready)
        shutil.rmtree(self.payload)
        self.write("docs/InstalledFiles.lst")
        self.write("bin/Uninstall.exe")
        run = self.build()
        self.assertEqual(run.returncode, 0, run.stderr)


if __name__ == "__main__":
    unittest.main()
