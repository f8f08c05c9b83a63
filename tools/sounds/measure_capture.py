#!/usr/bin/env python3
"""Measures a capture of the game's sound (a 16-bit WAV from OpenAL Soft's
wave writer): its peak, each second's RMS and loudest 50 ms, and every
transient that stands out of the bed, with its rise over the second before it.

    python3 tools/sounds/measure_capture.py CAPTURE.wav [--skip SECONDS] [--length SECONDS] [--rise DB]

Levels are dBFS over both channels. A transient is a 50 ms window at least
--rise dB (default 4) over the RMS of the second before it; windows within
0.6 s of a transient count as the same one (its loudest is reported).
"""
import argparse
import array
import math
import struct
import sys


def db(x):
    return 20 * math.log10(max(x, 1e-9))


def read_wav(path):
    """(rate, channels, samples) of a 16-bit PCM WAV, plain or extensible."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("not a WAV file")
    at, fmt, body = 12, None, None
    while at + 8 <= len(data):
        cid, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        chunk = data[at + 8:at + 8 + size]
        if cid == b"fmt ":
            fmt = struct.unpack("<HHIIHH", chunk[:16])
        elif cid == b"data":
            body = chunk
        at += 8 + size + (size & 1)
    if fmt is None or body is None:
        raise ValueError("no fmt or data chunk")
    tag, channels, rate, _, _, bits = fmt
    if tag not in (1, 0xFFFE) or bits != 16:
        raise ValueError("%d-bit samples of format %d; capture with sample-type=int16" % (bits, tag))
    pcm = array.array("h")
    pcm.frombytes(body[:len(body) // 2 * 2])
    if sys.byteorder == "big":
        pcm.byteswap()
    return rate, channels, pcm


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("wav")
    p.add_argument("--skip", type=float, default=1.0, help="seconds at the start left out (the level loading)")
    p.add_argument("--length", type=float, default=0, help="seconds measured after those (0: to the end)")
    p.add_argument("--rise", type=float, default=4.0)
    a = p.parse_args()
    try:
        rate, channels, pcm = read_wav(a.wav)
    except (OSError, ValueError) as e:
        sys.exit("%s: %s" % (a.wav, e))
    start = int(a.skip * rate) * channels
    pcm = pcm[start:start + int(a.length * rate) * channels] if a.length > 0 else pcm[start:]
    n = len(pcm)
    if n < rate * channels * 2:
        sys.exit("%s: under two seconds of sound after the first %.1f s" % (a.wav, a.skip))
    peak = max(abs(v) for v in pcm) / 32768.0
    win = rate // 20 * channels  # 50 ms

    def rms(lo, hi):
        s = 0
        for v in pcm[lo:hi]:
            s += v * v
        return math.sqrt(s / max(1, hi - lo)) / 32768.0

    windows = [rms(i, i + win) for i in range(0, n - win + 1, win)]
    per_second = 20
    print("%s: %.1f s at %d Hz, peak %.2f dBFS" % (a.wav, n / channels / rate, rate, db(peak)))
    secs = len(windows) // per_second
    levels = []
    for s in range(secs):
        ws = windows[s * per_second:(s + 1) * per_second]
        r = math.sqrt(sum(x * x for x in ws) / len(ws))
        levels.append(r)
    print("second  rms dBFS  loudest 50 ms")
    for s in range(secs):
        ws = windows[s * per_second:(s + 1) * per_second]
        print("%6d  %8.1f  %8.1f" % (s + a.skip, db(levels[s]), db(max(ws))))
    found = []
    for i in range(per_second, len(windows)):
        before = windows[i - per_second:i]
        bed = math.sqrt(sum(x * x for x in before) / len(before))
        rise = db(windows[i]) - db(bed)
        if rise < a.rise:
            continue
        t = i / per_second + a.skip
        if found and t - found[-1][0] < 0.6:
            if rise > found[-1][2]:
                found[-1] = (found[-1][0], windows[i], rise)
            continue
        found.append((t, windows[i], rise))
    print("transients (a 50 ms window %.0f dB or more over the second before it): %d" % (a.rise, len(found)))
    for t, level, rise in found:
        print("  at %6.2f s: %6.1f dBFS, %+5.1f dB over the second before" % (t, db(level), rise))


if __name__ == "__main__":
    main()
