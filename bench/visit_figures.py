#!/usr/bin/env python3
"""Times AutoPilot visits against a scripted FBB 7 paced at the line's rate.

Runs `vxq autopilot` (and, for the unpaced figure, a plain client of a few lines that sends the
same commands and knows each reply's end from FBB's end line) against `vxq_peer` playing FBB 7
as a plain user sees it, and prints each visit's time against the line time (the bytes at the
line's rate, plus the turnarounds of a radio path).

    bench/visit_figures.py BUILD_DIR [--quick]
"""
import os
import random
import select
import subprocess
import sys
import tempfile
import termios
import time
import tty
import socket

RATE = 3840  # bytes a second: 38 400 bit/s
CHUNK = 384  # bytes a pacing step (100 ms at RATE)
PROMPT = "(1) JA1BBS BBS (H for help) >"


def esc(data):
    out = []
    for ch in data:
        if ch == "\r":
            out.append("\\r")
        elif ch == "\n":
            out.append("\\n")
        elif ord(ch) < 32 or ch == "\\":
            out.append("\\x%02x" % ord(ch))
        else:
            out.append(ch)
    return "".join(out)


class Script:
    def __init__(self, paced, turnaround=None):
        self.lines = []
        self.paced = paced
        self.turnaround = turnaround  # None, or a function giving ms before each answer
        self.delay_ms = 0
        self.bytes = 0

    def expect(self, text):
        self.lines.append("expect " + text)

    def answer(self, data):
        if self.turnaround:
            ms = self.turnaround()
            self.lines.append("delay %d" % ms)
            self.delay_ms += ms
        self.bytes += len(data)
        if not self.paced:
            self.lines.append("raw " + esc(data))
            return
        for i in range(0, len(data), CHUNK):
            # A piece arrives once the line has carried it.
            piece = data[i:i + CHUNK]
            ms = round(len(piece) * 1000 / RATE)
            self.lines.append("delay %d" % ms)
            self.lines.append("raw " + esc(piece))
            self.delay_ms += ms

    def text(self):
        return "\n".join(self.lines) + "\n"


def reply(n):
    text = "".join("Line %d of message %d, a bulletin of an ordinary length for packet.%s\r\n"
                   % (i, n, "." * (i % 7)) for i in range(5))
    header = ("From        : JA1DEF\r\nTo          : ALL@WW      \r\nType/Status : B$\r\n"
              "Date/Time   : 02-Jan-27 13:36\r\nBID (MID)   : %d_JA1BBS\r\nMessage #   : %d\r\n"
              "Subject     : Bulletin %d\r\n\r\n(This message has been read 1   times so far in "
              "this BBS).\r\n\r\n" % (n, n, n))
    end = "\r\n         --- End of message#: %d from JA1DEF to ALL ---\r\n\r\n" % n
    return header + text + end + PROMPT + "\r\n", len(text.replace("\r\n", "\r"))


def build_script(count, paced, direct_line, tnc=False, turnaround=None):
    s = Script(paced, turnaround)
    if tnc:
        # vxq_peer plays the TNC itself; the BBS side starts once connected.
        pass
    elif direct_line:
        s.lines += ["any", "any", "any"]
    s.answer("\r\nJA1BBS BBS. TELNET Access\r\n\r\nCallsign : ")
    s.expect("JA1ABC")
    s.answer("Password : ")
    s.expect("abc123")
    s.answer("\r\nLogon Ok. Type NP to change password.\r\n\r\n[FBB-7.0.11-AB1FHMRX$]\r\n"
             "JA1BBS BBS, QTH PM95UQ.\r\nHere are %d active messages, %d is last message and "
             "\r\n0 is the last you have listed.\r\n\r\n%s\r\n" % (count, count, PROMPT))
    s.expect("L 1-%d" % (count + 1))
    listing = "Msg#   TSLD  Size To    @Route  From   Date/Time Subject  [LC-choice: *]\r\n"
    replies = {}
    for n in range(count, 0, -1):
        replies[n], size = reply(n)
        listing += "%-6d B$L  %5d ALL   @WW     JA1DEF 0102/1336 Bulletin %d\r\n" % (n, size, n)
    s.answer(listing + PROMPT + "\r\n")
    for n in range(1, count + 1):
        s.expect("R %d" % n)
        s.answer(replies[n])
    s.expect("B")
    s.lines.append("drop")
    return s


