#!/usr/bin/env python3
"""A hostile peer on a team's socket, for test_transport_attacks.sh.

Usage: transport_attacker.py ATTACK SOCKET PROCESSES PER_PROCESS SECONDS
Each of PROCESSES processes opens PER_PROCESS connections to SOCKET and attacks on them:
  flood     says hello, then holds the connection for SECONDS
  idle      never sends a byte
  slow      says hello, starts a frame claiming 1 MiB, sends all of it but one byte as far as
            the other side reads within 3 seconds, then one byte a second
  oversize  says hello, then a header claiming 2 GiB
  teams     says hello, then asks the team's application to add 12500 subscribers, each in
            a team that cannot exist, with its answer to go there too (a messenger and a reply
            address name any team they like); reads what comes back
and waits at most SECONDS for the other side to close. Prints one line:
  "open N closed M slowest S", S the seconds the last closed connection took.
"""
import os
import select
import socket
import struct
import sys
import time

HELLO = b"KIPC" + struct.pack("<HHII", 1, 3, 0, 0)


def header(length):
    return b"KIPC" + struct.pack("<HHII", 1, 1, length, 7)


MSG_ADD_MESSENGER = 0x3F62129E
PREFERRED_HANDLER = -2


def message(what, fields, reply_to):
    """A flattened message (docs/message-format.md) of fixed-size fields (name, type, item),
    with the reply address `reply_to` (team, port, token)."""
    body = struct.pack("<iii", *reply_to)
    for name, code, item in fields:
        body += struct.pack("<HHIII", len(name), 1, int.from_bytes(code, "big"), 1, len(item))
        body += name + item
    return b"KMSG" + struct.pack("<HHIIII", 1, 0, what, 1, len(fields), 24 + len(body)) + body


def message_frame(port, msg):
    payload = struct.pack("<ii", port, PREFERRED_HANDLER) + msg
    return b"KIPC" + struct.pack("<HHII", 1, 1, len(payload), 7) + payload


def application_port(path):
    """The "port" of the roster entry beside the team's socket (a flattened message)."""
    entry = open(path[:-len(".sock")] + ".app", "rb").read()
    count, = struct.unpack_from("<I", entry, 16)
    offset = 24 + (12 if struct.unpack_from("<I", entry, 12)[0] & 1 else 0)
    for _ in range(count):
        name_length, _, _, _, data_length = struct.unpack_from("<HHIII", entry, offset)
        name = entry[offset + 16:offset + 16 + name_length]
        offset += 16 + name_length
        if name == b"port":
            return struct.unpack_from("<i", entry, offset)[0]
        offset += data_length
    raise SystemExit("no port in the roster entry")


def made_up_teams(s, path, first_team):
    """Asks for subscribers in teams past any pid_max, reading the refusals as they come."""
    port = application_port(path)
    s.setblocking(True)
    for team in range(first_team, first_team + 12500):
        address = (team, 1, PREFERRED_HANDLER)
        request = message(MSG_ADD_MESSENGER, [(b"Messenger", b"MSNG", struct.pack("<iii", *address))],
                          address)
        s.sendall(message_frame(port, request))
        while select.select([s], [], [], 0)[0]:
            if not s.recv(65536):
                return
    s.setblocking(False)


def push(connections, size, deadline):
    """Sends `size` bytes on each connection, as fast as they are taken, until the deadline."""
    left = {s: size for s in connections}
    while left and time.monotonic() < deadline:
        _, writable, _ = select.select([], list(left), [], 0.1)
        for s in writable:
            try:
                left[s] -= s.send(b"\0" * min(left[s], 65536))
            except BlockingIOError:
                continue
            except (BrokenPipeError, ConnectionResetError):
                left[s] = 0
            if left[s] == 0:
                del left[s]


def attack(kind, path, count, seconds):
    connections = []
    for _ in range(count):
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.connect(path)
        s.setblocking(False)
        connections.append(s)
    start = time.monotonic()
    for s in connections:
        try:
            if kind != "idle":
                s.send(HELLO)
            if kind == "slow":
                s.send(header(1 << 20))
            if kind == "oversize":
                s.send(header(0x80000000))
            if kind == "teams":
                made_up_teams(s, path, 5000000 + 100000 * (os.getpid() % 1000))
        except (BlockingIOError, BrokenPipeError, ConnectionResetError):
            pass
    if kind == "slow":
        push(connections, (1 << 20) - 1, start + 3)
    closed = {}
    last_trickle = start
    while len(closed) < len(connections) and time.monotonic() - start < seconds:
        open_ones = [s for s in connections if s not in closed]
        readable, _, _ = select.select(open_ones, [], [], 0.2)
        for s in readable:
            try:
                data = s.recv(4096)
            except (ConnectionResetError, BlockingIOError):
                data = b""
            if not data:
                closed[s] = time.monotonic() - start
        if kind == "slow" and time.monotonic() - last_trickle >= 1:
            last_trickle = time.monotonic()
            for s in open_ones:
                try:
                    s.send(b"\0")
                except (BlockingIOError, BrokenPipeError, ConnectionResetError):
                    pass
    return len(connections) - len(closed), len(closed), max(closed.values(), default=0)


def main():
    kind, path, processes, per_process, seconds = sys.argv[1:6]
    processes, per_process, seconds = int(processes), int(per_process), float(seconds)
    pipes = []
    for _ in range(processes):
        read_end, write_end = os.pipe()
        if os.fork() == 0:
            os.close(read_end)
            result = attack(kind, path, per_process, seconds)
            os.write(write_end, ("%d %d %f\n" % result).encode())
            os._exit(0)
        os.close(write_end)
        pipes.append(read_end)
    total_open = total_closed = 0
    slowest = 0.0
    for read_end in pipes:
        line = os.read(read_end, 100).decode().split()
        if len(line) == 3:
            total_open += int(line[0])
            total_closed += int(line[1])
            slowest = max(slowest, float(line[2]))
    for _ in pipes:
        os.wait()
    print("open %d closed %d slowest %.1f" % (total_open, total_closed, slowest))


main()
