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


LOG = None  # the server's log, shown when a case fails


def fail(message):
    if LOG and os.path.exists(LOG):
        with open(LOG, errors="replace") as f:
            lines = f.readlines()
        # What PAPPL did with the jobs, and the last of the rest.
        print("".join(line for line in lines if "Starting job" in line or "[Job " in line
                      and ("Starting" in line or "aborted" in line or "Stopped" in line)))
        print("".join(lines[-40:]))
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


# The header's date and time, with the blanks around it: a listing made a
# minute later shows another time, and its blanks take up the difference.
HEADER_DATE = re.compile(rb" +[A-Z][a-z]+day, [A-Z][a-z]+ \d+, \d{4},? +at +\d+:\d\d [AP]M +")


def without_dates(listing):
    """The listing with every header's date and time left out, so that the
    server's listing and the console's compare across a minute's turn."""
    return HEADER_DATE.sub(b" <date> ", listing)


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

# --- JPEG, written plainly ---------------------------------------------------

def _huffman_codes(bits, values):
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[values[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


# The usual luminance DC table; an AC table of one code, the end of block:
# every block is flat, its DC coefficient alone.
DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
DC_VALUES = list(range(12))
AC_BITS = [1] + [0] * 15
AC_VALUES = [0]


def write_jpeg(path, width, height, components, colour):
    """A baseline JPEG of flat 8x8 blocks: colour(bx, by) gives each block's
    component values (one for grey, Y Cb Cr for colour)."""
    dc = _huffman_codes(DC_BITS, DC_VALUES)
    eob = _huffman_codes(AC_BITS, AC_VALUES)[0]
    out = bytearray(b"\xff\xd8")
    out += b"\xff\xe0" + struct.pack(">H", 16) + b"JFIF\0\x01\x01\0\0\x01\0\x01\0\0"
    out += b"\xff\xdb" + struct.pack(">H", 67) + b"\0" + b"\x01" * 64
    sof = struct.pack(">BHHB", 8, height, width, components)
    for c in range(components):
        sof += bytes([c + 1, 0x11, 0])
    out += b"\xff\xc0" + struct.pack(">H", 2 + len(sof)) + sof
    for table_class, bits, values in ((0, DC_BITS, DC_VALUES), (1, AC_BITS, AC_VALUES)):
        body = bytes([table_class << 4]) + bytes(bits) + bytes(values)
        out += b"\xff\xc4" + struct.pack(">H", 2 + len(body)) + body
    sos = bytes([components]) + b"".join(bytes([c + 1, 0]) for c in range(components)) + b"\0\x3f\0"
    out += b"\xff\xda" + struct.pack(">H", 2 + len(sos)) + sos
    acc, nbits, data = 0, 0, bytearray()

    def put(value, length):
        nonlocal acc, nbits
        acc = (acc << length) | value
        nbits += length
        while nbits >= 8:
            nbits -= 8
            byte = (acc >> nbits) & 0xFF
            data.append(byte)
            if byte == 0xFF:
                data.append(0)
    previous = [0] * components
    for by in range((height + 7) // 8):
        for bx in range((width + 7) // 8):
            for c, level in enumerate(colour(bx, by)):
                coefficient = 8 * (level - 128)  # a flat block's DC at quantiser 1
                diff = coefficient - previous[c]
                previous[c] = coefficient
                size = abs(diff).bit_length()
                put(*dc[size])
                if size:
                    put(diff if diff > 0 else diff + (1 << size) - 1, size)
                put(*eob)
    if nbits:
        put((1 << (8 - nbits)) - 1, 8 - nbits)
    out += data + b"\xff\xd9"
    with open(path, "wb") as f:
        f.write(out)


def make_samples(root):
    """The documents the suites name, in the suites' own folder: the suites
    are copied there, since ipptool reads a test's files from the folder of
    the test that names them and stops at the first it cannot read. The PWG
    raster samples of ipp-everywhere.test are made at the resolutions and
    in the types the printer takes (300 and 600 dpi, black_1 and sgray_8);
    the others, and the PDF and PostScript documents of ipp-1.1.test, are
    formats the printer does not take, whose tests the suites skip: they
    are there to be found, never sent."""
    datadir = subprocess.run(["cups-config", "--datadir"], capture_output=True, text=True,
                             check=True).stdout.strip()
    for suite in ("ipp-1.1.test", "ipp-2.0.test", "ipp-everywhere.test"):
        with open(os.path.join(datadir, "ipptool", suite), "rb") as src, \
                open(os.path.join(root, suite), "wb") as dst:
            dst.write(src.read())
    bars = lambda bx, by: [(bx * 37 + by * 11) % 256]
    write_jpeg(os.path.join(root, "gray.jpg"), 600, 400, 1, bars)
    write_jpeg(os.path.join(root, "color.jpg"), 600, 400, 3,
               lambda bx, by: [(bx * 5) % 256, 128 + (by % 32) * 3, 128 - (bx % 32) * 3])
    for name in ("document-a4.pdf", "document-letter.pdf", "document-a4.ps", "document-letter.ps"):
        with open(os.path.join(root, name), "wb") as f:
            f.write(b"")
    with open(os.path.join(root, "ipp-everywhere.test")) as f:
        names = sorted(set(re.findall(r"^\s*FILE\s+(\S+)", f.read(), re.M)))
    sizes = {"4x6": (4, 6, "na_index-4x6_4x6in"), "letter": (8.5, 11, "na_letter_8.5x11in"),
             "a4": (210 / 25.4, 297 / 25.4, "iso_a4_210x297mm")}
    kinds = {"black-1": (1, 3), "sgray-8": (8, 18)}
    pattern = re.compile(r"pwg-raster-samples-(\d+)dpi/([a-z0-9-]+)/"
                         r"((?:color|gray)\.jpg-4x6|document-a4|document-letter|onepage-a4|onepage-letter)-")
    made = 0
    for name in names:
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        m = pattern.match(name)
        if m is None:
            fail(f"a sample not known here: {name}")
        dpi, kind, document = int(m.group(1)), m.group(2), m.group(3)
        if dpi not in (300, 600) or kind not in kinds:
            with open(path, "wb") as f:
                f.write(b"")
            continue
        bits, space = kinds[kind]
        inches_w, inches_h, media = sizes["4x6" if "4x6" in document else document.split("-")[1]]
        width, height = round(inches_w * dpi), round(inches_h * dpi)
        count = 2 if document.startswith("document") else 1
        line_bytes = (width * bits + 7) // 8
        if bits == 1:
            bar = bytes([0xFF] * (line_bytes // 2) + [0] * (line_bytes - line_bytes // 2))
            white = bytes(line_bytes)
        else:
            bar = bytes([0] * (width // 2) + [255] * (width - width // 2))
            white = bytes([255] * width)
        rows = [bar if dpi <= y < 2 * dpi else white for y in range(height)]
        header = pwg_header(width, height, dpi, bits, space, media)
        write_pwg(path, [(header, rows)] * count)
        made += 1
    if made != 24:
        fail(f"{made} PWG raster samples made, not the 24 of 300 and 600 dpi")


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


# Tests of the suites that fail for a reason outside the printer
# application, each with its reason; any other failure fails the case, and
# so does a test in MUST_PASS that did not run.
NOT_APPLICABLE = {
    # PAPPL 1.3 answers a Print-Job whose job is held with job-state
    # pending-held but no job-state-reasons (job-hold-until-specified): the
    # response is PAPPL's own, made before any driver code runs.
    "Print-Job with job-hold-until": "PAPPL 1.3 leaves job-state-reasons out of a held job's response",
}

# Tests that must have run and passed: the printing of the PWG samples at
# the printer's resolutions and types, plain and compressed, and the JPEG
# and text documents of the IPP/1.1 suite.
MUST_PASS = [
    f"Print {doc} @ {dpi}dpi, {kind}{how}"
    for doc in ("color.jpg-4x6", "document-a4", "document-letter", "onepage-letter")
    for dpi in (300, 600) for kind in ("black-1", "sgray-8") for how in ("", ", deflate", ", gzip")
] + ["Print-Job with Grayscale JPEG on A4", "Print-Job with Color JPEG on US Letter",
     "PWG 5100.14 section 5.1/5.2 - Required Operations and Attributes",
     "PWG 5100.12 section 6.2 - Required Printer Description Attributes",
     "RFC 8011 section 4.3.1: Send-Document Operation", "Print-Job with copies"]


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
    # ipp-everywhere.test includes ipp-2.0.test, which includes ipp-1.1.test.
    out = subprocess.run(["ipptool", "-I", "-t", "-T", "120", "-f", document, URI,
                          os.path.join(root, "ipp-everywhere.test")], cwd=root,
                         capture_output=True, text=True, timeout=1800)
    print(out.stdout)
    print(out.stderr)
    if "cannot be read" in out.stdout + out.stderr:
        fail("ipptool could not read a document a suite names")
    results = {}
    for line in out.stdout.splitlines():
        m = re.match(r"\s{4}(\S.*?)\s+\[(PASS|FAIL|SKIP)\]$", line)
        if m:
            results.setdefault(m.group(1), []).append(m.group(2))
    failed = [name for name, states in results.items()
              if "FAIL" in states and name not in NOT_APPLICABLE]
    if failed:
        fail(f"{len(failed)} failed: " + "; ".join(failed))
    for name in MUST_PASS:
        # ipptool cuts a name at 68 characters.
        states = next((v for k, v in results.items() if name.startswith(k) and len(k) >= min(len(name), 60)), None)
        if states is None or "PASS" not in states:
            fail(f"{name!r} did not run and pass: {states}")
    passed = sum(states.count("PASS") for states in results.values())
    skipped = sum(states.count("SKIP") for states in results.values())
    print(f"{passed} passed, {skipped} skipped (formats, sizes and resolutions the printer does not take)")
    if out.returncode != 0:
        fail(f"ipptool returned {out.returncode}")


def case_listing(server, args, root):
    text = b"#include <stdio.h>\n\nint main(void) {\n\tputs(\"hello, listing\");\n}\n" * 40
    path = os.path.join(root, "main.c")
    SWITCHES[path] = ["/land", "/full"]
    expected_one = listing_of(args.vornprint, text, path)
    job = submit("print-listing.test", filename=path, format="application/x-csource",
                 jobname=path, docname=path, copies=2, orientation=4, pitch="full")
    if wait_for_job(job) != "completed":
        fail("the listing job did not complete")
    got = without_dates(only_output(server))
    # Letter's page size command right after the listing's reset, each copy.
    copy = without_dates(expected_one[:2] + b"\x1b&l2A" + expected_one[2:])
    if got != copy * 2:
        fail(f"the device got {len(got)} bytes, not the two copies of the console's listing "
             f"({2 * len(copy)} bytes); first difference at "
             f"{next((i for i, (a, b) in enumerate(zip(got, copy * 2)) if a != b), min(len(got), 2 * len(copy)))}")
    if b"spool" in got:
        fail("a spool path in the listing")

    # A page range: the engine's pages 2 to 3 of a text of several pages,
    # as the console program picks them.
    os.remove(os.path.join(server.out, os.listdir(server.out)[0]))
    text = b"".join(b"line %d of a text of several pages\n" % n for n in range(400))
    path = os.path.join(root, "pages.txt")
    SWITCHES[path] = ["/pages:2-3"]
    expected = listing_of(args.vornprint, text, path)
    SWITCHES[path] = []
    whole = listing_of(args.vornprint, text, path)
    if len(expected) >= len(whole) * 3 // 4:
        fail("the console's pages 2 to 3 are not a part of its listing")
    job = submit("print-pages.test", filename=path, format="text/plain", jobname=path, pages="2-3")
    if wait_for_job(job) != "completed":
        fail("the page range job did not complete")
    got = without_dates(only_output(server))
    if got != without_dates(expected[:2] + b"\x1b&l2A" + expected[2:]):
        fail(f"the device got {len(got)} bytes, not the console's pages 2 to 3 ({len(expected)} bytes)")

    # A range past the listing's last page prints nothing: the job aborts.
    os.remove(os.path.join(server.out, os.listdir(server.out)[0]))
    job = submit("print-pages.test", filename=path, format="text/plain", jobname=path,
                 pages="50-60")
    if wait_for_job(job) != "aborted":
        fail("a range past the last page did not abort the job")
    if any(outputs(server).values()):
        fail("a job with no page in its range sent bytes to the device")

    # PCL passes as it is: its pages cannot be picked, so a range is refused.
    pcl = os.path.join(root, "page.pcl")
    with open(pcl, "wb") as f:
        f.write(b"\x1bEone\fthree\f\x1bE")
    job = submit("print-pages.test", filename=pcl, format="application/vnd.hp-pcl",
                 jobname="pcl", pages="2-3")
    if wait_for_job(job) != "aborted":
        fail("a PCL job with a page range was not refused")
    if any(outputs(server).values()):
        fail("a PCL job with a page range sent bytes to the device")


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
    got = sorted(without_dates(o) for o in outputs(server).values())
    want = sorted(without_dates(e[:2] + b"\x1b&l2A" + e[2:]) for e in expected)
    if len(got) != 20:
        fail(f"{len(got)} jobs at the device")
    for n, (g, w) in enumerate(zip(got, want)):
        if g != w:
            fail(f"a job arrived incomplete or changed ({len(g)} bytes, not {len(w)})")


def case_sigterm(server, args, root):
    """SIGTERM while a listing is being made: the job stops where it is, its
    bytes never reach the device (PAPPL's file device has only made the
    job's empty file when the job began), the server ends at once rather
    than when the listing is done, and the job is aborted in the history
    after the restart."""
    path = os.path.join(root, "big.txt")
    with open(path, "wb") as f:
        block = b"".join(b"%08d the quick brown fox jumps over the lazy dog\n" % n
                         for n in range(100000))
        for _ in range(20):
            f.write(block)
    job = submit("print-listing.test", filename=path, format="text/plain", jobname=path,
                 docname=path, copies=1, orientation=3, pitch="compressed")
    deadline = time.time() + TIMEOUT
    while job_state(job) != "processing":
        if time.time() > deadline:
            fail("the job never began")
        time.sleep(0.01)
    began = time.time()
    server.stop(signal.SIGTERM)
    stopped = time.time() - began
    files = outputs(server)
    if any(files.values()):
        fail(f"{sum(map(len, files.values()))} bytes of the stopped job at the device")
    with open(os.path.join(root, "log"), errors="replace") as f:
        if "Stopped before the job was complete" not in f.read():
            fail("the job was not stopped: it ended otherwise")
    print(f"the server ended {stopped:.1f} s after SIGTERM")
    server.start()
    state = wait_for_job(job)
    if state != "aborted":
        fail(f"the job is {state} after the restart, not aborted")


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
        global LOG
        LOG = os.path.join(root, "log")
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
