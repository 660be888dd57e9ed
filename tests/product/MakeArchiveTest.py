"""The payload build refuses what the installer would refuse, naming the entry."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "product", "MakeArchive.py")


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
            ("n" * 256, "longer than 255"),
        ]
        ready = os.path.join(self.scratch.name, "ready.zip")
        for name, reason in cases:
            with self.subTest(name=name):
                with zipfile.ZipFile(ready, "w") as archive:
                    archive.writestr("good.txt", b"x")
                    archive.writestr(zipfile.ZipInfo(name), b"x")
                self.assert_refused(name, reason, ready)


if __name__ == "__main__":
    unittest.main()
