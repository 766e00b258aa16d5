#!/usr/bin/env python3
"""Prints length, peak, loudness and loop-seam figures of built audio; optionally draws PNGs.

  inspect_audio.py build/<dir>/assets/audio [--png OUTDIR]

The seam figure compares the jump from the last sample to the first with the largest
sample-to-sample step close to it: at or below 1 the loop point is as smooth as the music.
"""

import argparse
import json
import sys
import wave
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent))

from nwsynth import master  # noqa: E402


def read_wav(path):
    with wave.open(str(path), "rb") as w:
        ch, rate, n = w.getnchannels(), w.getframerate(), w.getnframes()
        data = np.frombuffer(w.readframes(n), dtype="<i2").astype(float) / 32767.0
    return data.reshape(-1, ch).T, rate


def seam_ratio(x, rate=44100, window=0.05):
    """Jump across the loop point over the largest step in the 50 ms around it (seam excluded);
    at or below 1 the loop point is no rougher than the music next to it."""
    w = int(window * rate)
    around = np.concatenate((x[..., -w:], x[..., :w]), axis=-1)
    steps = np.abs(np.diff(around, axis=-1))
    seam = float(np.max(steps[..., w - 1]))
    steps[..., w - 1] = 0.0
    return seam / (float(np.max(steps)) or 1e-9)


def draw(x, rate, path):
    from PIL import Image, ImageDraw

    width, height = 1200, 300
    img = Image.new("RGB", (width, height), (18, 18, 30))
    d = ImageDraw.Draw(img)
    mono = np.mean(x, axis=0)
    cols = np.array_split(mono, width)
    mid = height // 4
    for i, c in enumerate(cols):
        if c.size:
            d.line([(i, mid - c.max() * mid), (i, mid - c.min() * mid)], fill=(120, 200, 255))
    # Frequency-over-time picture below the waveform, 0-11 kHz, log magnitude.
    frame = 1024
    hop = max(1, (len(mono) - frame) // width) if len(mono) > frame else 1
    rows = height // 2
    for i in range(width):
        seg = mono[i * hop : i * hop + frame]
        if len(seg) < frame:
            break
        mag = np.abs(np.fft.rfft(seg * np.hanning(frame)))[: frame // 4]
        db = np.clip((20 * np.log10(mag + 1e-9) + 20) / 60.0, 0, 1)
        ys = np.linspace(0, len(db) - 1, rows).astype(int)
        for j, v in enumerate(db[ys]):
            if v > 0.05:
                img.putpixel((i, height - 1 - j), (int(255 * v), int(160 * v), int(60 * v)))
    img.save(path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("audio", type=Path, help="assets/audio folder with manifest.json")
    ap.add_argument("--png", type=Path, help="write a waveform + frequency-over-time PNG per file here")
    args = ap.parse_args()
    manifest = json.loads((args.audio / "manifest.json").read_text())
    print("%-5s %-3s %-40s %7s %7s %7s %5s %6s" % ("kind", "id", "name", "length", "peak", "rms", "ch", "seam"))
    for kind in ("sounds", "music"):
        for ident, entry in manifest[kind].items():
            x, rate = read_wav(args.audio.parent / entry["file"])
            seam = "%6.2f" % seam_ratio(x) if kind == "music" else ""
            print("%-5s %-3s %-40s %6.2fs %6.1f %6.1f %5d %s" % (
                kind[:5], ident, entry["name"], x.shape[1] / rate, master.peak_db(x),
                master.loudest_rms_db(x, 0.05 if kind == "sounds" else 3.0), x.shape[0], seam))
            if args.png:
                args.png.mkdir(parents=True, exist_ok=True)
                draw(x, rate, args.png / (Path(entry["file"]).stem + ".png"))


if __name__ == "__main__":
    main()
