#!/usr/bin/env python3
"""Times VornPrint against the Linux peers that make listings.

Runs whole processes, alternating the commands run by run (text read as
bytes and as UTF-8 among them), and prints one table: median wall time,
throughput, peak resident memory (from /usr/bin/time -v), each peer's
time divided by VornPrint's, and each time divided by the copy floor's:
`cat` copying a file of the listing's size to a new file, which is as fast
as a listing could be written. Then the listing's checksum at a fixed time
(it must not change when the formatter gets faster), the same for PDF output
(VornPrint against cups-filters' texttopdf and enscript piped into ps2pdf,
and against the VornPrint of another build given with --baseline, with the
PDFs' sizes), the memory checks (1 GB against 50 KB input, as PCL and as
PDF, with the PDF's pages and the memory each page adds, and a million
pages of form feeds to PDF), the end-to-end path to a CUPS queue
of the test print server against `lp -o raw` of the same listing, the
micro-benchmarks and the formatter's instructions per input byte under
callgrind, and whether each target holds.
"""

import argparse
import contextlib
import hashlib
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

MB = 1_000_000


def run_timed(command, stdout_path=None):
    """Runs command under /usr/bin/time -v; returns (wall seconds, peak KB).
    The wall time is measured here: /usr/bin/time rounds it to 10 ms."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as report:
        out = open(stdout_path, "wb") if stdout_path else subprocess.DEVNULL
        try:
            start = time.perf_counter()
            result = subprocess.run(["/usr/bin/time", "-v", "-o", report.name, *command],
                                    stdout=out, stderr=subprocess.DEVNULL)
            seconds = time.perf_counter() - start
        finally:
            if stdout_path:
                out.close()
        if result.returncode != 0:
            sys.exit(f"bench: command failed ({result.returncode}): {' '.join(command)}")
        text = report.read()
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1))
    return seconds, peak


class Subject:
    """One command to time. Its output file is removed before each run,
    untimed, so every run writes a new file: the cost measured is that of
    making the listing, not of the file system freeing the last one. With
    output None the last run's file stays and is replaced."""

    def __init__(self, name, command, output, stdout_path=None, input_bytes=0):
        self.name, self.command, self.stdout_path = name, command, stdout_path
        self.output = Path(output) if output else None
        self.input_bytes = input_bytes
        self.walls, self.peaks = [], []
        self.output_bytes = 0

    def run(self, counted=True):
        if self.output:
            self.output.unlink(missing_ok=True)
        wall, peak = run_timed(self.command, self.stdout_path)
        if self.output and self.output.exists():
            self.output_bytes = self.output.stat().st_size
        # Removed at once as well: the file system would otherwise write it
        # back while the next command runs, at that command's cost.
        if self.output:
            self.output.unlink(missing_ok=True)
        if counted:
            self.walls.append(wall)
            self.peaks.append(peak)

    @property
    def median(self):
        return statistics.median(self.walls)

    @property
    def peak_kb(self):
        return max(self.peaks)


def alternate(subjects, runs):
    """Runs the subjects in turns. Each counted run comes right after an
    uncounted run of the same command, so that it finds memory as its own
    last run left it, whatever ran before. On a virtual machine that hands
    freed memory back to its host, a command that followed a long peer spent
    system time on taking memory back, it seems: `cat` of 64 MB took up to
    136 ms right after enscript, and 24 ms after a run of its own."""
    for _ in range(runs):
        for subject in subjects:
            subject.run(counted=False)
            subject.run()


def table(rows, headers):
    widths = [max(len(str(x)) for x in column) for column in zip(headers, *rows)]
    line = lambda cells: "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"
    print(line(headers))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for row in rows:
        print(line(row))


def generate_inputs(tools, data, sizes):
    data.mkdir(parents=True, exist_ok=True)
    inputs = {}
    for name, (size, mode) in sizes.items():
        path = data / f"{name}.txt"
        if not path.exists() or path.stat().st_size != size:
            subprocess.run([str(tools / "make_bench_input"), str(size), str(path), *mode], check=True)
        inputs[name] = path
    return inputs


UTF8_ASCII = "VornPrint /enc:utf-8, the same ASCII text"
UTF8_NON_ASCII = "VornPrint /enc:utf-8, mostly non-ASCII text"


