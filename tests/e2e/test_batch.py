# SPDX-License-Identifier: GPL-3.0-or-later
"""Writing one document to radio after radio from the command line (write --repeat --log): simulated
radios put one after another on the same port path, as a dealer swaps radios on the cable; each
radio's memory and each line of the log are checked."""

import csv
import os
import signal
import subprocess
import sys
import time

from clicase import TIME_LIMIT_S
from simradio import CLI, IDENT_ADDR, SIM, random_image
from test_cli import CliTestCase

HEADER = ["Time", "Serial number", "Model", "Firmware", "Sales area", "Customer code", "Document", "Result",
          "Reason", "Backup", "Port"]


# The frames of one whole write: the 580 blocks of the radio's memory.
WRITE_FRAMES = 580


class BatchCase(CliTestCase):
    def setUp(self):
        super().setUp()
        self.port = self.path("port")  # the one path every radio appears on
        self.dat = self.pair_from_image(random_image(40), "order")
        self.log = self.path("batch.csv")
        self.n = 0

    def plug(self, serial, *args, image=None, port=None):
        """Puts a simulated radio on the port path (or on `port`); returns (process, dump file, frame
        log, its memory)."""
        port = port or self.port
        self.n += 1
        image = image if image is not None else random_image(100 + self.n)
        img = self.put("radio%d.img" % self.n, image)
        dump = self.path("dump%d.bin" % self.n)
        frames = self.path("frames%d.log" % self.n)
        proc = subprocess.Popen([sys.executable, SIM, "--link", port, "--image", img, "--dump", dump,
                                 "--log", frames, "--serial", serial, "--sales-area", "0777",
                                 "--customer-code", "C%02d" % self.n] + list(args),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(self.unplug, proc)
        self.assertEqual(proc.stdout.readline().strip(), port)
        return proc, dump, frames, image

    @staticmethod
    def unplug(proc):
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        proc.stdout.close()
        proc.stderr.close()

    @staticmethod
    def text(path):
        with open(path) as f:
            return f.read()

    def start_batch(self, *extra, ports=None):
        port_args = []
        for port in ports or [self.port]:
            port_args += ["--port", port]
        proc = subprocess.Popen([CLI, "--quiet", "--yes", "--backup-dir", self.path("backups")] + port_args +
                                ["write", self.dat, "--repeat", "--log", self.log] + list(extra),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                text=True, env=self.env())
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        return proc

    def rows(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, newline="") as f:
            return list(csv.reader(f))

    def wait_rows(self, count, proc):
        end = time.monotonic() + TIME_LIMIT_S
        while time.monotonic() < end:
            if len(self.rows()) >= count + 1:
                return self.rows()
            if proc.poll() is not None:
                self.fail("the batch ended early: %s" % proc.stderr.read())
            time.sleep(0.05)
        self.fail("no log line for radio %d within %d s" % (count, TIME_LIMIT_S))

    def finish(self, proc):
        proc.send_signal(signal.SIGINT)
        try:
            out, err = proc.communicate(timeout=TIME_LIMIT_S)
        except subprocess.TimeoutExpired:
            proc.kill()
            self.fail("the batch did not end after SIGINT")
        return proc.returncode, out, err

    def wait_for(self, what, proc, condition):
        end = time.monotonic() + TIME_LIMIT_S
        while time.monotonic() < end:
            if condition():
                return
            if proc.poll() is not None:
                self.fail("the batch ended before %s: %s" % (what, proc.stderr.read()))
            time.sleep(0.05)
        self.fail("%s did not happen within %d s" % (what, TIME_LIMIT_S))

    def held(self, dump):
        with open(dump, "rb") as f:
            return f.read()


class BatchTest(BatchCase):
    def test_radio_after_radio_each_gets_the_document_and_a_line(self):

        batch = self.start_batch("--verify", "--password", "12")
        cases = [
            # serial, radio options, result, what the reason says
            ("ZT45000101", [], "verified", ""),
            ("ZT45000102", ["--password", "12"], "verified", ""),
            ("ZT45000103", ["--lose", "write:0x1410"], "failed", "Group 8 CH 1 (channel 321)"),
            ("ZT45000104", ["--version", "V400"], "failed", "V400"),
            ("ZT45000105", ["--vanish-after", "900"], "failed", "cut short"),
            ("ZT45000106", ["--echo"], "verified", ""),
        ]
        radios = []
        for i, (serial, args, _, _) in enumerate(cases):
            proc, dump, frames, image = self.plug(serial, *args)
            self.wait_rows(i + 1, batch)
            radios.append((dump, image))
            self.unplug(proc)
        status, out, err = self.finish(batch)
        self.assertEqual(status, 1, err)  # some radios failed

        rows = self.rows()
        self.assertEqual(rows[0], HEADER)
        self.assertEqual(len(rows), len(cases) + 1)
        self.assertEqual(len(out.splitlines()), len(cases))
        for (serial, _, result, reason), row, (dump, image) in zip(cases, rows[1:], radios):
            with self.subTest(serial=serial):
                line = dict(zip(HEADER, row))
                self.assertEqual(line["Serial number"], serial)
                self.assertEqual(line["Result"], result)
                self.assertIn(reason, line["Reason"])
                self.assertEqual(line["Document"], "order.dat")
                self.assertEqual(line["Port"], self.port)

                self.assertEqual(line["Sales area"], "0777")
                self.assertRegex(line["Time"], r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$")
                if result == "verified":
                    self.assertEqual(line["Model"], "ZT-450E")
                    self.assertEqual(line["Firmware"], "V300")
                    with open(dump, "rb") as f:
                        self.assertEqual(f.read(), self.expected_write(self.dat, image))
                if serial == "ZT45000104":
                    # Another firmware family: refused, its memory as it was (its version the radio's).
                    self.assertIn("nothing written", line["Reason"])
                    held = bytearray(image)
                    held[IDENT_ADDR + 8:IDENT_ADDR + 12] = b"V400"
                    with open(dump, "rb") as f:
                        self.assertEqual(f.read(), bytes(held))
                if serial == "ZT45000104":
                    self.assertEqual(line["Backup"], "")  # refused before its memory was read
                elif result != "failed" or serial == "ZT45000105":
                    # The memory before the write is kept and named.
                    with open(os.path.join(self.path("backups"), line["Backup"], "image.bin"), "rb") as f:
                        self.assertEqual(f.read(), image)

    def test_interrupt_ends_after_the_radio_in_progress(self):
        batch = self.start_batch("--verify")
        proc, dump, frames, image = self.plug("ZT45000201", "--reply-delay", "5")
        end = time.monotonic() + TIME_LIMIT_S
        while time.monotonic() < end and " RX write " not in self.text(frames):
            time.sleep(0.05)
        batch.send_signal(signal.SIGINT)  # in the middle of the write
        status, out, err = self.finish(batch)
        self.assertEqual(status, 0, err)
        rows = self.rows()
        self.assertEqual([r[7] for r in rows[1:]], ["verified"])
        with open(dump, "rb") as f:
            self.assertEqual(f.read(), self.expected_write(self.dat, image))

    def test_a_log_that_cannot_be_written_stops_before_any_radio(self):
        proc, dump, frames, image = self.plug("ZT45000301")
        os.mkdir(self.path("folder.csv"))
        for log in (self.path("folder.csv"), self.path("missing/batch.csv"), self.dat):
            with self.subTest(log=log):
                status, out, err = self.cli("--yes", "--port", self.port, "write", self.dat, "--repeat", "--log",
                                            log)
                self.assertEqual(status, 1)
                self.assertIn(log, err)
        self.assertNotIn(" RX ", self.text(frames))
        status, _, err = self.cli("--yes", "--port", self.port, "write", self.dat, "--repeat")
        self.assertEqual(status, 2, err)


class SeveralPortsTest(BatchCase):
    """One batch on three ports at once (--port given three times): each port waits for its own
    radios and writes them while the others do the same, into one log."""

    def setUp(self):
        super().setUp()
        self.ports = [self.path("port%d" % i) for i in range(1, 4)]

    def writing(self, frames):
        return " RX write " in self.text(frames)

    def line_of(self, rows, serial):
        found = [dict(zip(HEADER, r)) for r in rows[1:] if r[1] == serial]
        self.assertEqual(len(found), 1, rows)
        return found[0]

    def test_three_radios_on_three_ports_are_written_at_once(self):
        batch = self.start_batch("--verify", ports=self.ports)
        # Slow enough that every radio is still being written when the last one starts.
        radios = [self.plug("ZT4500040%d" % i, "--reply-delay", "3", port=port)
                  for i, port in enumerate(self.ports, 1)]
        self.wait_for("a write on every port at once", batch,
                      lambda: all(self.writing(frames) for _, _, frames, _ in radios) and len(self.rows()) < 2)
        self.wait_rows(3, batch)
        # Each radio, still on its cable, is not written a second time.
        time.sleep(1.5)
        status, out, err = self.finish(batch)
        self.assertEqual(status, 0, err)
        rows = self.rows()
        self.assertEqual(rows[0], HEADER)
        self.assertEqual(len(rows), 4, rows)
        self.assertEqual(len(out.splitlines()), 3, out)
        for i, (port, (_, dump, frames, image)) in enumerate(zip(self.ports, radios), 1):
            with self.subTest(port=port):
                line = self.line_of(rows, "ZT4500040%d" % i)
                self.assertEqual(line["Port"], port)
                self.assertEqual(line["Result"], "verified")
                self.assertEqual(self.held(dump), self.expected_write(self.dat, image))
                self.assertEqual(self.text(frames).count(" RX write "), WRITE_FRAMES)
                with open(os.path.join(self.path("backups"), line["Backup"], "image.bin"), "rb") as f:
                    self.assertEqual(f.read(), image)
        # Every line is whole: eleven fields each, one radio a line.
        with open(self.log, newline="") as f:
            self.assertEqual([len(r) for r in csv.reader(f)], [11] * 4)

    def test_radios_that_vanish_or_go_silent_mid_write_fail_alone(self):
        batch = self.start_batch(ports=self.ports)
        radios = [self.plug("ZT45000501", "--silent-after", "900", port=self.ports[0]),
                  self.plug("ZT45000502", "--vanish-after", "900", port=self.ports[1]),
                  self.plug("ZT45000503", "--reply-delay", "2", port=self.ports[2])]
        self.wait_rows(3, batch)
        rows = self.rows()
        for i, reason in ((0, "cut short"), (1, "cut short")):
            with self.subTest(port=self.ports[i]):
                line = self.line_of(rows, "ZT4500050%d" % (i + 1))
                self.assertEqual((line["Result"], line["Port"]), ("failed", self.ports[i]))
                self.assertIn(reason, line["Reason"])
        line = self.line_of(rows, "ZT45000503")
        self.assertEqual((line["Result"], line["Port"]), ("written", self.ports[2]))
        self.assertEqual(self.held(radios[2][1]), self.expected_write(self.dat, radios[2][3]))
        # The ports whose radio vanished or went silent are not stuck: the next radio put on each
        # is written.
        for i, serial in ((0, "ZT45000504"), (1, "ZT45000505")):
            self.unplug(radios[i][0])
            _, dump, _, image = self.plug(serial, port=self.ports[i])
            self.wait_rows(4 + i, batch)
            line = self.line_of(self.rows(), serial)
            self.assertEqual((line["Result"], line["Port"]), ("written", self.ports[i]))
            self.assertEqual(self.held(dump), self.expected_write(self.dat, image))
        status, out, err = self.finish(batch)
        self.assertEqual(status, 1, err)  # two radios failed

    def test_interrupt_ends_every_port_after_its_radio_in_progress(self):
        batch = self.start_batch("--verify", ports=self.ports)
        radios = [self.plug("ZT4500060%d" % i, "--reply-delay", "5", port=port)
                  for i, port in enumerate(self.ports, 1)]
        self.wait_for("a write on every port", batch,
                      lambda: all(self.writing(frames) for _, _, frames, _ in radios))
        self.assertEqual(len(self.rows()), 1)  # none done yet: all three are in the middle of the write
        status, out, err = self.finish(batch)  # Ctrl+C
        self.assertEqual(status, 0, err)
        rows = self.rows()
        self.assertEqual(len(rows), 4, rows)
        for i, (port, (_, dump, _, image)) in enumerate(zip(self.ports, radios), 1):
            with self.subTest(port=port):
                line = self.line_of(rows, "ZT4500060%d" % i)
                self.assertEqual((line["Result"], line["Port"]), ("verified", port))
                self.assertEqual(self.held(dump), self.expected_write(self.dat, image))

    def test_ports_given_twice_or_with_auto_are_refused(self):
        for ports in ([self.ports[0], self.ports[0]], [self.ports[0], "auto"]):
            with self.subTest(ports=ports):
                args = ["--yes"]
                for p in ports:
                    args += ["--port", p]
                status, _, err = self.cli(*args, "write", self.dat, "--repeat", "--log", self.log)
                self.assertEqual(status, 2, err)
        status, _, err = self.cli("--yes", "--port", self.ports[0], "--port", self.ports[1], "write", self.dat)
        self.assertEqual(status, 2, err)
        self.assertFalse(os.path.exists(self.log))
