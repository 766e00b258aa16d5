"""Parallax layers of the four stage themes: sky, far, middle and near.

Every layer is periodic across its width (sines with whole periods, features placed modulo the
width), so it tiles horizontally without a seam; the atlas pads it with its opposite edge.
"""
import json
import math
import os
import random

import numpy as np

from . import pixels as px
from .sprite import Sprite

SKY_H = 240  # 5 units: the 3.5-unit view plus room for the layers' vertical drift
LAYER_H = {"far": 150, "middle": 120, "near": 84}


def load(content):
    with open(os.path.join(content, "stage", "themes.json"), encoding="utf-8") as f:
        return json.load(f)


def sky(theme, width):
    cfg = theme["sky"]
    rnd = random.Random(theme["seed"])
    cols = [px.hexrgb(c) for c in cfg["colors"]]
    img = px.blank(width, SKY_H)
    n = len(cols) - 1
    for y in range(SKY_H):
        t = y / (SKY_H - 1) * n
        i = min(int(t), n - 1)
        frac = t - i
        row = np.zeros((1, width), dtype=bool)
        row[:] = px.dither_mask((1, width), frac, 0, y)[0]
        img[y, :] = cols[i]
        img[y, row[0]] = cols[i + 1]
    mx, my, mr = cfg["moon"]
    glow = px.hexrgb(cfg["glow"])
    for k, (r, lvl) in enumerate(((mr * 2.6, 0.18), (mr * 1.9, 0.32), (mr * 1.4, 0.5))):
        m = px.ellipse_mask(img, mx, my, r, r)
        img[m & px.dither_mask(img.shape, lvl)] = px.mix(img[my, mx].tolist(), glow, 0.35 + 0.2 * k)
    for _ in range(cfg["stars"]):
        x, y = rnd.randrange(width), rnd.randrange(int(SKY_H * 0.75))
        if (x - mx) ** 2 + (y - my) ** 2 < (mr * 2.8) ** 2:
            continue
        bright = rnd.random()
        if bright > 0.93:
            px.sparkle(img, x, y, 1, px.hexrgb("#cfc6ff"), px.hexrgb("#ffffff"))
        else:
            img[y, x] = px.hexrgb("#fff6d0") if bright > 0.6 else px.hexrgb("#9a8ee0")
    moon = px.ellipse_mask(img, mx, my, mr, mr)
    img[moon] = px.hexrgb(cfg["moon_color"])
    shade = moon & ~px.ellipse_mask(img, mx - mr * 0.15, my - mr * 0.15, mr, mr)
    img[shade] = px.hexrgb(cfg["moon_shade"])
    for cx, cy, cr in ((-0.3, -0.2, 0.22), (0.35, 0.25, 0.16), (-0.1, 0.45, 0.12), (0.3, -0.4, 0.1)):
        crater = px.ellipse_mask(img, mx + cx * mr, my + cy * mr, cr * mr + 0.5, cr * mr + 0.5) & moon
        img[crater] = px.hexrgb(cfg["moon_shade"])
    if cfg.get("crescent"):
        bite = px.ellipse_mask(img, mx + mr * 0.55, my - mr * 0.35, mr * 0.95, mr * 0.95) & moon
        img[bite] = img[my, min(mx + mr * 3, width - 1)]
    for _ in range(cfg.get("snow", 0)):
        x, y = rnd.randrange(width), rnd.randrange(SKY_H)
        px.put(img, x, y, px.hexrgb("#eef4ff"))
        if rnd.random() < 0.3:
            px.put(img, x + 1, y, px.hexrgb("#c8d8f8"))
    return Sprite(f"stage{theme['index']}_sky", img, (0.5, 0.5), wrap_x=True)


def _profile(cfg, width, height, rnd):
    xs = np.arange(width)
    base = height - cfg["height"]
    y = np.full(width, float(base))
    for k, a in enumerate(cfg["amp"]):
        periods = (k + 1) * 2 + rnd.randrange(2)
        phase = rnd.random() * 2 * math.pi
        y += a * np.sin(2 * math.pi * periods * xs / width + phase)
    if cfg["kind"] == "peaks":
        y -= np.abs(np.sin(2 * math.pi * 3 * xs / width + rnd.random() * 6)) * cfg["amp"][0] * 0.6
    if cfg["kind"] in ("town", "roofs"):
        y = np.round(y / 6) * 6  # flat roof lines
    return np.clip(y, 2, height - 2).astype(int)


def _fill(img, top, color, rim):
    h, w = img.shape[:2]
    ys = np.mgrid[0:h, 0:w][0]
    solid = ys >= top[None, :]
    img[solid] = color
    edge = solid & ~np.roll(solid, 1, axis=0) | (solid & ~np.roll(solid, 1, axis=1)) | (solid & ~np.roll(solid, -1, axis=1))
    edge &= ys < top[None, :] + 2
    img[edge] = rim
    return solid


