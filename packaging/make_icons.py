#!/usr/bin/env python3
"""Writes the application icon at the hicolor theme's sizes: <out>/<N>x<N>/apps/<name>.png.

The built icon is pixel art drawn at 64 px and shown 4x. Sizes that are whole multiples of 64 keep
hard pixels (nearest); smaller ones are averaged down from the full picture so the hero stays
readable instead of losing every other pixel.
"""
import argparse
import os
import sys

from PIL import Image

SIZES = (16, 24, 32, 48, 64, 128, 256)
BASE = 64  # the size the icon is drawn at


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--icon", required=True, help="the built 256x256 icon.png")
    ap.add_argument("--name", required=True, help="file name without .png (the application id)")
    ap.add_argument("--out", required=True, help="folder that receives <N>x<N>/apps/")
    args = ap.parse_args(argv)
    with Image.open(args.icon) as src:
        src = src.convert("RGBA")
        if src.size != (256, 256):
            raise SystemExit(f"make_icons: expected a 256x256 icon, got {src.size[0]}x{src.size[1]}")
        base = src.resize((BASE, BASE), Image.NEAREST)
        for n in SIZES:
            if n % BASE == 0:
                pic = base.resize((n, n), Image.NEAREST)
            else:
                pic = src.resize((n, n), Image.BOX)
            folder = os.path.join(args.out, f"{n}x{n}", "apps")
            os.makedirs(folder, exist_ok=True)
            pic.save(os.path.join(folder, args.name + ".png"), optimize=True)


if __name__ == "__main__":
    main(sys.argv[1:])
