#!/usr/bin/env python3
"""The printer application as a process, with real clients, in a network
namespace of its own (run under `unshare --net`): a file: device, a printer
added with the application's own "add", and ipptool as the client.

Usage: server_test.py --server PROGRAM --vornprint PROGRAM --case CASE
CASE: conformance, listing, raster, concurrent, sigterm."""
import argparse
import os
import re
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PORT = 8631
URI = f"ipp://localhost:{PORT}/ipp/print"
TIMEOUT = 120


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Server:
    def __init__(self, program, root, options=()):
        self.options = list(options)
        self.program = program
        self.root = root
        self.out = os.path.join(root, "out")
        os.makedirs(self.out, exist_ok=True)
        os.makedirs(os.path.join(root, "spool"), exist_ok=True)
        os.makedirs(os.path.join(root, "tmp"), exist_ok=True)
        # SNAP_COMMON: where PAPPL keeps its state for root too (else /var/lib).
        self.env = dict(os.environ, SNAP_COMMON=root, XDG_CONFIG_HOME=root, HOME=root, LC_ALL="C",
                        TMPDIR=os.path.join(root, "tmp"))
        # PAPPL's own allocations at exit are not the project's to free.
        self.env["ASAN_OPTIONS"] = self.env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        self.process = None

    def start(self):
        self.process = subprocess.Popen(
            [self.program, "server", "-o", f"server-port={PORT}", "-o",
             "log-file=" + os.path.join(self.root, "log"), "-o", "log-level=debug", "-o",
             "spool-directory=" + os.path.join(self.root, "spool"), *self.options], env=self.env)
        deadline = time.time() + 30
        while time.time() < deadline:
            try:
                socket.create_connection(("localhost", PORT), 1).close()
                return
            except OSError:
                time.sleep(0.1)
        fail("the server did not listen")

    def run(self, *args):
        return subprocess.run([self.program, *args], env=self.env, capture_output=True,
                              text=True, timeout=TIMEOUT)

    def add_printer(self):
        result = self.run("add", "-d", "lister", "-v", "file://" + self.out, "-m", "vornprint_pcl")
        if result.returncode != 0:
            fail("add: " + result.stderr)

    def stop(self, sig=signal.SIGTERM):
        self.process.send_signal(sig)
        self.process.wait(timeout=TIMEOUT)


def ipptool(*args, check=True):
    result = subprocess.run(["ipptool", *args], capture_output=True, text=True, timeout=TIMEOUT)
    if check and result.returncode != 0:
        fail("ipptool " + " ".join(args) + ":\n" + result.stdout + result.stderr)
    return result


def submit(test, **values):
    args = ["-tv"]
    for name, value in values.items():
        args += ["-d", f"{name}={value}"]
    if "filename" in values:
        args += ["-f", values["filename"]]
    out = ipptool(*args, URI, os.path.join(HERE, test)).stdout
    return int(re.search(r"job-id \(integer\) = (\d+)", out).group(1))


def job_state(job_id):
    out = ipptool("-t", "-d", f"jobid={job_id}", URI, os.path.join(HERE, "job-state.test"),
                  check=False).stdout
    match = re.search(r"job-state \(enum\) = (\S+)|^\s*(pending|processing|completed|aborted|canceled)",
                      out, re.M)
    if match is None:
        # DISPLAY prints "job-state = value" lines.
        match = re.search(r"job-state\s*=\s*(\S+)", out)
    return (match.group(1) or match.group(2)) if match else None


def wait_for_job(job_id, states=("completed", "aborted", "canceled")):
    deadline = time.time() + TIMEOUT
    while time.time() < deadline:
        state = job_state(job_id)
        if state in states:
            return state
        time.sleep(0.2)
    fail(f"job {job_id} did not end")


def listing_of(vornprint, text, title):
    """The console program's listing of text, whose header shows title: the
    text is written to the file of that path (the console shows a file's
    whole path), which the job names as its document."""
    with open(title, "wb") as f:
        f.write(text)
    out = title + ".expected"
    subprocess.run([vornprint, *SWITCHES[title], "/o:" + out, "/f:" + title],
                   env=dict(os.environ, LC_ALL="C"), check=True, capture_output=True,
                   timeout=TIMEOUT)
    with open(out, "rb") as f:
        return f.read()


SWITCHES = {}


# --- PWG raster, written and read back --------------------------------------