def _buildings(img, cfg, rnd, width, height, color, rim, roofs):
    x = 0
    win = px.hexrgb("#ffd66a")
    win_dim = px.hexrgb("#d08a4a")
    while x < width:
        w = rnd.randrange(12, 24) if not roofs else rnd.randrange(18, 32)
        h = cfg["height"] - rnd.randrange(0, 18) - (0 if roofs else 22)
        top = height - h
        for xx in range(x, x + w):
            px.rect(img, xx % width, top, xx % width, height - 1, color)
        if roofs:  # eaves that curl up at both ends
            for i in range(-2, w + 2):
                lift = 2 if i in (-2, w + 1) else (1 if i in (-1, w) else 0)
                px.rect(img, (x + i) % width, top - 3 - lift, (x + i) % width, top - 1, rim)
        else:  # gabled houses with a lit rim on the roof line
            peak = w // 2 + 1
            for i in range(-1, w + 1):
                rise = peak - abs(i - w // 2)
                px.rect(img, (x + i) % width, top - rise, (x + i) % width, top, color)
                px.put(img, (x + i) % width, top - rise, rim)
            if rnd.random() < 0.5:  # a chimney
                cx_ = (x + w // 4) % width
                px.rect(img, cx_, top - peak // 2 - 4, cx_ + 1, top - peak // 2, color)
        for wy in range(top + 5, height - 6, 9):
            for wx in range(x + 3, x + w - 3, 6):
                if rnd.random() < 0.45:
                    c = win if rnd.random() < 0.7 else win_dim
                    px.rect(img, wx % width, wy, (wx + 1) % width, wy + 2, c)
        x += w + rnd.randrange(0, 4)


def layer(theme, name, width):
    cfg = theme[name]
    rnd = random.Random(theme["seed"] * 7 + len(name))
    height = LAYER_H[name]
    img = px.blank(width, height)
    color, rim = px.hexrgb(cfg["color"]), px.hexrgb(cfg["rim"])
    if cfg["kind"] in ("town", "roofs"):
        _buildings(img, cfg, rnd, width, height, color, rim, cfg["kind"] == "roofs")
        top = np.array([next((y for y in range(height) if img[y, x, 3]), height - 1) for x in range(width)])
    else:
        top = _profile(cfg, width, height, rnd)
        _fill(img, top, color, rim)
    feature = cfg["feature"]
    spots = sorted(rnd.randrange(width) for _ in range(28))
    for i, x in enumerate(spots):
        y = int(top[x])
        if feature == "round_trees" and i % 2 == 0:
            r = rnd.randrange(5, 9)
            px.rect(img, x, y - r, x + 1, y + 2, color)
            px.ellipse(img, x + 0.5, y - r - 2, r * 0.9, r, color)
            arc = px.ellipse_mask(img, x + 0.5, y - r - 2, r * 0.9, r) & ~px.ellipse_mask(img, x + 1.5, y - r - 1, r * 0.9, r)
            img[arc] = rim
        elif feature in ("pines", "lit_pines"):
            h = rnd.randrange(12, 22) if feature == "pines" else rnd.randrange(16, 26)
            for k in range(h):
                half = int(k * 0.38) + 1
                for dx in range(-half, half + 1):
                    px.put(img, (x + dx) % width, y - h + k + 2, color)
                if k % 5 == 4:  # snow on the branches
                    for dx in range(-half, half + 1):
                        px.put(img, (x + dx) % width, y - h + k + 2, rim)
            px.put(img, x, y - h + 1, rim)
            if feature == "lit_pines":
                for k in range(3, h, 4):
                    half = int(k * 0.38)
                    bulb = ("#ff6a6a", "#ffd66a", "#6adfff", "#9aff8a")[(k + i) % 4]
                    px.put(img, (x - half + (k % 3)) % width, y - h + k + 2, px.hexrgb(bulb))
                    px.put(img, (x + half - 1) % width, y - h + k + 3, px.hexrgb(("#ffd66a", "#ff6a6a")[k % 2]))
                px.sparkle(img, x, y - h, 1, px.hexrgb("#ffe27a"))
        elif feature == "crystals" and i % 2 == 0:
            h = rnd.randrange(7, 16)
            lean = rnd.choice((-2, -1, 1, 2))
            pts = [(x - 2.5, y + 2), (x + 2.5, y + 2), (x + 0.5 + lean, y - h)]
            px.polygon(img, pts, px.hexrgb("#2f7aa8"))
            px.polygon(img, [(x - 0.5, y + 2), (x + 2.5, y + 2), (x + 0.5 + lean, y - h)], px.hexrgb("#58c0e0"))
            px.put(img, x + lean // 2, y - h // 2, px.hexrgb("#d8faff"))
        elif feature == "grass" and i % 3 != 0:
            for dx in range(-3, 4, 2):
                px.line(img, (x + dx) % width, y + 1, (x + dx + (1 if dx > 0 else -1)) % width, y - 2 - (dx % 3), rim)
        elif feature == "fence" and i % 4 == 0:
            for k in range(4):
                fx = (x + k * 4) % width
                px.rect(img, fx, y - 7, fx + 1, y + 2, color)
                px.put(img, fx, y - 8, rim)
            px.rect(img, x, y - 5, (x + 13), y - 4, color)
        elif feature == "snowcaps":
            pass
    if feature == "snowcaps":
        ys = np.mgrid[0:height, 0:width][0]
        peak = top.min()
        cap = (ys >= top[None, :]) & (ys < top[None, :] + 4 + (top[None, :] - peak) // 10) & (top[None, :] < peak + 22)
        img[cap] = rim
    if feature == "windows":
        pass
    pivot = (0.5, 0.0)
    return Sprite(f"stage{theme['index']}_{name}", img, pivot, wrap_x=True)


def build(content):
    cfg = load(content)
    width = cfg["layer_width"]
    out = []
    for i, theme in enumerate(cfg["themes"]):
        theme = dict(theme, index=i)
        out.append(sky(theme, width))
        for name in ("far", "middle", "near"):
            out.append(layer(theme, name, width))
    return out
