#!/usr/bin/env python3
"""Kez side by side with the system monitors people run instead of it.

Each program runs alone on a private Xvfb with an empty home, at five samples a second,
one after the other, interleaved over several rounds (the order turns each round), so that
whatever else the machine does weighs on all of them alike. Everything is read from /proc:
the CPU of the program and of its X server (the scheduler's nanoseconds, summed over the
threads), the resident memory (sampled twice a second: median and peak), the threads, the
wakeups (voluntary context switches, summed over the threads), the bytes the program read
other than from its X server (its /proc reads, mostly), and the bytes it sent to the server
(what the server read; each server has this one client).

Prints one table, medians with the range over the rounds, then the ratios of Kez to each
peer and to the floor, per round, and writes both to docs/performance.md with the machine.

Usage: compare.py --kez BUILD/bin/kez --floor PATH [--rounds 3] [--seconds 15]
"""

import argparse
import os
import platform
import random
import shutil
import selectors
import signal
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

PERIOD_US = 200000
KEPT_MARKER = "<!-- make compare keeps what follows -->"
PEERS_PACKAGES = {"xosview": "xosview", "gkrellm": "gkrellm", "conky": "conky-std"}


# ---- the programs -------------------------------------------------------------------------

def kez_settings(defaults_path):
    """Kez's own defaults with the sampler's period set to PERIOD_US: the "Delay" field of
    the "Sysinfo" message, an int64 (the flattened format in docs/message-format.md)."""
    data = bytearray(open(defaults_path, "rb").read())
    # name length 5, fixed-size flag, type LLNG, one item of 8 bytes, the name
    head = struct.pack("<HHIII", 5, 1, 0x4C4C4E47, 1, 8) + b"Delay"
    at = data.find(head)
    if at < 0 or data.find(head, at + 1) >= 0:
        sys.exit("compare: no single Delay field in " + defaults_path)
    at += len(head)
    data[at:at + 8] = struct.pack("<q", PERIOD_US)
    return bytes(data)


def prepare_kez(home, env, kez):
    config = env["XDG_CONFIG_HOME"]
    defaults = os.path.join(os.path.dirname(kez), "defaults")
    path = os.path.join(config, "x-vnd.ovu-Kez.user")
    with open(path, "wb") as out:
        out.write(kez_settings(defaults))
    os.chmod(path, 0o600)
    return [kez]


def prepare_xosview(home, env, _):
    # Every meter of the default window at two tenths of a second.
    meters = ["load", "cpu", "mem", "swap", "page", "disk", "net", "int", "irqrate",
              "serial", "lmstemp", "acpitemp", "coretemp", "battery", "wireless", "gfx",
              "RAID", "bsdsensor", "ints"]
    args = ["xosview"]
    for meter in meters:
        args += ["-xrm", "xosview*%sPriority: 2" % meter]
    return args


def prepare_gkrellm(home, env, _):
    folder = os.path.join(home, ".gkrellm2")
    os.makedirs(folder)
    with open(os.path.join(folder, "user-config"), "w") as out:
        out.write("update_HZ 5\n")
    return ["gkrellm"]


CONKY_CONFIG = """conky.config = {
    out_to_x = true, out_to_console = false, own_window = true, own_window_type = 'normal',
    double_buffer = true, update_interval = 0.2, background = false, use_xft = false,
    minimum_width = 200,
}
conky.text = [[
CPU ${cpu}% ${cpubar 6}
${cpugraph 30,200}
RAM ${memperc}% ${membar 6}
${memgraph 30,200}
Processes ${processes}  Threads ${threads}
Load ${loadavg}
]]
"""


def prepare_conky(home, env, _):
    path = os.path.join(home, "conky.conf")
    with open(path, "w") as out:
        out.write(CONKY_CONFIG)
    return ["conky", "-q", "-c", path]


def prepare_floor(home, env, floor):
    return [floor, str(PERIOD_US)]


# ---- the detached chart ---------------------------------------------------------------------
# A flattened message (docs/message-format.md) as (what, header flags and extras, fields); a
# field is [name, flags, type, items], an item being bytes or, for a message, a parsed one.

