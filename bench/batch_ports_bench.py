#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Radios per hour of ztprog-cli write --repeat on several ports at once, against one port alone,
in the same run (numbers only: nothing here passes or fails).

For each port count (1, 3 and 4 by default) and with verify on and off, a batch is started on that
many ports and one simulated radio, paced at 9600 baud, is put on each port at the same moment.
The wall time runs from plugging them in to the last of their log lines. Radios per hour =
ports x 3600 / that time (no time to swap radios); the ratio is the time against one port alone
(1.00 would be perfect parallelism: every cable as fast as a single one).

Usage: bench/batch_ports_bench.py [BUILD_DIR] [--ports 1,3,4] [--rounds N] [--verify on,off]
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def run_batch(cli, sim, work, env, doc, ports, verify, tag):
    """One batch on `ports` ports with one paced radio on each, plugged in together; returns the
    seconds from plugging them in to the last log line."""
    log = os.path.join(work, "batch-%s.csv" % tag)
    paths = [os.path.join(work, "%s-port%d" % (tag, i)) for i in range(ports)]
    args = [cli, "--quiet", "--yes", "--backup-dir", os.path.join(work, "backups")]
    for p in paths:
        args += ["--port", p]
    args += ["write", doc, "--repeat", "--log", log]
    if verify:
        args.append("--verify")
    batch = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
    radios = []
    try:
        for i, p in enumerate(paths):
            radios.append(subprocess.Popen([sim, "--link", p, "--paced", "--serial", "ZT45%s%02d" % (tag[-4:], i)],
                                           stdout=subprocess.PIPE, text=True))
        for r in radios:
            r.stdout.readline()  # each announces its port once it is there
        t0 = time.monotonic()
        while True:
            if os.path.exists(log):
                with open(log) as f:
                    rows = f.read().splitlines()[1:]
                if len(rows) >= ports:
                    break
            if batch.poll() is not None:
                sys.exit("the batch ended: " + batch.stderr.read())
            time.sleep(0.01)
        elapsed = time.monotonic() - t0
        failed = [r for r in rows if ",failed," in r]
        if failed:
            sys.exit("a radio failed: %s" % failed)
        return elapsed
    finally:
        batch.send_signal(signal.SIGINT)
        try:
            batch.wait(120)
        except subprocess.TimeoutExpired:
            batch.kill()
        for r in radios:
            r.terminate()
            r.wait()


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("build", nargs="?", default="build")
    p.add_argument("--ports", default="1,3,4", help="port counts to measure (1 is always measured)")
    p.add_argument("--rounds", type=int, default=1, help="runs of each case (the mean is shown)")
    p.add_argument("--verify", default="on,off", help="on, off or on,off")
    a = p.parse_args()
    cli = os.path.join(a.build, "dist", "V300", "ztprog-cli")
    sim = os.path.join(a.build, "bin", "ztradio-sim")
    if not (os.access(cli, os.X_OK) and os.access(sim, os.X_OK)):
        sys.exit("build ztprog-cli first (%s, %s)" % (cli, sim))
    counts = sorted({1} | {int(n) for n in a.ports.split(",")})
    work = tempfile.mkdtemp(prefix="ztports-")
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "data"), XDG_CONFIG_HOME=os.path.join(work, "config"))
    try:
        # The document: the simulated radio's default memory, decoded.
        s = subprocess.Popen([sim, "--link", os.path.join(work, "doc-port")], stdout=subprocess.PIPE, text=True)
        s.stdout.readline()
        subprocess.run([cli, "--quiet", "--yes", "--no-backup", "--port", os.path.join(work, "doc-port"), "image",
                        os.path.join(work, "r.bin")], check=True, env=env)
        s.terminate()
        s.wait()
        doc = os.path.join(work, "doc.dat")
        subprocess.run([cli, "--quiet", "decode", os.path.join(work, "r.bin"), doc], check=True, env=env)

        print("one paced radio (9600 baud) on each port, plugged in together; backup read on; "
              "%d round(s) each; %d cores" % (a.rounds, os.cpu_count() or 0))
        print("%-7s %5s %12s %14s %18s" % ("verify", "ports", "wall time s", "radios/hour", "time / one port"))
        for verify in [v == "on" for v in a.verify.split(",")]:
            times = {}
            for n in counts:
                runs = [run_batch(cli, sim, work, env, doc, n, verify, "v%d-n%d-r%d" % (verify, n, r))
                        for r in range(a.rounds)]
                times[n] = statistics.mean(runs)
                print("%-7s %5d %12.2f %14.1f %18.3f" % ("on" if verify else "off", n, times[n],
                                                         n * 3600 / times[n], times[n] / times[1]), flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
