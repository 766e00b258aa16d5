#!/usr/bin/env python3
"""Builds every sound effect and music track of the game from content/audio.

  build_audio.py --content content/audio --out build/assets/audio [--only NAME ...]

Writes sfx/<name>.wav (44.1 kHz mono), music/<name>.wav (44.1 kHz stereo) and manifest.json
mapping each identifier to its file and length. Same sources, same bytes. With --ogg OGGENC the
music is encoded to music/<name>.ogg (Ogg Vorbis, streamed by the game) instead.
"""

import argparse
import json
import os
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from nwsynth import master, music, sfx  # noqa: E402

KINDS = {
    # kind: (source folder, manifest key, output folder)
    "sfx": ("sfx", "sounds", "sfx"),
    "music": ("music", "music", "music"),
}


def load_sources(content, kind):
    """Sources of one kind, checked: file named after the identifier, identifiers unique."""
    sources, seen = [], {}
    for path in sorted((content / KINDS[kind][0]).glob("*.json")):
        with open(path, encoding="utf-8") as f:
            src = json.load(f)
        for key in ("id", "name"):
            if key not in src:
                raise SystemExit("%s: missing %r" % (path, key))
        if path.stem != src["name"].lower():
            raise SystemExit("%s: file must be named %s.json" % (path, src["name"].lower()))
        if src["id"] in seen:
            raise SystemExit("%s: id %d already used by %s" % (path, src["id"], seen[src["id"]]))
        seen[src["id"]] = path.name
        sources.append(src)
    return sources


def apply_presets(src, presets):
    """Instruments naming a "preset" start from the shared instrument of that name."""
    for name, inst in src.get("instruments", {}).items():
        if "preset" in inst:
            if inst["preset"] not in presets:
                raise SystemExit("%s: instrument %s: no preset %r" % (src["name"], name, inst["preset"]))
            merged = dict(presets[inst["preset"]])
            merged.update(inst)
            src["instruments"][name] = merged
    return src


# Ogg Vorbis quality for the music (oggenc -q): about 128 kbit/s for stereo at 44.1 kHz.
OGG_QUALITY = "4"


def encode_ogg(oggenc, wav, ogg, serial):
    """Encodes `wav` into `ogg`; a fixed stream serial keeps the bytes the same from build to build."""
    tmp = ogg.with_suffix(".ogg.tmp")
    subprocess.run([oggenc, "-Q", "-q", OGG_QUALITY, "-s", str(serial), "-o", str(tmp), str(wav)], check=True)
    os.replace(tmp, ogg)


def render_one(job):
    kind, src, out_dir, oggenc = job
    signal = sfx.render(src) if kind == "sfx" else music.render(src)
    loop = kind == "music" and src.get("loop", True)
    signal = master.match_loudness(signal, kind, src.get("trim_db", 0.0), circular=loop)
    if kind == "sfx":
        signal = master.trim_tail(signal)
    rel = "%s/%s.wav" % (KINDS[kind][2], src["name"].lower())
    path = out_dir / rel
    tmp = path.with_suffix(".wav.tmp")
    length = master.write_wav(tmp, signal)
    if kind == "music" and oggenc:
        rel = rel[: -len(".wav")] + ".ogg"
        encode_ogg(oggenc, tmp, out_dir / rel, 1000 + src["id"])
        os.remove(tmp)
        if path.exists():
            os.remove(path)  # a WAV left from a build without --ogg
    else:
        os.replace(tmp, path)
    return kind, src["id"], {"name": src["name"], "file": "audio/" + rel, "length": round(length, 3)}


def expect_ids(sources, count, kind):
    missing = sorted(set(range(1, count + 1)) - {s["id"] for s in sources})
    if missing:
        raise SystemExit("no %s source for id(s) %s" % (kind, ", ".join(map(str, missing))))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--content", type=Path, required=True, help="folder holding sfx/ and music/")
    ap.add_argument("--out", type=Path, required=True, help="output folder (assets/audio)")
    ap.add_argument("--only", nargs="*", help="render just these names (lower-case); no manifest")
    ap.add_argument("--expect-sounds", type=int, default=0, help="fail unless ids 1..N all exist")
    ap.add_argument("--expect-music", type=int, default=0, help="fail unless ids 1..N all exist")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--ogg", metavar="OGGENC", help="encode the music to Ogg Vorbis with this oggenc")
    args = ap.parse_args()

    sources = {kind: load_sources(args.content, kind) for kind in KINDS}
    preset_file = args.content / "instruments.json"
    presets = json.loads(preset_file.read_text(encoding="utf-8")) if preset_file.exists() else {}
    sources["music"] = [apply_presets(s, presets) for s in sources["music"]]
    expect_ids(sources["sfx"], args.expect_sounds, "sound")
    expect_ids(sources["music"], args.expect_music, "music")
    jobs = [(kind, s, args.out, args.ogg) for kind in KINDS for s in sources[kind]]
    if args.only:
        jobs = [j for j in jobs if j[1]["name"].lower() in args.only]
    for kind in KINDS:
        (args.out / KINDS[kind][2]).mkdir(parents=True, exist_ok=True)

    # Long tracks first so the pool finishes evenly.
    jobs.sort(key=lambda j: j[0] != "music")
    if args.jobs > 1:
        with ProcessPoolExecutor(args.jobs) as pool:
            results = list(pool.map(render_one, jobs))
    else:
        results = [render_one(j) for j in jobs]

    if args.only:
        for kind, ident, entry in results:
            print("%-5s %2d %-40s %6.2f s" % (kind, ident, entry["name"], entry["length"]))
        return
    manifest = {"sounds": {}, "music": {}}
    for kind, ident, entry in sorted(results, key=lambda r: (r[0], r[1])):
        manifest[KINDS[kind][1]][str(ident)] = entry
    tmp = args.out / "manifest.json.tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=2, sort_keys=False)
        f.write("\n")
    os.replace(tmp, args.out / "manifest.json")


if __name__ == "__main__":
    main()
