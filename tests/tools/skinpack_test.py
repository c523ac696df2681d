#!/usr/bin/env python3
"""skinpack_test.py PACKER PACKAGE FOLDER: checks packages of tools/skinpack with an independent
reader. PACKAGE, packed from FOLDER by the build, must hold exactly FOLDER's files and folders;
then packages made here of awkward folders must read back whole, and folders that no package can
hold must be refused."""

import os
import subprocess
import sys
import tempfile
import unittest

import olefile

PACKER, PACKAGE, FOLDER = sys.argv[1:4]


def folder_tree(folder):
    """Every file and folder below `folder` as a path list, with the bytes of the files."""
    tree = {}
    for top, folders, files in os.walk(folder):
        rel = os.path.relpath(top, folder)
        parts = [] if rel == "." else rel.split(os.sep)
        for name in folders:
            tree[tuple(parts + [name])] = None
        for name in files:
            with open(os.path.join(top, name), "rb") as f:
                tree[tuple(parts + [name])] = f.read()
    return tree


def package_tree(path):
    ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    tree = {}
    for parts in ole.listdir(streams=True, storages=True):
        kind = ole.get_type(parts)
        tree[tuple(parts)] = ole.openstream(parts).read() if kind == olefile.STGTY_STREAM else None
    ole.close()
    return tree


def pack(folder, package):
    return subprocess.run([sys.executable, PACKER, folder, package], capture_output=True, text=True)


class SkinPack(unittest.TestCase):
    def test_the_built_package_holds_its_folder(self):
        expected = folder_tree(FOLDER)
        self.assertIn(("config",), expected)
        self.assertEqual(package_tree(PACKAGE), expected)

    def test_awkward_folders_read_back_whole(self):
        with tempfile.TemporaryDirectory() as work:
            src = os.path.join(work, "src")
            files = {
                ("config",): "[common]\nname=冰川\n".encode("utf-8"),
                ("empty",): b"",
                ("a", "b", "c"): b"deep",
                ("x" * 31,): b"longest name",
                ("图片", "小.png"): b"\x89PNG" * 3,
                ("big", "below_cutoff"): os.urandom(4095),
                ("big", "at_cutoff"): os.urandom(4096),
                ("big", "large"): os.urandom(70000),
            }
            # Enough entries for several directory and mini-table sectors.
            files.update({("many", f"f{i:03}"): bytes([i]) * (i % 70) for i in range(200)})
            for parts, data in files.items():
                path = os.path.join(src, *parts)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(data)
            os.makedirs(os.path.join(src, "hollow"))
            package = os.path.join(work, "t.skin")
            result = pack(src, package)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(package_tree(package), folder_tree(src))

    def test_folders_no_package_can_hold_are_refused(self):
        cases = {
            "a name of 32 characters": [("y" * 32,)],
            "names that differ only in case": [("Script.svg",), ("script.svg",)],
            "a name with a colon": [("a:b",)],
        }
        for what, names in cases.items():
            with self.subTest(what), tempfile.TemporaryDirectory() as work:
                src = os.path.join(work, "src")
                os.makedirs(src)
                for parts in names:
                    with open(os.path.join(src, *parts), "wb") as f:
                        f.write(b"x")
                package = os.path.join(work, "t.skin")
                result = pack(src, package)
                self.assertEqual(result.returncode, 1)
                self.assertIn("skinpack:", result.stderr)
                self.assertFalse(os.path.exists(package))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