MSGG = 0x4D534747


def parse_message(data):
    magic, version, _, what, flags, count, length = struct.unpack_from("<IHHIIII", data)
    if magic != 0x47534D4B or version != 1:
        sys.exit("compare: not a flattened message")
    extra = (12 if flags & 1 else 0) + (16 if flags & 2 else 0)
    at, fields = 24 + extra, []
    for _ in range(count):
        name_length, field_flags, kind, items, size = struct.unpack_from("<HHIII", data, at)
        at += 16
        name = data[at:at + name_length].decode()
        at += name_length
        body, at = data[at:at + size], at + size
        values = []
        if field_flags & 1:
            step = size // items
            values = [body[i * step:(i + 1) * step] for i in range(items)]
        else:
            offset = 0
            for _ in range(items):
                (item_length,) = struct.unpack_from("<I", body, offset)
                values.append(body[offset + 4:offset + 4 + item_length])
                offset += 4 + item_length
        if kind == MSGG:
            values = [parse_message(v) for v in values]
        fields.append([name, field_flags, kind, values])
    return (what, flags, data[24:24 + extra], fields)


def flatten_message(message):
    what, flags, extra, fields = message
    out = b""
    for name, field_flags, kind, values in fields:
        items = [flatten_message(v) if kind == MSGG else v for v in values]
        if field_flags & 1:
            body = b"".join(items)
        else:
            body = b"".join(struct.pack("<I", len(v)) + v for v in items)
        out += struct.pack("<HHIII", len(name), field_flags, kind, len(items), len(body))
        out += name.encode() + body
    head = struct.pack("<IHHIIII", 0x47534D4B, 1, 0, what, flags, len(fields),
                       24 + len(extra) + len(out))
    return head + extra + out


def field(message, name):
    for entry in message[3]:
        if entry[0] == name:
            return entry
    sys.exit("compare: no field " + name)


def kez_with_charts(home, env, kez, keep):
    """Writes Kez's settings with the first `keep` charts of its default window (0 or 1) and
    returns that first chart's archive."""
    settings = parse_message(kez_settings(os.path.join(os.path.dirname(kez), "defaults")))
    holder = field(field(settings, "MainWindow")[3][0], "ChartViewHolder")[3][0]
    charts = field(holder, "Chart")
    first = charts[3][0]
    if keep:
        charts[3] = [first]
    else:
        holder[3].remove(charts)
    path = os.path.join(env["XDG_CONFIG_HOME"], "x-vnd.ovu-Kez.user")
    with open(path, "wb") as out:
        out.write(flatten_message(settings))
    os.chmod(path, 0o600)
    return first


def prepare_one_chart(home, env, kez):
    kez_with_charts(home, env, kez, 1)
    return [kez]


def prepare_no_chart(home, env, kez):
    kez_with_charts(home, env, kez, 0)
    return [kez]


def prepare_shelf(home, env, kez):
    """Kez with an empty window and the shelf holding the chart at 100, 100, as the shelf
    keeps a chart dropped on the desktop: a "Replicant" with its "Archive" and "Frame"."""
    chart = kez_with_charts(home, env, kez, 0)
    left, top, right, bottom = struct.unpack("<4f", field(chart, "_frame")[3][0])
    frame = struct.pack("<4f", 100, 100, 100 + right - left, 100 + bottom - top)
    item = (0, 0, b"", [["Archive", 0, MSGG, [chart]],
                        ["Frame", 1, 0x52454354, [frame]]])
    shelf = (0, 0, b"", [["Replicant", 0, MSGG, [item]]])
    path = os.path.join(env["XDG_CONFIG_HOME"], "x-vnd.ovu-KezShelf.user")
    with open(path, "wb") as out:
        out.write(flatten_message(shelf))
    os.chmod(path, 0o600)
    # Kez registers first, so that the shelf's chart subscribes to it rather than start one.
    return [kez], [os.path.join(os.path.dirname(kez), "kezshelf")]


