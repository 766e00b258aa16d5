"""Writes atlases in the engine's format: <name>.json, <name>.png and <name>.pixels side by side."""
import json
import os
import re
import struct
import zlib

from PIL import Image

from . import packer
from .sprite import WORLD_PPU, SpriteSet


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


# Sprites split off an atlas onto pages of their own, which the game loads the first time it draws one
# of their sprites: (atlas, name pattern, page name from the sprite's page and the pattern's group,
# let go when a scene ends). Most runs never show most of them, and none is in the middle of play: a
# run draws its own hero's frames and shadows only, its stage's backdrop (stage 0's, the home screen's,
# stays on the atlas's own page), and one language. A sprite's page is its atlas's unless its
# extra["page"] names another (the ui's menu and screen pictures, see content/art/ui/pages.json). All
# of them are let go when a scene ends, and the next scene loads again only those it draws: a session
# that has seen every skin in the shop and every stage does not keep them all for good, and a level
# being played keeps none of its screens' pictures nor the language's (its HUD draws text).
PAGES = (
    ("heroes", re.compile(r"^(hero\d+)_"), "heroes_{group}", True),
    ("backdrops", re.compile(r"^(stage[1-9]\d*)_"), "backdrops_{group}", True),
    ("ui", re.compile(r"_(en|cn)$"), "{page}_{group}", True),
)


def pages(sprite_set):
    """The pages of an atlas: [(page name, [sprites], loaded when drawn, let go with the scene)], the
    atlas's own page first."""
    split = {}
    with_scene = set()
    own = []
    for s in sprite_set:
        page = s.extra.get("page", sprite_set.atlas)
        scene_page = page != sprite_set.atlas
        for atlas, pattern, template, with_its_scene in PAGES:
            m = pattern.search(s.name) if atlas == sprite_set.atlas else None
            if m:
                page = template.format(page=page, group=m.group(1))
                scene_page = scene_page or with_its_scene
                break
        if page == sprite_set.atlas:
            own.append(s)
        else:
            split.setdefault(page, []).append(s)
            if scene_page:
                with_scene.add(page)
    if not own:
        raise ValueError("atlas %s keeps no sprite on its own page" % sprite_set.atlas)
    return [(sprite_set.atlas, own, False, False)] + [
        (name, split[name], True, name in with_scene) for name in sorted(split)
    ]


def write_pages(sprite_set, folder):
    """Packs and writes each page of one atlas; returns the page names."""
    names = []
    for name, sprites, when_drawn, with_scene in pages(sprite_set):
        page = SpriteSet(name)
        page.extend(sprites)
        write(page, folder, when_drawn, with_scene)
        names.append(name)
    return names


def write(sprite_set, folder, when_drawn=False, with_scene=False):
    """Packs and writes one atlas page; returns {name: rect}."""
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
    head = '{"texture": %s, "pixels": %s, %s"pixelsPerUnit": %d, "sprites": {\n' % (
        json.dumps(base + ".png"),
        json.dumps(base + ".pixels"),
        ('"loadWhenDrawn": true, ' if when_drawn else "") + ('"releasedWithScene": true, ' if with_scene else ""),
        default_ppu,
    )
    text = head + ",\n".join(lines) + "\n}}\n"
    json.loads(text)  # the hand-formatted file must stay valid JSON
    with open(os.path.join(folder, base + ".json"), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return tex, rects
