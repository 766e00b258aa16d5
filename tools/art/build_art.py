#!/usr/bin/python3
"""Draws Nightwick's atlases from content/art.

    build_art.py --content content/art --out build/x/assets [--docs docs/art]

Writes <out>/atlases/<name>.png|json, <out>/atlases/index.json, <out>/icon.png and the contact
sheets; with --docs also the committed copies of the sheets and the mock scene.
"""
import argparse
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from nwart import build  # noqa: E402


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--content", required=True, help="the art sources (content/art)")
    ap.add_argument("--out", required=True, help="the asset folder to write into")
    ap.add_argument("--docs", help="also refresh the contact sheets and mock scene in this folder")
    ap.add_argument("--stamp", help="file touched when everything was written")
    args = ap.parse_args(argv)
    start = time.monotonic()
    sets = build.draw_all(args.content)
    os.makedirs(args.out, exist_ok=True)
    sheets = build.write_all(sets, args.out)
    if args.docs:
        from nwart import mock

        os.makedirs(args.docs, exist_ok=True)
        for f in os.listdir(args.docs):
            if f.startswith("contact-sheet") and f.endswith(".png") and f not in sheets:
                os.remove(os.path.join(args.docs, f))
        for name in sheets:
            shutil.copyfile(os.path.join(args.out, name), os.path.join(args.docs, name))
        mock.render(sets, os.path.join(args.docs, "mock-scene.png"))
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("ok\n")
    count = sum(len(s) for s in sets.values())
    print("art: %d sprites in %d atlases, %d contact sheet(s), %.1f s" % (count, len(sets), len(sheets), time.monotonic() - start))
    return 0


if __name__ == "__main__":
    sys.exit(main())
