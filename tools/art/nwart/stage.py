"""Platform tiles, clouds, ground decorations and the secret path, per stage theme.

Tiles are 24 x 12 px (half a unit wide); the walkable surface is the top edge of the tile and
the pivot its centre. A row of platforms is left, mid..., right; a one-tile platform is single.
"""
import math
import random

import numpy as np

from . import pixels as px
from .backdrops import load
from .sprite import Sprite

TILE_W, TILE_H = 24, 12


def _tile(t, kind, seed):
    c = {k: px.hexrgb(v) for k, v in t.items() if k != "style"}
    style = t["style"]
    img = px.blank(TILE_W, TILE_H)
    rnd = random.Random(seed)
    left = kind in ("left", "single")
    right = kind in ("right", "single")
    x0 = 1 if left else 0
    x1 = TILE_W - 2 if right else TILE_W - 1
    body_bottom = TILE_H - 4
    px.rect(img, x0, 1, x1, body_bottom, c["body"])
    # masonry: staggered blocks on a 24-px period, so mid tiles repeat seamlessly
    for x in range(TILE_W):
        for y in range(3, body_bottom + 1):
            if not img[y, x, 3]:
                continue
            row = (y - 3) // 3
            if (y - 3) % 3 == 2:
                img[y, x] = c["body_dark"]
            elif (x + row * 6) % 12 == 0:
                img[y, x] = c["body_dark"]
            elif (y - 3) % 3 == 0 and (x + row * 6) % 12 in (1, 2, 3):
                img[y, x] = c["body_light"]
    if left:
        img[body_bottom, x0] = 0
        img[1, x0] = 0
    if right:
        img[body_bottom, x1] = 0
        img[1, x1] = 0
    # the hanging underside
    for x in range(x0 + 1, x1):
        depth = 1 + int(1.5 + 1.5 * math.sin(x * 2 * math.pi / 12 + seed % 3))
        if style == "snow" and x % 5 == 2:
            depth += 2
        col = c["under"] if style != "snow" else c["hang"]
        px.rect(img, x, body_bottom + 1, x, min(body_bottom + depth, TILE_H - 2), col)
    if style == "grass":
        for x in range(x0 + 1, x1, 5):
            px.put(img, x, body_bottom + 2, c["hang"])
            px.put(img, x, body_bottom + 3, c["hang"])
    # the surface cap
    cap_top = 0
    px.rect(img, x0, cap_top, x1, cap_top + 2, c["top"])
    px.rect(img, x0 + (1 if left else 0), cap_top, x1 - (1 if right else 0), cap_top, c["top_light"])
    for x in range(x0, x1 + 1):
        if style == "grass" and x % 4 == 1:
            px.put(img, x, cap_top + 3, c["top"])
        if style == "snow" and x % 6 in (2, 3):
            px.put(img, x, cap_top + 3, c["top"])
        if style == "roof" and x % 4 == 0:
            px.put(img, x, cap_top + 2, c["body_dark"])
        if style == "crystal" and x % 8 == 3:
            px.rect(img, x, cap_top + 2, x + 1, cap_top + 4, c["top"])
            px.put(img, x, cap_top + 2, c["top_light"])
    if style == "roof":
        for x in range(x0, x1 + 1, 6):
            px.put(img, x + 3, body_bottom - 1, c["hang"])  # lit windows in the eaves
    if left:
        img[cap_top, x0] = 0
    if right:
        img[cap_top, x1] = 0
    px.outline(img, c["outline"])
    return img


def tiles(theme, i):
    t = theme["tiles"]
    out = []
    for kind in ("left", "mid", "right", "single"):
        out.append(Sprite(f"stage{i}_platform_{kind}", _tile(t, kind, i * 5 + 1), (0.5, 0.5), wrap_x=(kind == "mid")))
    return out