# A chart on the desktop against the same chart in the main window: Kez's first default
# chart alone in its window; Kez with an empty window and the shelf holding that chart (both
# processes counted); and Kez with an empty window, what the two have in common.
DETACHED_CHART_RUNS = [
    ("Kez, one chart", prepare_one_chart),
    ("shelf, one chart", prepare_shelf),
    ("Kez, no chart", prepare_no_chart),
]

PROGRAMS = [
    ("Kez", prepare_kez),
    ("xosview", prepare_xosview),
    ("gkrellm", prepare_gkrellm),
    ("conky", prepare_conky),
    ("bare reads", prepare_floor),
] + DETACHED_CHART_RUNS
PEERS = ["xosview", "gkrellm", "conky"]


# ---- /proc ----------------------------------------------------------------------------------

def read(path):
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return ""


def tasks(pid):
    try:
        return os.listdir("/proc/%d/task" % pid)
    except OSError:
        return []


def counters(pid):
    """The counters that only grow, summed over the threads, and the thread count."""
    cpu_ns = 0
    wakeups = 0
    threads = tasks(pid)
    for tid in threads:
        sched = read("/proc/%d/task/%s/schedstat" % (pid, tid)).split()
        if sched:
            cpu_ns += int(sched[0])
        for line in read("/proc/%d/task/%s/status" % (pid, tid)).splitlines():
            if line.startswith("voluntary_ctxt_switches:"):
                wakeups += int(line.split()[1])
    io = {}
    for line in read("/proc/%d/io" % pid).splitlines():
        key, _, value = line.partition(":")
        io[key] = int(value)
    return {"cpu_ns": cpu_ns, "wakeups": wakeups, "threads": len(threads),
            "rchar": io.get("rchar", 0), "wchar": io.get("wchar", 0)}


def summed(reader, pids):
    """A reader's counters, added up over processes that run as one."""
    total = {}
    for pid in pids:
        for key, value in reader(pid).items():
            total[key] = total.get(key, 0) + value
    return total


def private_kib(pid):
    """What the process has to itself: the pages it shares with no other (libraries' pages
    that other programs also map are not among them)."""
    total = 0
    for line in read("/proc/%d/smaps_rollup" % pid).splitlines():
        if line.startswith(("Private_Clean:", "Private_Dirty:")):
            total += int(line.split()[1])
    return total


def rss_kib(pid):
    values = {}
    for line in read("/proc/%d/status" % pid).splitlines():
        key, _, value = line.partition(":")
        if key in ("VmRSS", "VmHWM"):
            values[key] = int(value.split()[0])
    return values.get("VmRSS", 0), values.get("VmHWM", 0)


# ---- the X traffic ---------------------------------------------------------------------------

def abstract_address(number):
    return b"\0/tmp/.X11-unix/X%d" % number