COPY_FLOOR = "cat of a file the listing's size (copy floor)"


def copy_source(vornprint, main, data):
    """A file of the listing's size for the copy floor: the listing itself."""
    source = data / "copy-floor.pcl"
    subprocess.run([vornprint, f"/f:{main}", f"/o:{source}"], check=True,
                   stdout=subprocess.DEVNULL)
    return source


def listing_checksum(vornprint, main):
    """SHA-256 of the listing of main made at a fixed time, from a fixed path
    and in the C locale (the header shows all three), or None without
    faketime: the same on every machine for the same input and listing."""
    if not shutil.which("faketime"):
        return None
    place = Path(tempfile.gettempdir()) / "vornprint-bench-checksum"
    shutil.rmtree(place, ignore_errors=True)
    place.mkdir()
    try:
        source, listing = place / "text50.txt", place / "listing.pcl"
        shutil.copyfile(main, source)
        environment = dict(os.environ, LC_ALL="C", TZ="UTC")
        subprocess.run(["faketime", "2026-12-15 12:00:00", vornprint, f"/f:{source}",
                        f"/o:{listing}"], check=True, stdout=subprocess.DEVNULL, env=environment)
        return hashlib.sha256(listing.read_bytes()).hexdigest()
    finally:
        shutil.rmtree(place, ignore_errors=True)


def listing_commands(vornprint, inputs, out, copy_floor_source):
    main = inputs["text50"]
    size = main.stat().st_size
    v = lambda name, *switches, src=main: Subject(
        name, [vornprint, f"/f:{src}", f"/o:{out / 'vorn.pcl'}", *switches], out / "vorn.pcl",
        input_bytes=src.stat().st_size)
    return [
        v("VornPrint (default: compressed, portrait, 8 lpi)"),
        v("VornPrint /full"),
        v("VornPrint /land"),
        v("VornPrint /6dpi"),
        v("VornPrint CR LF input", src=inputs["crlf50"]),
        v(UTF8_ASCII, "/enc:utf-8"),
        v(UTF8_NON_ASCII, "/enc:utf-8", src=inputs["utf8text50"]),
        Subject("VornPrint replacing its last listing",
                [vornprint, f"/f:{main}", f"/o:{out / 'kept.pcl'}"], None, input_bytes=size),
        Subject("enscript --line-numbers --fancy-header --highlight-bars",
                ["enscript", "-q", "--line-numbers", "--fancy-header", "--highlight-bars=2",
                 "-p", str(out / "enscript.ps"), str(main)], out / "enscript.ps",
                input_bytes=size),
        Subject("a2ps --line-numbers=1", ["a2ps", "-q", "--line-numbers=1", "-o",
                                          str(out / "a2ps.ps"), str(main)], out / "a2ps.ps",
                input_bytes=size),
        Subject("pr -n", ["pr", "-n", str(main)], out / "pr.txt", stdout_path=out / "pr.txt",
                input_bytes=size),
        Subject(COPY_FLOOR, ["cat", str(copy_floor_source)], out / "copy.pcl",
                stdout_path=out / "copy.pcl", input_bytes=size),
    ]


TEXTTOPDF = "/usr/lib/cups/filter/texttopdf"


def pdf_commands(vornprint, inputs, out, baseline):
    src = inputs["text50"]
    size = src.stat().st_size
    subjects = [
        Subject("VornPrint to PDF", [vornprint, f"/f:{src}", f"/o:{out / 'vorn.pdf'}"],
                out / "vorn.pdf", input_bytes=size),
    ]
    if baseline:
        subjects.append(Subject("VornPrint to PDF, the baseline build",
                                [baseline, f"/f:{src}", f"/o:{out / 'baseline.pdf'}"],
                                out / "baseline.pdf", input_bytes=size))
    subjects += [
        # A CUPS filter: job, user, title, copies, options, file.
        Subject("texttopdf (cups-filters)", [TEXTTOPDF, "1", "bench", "bench", "1", "", str(src)],
                out / "texttopdf.pdf", stdout_path=out / "texttopdf.pdf", input_bytes=size),
        Subject("enscript -C --highlight-bars=2 -G | ps2pdf",
                ["sh", "-c", f"enscript -q -C --highlight-bars=2 -G -p - '{src}'"
                             f" | ps2pdf - '{out / 'enscript.pdf'}'"],
                out / "enscript.pdf", input_bytes=size),
    ]
    return subjects


