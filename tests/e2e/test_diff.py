# SPDX-License-Identifier: GPL-3.0-or-later
"""ztprog-cli diff: what differs between two documents, a document and the radio (the simulated
radio on a pseudo-terminal) and a document and a backup, one tab-separated line a difference, and
the exit status: 0 equal, 1 different, 2 when they cannot be compared."""

import os

from simradio import random_image
from test_cli import CliTestCase


class DiffTest(CliTestCase):
    def diff(self, *args):
        return self.cli("diff", *args)

    def lines(self, out):
        return [line.split("\t") for line in out.splitlines()]

    def test_documents_equal_and_different(self):
        a = self.pair_from_image(random_image(41), "a")
        status, out, err = self.diff(a, a)
        self.assertEqual((status, out, err), (0, "", ""))

        # b: channel 300 given a frequency of its own, through the CSV import.
        b = self.pair_from_image(random_image(41), "b")
        self.put("one.csv", b"Location,Frequency\r\n300,28.765000\r\n")
        self.ok("import-csv", "--update-columns", self.path("one.csv"), b)
        status, out, err = self.diff(a, b)
        self.assertEqual(status, 1, err)
        rows = self.lines(out)
        self.assertTrue(rows, out)
        self.assertTrue(all(len(r) == 5 for r in rows), rows)
        ch300 = [r for r in rows if r[1] == "Group 7 CH 20 (channel 300)"]
        self.assertTrue(ch300, rows)
        self.assertEqual(ch300[0][0], "Channels")
        self.assertIn("28.76500", (ch300[0][3], ch300[0][4]))
        self.assertEqual(ch300[0][4], "28.76500")
        # The other way round, the values swap sides.
        status, back, _ = self.diff(b, a)
        self.assertEqual(status, 1)
        swap = {"only in the first": "only in the second", "only in the second": "only in the first"}
        self.assertEqual(self.lines(back), [[r[0], r[1], swap.get(r[2], r[2]), r[4], r[3]] for r in rows])

    def test_against_the_radio_and_a_backup(self):
        radio = self.radio(image=random_image(42))
        doc = self.pair_from_image(random_image(43), "doc")
        # Before the write the radio holds another memory.
        status, out, err = self.diff(doc, "--yes", "--port", radio.device)
        self.assertEqual(status, 1, err)
        self.assertTrue(out)
        self.ok("write", "--yes", "--port", radio.device, doc)
        written = radio.dumped()
        # After the write nothing differs, and comparing changed nothing on the radio.
        status, out, err = self.diff(doc, "--yes", "--port", radio.device)
        self.assertEqual((status, out), (0, ""), err)
        self.assertEqual(radio.dumped(), written)

        status, listed, _ = self.cli("backups")
        self.assertEqual(status, 0)
        entries = [line.split("\t") for line in listed.splitlines()[1:]]
        kinds = {e[2]: e[0] for e in entries}
        status, out, err = self.diff(doc, "--backup", os.path.basename(kinds["write"]))
        self.assertEqual((status, out), (0, ""), err)
        # The memory kept before the write is what the radio held then.
        status, out, err = self.diff(doc, "--backup", kinds["before write"])
        self.assertEqual(status, 1, err)
        self.assertTrue(out)

    def test_errors_and_usage(self):
        a = self.pair_from_image(random_image(44), "a")
        for args in ([a, self.path("missing.dat")],
                     [a],
                     [a, a, "--backup", "nothing"],
                     [a, "--backup", self.path("no-such-backup")]):
            with self.subTest(args=args):
                status, out, err = self.diff(*args)
                self.assertEqual(status, 2, (out, err))
                self.assertEqual(out, "")
                self.assertTrue(err.startswith("ztprog-cli: "), err)
