#!/usr/bin/env python3
"""Prints the figures of built audio; optionally draws PNGs.

  inspect_audio.py build/<dir>/assets/audio [--pairs N] [--detail] [--png OUTDIR]

Per file: length, peak (dBFS), loudness (LUFS: momentary max for effects, integrated for music,
see nwsynth/measure.py), the drop through a phone speaker (LU), how loud the 1-4 kHz band is
against the whole (LU) and, for loops, the seam. The seam figure compares the jump from the last
sample to the first with the largest sample-to-sample step close to it: at or below 1 the loop
point is as smooth as the music. Then the most alike pairs of effects, by the similarity of
measure.py; --detail adds each effect's sounding length, attack, centroid and pitch contour.
"""

import argparse
import json
import sys
import wave
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent))

from nwsynth import dsp, master, measure  # noqa: E402


def read_wav(path):
    with wave.open(str(path), "rb") as w:
        ch, rate, n = w.getnchannels(), w.getframerate(), w.getnframes()
        data = np.frombuffer(w.readframes(n), dtype="<i2").astype(float) / 32767.0
    return data.reshape(-1, ch).T, rate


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


def load(audio):
    """{kind: [(id, name, samples)]} of a built audio folder."""
    manifest = json.loads((audio / "manifest.json").read_text())
    out = {}
    for kind in ("sounds", "music"):
        out[kind] = []
        for ident, entry in manifest[kind].items():
            x, _ = read_wav(audio.parent / entry["file"])
            out[kind].append((ident, entry["name"], x[0] if x.shape[0] == 1 else x, entry["file"]))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("audio", type=Path, help="assets/audio folder with manifest.json")
    ap.add_argument("--pairs", type=int, default=8, help="how many of the most alike effect pairs to list")
    ap.add_argument("--detail", action="store_true", help="sounding length, attack, centroid, pitch per effect")
    ap.add_argument("--png", type=Path, help="write a waveform + frequency-over-time PNG per file here")
    args = ap.parse_args()
    files = load(args.audio)
    print("%-5s %-3s %-38s %7s %6s %6s %6s %6s %6s" % (
        "kind", "id", "name", "length", "peak", "LUFS", "phone", "1-4k", "seam"))
    for kind, label in (("sounds", "sfx"), ("music", "music")):
        for ident, name, x, rel in files[kind]:
            seam = "%6.2f" % measure.seam_ratio(x) if kind == "music" else ""
            print("%-5s %-3s %-38s %6.2fs %6.1f %6.1f %6.1f %6.1f %s" % (
                kind[:5], ident, name, x.shape[-1] / dsp.SR, master.peak_db(x), measure.loudness(x, label),
                -measure.phone_drop(x, label), measure.band_share(x, label), seam))
            if args.png:
                args.png.mkdir(parents=True, exist_ok=True)
                draw(np.atleast_2d(x), dsp.SR, args.png / (Path(rel).stem + ".png"))
    effects = {name: x for _, name, x, _ in files["sounds"]}
    if args.detail:
        print("\n%-38s %8s %7s %8s  %s" % ("effect", "sounding", "attack", "centroid", "pitch at 10% / 50% / 90%"))
        for name, x in effects.items():
            d = measure.describe(x)
            print("%-38s %7.2fs %6.0fms %6.0fHz  %s" % (
                name, d["sounding"], d["attack"] * 1000, d["centroid"], " -> ".join("%.0f" % f for f in d["contour"])))
    if args.pairs and len(effects) > 1:
        print("\nmost alike effects (similarity 1 = same shape)")
        for sim, a, b in measure.closest_pairs(effects, args.pairs):
            print("  %5.2f  %s / %s" % (sim, a, b))


if __name__ == "__main__":
    main()
