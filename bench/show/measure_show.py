#!/usr/bin/python3
"""Measures the default show as a viewer meets it: the song's balance, punch, dynamics and
headroom from a recording, the torus's screen time and the finale's light from the captures.

    bench/show/measure_show.py [--show build/show] [--keep DIR]
    bench/show/measure_show.py --recording show.mkv --captures DIR

Without --recording/--captures it runs the show twice in a fresh directory, as
`bramblix --record show.mkv` and `bramblix --headless --speed max --capture captures` (both on
the virtual clock, so every run gives the same figures), and measures those. --keep DIR keeps
them there, with a spectrogram of the song (spectrogram.png) to look at.

Needs ffmpeg (to decode the recording's sound and draw the spectrogram) and numpy (Debian's
python3-numpy).
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

import numpy as np

RATE = 22050           # the mixing rate the loader's defaults ask for
FRAME_HZ = 25175000 / (800 * 449)
ORDER_SECONDS = 7.68   # an order at speed 6 and 125 BPM
OPENING_ORDERS = 4     # the intro under the first part and the presents picture


def db(power):
    return 10.0 * np.log10(np.maximum(power, 1e-20))


def read_sound(recording):
    raw = subprocess.run(
        ["ffmpeg", "-v", "error", "-i", recording, "-vn", "-f", "s16le", "-ac", "2", "-ar",
         str(RATE), "-"], check=True, stdout=subprocess.PIPE).stdout
    return np.frombuffer(raw, dtype="<i2").reshape(-1, 2).astype(np.float64) / 32768.0


def band_power(signal, low, high):
    """Power per 20 ms window of `signal` (one channel) between `low` and `high` Hz."""
    spectrum = np.fft.rfft(signal)
    freqs = np.fft.rfftfreq(len(signal), 1.0 / RATE)
    spectrum[(freqs < low) | (freqs > high)] = 0.0
    return np.fft.irfft(spectrum, len(signal))


def windows(signal, length):
    count = len(signal) // length
    return signal[: count * length].reshape(count, length)


def sound_figures(stereo):
    # The music only: from its first sound to its last, without the silence around it.
    loud = np.nonzero(np.abs(stereo).max(axis=1) > 1e-4)[0]
    stereo = stereo[loud[0]: loud[-1] + 1]
    left, right = stereo[:, 0], stereo[:, 1]
    mono = (left + right) / 2.0
    figures = {}
    figures["balance_db"] = db(np.mean(left ** 2) / np.mean(right ** 2))
    mid_l, mid_r = band_power(left, 1000, 5000), band_power(right, 1000, 5000)
    figures["balance_1_5k_db"] = db(np.mean(mid_l ** 2) / np.mean(mid_r ** 2))

    # Punch: how far the loudest 5 % of 20 ms windows above 3 kHz stand over the median.
    high = windows(band_power(mono, 3000, RATE / 2), RATE // 50)
    levels = db(np.mean(high ** 2, axis=1))
    levels = levels[levels > -100.0]
    figures["punch_db"] = np.percentile(levels, 95) - np.median(levels)

    # Dynamics: order-long stretches after the opening (stepped by an eighth of an order, up to
    # the closing fade), each against the typical one.
    step = int(ORDER_SECONDS * RATE / 8)
    span = int(ORDER_SECONDS * RATE)
    start = int(OPENING_ORDERS * ORDER_SECONDS * RATE)
    stop = len(mono) - 2 * RATE - span
    stretches = np.array([db(np.mean(mono[s: s + span] ** 2)) for s in range(start, stop, step)])
    typical = np.median(stretches)
    figures["quietest_stretch_db"] = stretches.min() - typical
    figures["quietest_stretch_at_s"] = (start + step * int(stretches.argmin())) / RATE
    figures["loudest_stretch_db"] = stretches.max() - typical
    figures["peak_dbfs"] = 20.0 * np.log10(np.abs(stereo).max())
    figures["music_seconds"] = len(stereo) / RATE
    return figures


def read_indexed_png(path):
    """The pixels (height x width indices) and the palette (256 x 3) of an 8-bit indexed PNG."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, palette, width, height = 8, [], np.zeros((256, 3)), 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos: pos + 8])
        body = data[pos + 8: pos + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"PLTE":
            entries = np.frombuffer(body, dtype=np.uint8).reshape(-1, 3)
            palette[: len(entries)] = entries
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    rows = np.frombuffer(zlib.decompress(b"".join(idat)), dtype=np.uint8).reshape(height, width + 1)
    pixels = rows[:, 1:].astype(np.int64)
    for y in np.nonzero(rows[:, 0])[0]:  # rows written with a filter: undo it
        kind, line = rows[y, 0], rows[y, 1:].astype(np.int64)
        above = pixels[y - 1] if y > 0 else np.zeros(width, dtype=np.int64)
        out = np.zeros(width, dtype=np.int64)
        for x in range(width):
            a = out[x - 1] if x > 0 else 0
            c = above[x - 1] if x > 0 else 0
            b = above[x]
            if kind == 1:
                pred = a
            elif kind == 2:
                pred = b
            elif kind == 3:
                pred = (a + b) // 2
            else:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
            out[x] = (line[x] + pred) & 0xFF
        pixels[y] = out
    return pixels, palette


def capture_figures(directory):
    names = sorted(os.listdir(directory))
    torus = [n for n in names if n.endswith("-orbika-copy.png")]
    finale = [n for n in names if n.endswith("-caldur-copy.png")]
    figures = {"torus_frames": len(torus), "torus_seconds": len(torus) / FRAME_HZ,
               "caldur_frames": len(finale)}
    if finale:
        brightness, lit = [], []
        for name in finale:
            pixels, palette = read_indexed_png(os.path.join(directory, name))
            luma = palette @ np.array([0.299, 0.587, 0.114])
            shown = luma[pixels]
            brightness.append(shown.mean())
            lit.append(np.mean(shown >= 16.0))  # a pixel a viewer sees as lit, not near black
        figures["caldur_brightness"] = float(np.median(brightness))
        figures["caldur_lit_percent"] = 100.0 * float(np.median(lit))
    return figures


def run_show(show, out):
    recording = os.path.join(out, "show.mkv")
    captures = os.path.join(out, "captures")
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "BRAMBLIX_MACHINE_FD")}
    for command in (["./bramblix", "--quiet", "--record", recording],
                    ["./bramblix", "--quiet", "--headless", "--speed", "max", "--capture",
                     captures]):
        subprocess.run(command, cwd=show, env=env, check=True, stdin=subprocess.DEVNULL)
    return recording, captures