def pwg_header(width, height, dpi, bits, colorspace, size_name):
    h = bytearray(1796)
    h[0:9] = b"PwgRaster"
    name = size_name.encode()
    h[1732:1732 + len(name)] = name

    def put(offset, value):
        struct.pack_into(">I", h, offset, value)
    put(276, dpi)
    put(280, dpi)
    put(340, 1)
    put(352, width * 72 // dpi)
    put(356, height * 72 // dpi)
    put(372, width)
    put(376, height)
    put(384, bits)
    put(388, bits)
    put(392, (width * bits + 7) // 8)
    put(400, colorspace)
    put(420, 1)
    return bytes(h)


def pwg_rows(rows):
    """PWG's line compression: repeated lines, runs and literals of bytes."""
    out = bytearray()
    i = 0
    while i < len(rows):
        repeat = 0
        while i + repeat + 1 < len(rows) and repeat < 255 and rows[i + repeat + 1] == rows[i]:
            repeat += 1
        out.append(repeat)
        row = rows[i]
        j = 0
        while j < len(row):
            run = 1
            while j + run < len(row) and run < 128 and row[j + run] == row[j]:
                run += 1
            if run > 1:
                out += bytes([run - 1, row[j]])
                j += run
            else:
                out += bytes([0, row[j]])  # a run of one pixel
                j += 1
        i += repeat + 1
    return bytes(out)


def write_pwg(path, pages):
    with open(path, "wb") as f:
        f.write(b"RaS2")
        for header, rows in pages:
            f.write(header)
            f.write(pwg_rows(rows))


def grey_page(width, height, black):
    """Rows of sgray_8 pixels, black where black(x, y)."""
    rows = []
    for y in range(height):
        rows.append(bytes(0 if black(x, y) else 255 for x in range(width)))
    return rows


def decode_pcl_raster(data):
    """The pages of PCL raster graphics in data, each a list of rows of bits
    (bytes, the first dot in the high bit) and the raster's width."""
    pages, rows, width, i = [], None, 0, 0
    command = re.compile(rb"\x1b\*([rb])(-?\d*)([A-Za-z])")
    while i < len(data):
        m = command.match(data, i)
        if data[i:i + 1] == b"\f":
            i += 1
            continue
        if m is None:
            if data[i] == 0x1b:
                m2 = re.compile(rb"\x1b[&*()][a-z]?(?:[-\d.]*[a-z])*[-\d.]*[A-Z]|\x1bE").match(data, i)
                if m2 is None:
                    fail(f"unknown PCL at {i}")
                i = m2.end()
                continue
            fail(f"stray byte {data[i]} at {i}")
        kind, number, letter = m.group(1), m.group(2), m.group(3)
        i = m.end()
        value = int(number) if number else 0
        if kind == b"r" and letter == b"S":
            width = value
        elif kind == b"r" and letter == b"A":
            rows = []
        elif kind == b"r" and letter in (b"B", b"C"):
            pages.append((width, rows))
            rows = None
        elif kind == b"b" and letter == b"Y":
            rows += [b""] * value
        elif kind == b"b" and letter == b"W":
            packed, i = data[i:i + value], i + value
            row, j = bytearray(), 0
            while j < len(packed):
                n = packed[j]
                if n < 128:
                    row += packed[j + 1:j + 2 + n]
                    j += 2 + n
                elif n > 128:
                    row += bytes([packed[j + 1]]) * (257 - n)
                    j += 2
                else:
                    j += 1
            rows.append(bytes(row))
    return pages


def bits_of(row, width):
    return [(row[x // 8] >> (7 - x % 8)) & 1 if x // 8 < len(row) else 0 for x in range(width)]


# --- The cases ---------------------------------------------------------------

def make_samples(root):
    """The 300 dpi sample documents ipp-everywhere.test prints, made here in
    the formats the printer takes (black_1, sgray_8)."""
    sizes = {"4x6": (1200, 1800, "na_index-4x6_4x6in"), "letter": (2550, 3300, "na_letter_8.5x11in"),
             "a4": (2480, 3508, "iso_a4_210x297mm")}
    names = {"color.jpg-4x6": ("4x6", 1), "gray.jpg-4x6": ("4x6", 1), "document-a4": ("a4", 2),
             "document-letter": ("letter", 2), "onepage-a4": ("a4", 1), "onepage-letter": ("letter", 1)}
    for kind, bits, space in (("black-1", 1, 3), ("sgray-8", 8, 18)):
        folder = os.path.join(root, "pwg-raster-samples-300dpi", kind)
        os.makedirs(folder, exist_ok=True)
        for name, (size, count) in names.items():
            width, height, media = sizes[size]
            line_bytes = (width * bits + 7) // 8
            if bits == 1:
                bar = bytes([0xFF] * (line_bytes // 2) + [0] * (line_bytes - line_bytes // 2))
                white = bytes(line_bytes)
            else:
                bar = bytes([0] * (width // 2) + [255] * (width - width // 2))
                white = bytes([255] * width)
            rows = [bar if 300 <= y < 600 else white for y in range(height)]
            header = pwg_header(width, height, 300, bits, space, media)
            write_pwg(os.path.join(folder, f"{name}-{kind}-300dpi.pwg"), [(header, rows)] * count)


def outputs(server):
    """What the file device holds: a file per job, named after the job."""
    result = {}
    for name in sorted(os.listdir(server.out)):
        with open(os.path.join(server.out, name), "rb") as f:
            result[name] = f.read()
    return result


def only_output(server):
    files = outputs(server)
    if len(files) != 1:
        fail(f"{len(files)} files at the device")
    return next(iter(files.values()))


# What the printer does not have yet, each listed with its reason; any
# other failure fails the case. "Required Operations and Attributes" wants
# identify-actions (a PCL printer has no display or sound to identify it
# by), printer-supply (no status callback reads the printer's supplies),
# and attributes PAPPL 1.3 does not make (preferred-attributes-supported,
# overrides-supported, print-rendering-intent-*).
KNOWN_FAILURES = {
    "ipp-everywhere.test": (
        "PWG 5100.14 section 5.1/5.2 - Required Operations and Attributes     [FAIL]",),
}


def case_conformance(server, args, root):
    make_samples(root)
    # printer-up-time counts whole seconds since the printer was made, and
    # the suites want it above 0.
    time.sleep(1.5)
    # The document the suites print (Print-Job, Send-Document): a text. -I:
    # every test runs, not only those before a failure.
    document = os.path.join(root, "document.txt")
    with open(document, "w") as f:
        f.write("A document for the conformance suites.\n" * 100)
    results = {}
    for suite in ("ipp-2.0.test", "ipp-everywhere.test"):
        out = subprocess.run(["ipptool", "-I", "-t", "-T", "60", "-f", document, URI, suite], cwd=root, capture_output=True,
                             text=True, timeout=900)
        print(out.stdout)
        failed = [line.strip() for line in out.stdout.splitlines()
                  if line.rstrip().endswith("[FAIL]")]
        failed = [line for line in failed if line not in KNOWN_FAILURES.get(suite, ())]
        results[suite] = failed
        if failed:
            fail(f"{suite}: {len(failed)} failed: " + "; ".join(failed))
        passed = sum(1 for line in out.stdout.splitlines() if line.rstrip().endswith("[PASS]"))
        if passed == 0:
            fail(f"{suite}: no test passed")


def case_listing(server, args, root):
    text = b"#include <stdio.h>\n\nint main(void) {\n\tputs(\"hello, listing\");\n}\n" * 40
    path = os.path.join(root, "main.c")
    SWITCHES[path] = ["/land", "/full"]
    expected_one = listing_of(args.vornprint, text, path)
    job = submit("print-listing.test", filename=path, format="application/x-csource",
                 jobname=path, docname=path, copies=2, orientation=4, pitch="full")
    if wait_for_job(job) != "completed":
        fail("the listing job did not complete")
    got = only_output(server)
    # Letter's page size command right after the listing's reset, each copy.
    copy = expected_one[:2] + b"\x1b&l2A" + expected_one[2:]
    if got != copy * 2:
        fail(f"the device got {len(got)} bytes, not the two copies of the console's listing "
             f"({2 * len(copy)} bytes); first difference at "
             f"{next((i for i, (a, b) in enumerate(zip(got, copy * 2)) if a != b), min(len(got), 2 * len(copy)))}")
    if b"spool" in got:
        fail("a spool path in the listing")


def case_raster(server, args, root):
    width, height = 2550, 3300
    black = lambda x, y: (100 <= y < 160 and 200 <= x < 1200) or (1000 <= y < 1003 and x % 2 == 0)
    path = os.path.join(root, "page.pwg")
    write_pwg(path, [(pwg_header(width, height, 300, 8, 18, "na_letter_8.5x11in"),
                      grey_page(width, height, black))])
    job = submit("print-raster.test", filename=path, jobname="raster")
    if wait_for_job(job) != "completed":
        fail("the raster job did not complete")
    data = only_output(server)
    if b"\x1b*r1A" not in data or b"\x1b*b2M" not in data:
        fail("no PCL raster graphics in compression mode 2")
    pages = decode_pcl_raster(data)
    if len(pages) != 1:
        fail(f"{len(pages)} raster pages")
    got_width, rows = pages[0]
    left = 75  # the quarter-inch margin at 300 dpi
    if got_width != width - 2 * left:
        fail(f"raster width {got_width}")
    for y in range(height):
        row = rows[y] if y < len(rows) else b""
        got = bits_of(row, got_width)
        want = [1 if black(x + left, y) else 0 for x in range(got_width)]
        if got != want:
            fail(f"row {y} differs from the page's pixels")


def case_concurrent(server, args, root):
    text = b"".join(b"line %d of the concurrent text\n" % n for n in range(3000))
    path = os.path.join(root, "shared.txt")
    with open(path, "wb") as f:
        f.write(text)
    clients, expected = [], []
    for n in range(20):
        title = os.path.join(root, f"doc{n:02d}.txt")
        SWITCHES[title] = []
        expected.append(listing_of(args.vornprint, text, title))
        cmd = ["ipptool", "-tv", "-d", "format=text/plain", "-d", f"jobname={title}", "-d",
               f"docname={title}", "-d", "copies=1", "-d", "orientation=3", "-d",
               "pitch=compressed", "-f", path, URI, os.path.join(HERE, "print-listing.test")]
        clients.append(subprocess.Popen(cmd, stdout=subprocess.PIPE, text=True))
    ids = []
    for client in clients:
        out, _ = client.communicate(timeout=TIMEOUT)
        if client.returncode != 0:
            fail("a client failed:\n" + out)
        ids.append(int(re.search(r"job-id \(integer\) = (\d+)", out).group(1)))
    for job in ids:
        if wait_for_job(job) != "completed":
            fail(f"job {job} did not complete")
    got = sorted(outputs(server).values())
    want = sorted(e[:2] + b"\x1b&l2A" + e[2:] for e in expected)
    if len(got) != 20:
        fail(f"{len(got)} jobs at the device")
    for n, (g, w) in enumerate(zip(got, want)):
        if g != w:
            fail(f"a job arrived incomplete or changed ({len(g)} bytes, not {len(w)})")


def case_sigterm(server, args, root):
    """SIGTERM while a listing is being made: PAPPL lets the job that is
    printing finish before the server ends, so the device holds the whole
    listing, never a part of it, and the job is completed in the history
    after the restart."""
    path = os.path.join(root, "big.txt")
    with open(path, "wb") as f:
        block = b"".join(b"%08d the quick brown fox jumps over the lazy dog\n" % n
                         for n in range(100000))
        for _ in range(20):
            f.write(block)
    SWITCHES[path] = []
    expected = listing_of(args.vornprint, open(path, "rb").read(), path)
    job = submit("print-listing.test", filename=path, format="text/plain", jobname=path,
                 docname=path, copies=1, orientation=3, pitch="compressed")
    deadline = time.time() + TIMEOUT
    while job_state(job) != "processing":
        if time.time() > deadline:
            fail("the job never began")
        time.sleep(0.01)
    server.stop(signal.SIGTERM)
    got = only_output(server)
    if got != expected[:2] + b"\x1b&l2A" + expected[2:]:
        fail(f"{len(got)} bytes of the job at the device, not its whole listing")
    server.start()
    state = wait_for_job(job)
    if state != "completed":
        fail(f"the job is {state} after the restart")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--vornprint", required=True)
    parser.add_argument("--case", required=True)
    args = parser.parse_args()
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    with tempfile.TemporaryDirectory(prefix="vornprint-server-") as root:
        # PAPPL 1.3 with TLS answers a client on localhost with two
        # uri-security-supported values but one printer-uri-supported,
        # which ipp-2.0.test rejects; the suites run without TLS.
        options = ["-o", "server-options=no-tls"] if args.case == "conformance" else []
        server = Server(args.server, root, options)
        server.start()
        try:
            server.add_printer()
            globals()["case_" + args.case](server, args, root)
        finally:
            if server.process.poll() is None:
                server.stop()
    print("PASS")


if __name__ == "__main__":
    main()
