"""Writes atlases in the engine's format: <name>.json, <name>.png and <name>.pixels side by side."""
import json
import os
import struct
import zlib

from PIL import Image

from . import packer
from .sprite import WORLD_PPU


def save_png(array, path):
    # no metadata, fixed compression: same pixels give the same bytes
    Image.fromarray(array, "RGBA").save(path, format="PNG", compress_level=9)


def save_pixels(array, path):
    """The page as the engine reads it fastest: "NWPX", version 1, width, height (little-endian 32-bit),
    then the RGBA rows deflated as one zlib stream. Unfiltered rows inflate many times faster than the
    PNG's and, for this art, come out about as small."""
    h, w = array.shape[:2]
    assert array.shape[2] == 4 and array.dtype.name == "uint8"
    with open(path, "wb") as f:
        f.write(b"NWPX" + struct.pack("<III", 1, w, h))
        f.write(zlib.compress(array.tobytes(), 9))


def write(sprite_set, folder):
    """Packs and writes one atlas; returns {name: rect}."""
    tex, rects = packer.pack(sprite_set.sprites)
    base = sprite_set.atlas
    save_png(tex, os.path.join(folder, base + ".png"))
    save_pixels(tex, os.path.join(folder, base + ".pixels"))
    ppus = {s.ppu for s in sprite_set}
    default_ppu = WORLD_PPU if WORLD_PPU in ppus or not ppus else min(ppus)
    lines = []
    for s in sprite_set:
        x, y, w, h = rects[s.name]
        entry = {"rect": [x, y, w, h], "pivot": [round(s.pivot[0], 4), round(s.pivot[1], 4)]}
        if s.ppu != default_ppu or s.ppu == 1:
            entry["pixelsPerUnit"] = s.ppu
        if s.border:
            entry["border"] = [int(b) for b in s.border]
        lines.append("  %s: %s" % (json.dumps(s.name, ensure_ascii=False), json.dumps(entry, separators=(", ", ": "))))
    head = '{"texture": %s, "pixels": %s, "pixelsPerUnit": %d, "sprites": {\n' % (
        json.dumps(base + ".png"),
        json.dumps(base + ".pixels"),
        default_ppu,
    )
    text = head + ",\n".join(lines) + "\n}}\n"
    json.loads(text)  # the hand-formatted file must stay valid JSON
    with open(os.path.join(folder, base + ".json"), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return tex, rects