class XTrafficCounter(threading.Thread):
    """Listens on a display number of its own (an abstract socket, which Xlib and xcb try
    first) and forwards every byte, and every descriptor passed along, to the server's,
    counting the bytes each way."""

    def __init__(self, server_display):
        super().__init__(daemon=True)
        self.server = int(server_display[1:])
        self.sent = 0       # client to server
        self.received = 0   # server to client
        self.listener = None
        for number in range(500, 900):
            candidate = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                candidate.bind(abstract_address(number))
                candidate.listen(4)
            except OSError:
                candidate.close()
                continue
            self.listener, self.display = candidate, ":%d" % number
            break
        if self.listener is None:
            sys.exit("compare: no display number for the traffic counter")
        self.stop_read, self.stop_write = os.pipe()
        self.start()

    def close(self):
        os.write(self.stop_write, b"x")
        self.join()
        os.close(self.stop_read)
        os.close(self.stop_write)
        self.listener.close()

    def run(self):
        chooser = selectors.DefaultSelector()
        chooser.register(self.stop_read, selectors.EVENT_READ, "stop")
        chooser.register(self.listener, selectors.EVENT_READ, "listen")
        fds_space = socket.CMSG_SPACE(64 * 4)
        open_sockets = []
        while True:
            for key, _ in chooser.select():
                if key.data == "stop":
                    for s in open_sockets:
                        s.close()
                    return
                if key.data == "listen":
                    client, _ = self.listener.accept()
                    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                    try:
                        server.connect(abstract_address(self.server))
                    except OSError:
                        client.close()
                        server.close()
                        continue
                    chooser.register(client, selectors.EVENT_READ, (server, True))
                    chooser.register(server, selectors.EVENT_READ, (client, False))
                    open_sockets += [client, server]
                    continue
                source, (target, upward) = key.fileobj, key.data
                try:
                    data, ancillary, _, _ = source.recvmsg(65536, fds_space)
                except OSError:
                    data, ancillary = b"", []
                if not data:
                    for s in (source, target):
                        try:
                            chooser.unregister(s)
                        except (KeyError, ValueError):
                            pass
                        s.close()
                    continue
                passed = [fd for level, kind, raw in ancillary
                          if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS
                          for fd in struct.unpack("%di" % (len(raw) // 4), raw[:len(raw) // 4 * 4])]
                try:
                    # The descriptors go with the first bytes, the rest after them.
                    done = target.sendmsg([data], [(socket.SOL_SOCKET, socket.SCM_RIGHTS,
                                                    struct.pack("%di" % len(passed), *passed))]
                                          if passed else [])
                    target.sendall(data[done:])
                except OSError:
                    pass
                for fd in passed:
                    os.close(fd)
                if upward:
                    self.sent += len(data)
                else:
                    self.received += len(data)


# ---- one run ----------------------------------------------------------------------------------

def start_server(env):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        sys.exit("compare: Xvfb did not start")
    return server, ":" + number.decode().strip()


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def run_one(name, prepare, paths, settle, seconds):
    root = tempfile.mkdtemp(prefix="kez-compare-")
    home = os.path.join(root, "home")
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
           "LANG": "C.UTF-8", "XDG_CONFIG_HOME": os.path.join(root, "config"),
           "XDG_DATA_HOME": os.path.join(root, "data"),
           "XDG_CACHE_HOME": os.path.join(root, "cache"),
           "XDG_STATE_HOME": os.path.join(root, "state"),
           "XDG_RUNTIME_DIR": os.path.join(root, "runtime"),
           "TMPDIR": os.path.join(root, "tmp")}
    for key in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"):
        os.makedirs(env[key], mode=0o700)
    server, display = start_server(env)
    traffic = XTrafficCounter(display)
    env["DISPLAY"] = traffic.display
    programs = []
    try:
        argvs = prepare(home, env, paths.get(name, paths["Kez"]))
        if isinstance(argvs[0], str):
            argvs = (argvs,)
        for number, argv in enumerate(argvs):
            if number > 0:
                time.sleep(2)
            programs.append(subprocess.Popen(
                argv, env=env, cwd=home, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL))
        time.sleep(settle)
        for program in programs:
            if program.poll() is not None:
                sys.exit("compare: %s ended at start (status %s)" % (name, program.returncode))
        pids = [program.pid for program in programs]
        before, server_before = summed(counters, pids), counters(server.pid)
        sent_before = traffic.sent
        began = time.monotonic()
        rss, peak, threads = [], 0, 0
        while time.monotonic() - began < seconds:
            time.sleep(0.5)
            sizes = [rss_kib(pid) for pid in pids]
            rss.append(sum(now for now, _ in sizes))
            peak = max(peak, sum(high for _, high in sizes))
            threads = max(threads, sum(len(tasks(pid)) for pid in pids))
        after, server_after = summed(counters, pids), counters(server.pid)
        private = sum(private_kib(pid) for pid in pids)
        sent = traffic.sent - sent_before
        elapsed = time.monotonic() - began
        if any(program.poll() is not None for program in programs):
            sys.exit("compare: %s ended while measured" % name)
    finally:
        for program in reversed(programs):
            stop(program)
        traffic.close()
        stop(server)
        shutil.rmtree(root, ignore_errors=True)

    def rate(key, of_after=after, of_before=before):
        return (of_after[key] - of_before[key]) / elapsed

    return {
        "cpu": 100 * rate("cpu_ns") / 1e9,
        "xcpu": 100 * rate("cpu_ns", server_after, server_before) / 1e9,
        "rss": statistics.median(rss) / 1024,
        "peak": peak / 1024,
        "private": private / 1024,
        "threads": threads,
        "wakeups": rate("wakeups"),
        "procread": rate("rchar") / 1024,
        "xsent": sent / elapsed / 1024,
    }


# ---- the report -------------------------------------------------------------------------------

COLUMNS = [("cpu", "CPU % of a core", 3), ("xcpu", "X server CPU %", 3),
           ("rss", "RSS MB, median", 1), ("peak", "RSS MB, peak", 1), ("private", "private MB", 1),
           ("threads", "threads", 0),
           ("wakeups", "wakeups/s", 1), ("procread", "KiB/s read", 1),
           ("xsent", "KiB/s sent to X", 2)]


def cell(values, digits):
    med = statistics.median(values)
    low, high = min(values), max(values)
    text = "%.*f" % (digits, med)
    if len(values) > 1 and round(high - low, digits) != 0:
        text += " (%.*f-%.*f)" % (digits, low, digits, high)
    return text


def table(results, names):
    lines = ["| program | " + " | ".join(title for _, title, _ in COLUMNS) + " |",
             "|---" * (len(COLUMNS) + 1) + "|"]
    for name in names:
        runs = results[name]
        lines.append("| %s | " % name + " | ".join(
            cell([r[key] for r in runs], digits) for key, _, digits in COLUMNS) + " |")
    return lines


def ratios(results, rounds):
    others = PEERS + ["bare reads"]
    lines = ["| Kez to | CPU, per round | CPU with its X server, per round | median CPU | "
             "median CPU with X |", "|---|---|---|---|---|"]
    for other in others:
        cpu, both = [], []
        for i in range(rounds):
            kez, peer = results["Kez"][i], results[other][i]
            cpu.append(kez["cpu"] / peer["cpu"] if peer["cpu"] > 0 else float("nan"))
            kez_both = kez["cpu"] + kez["xcpu"]
            peer_both = peer["cpu"] + peer["xcpu"]
            both.append(kez_both / peer_both if peer_both > 0 else float("nan"))
        lines.append("| %s | %s | %s | %.2f | %.2f |" % (
            other, " ".join("%.2f" % v for v in cpu), " ".join("%.2f" % v for v in both),
            statistics.median(cpu), statistics.median(both)))
    return lines


def detached(results, rounds):
    """The chart on the desktop over the chart in the window, per round: the whole runs (both
    programs and the X server), and the charts' own part, less what an empty window costs."""
    lines = ["| shelf over window | per round | median |", "|---|---|---|"]
    whole, own = [], []
    for i in range(rounds):
        def total(name):
            run = results[name][i]
            return run["cpu"] + run["xcpu"]
        shelf, window, empty = total("shelf, one chart"), total("Kez, one chart"), \
            total("Kez, no chart")
        whole.append(shelf / window if window > 0 else float("nan"))
        own.append((shelf - empty) / (window - empty) if window > empty else float("nan"))
    for title, values in (("whole run, CPU with X", whole),
                          ("the chart's own part (less Kez, no chart)", own)):
        lines.append("| %s | %s | %.2f |" % (title, " ".join("%.2f" % v for v in values),
                                             statistics.median(values)))
    return lines


def machine():
    model = ""
    for line in read("/proc/cpuinfo").splitlines():
        if line.startswith("model name"):
            model = line.split(":", 1)[1].strip()
            break
    memory = read("/proc/meminfo").split("\n")[0].split()[1]
    os_name = ""
    for line in read("/etc/os-release").splitlines():
        if line.startswith("PRETTY_NAME="):
            os_name = line.split("=", 1)[1].strip('"')
    cores = sorted(os.sched_getaffinity(0))
    return ("%s, %d cores (%d given to the runs: %s), %.0f GiB, %s, Linux %s"
            % (model, os.cpu_count(), len(cores), "%d-%d" % (cores[0], cores[-1]),
               int(memory) / 1048576, os_name, platform.release()))


def version_of(package):
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                              capture_output=True, text=True).stdout.strip()
    except OSError:
        return "?"


def install_peers():
    missing = [PEERS_PACKAGES[p] for p in PEERS if shutil.which(p) is None]
    if not missing:
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    print("compare: installing " + " ".join(missing), flush=True)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-q"] + missing,
                   env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"), check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--kez", required=True, help="the optimised kez")
    parser.add_argument("--floor", required=True, help="the bare reads program")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=15, help="measured, per run")
    parser.add_argument("--settle", type=float, default=3, help="after each start, unmeasured")
    parser.add_argument("--out", default="docs/performance.md")
    args = parser.parse_args()
    install_peers()

    paths = {"Kez": os.path.abspath(args.kez), "bare reads": os.path.abspath(args.floor)}
    names = [name for name, _ in PROGRAMS]
    results = {name: [] for name in names}
    load_before = read("/proc/loadavg").split()[:3]
    started = time.monotonic()
    for round_number in range(args.rounds):
        turn = round_number % len(PROGRAMS)
        for name, prepare in PROGRAMS[turn:] + PROGRAMS[:turn]:
            print("compare: round %d, %s" % (round_number + 1, name), flush=True)
            results[name].append(run_one(name, prepare, paths, args.settle, args.seconds))
    load_after = read("/proc/loadavg").split()[:3]
    minutes = (time.monotonic() - started) / 60

    lines = ["# What Kez costs, beside its peers", "",
             "Written by `make compare` (`bench/compare/compare.py`) on %s UTC." %
             time.strftime("%Y-%m-%d %H:%M", time.gmtime()), "",
             "- Machine: " + machine(),
             "- Load average before and after (1, 5, 15 min): %s; %s" %
             (" ".join(load_before), " ".join(load_after)),
             "- %d rounds of %.0f s measured per program (after %.0f s unmeasured), one program "
             "at a time, the order turning each round; %.1f minutes in all" %
             (args.rounds, args.seconds, args.settle, minutes),
             "- Every program samples five times a second: Kez with its default window of six "
             "charts and its period set to %d us; xosview with each meter's priority at 2; "
             "gkrellm with update_HZ 5; conky with update_interval 0.2 and two graphs; the bare "
             "reads read the counters Kez samples (the /proc files and the listing of /proc) "
             "with no parsing and no window. \"Kez, one chart\" is Kez with only its first "
             "default chart in its window; \"shelf, one chart\" is Kez with an empty window and "
             "the desktop shelf holding that chart (both processes counted); \"Kez, no chart\" "
             "is Kez with an empty window." % PERIOD_US,
             "- Versions: Kez %s (optimised build); xosview %s, gkrellm %s, conky %s" %
             (version_of("kez") or "from this tree", version_of("xosview"),
              version_of("gkrellm"), version_of("conky-std")),
             "", "Medians over the rounds, the range in brackets:", ""]
    lines += table(results, names)
    lines += ["", "Kez's CPU over each peer's and the floor's, round by round:", ""]
    lines += ratios(results, args.rounds)
    lines += ["", "A chart on the desktop, in the shelf, over the same chart alone in Kez's "
              "window (the shelf's run counts Kez with an empty window, the shelf and their X "
              "server):", ""]
    lines += detached(results, args.rounds)
    lines += ["", "CPU is the scheduler's time of every thread; wakeups are voluntary context "
              "switches of every thread; \"private\" is the part of the resident memory that the "
              "program shares with no other process, at the end of the run; \"read\" is the bytes its read calls returned (the X "
              "connection is read with recvmsg, which this does not count: /proc, mostly); \"sent "
              "to X\" is counted by a forwarder between the program and its server. Kez sends the pixels "
              "of a small change in its requests, which these bytes count, and a larger change "
              "through shared memory, which they do not.", ""]
    text = "\n".join(lines)
    print(text)
    if args.out:
        os.makedirs(os.path.dirname(args.out) or ".", exist_ok=True)
        # The notes below the marker (what each change gained, by hand) outlive the new table.
        kept = read(args.out)
        at = kept.find(KEPT_MARKER)
        with open(args.out, "w") as out:
            out.write(text + ("\n" + kept[at:] if at >= 0 else ""))


if __name__ == "__main__":
    main()