def clouds(theme, i):
    base, light = px.hexrgb(theme["cloud"]["color"], 230), px.hexrgb(theme["cloud"]["light"], 235)
    out = []
    for k, (w, h) in enumerate(((64, 18), (88, 22), (44, 14))):
        rnd = random.Random(theme["seed"] * 13 + k)
        img = px.blank(w, h)
        n = 4 + k % 2 * 2
        for j in range(n):
            cx = 8 + (w - 16) * j / (n - 1)
            r = (h / 2 - 1) * (0.6 + 0.4 * math.sin(math.pi * j / (n - 1))) + rnd.random()
            px.ellipse(img, cx, h - r - 1, r * 1.3, r, base)
        m = px.mask_of(img)
        top = m & ~np.roll(m, 2, axis=0)
        img[top & ~np.roll(m, 1, axis=0) | (top & px.dither_mask(img.shape, 0.5))] = light
        flat = np.zeros_like(m)
        flat[h - 2 :, :] = True
        img[m & flat & px.dither_mask(img.shape, 0.5)] = 0
        out.append(Sprite(f"stage{i}_cloud_{k:02d}", img, (0.5, 0.5)))
    return out


def _deco(name, t, theme_index):
    c = {k: px.hexrgb(v) for k, v in t.items() if k != "style"}
    O = c["outline"]
    if name.startswith("grass"):
        img = px.blank(12, 8)
        v = int(name[-1])
        for j, dx in enumerate((2, 4, 6, 8, 10)[v : 5 - (0 if v else 1)]):
            px.line(img, dx, 7, dx + (1 if j % 2 else -1), 7 - 3 - (j + v) % 3, c["top"] if j % 2 else c["top_light"])
    elif name == "flower":
        img = px.blank(10, 10)
        px.line(img, 4, 9, 4, 5, c["top"])
        px.line(img, 4, 8, 6, 6, c["top"])
        for dx, dy in ((0, -1), (-1, 0), (1, 0), (0, 1)):
            px.put(img, 4 + dx, 4 + dy, px.hexrgb("#9fd8ff"))
        px.put(img, 4, 4, px.hexrgb("#fff6c8"))
    elif name == "mushroom":
        img = px.blank(12, 12)
        px.rect(img, 5, 6, 6, 10, px.hexrgb("#e8e0ff"))
        px.shaded_ellipse(img, 5.5, 5.5, 4.5, 3, px.hexrgb("#7fd8ff"), px.hexrgb("#4a8ad8"), px.hexrgb("#e0faff"))
        px.rect(img, 1, 6, 10, 6, 0)
        px.put(img, 4, 4, px.hexrgb("#e0faff"))
    elif name == "rock":
        img = px.blank(14, 9)
        px.shaded_ellipse(img, 7, 6, 6, 3.6, c["body_light"], c["body_dark"], None)
        px.rect(img, 0, 8, 13, 8, 0)
    elif name == "lantern":
        img = px.blank(12, 22)
        px.rect(img, 5, 6, 6, 21, c["body_dark"])
        px.rect(img, 3, 4, 9, 5, c["body_dark"])
        px.shaded_ellipse(img, 8.5, 10, 3, 3.6, px.hexrgb("#ff5a4a"), px.hexrgb("#c02c3c"))
        px.rect(img, 7, 9, 9, 11, px.hexrgb("#ffd66a"))
        px.rect(img, 7, 6, 10, 6, px.hexrgb("#ffd66a"))
        px.put(img, 8, 14, px.hexrgb("#ffd66a"))
    elif name == "crate":
        img = px.blank(12, 11)
        px.rect(img, 1, 1, 10, 10, c["body_light"])
        px.rect(img, 1, 1, 10, 1, c["top_light"])
        px.line(img, 1, 10, 10, 1, c["body_dark"])
        px.rect(img, 1, 5, 10, 5, c["body_dark"])
    elif name == "sign":
        img = px.blank(14, 14)
        px.rect(img, 6, 6, 7, 13, c["body_dark"])
        px.rect(img, 1, 2, 12, 7, c["body_light"])
        px.rect(img, 3, 4, 10, 4, c["body_dark"])
        px.rect(img, 3, 6, 7, 6, c["body_dark"])
    elif name == "pot":
        img = px.blank(12, 12)
        px.shaded_ellipse(img, 6, 7.5, 4.5, 4, px.hexrgb("#4a6ac8"), px.hexrgb("#2c3a8a"), px.hexrgb("#a0c0ff"))
        px.rect(img, 3, 2, 8, 3, px.hexrgb("#2c3a8a"))
        px.line(img, 6, 2, 4, 0, c["top"])
        px.line(img, 6, 2, 8, 0, c["top_light"])
    elif name in ("crystal_small", "crystal_big"):
        big = name.endswith("big")
        img = px.blank(16 if big else 10, 20 if big else 12)
        h, w = img.shape[:2]
        for j, (dx, hh) in enumerate(((0, 1.0), (-3, 0.6), (3, 0.7)) if big else ((0, 1.0), (-2.5, 0.6))):
            cx = w / 2 + dx
            top = h - (h - 1) * hh
            px.polygon(img, [(cx - 2.5, h), (cx + 2.5, h), (cx + 2.5, top + 3), (cx, top), (cx - 2.5, top + 3)], c["hang"])
            px.polygon(img, [(cx, h), (cx + 2.5, h), (cx + 2.5, top + 3), (cx, top)], px.hexrgb("#3a8ad0"))
            px.put(img, cx - 1, top + 3, c["top_light"])
    elif name == "pillar":
        img = px.blank(12, 26)
        px.rect(img, 3, 3, 8, 25, c["body"])
        px.rect(img, 3, 3, 3, 25, c["body_light"])
        px.rect(img, 8, 3, 8, 25, c["body_dark"])
        px.rect(img, 1, 1, 10, 3, c["body_light"])
        px.rect(img, 1, 24, 10, 25, c["body_dark"])
        px.rect(img, 4, 11, 7, 12, c["hang"])
        img[0:1, :] = 0
    elif name == "snow_pile":
        img = px.blank(18, 8)
        px.shaded_ellipse(img, 9, 7, 8, 4.5, c["top"], c["body_light"], c["top_light"])
        px.shaded_ellipse(img, 5, 6, 4, 3, c["top"], c["body_light"])
        img[7:, :] = 0
    elif name == "gift":
        img = px.blank(12, 12)
        px.rect(img, 1, 4, 10, 11, px.hexrgb("#e0484e"))
        px.rect(img, 1, 4, 10, 5, px.hexrgb("#ff7a7a"))
        px.rect(img, 5, 3, 6, 11, px.hexrgb("#ffd66a"))
        px.rect(img, 1, 7, 10, 7, px.hexrgb("#ffd66a"))
        px.ellipse(img, 4, 2, 1.8, 1.5, px.hexrgb("#ffd66a"))
        px.ellipse(img, 7.5, 2, 1.8, 1.5, px.hexrgb("#ffd66a"))
    elif name == "snowman":
        img = px.blank(14, 20)
        px.shaded_ellipse(img, 7, 14.5, 5.5, 5, c["top"], c["body_light"], c["top_light"])
        px.shaded_ellipse(img, 7, 7, 4, 3.8, c["top"], c["body_light"], c["top_light"])
        px.rect(img, 3, 9, 10, 10, px.hexrgb("#e0484e"))
        px.rect(img, 4, 1, 9, 3, px.hexrgb("#2a2a4a"))
        px.rect(img, 3, 3, 10, 3, px.hexrgb("#2a2a4a"))
        px.put(img, 6, 6, O)
        px.put(img, 8, 6, O)
        px.put(img, 9, 7, px.hexrgb("#ff9a3a"))
        px.put(img, 7, 13, O)
        px.put(img, 7, 16, O)
    elif name == "pine_lights":
        img = px.blank(14, 24)
        for k in range(18):
            half = int(k * 0.36) + 1
            px.rect(img, 7 - half, 2 + k, 7 + half - 1, 2 + k, px.hexrgb("#1f6a5a") if k % 6 < 4 else px.hexrgb("#2f8a6a"))
            if k % 6 == 5:
                px.rect(img, 7 - half, 2 + k, 7 + half - 1, 2 + k, c["top"])
        px.rect(img, 6, 20, 7, 23, c["body_dark"])
        for j, (x, y) in enumerate(((6, 7), (8, 10), (5, 12), (9, 14), (4, 17), (7, 16), (10, 18))):
            px.put(img, x, y, px.hexrgb(("#ff6a6a", "#ffd66a", "#6adfff")[j % 3]))
        px.sparkle(img, 6, 2, 1, px.hexrgb("#ffe27a"))
    elif name == "candy_lamp":
        img = px.blank(10, 24)
        for y in range(6, 24):
            px.rect(img, 4, y, 5, y, px.hexrgb("#ffffff") if (y // 2) % 2 else px.hexrgb("#e0484e"))
        px.shaded_ellipse(img, 4.5, 4, 3.5, 3.5, px.hexrgb("#fff0a0"), px.hexrgb("#ffc94a"), px.hexrgb("#ffffff"))
    else:
        raise ValueError(f"unknown decoration: {name}")
    px.outline(img, O)
    # decorations stand on their bottom row; the outline must not hang below it
    return img


def decorations(theme, i):
    return [Sprite(f"stage{i}_deco_{name}", _deco(name, theme["tiles"], i), (0.5, 0.0)) for name in theme["decorations"]]


def secret_path(theme0):
    """The hidden passage: a wall that can give way, the open passage, and the cover over it."""
    t = {k: px.hexrgb(v) for k, v in theme0["tiles"].items() if k != "style"}
    out = []
    wall = px.blank(24, 36)
    px.rect(wall, 1, 0, 22, 35, t["body"])
    for y in range(36):
        for x in range(1, 23):
            row = y // 6
            if y % 6 == 5 or (x + (row % 2) * 6) % 12 == 0:
                wall[y, x] = t["body_dark"]
            elif y % 6 == 0 and (x + (row % 2) * 6) % 12 in (1, 2):
                wall[y, x] = t["body_light"]
    rune = px.hexrgb("#b58cff")
    for x, y in ((11, 12), (12, 13), (12, 14), (11, 15), (13, 15), (12, 16), (12, 17), (11, 18)):
        wall[y, x] = rune
    px.line(wall, 5, 25, 9, 29, t["body_dark"])
    px.outline(wall, t["outline"])
    out.append(Sprite("secret_wall", wall, (0.5, 0.0)))
    passage = px.blank(24, 36)
    px.rect(passage, 0, 0, 3, 35, t["body"])
    px.rect(passage, 20, 0, 23, 35, t["body"])
    px.rect(passage, 4, 0, 19, 35, px.hexrgb("#0c0a20", 200))
    for y in range(0, 36, 3):
        passage[y, 2] = t["body_dark"]
        passage[y, 21] = t["body_dark"]
    px.rect(passage, 4, 0, 4, 35, t["body_light"])
    for y in range(6, 36, 8):
        px.put(passage, 12, y, px.hexrgb("#6e4fc4", 200))
    out.append(Sprite("secret_passage", passage, (0.5, 0.0)))
    cover = px.blank(72, 36)
    px.rect(cover, 0, 0, 71, 35, t["body_dark"])
    for y in range(36):
        for x in range(72):
            row = y // 6
            if y % 6 == 5 or (x + (row % 2) * 6) % 12 == 0:
                cover[y, x] = t["outline"]
            elif y % 6 == 0 and (x + (row % 2) * 6) % 12 in (1, 2, 3):
                cover[y, x] = t["body"]
    vine, leaf = px.hexrgb("#3f9a7a"), px.hexrgb("#7fd6b0")
    for vx in (6, 23, 41, 60):
        for y in range(0, 30):
            x = vx + int(2 * math.sin(y / 4 + vx))
            cover[y, x] = vine
            if y % 5 == 2:
                px.put(cover, x + 1, y, leaf)
                px.put(cover, x - 1, y + 1, leaf)
    out.append(Sprite("secret_cover", cover, (0.5, 0.0)))
    return out


def build(content):
    cfg = load(content)
    out = []
    for i, theme in enumerate(cfg["themes"]):
        out += tiles(theme, i)
        out += clouds(theme, i)
        out += decorations(theme, i)
    out += secret_path(cfg["themes"][0])
    return out