def pdf_pages(path):
    info = subprocess.run(["pdfinfo", str(path)], capture_output=True, text=True, check=True)
    return int(re.search(r"^Pages:\s+(\d+)", info.stdout, re.M).group(1))


def callgrind_instructions(vornprint, path, out):
    result = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                             vornprint, f"/f:{path}", "/o:/dev/null"],
                            capture_output=True, text=True)
    found = re.search(r"Collected : (\d+)", result.stderr)
    if not found:
        sys.exit("bench: callgrind gave no count:\n" + result.stderr[-2000:])
    return int(found.group(1))


def instructions_per_byte(tools, vornprint, data):
    """The difference between two input sizes: start-up and the job's fixed
    parts cancel out, what is left is the cost of a byte."""
    small, large = data / "callgrind-1.txt", data / "callgrind-2.txt"
    subprocess.run([str(tools / "make_bench_input"), str(1 * MB), str(small)], check=True)
    subprocess.run([str(tools / "make_bench_input"), str(2 * MB), str(large)], check=True)
    a = callgrind_instructions(vornprint, small, data / "callgrind.out.1")
    b = callgrind_instructions(vornprint, large, data / "callgrind.out.2")
    return (b - a) / (1 * MB)


def wait_for_jobs(printer_dir, count, timeout=600):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if len(list(printer_dir.glob("*.bin"))) >= count:
            return
        time.sleep(0.01)
    sys.exit(f"bench: the loopback printer did not receive job {count} in {timeout} s")