def start_peer(build, script, tcp, tnc):
    fd, path = tempfile.mkstemp(suffix=".peer")
    os.write(fd, script.text().encode("latin-1"))
    os.close(fd)
    args = [os.path.join(build, "tests", "vxq_peer"), "--limit", "900"]
    if tcp:
        args.append("--tcp")
    if tnc:
        args += ["--tnc", "--bbs", "JA1BBS"]
    peer = subprocess.Popen(args + [path], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    device = peer.stdout.readline().decode().strip()
    return peer, device


def vxq(build, home, *args):
    env = dict(os.environ, VXQNEWS_HOME=home, LC_ALL="C.UTF-8")
    return subprocess.run([os.path.join(build, "vxq")] + list(args), env=env,
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT)


def station(build, device, tnc, count):
    home = tempfile.mkdtemp(prefix="vxqvisit.")
    for s in ["Config MyCall JA1ABC", "Config Link " + ("TNC" if tnc else "RS232C"),
              "Config Device " + device, "AutoPilot ListNum 0", "AutoPilot ListCount %d" % count]:
        vxq(build, home, "set", *s.split(" ", 2))
    vxq(build, home, "autopilot-preset", "FBB 7")
    steps = ["S", "C JA1BBS", "R", "CONNECTED"] if tnc else []
    steps += ["R", "Callsign :", "S", "JA1ABC", "R", "Password :", "S", "abc123"]
    with open(os.path.join(home, "CONNECT.VXQ"), "wb") as f:
        f.write(("\r\n".join(steps) + "\r\n").encode())
    return home


def run_vxq(build, script, count, tcp, tnc=False):
    peer, device = start_peer(build, script, tcp, tnc)
    home = station(build, device, tnc, count)
    start = time.monotonic()
    run = vxq(build, home, "autopilot")
    took = time.monotonic() - start
    peer.wait(timeout=60)
    if run.returncode != 0 or peer.returncode != 0:
        sys.exit("vxq autopilot failed:\n" + run.stdout.decode("utf-8", "replace")[-2000:] +
                 peer.stderr.read().decode("latin-1")[-2000:])
    return took


class Plain:
    """The plain client: the same commands, each reply read up to FBB's end line and prompt."""

    def __init__(self, device):
        if device.startswith("tcp:"):
            host, port = device[4:].rsplit(":", 1)
            self.sock = socket.create_connection((host, int(port)))
            self.fd = self.sock.fileno()
        else:
            self.fd = os.open(device, os.O_RDWR | os.O_NOCTTY)
            tty.setraw(self.fd)
            self.sock = None
        self.buf = b""

    def send(self, line):
        os.write(self.fd, line.encode() + b"\r")

    def until(self, marker):
        marker = marker.encode()
        while marker not in self.buf:
            select.select([self.fd], [], [], 10)
            self.buf += os.read(self.fd, 65536)
        cut = self.buf.index(marker) + len(marker)
        taken, self.buf = self.buf[:cut], self.buf[cut:]
        return taken


def run_plain(build, script, count, tcp, keep=False):
    """With `keep`, each message goes to a file of its own, flushed to the disk before the next
    command, as a client that must not lose one would do."""
    folder = tempfile.mkdtemp(prefix="vxqplain.")
    peer, device = start_peer(build, script, tcp, False)
    start = time.monotonic()
    c = Plain(device)
    if not tcp:
        for _ in range(3):
            c.send("")
    c.until("Callsign : ")
    c.send("JA1ABC")
    c.until("Password : ")
    c.send("abc123")
    c.until(PROMPT + "\r\n")
    c.send("L 1-%d" % (count + 1))
    c.until(PROMPT + "\r\n")
    for n in range(1, count + 1):
        c.send("R %d" % n)
        text = c.until("--- End of message#: %d " % n)
        text += c.until(PROMPT + "\r\n")
        if keep:
            with open(os.path.join(folder, str(n)), "wb") as f:
                f.write(text)
                f.flush()
                os.fsync(f.fileno())
    c.send("B")
    took = time.monotonic() - start
    peer.wait(timeout=60)
    return took


def main():
    build = sys.argv[1]
    quick = "--quick" in sys.argv
    big = 100 if quick else 500
    print("paced at %d B/s; ratio = visit time / line time (bytes at the rate)" % RATE)
    for count in (20, big):
        for tcp in (True, False):
            s = build_script(count, True, not tcp)
            took = run_vxq(build, s, count, tcp)
            plain = run_plain(build, s, count, tcp)
            line = s.delay_ms / 1000
            print("%4d messages over %-3s: line time %7.2f s; vxq %7.2f s, ratio %.3f; "
                  "plain client %7.2f s, ratio %.3f"
                  % (count, "TCP" if tcp else "pty", line, took, took / line, plain,
                     plain / line))
    s = build_script(big, False, False)
    a = sorted(run_vxq(build, s, big, True) for _ in range(5))
    b = sorted(run_plain(build, s, big, True) for _ in range(5))
    k = sorted(run_plain(build, s, big, True, keep=True) for _ in range(5))
    print("%4d messages unpaced over TCP (median of 5): vxq %.3f s; plain client %.3f s "
          "(ratio %.2f), storing each with fsync %.3f s (ratio %.2f)"
          % (big, a[2], b[2], a[2] / b[2], k[2], a[2] / k[2]))
    rnd = random.Random(23)
    s = build_script(20, True, False, tnc=True, turnaround=lambda: rnd.randint(1000, 3000))
    took = run_vxq(build, s, 20, False, tnc=True)
    path = s.delay_ms / 1000
    print("  20 messages behind a TNC, turnarounds 1-3 s: %.2f s, radio path %.2f s, "
          "waited beyond it %.2f s (%.2f %%)" % (took, path, took - path,
                                                 100 * (took - path) / path))


if __name__ == "__main__":
    main()