def draw_spectrogram(recording, png):
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", recording, "-lavfi",
                    "showspectrumpic=s=1600x600:mode=separate:scale=log:legend=1", png],
                   check=True)


GOALS = [  # figure, what it is, test, goal as said
    ("balance_db", "balance L-R overall (dB)", lambda v: abs(v) <= 1.5, "within 1.5"),
    ("balance_1_5k_db", "balance L-R 1-5 kHz (dB)", lambda v: abs(v) <= 3.5, "within 3.5"),
    ("punch_db", "drum punch above 3 kHz (dB)", lambda v: v >= 8.0, ">= 8"),
    ("quietest_stretch_db", "quietest order-long stretch (dB)", lambda v: v <= -4.0, "<= -4"),
    ("loudest_stretch_db", "loudest order-long stretch (dB)", None, ""),
    ("peak_dbfs", "peak (dBFS)", lambda v: -3.0 <= v <= -0.3, "-3 .. -0.3"),
    ("music_seconds", "music heard (s)", None, ""),
    ("torus_seconds", "torus on screen (s)", lambda v: v >= 25.0, ">= 25"),
    ("caldur_brightness", "caldur median brightness (of 255)", lambda v: v >= 20.0, ">= 20"),
    ("caldur_lit_percent", "caldur median pixels lit (%)", lambda v: v >= 25.0, ">= 25"),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--show", default=os.path.join(root, "build", "show"))
    parser.add_argument("--recording")
    parser.add_argument("--captures")
    parser.add_argument("--keep", help="run the show into DIR and keep what it wrote")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        recording, captures = args.recording, args.captures
        if not recording and not captures:
            out = args.keep or scratch
            os.makedirs(out, exist_ok=True)
            recording, captures = run_show(os.path.abspath(args.show), os.path.abspath(out))
            if args.keep:
                draw_spectrogram(recording, os.path.join(out, "spectrogram.png"))
        figures = {}
        if recording:
            figures.update(sound_figures(read_sound(recording)))
        if captures:
            figures.update(capture_figures(captures))

    failed = 0
    for key, label, test, goal in GOALS:
        if key not in figures:
            continue
        mark = "" if test is None else ("  ok" if test(figures[key]) else "  MISSED")
        failed += mark == "  MISSED"
        print(f"{label:38s} {figures[key]:8.2f}  {goal:12s}{mark}")
    if "quietest_stretch_at_s" in figures:
        print(f"{'quietest stretch begins at (s)':38s} {figures['quietest_stretch_at_s']:8.2f}")
    if "torus_frames" in figures:
        print(f"{'torus frames / caldur frames':38s} {figures['torus_frames']:8d} / "
              f"{figures['caldur_frames']}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