@contextlib.contextmanager
def print_server(root, build, out):
    """The test print server, started for the benchmark: yields the
    environment that points CUPS clients at it."""
    server = out / "printserver"
    script = root / "tests" / "printserver" / "printserver"
    printer = build / "tests" / "printserver" / "loopback_printer"
    subprocess.run([str(script), "start", str(server), str(printer)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        yield dict(os.environ, CUPS_SERVER=str(server / "cups.sock")), server
    finally:
        subprocess.run([str(script), "stop", str(server)], stdout=subprocess.DEVNULL)


def end_to_end(env, server, vornprint, main, out, runs):
    queue_dir = server / "printer" / "Alpha_Raw"
    pcl = out / "e2e.pcl"
    subprocess.run([vornprint, f"/f:{main}", f"/o:{pcl}"], check=True, stdout=subprocess.DEVNULL)
    commands = {
        "VornPrint /p:Alpha_Raw (format and spool)": [vornprint, "/p:Alpha_Raw", f"/f:{main}"],
        "lp -o raw (pre-formatted PCL)": ["lp", "-d", "Alpha_Raw", "-o", "raw", str(pcl)],
    }
    times = {name: [] for name in commands}
    jobs = 0
    for _ in range(runs + 1):
        for name, command in commands.items():
            start = time.monotonic()
            subprocess.run(command, check=True, env=env, stdout=subprocess.DEVNULL)
            jobs += 1
            wait_for_jobs(queue_dir, jobs)
            times[name].append(time.monotonic() - start)
    # The last two jobs: VornPrint's, then lp's. They differ at most in the
    # header's time, which has the same length.
    vorn_job, lp_job = sorted(queue_dir.glob("*.bin"))[-2:]
    if lp_job.read_bytes() != pcl.read_bytes() or vorn_job.stat().st_size != pcl.stat().st_size:
        sys.exit("bench: the printer did not receive the whole listing")
    return {name: statistics.median(values[1:]) for name, values in times.items()}


def micro_benchmarks(tools, env):
    result = subprocess.run([str(tools / "formatter_bench"), "--benchmark_format=console"],
                            capture_output=True, text=True, env=env)
    rows = []
    for line in result.stdout.splitlines():
        found = re.match(r"(BM_\w+).*bytes_per_second=([\d.]+)([kMG]?)/s", line)
        if found:
            scale = {"": 1, "k": 1 << 10, "M": 1 << 20, "G": 1 << 30}[found.group(3)]
            rows.append((found.group(1), f"{float(found.group(2)) * scale / MB:.0f} MB/s"))
        elif line.startswith("BM_") and "ERROR" in line:
            rows.append((line.split()[0], line.split("ERROR OCCURRED:")[-1].strip()))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="release build directory")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--tiny", action="store_true",
                        help="small inputs, one run: proves the benchmark works")
    parser.add_argument("--no-end-to-end", action="store_true")
    parser.add_argument("--baseline", help="another build directory whose VornPrint to PDF is "
                        "timed alongside, to compare the PDF writers")
    args = parser.parse_args()

    root = Path(__file__).resolve().parent.parent
    build = Path(args.build).resolve()
    tools = build / "bench"
    vornprint = str(build / "console" / "VornPrint")
    data = build / "bench-data"
    out = Path(tempfile.mkdtemp(prefix="vornprint-bench."))
    runs = 1 if args.tiny else args.runs
    big = 200_000 if args.tiny else 50 * MB
    huge = 2 * MB if args.tiny else 1000 * MB
    million = 10_000 if args.tiny else 1 << 20
    baseline = str(Path(args.baseline).resolve() / "console" / "VornPrint") if args.baseline else None
    sizes = {"text50": (big, []), "crlf50": (big, ["crlf"]), "utf8text50": (big, ["utf8"]),
             "small": (50_000, []), "huge": (huge, [])}
    try:
        inputs = generate_inputs(tools, data, sizes)
        subjects = listing_commands(vornprint, inputs, out,
                                    copy_source(vornprint, inputs["text50"], data))
        alternate(subjects, runs)
        base = subjects[0].median
        floor = subjects[-1].median
        rows = []
        for s in subjects:
            rows.append((s.name, f"{s.median:.3f}", f"{s.input_bytes / s.median / MB:.0f}",
                         f"{s.peak_kb / 1024:.1f}", f"{s.median / base:.2f}",
                         f"{s.median / floor:.2f}"))
        print(f"\nListing a {big / MB:g} MB source-like text to a file "
              f"(median of {runs} alternating runs; MB/s of the input):\n")
        table(rows, ["command", "wall s", "MB/s", "peak MB", "time / VornPrint default",
                     "time / copy floor"])
        checksum = listing_checksum(vornprint, inputs["text50"])
        if checksum:
            print(f"\nListing checksum (SHA-256, at a fixed time): {checksum}")

        pdf_subjects = pdf_commands(vornprint, inputs, out, baseline)
        alternate(pdf_subjects, runs)
        pdf_base = pdf_subjects[0]
        print(f"\nListing a {big / MB:g} MB source-like text to PDF "
              f"(median of {runs} alternating runs):\n")
        table([(s.name, f"{s.median:.3f}", f"{s.input_bytes / s.median / MB:.1f}",
                f"{s.peak_kb / 1024:.1f}", f"{s.median / pdf_base.median:.2f}",
                f"{s.output_bytes / MB:.1f}", f"{s.output_bytes / pdf_base.output_bytes:.2f}")
               for s in pdf_subjects],
              ["command", "wall s", "MB/s", "peak MB", "time / VornPrint to PDF", "PDF MB",
               "size / VornPrint's"])
        pdf_named = {s.name.split()[0]: s for s in pdf_subjects[1:]}

        memory = {}
        for name in ("small", "huge"):
            subject = Subject(name, [vornprint, f"/f:{inputs[name]}", "/o:/dev/null"],
                              out / "none")
            alternate([subject], 1)
            memory[name] = subject.peak_kb
        print(f"\nPeak memory: {memory['small'] / 1024:.1f} MB for 50 KB, "
              f"{memory['huge'] / 1024:.1f} MB for {huge / MB:g} MB of input")

        # To PDF: the file is written, so that its pages can be counted.
        forms = data / "formfeeds.txt"
        if not forms.exists() or forms.stat().st_size != million:
            forms.write_bytes(b"\f" * million)
        pdf_memory, pages, pdf_walls = {}, {}, {}
        for name, source in (("small", inputs["small"]), ("huge", inputs["huge"]),
                             ("forms", forms)):
            target = out / f"{name}.pdf"
            target.unlink(missing_ok=True)
            subject = Subject(f"{name} to PDF", [vornprint, f"/f:{source}", f"/o:{target}"],
                              None)
            alternate([subject], 1)
            pdf_memory[name], pages[name] = subject.peak_kb, pdf_pages(target)
            pdf_walls[name] = subject.median
            target.unlink()
        # The pages in flight weigh what their text does: the growth per
        # page is that of a million small pages against a few.
        per_page = (pdf_memory["forms"] - pdf_memory["small"]) * 1024 / (pages["forms"] - pages["small"])
        print(f"Peak memory to PDF: {pdf_memory['small'] / 1024:.1f} MB for 50 KB "
              f"({pages['small']} pages), {pdf_memory['huge'] / 1024:.1f} MB for "
              f"{huge / MB:g} MB ({pages['huge']} pages, {pdf_walls['huge']:.1f} s), "
              f"{pdf_memory['forms'] / 1024:.1f} MB for {million} form feeds "
              f"({pages['forms']} pages, {pdf_walls['forms']:.1f} s): "
              f"{per_page:.1f} bytes more per page")

        e2e = None
        with print_server(root, build, out) as (env, server):
            if not args.no_end_to_end:
                e2e = end_to_end(env, server, vornprint, inputs["text50"], out, runs)
                print("\nEnd to end, until the loopback printer has received the whole job:\n")
                table([(n, f"{t:.3f}") for n, t in e2e.items()], ["command", "wall s"])
            print("\nMicro-benchmarks:\n")
            table(micro_benchmarks(tools, env), ["benchmark", "throughput"])

        per_byte = None
        if shutil.which("valgrind") and not args.tiny:
            per_byte = instructions_per_byte(tools, vornprint, data)
            print(f"\nFormatter instructions per input byte (callgrind): {per_byte:.1f}")

        by_name = {s.name.split()[0]: s for s in subjects}
        named = {s.name: s for s in subjects}
        non_ascii = named[UTF8_NON_ASCII]
        checks = [
            ("within 1.5x the copy floor", base / floor <= 1.5),
            ("at least 20x faster than enscript", by_name["enscript"].median / base >= 20),
            ("PDF at least 2x faster than texttopdf",
             pdf_named["texttopdf"].median / pdf_base.median >= 2),
            ("PDF at least 40x faster than enscript | ps2pdf",
             pdf_named["enscript"].median / pdf_base.median >= 40),
            ("PDF peak under 32 MB for 50 MB, 1 GB and a million pages",
             max(pdf_base.peak_kb, pdf_memory["huge"], pdf_memory["forms"]) < 32 * 1024),
            ("PDF memory grows at most 20 bytes per page", per_page <= 20),
            ("PDF of 1 GB under 40 s", pdf_walls["huge"] < 40),
            ("at least 1.5x faster than pr -n", by_name["pr"].median / base >= 1.5),
            ("/enc:utf-8 on ASCII text within 20 % of the byte path",
             named[UTF8_ASCII].median / base <= 1.2),
            ("/enc:utf-8 on mostly non-ASCII text at 100 MB/s or more",
             non_ascii.input_bytes / non_ascii.median >= 100 * MB),
            ("1 GB peak within 1 MB of 50 KB peak", memory["huge"] - memory["small"] <= 1024),
            ("print to file under 8 MB peak", subjects[0].peak_kb < 8 * 1024),
        ]
        if baseline:
            old = pdf_subjects[1]
            checks.append(("PDF at least 5x faster than the baseline build",
                           old.median / pdf_base.median >= 5))
            checks.append(("PDF at most 0.65x the baseline build's size",
                           pdf_base.output_bytes <= 0.65 * old.output_bytes))
        if per_byte is not None:
            checks.append(("formatter at most 3 instructions per input byte", per_byte <= 3))
        if e2e:
            vorn, lp = e2e.values()
            checks.append(("end to end at most 1.2x lp -o raw", vorn / lp <= 1.2))
        print("\nTargets:")
        for name, held in checks:
            print(f"  {'holds' if held else 'MISSED'}: {name}")
        return 0
    finally:
        shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
