"""Pickups: coin, bonus gold, diamond, power-up, portal, shadow killer, treasure chests.

Each pickup has an alive loop and born / dead looks. Born and dead frames redraw the pickup at
another scale rather than resampling it, so every frame stays crisp pixel art.
"""
import json
import math
import os

import numpy as np

from . import pixels as px
from .sprite import Sprite


class Pal(dict):
    def __getattr__(self, k):
        return self[k]


def _glint(img, x, y, big, p):
    px.sparkle(img, x, y, 2 if big else 1, p.spark, p.spark)


# -- shapes: f = frame index, n = frame count, s = scale --------------------------------------
def coin(p, f, n, s=1.0, size=16):
    img = px.blank(size, size)
    c = size / 2
    phase = f / n * math.pi  # half a turn per loop: the coin is symmetric
    w = abs(math.cos(phase))
    r = 5.6 * s
    rx = max(r * w, 0.9 * s)
    px.ellipse(img, c, c, rx + 1, r + 1, p.outline)
    px.ellipse(img, c, c, rx, r, p.gold_dark)
    if w > 0.3:
        px.shaded_ellipse(img, c - 0.4 * w, c, max(rx - 1, 0.6), r - 1, p.gold, p.gold_mid, p.gold_light)
        if w > 0.6 and s > 0.6:  # the embossed crescent moon
            moon = px.ellipse_mask(img, c - 0.3, c, 2.6 * w * s, 2.8 * s) & ~px.ellipse_mask(img, c + 1.2 * w * s, c - 0.8 * s, 2.4 * w * s, 2.4 * s)
            img[moon] = p.gold_dark
    else:
        px.rect(img, c - 1, c - r + 1, c, c + r - 1, p.gold_mid)
        px.rect(img, c - 1, c - r + 1, c - 1, c + r - 1, p.gold_light)
    if f == 0 and s >= 1.0:
        _glint(img, c + 3, c - 4, True, p)
    if f == 1 and s >= 1.0:
        px.put(img, c + 2, c - 3, p.spark)
    return img


def bonus_gold(p, f, n, s=1.0, size=16):
    img = px.blank(size, size)
    c = size / 2
    for dx, dy, r in ((-2.5, 2, 3.2), (2.5, 2, 3.2), (0, -1.5, 3.4)):
        px.ellipse(img, c + dx * s, c + dy * s, (r + 1) * s, (r * 0.75 + 1) * s, p.outline)
    for dx, dy, r in ((-2.5, 2, 3.2), (2.5, 2, 3.2), (0, -1.5, 3.4)):
        px.shaded_ellipse(img, c + dx * s, c + dy * s, r * s, r * 0.75 * s, p.gold, p.gold_mid, p.gold_light)
        px.rect(img, c + dx * s - 1, c + dy * s, c + dx * s + 1, c + dy * s, p.gold_dark)
    sweep = [(-4, -2), (0, -4), (4, -1), None][f % 4]
    if sweep and s >= 1:
        _glint(img, c + sweep[0], c + sweep[1], f % 2 == 0, p)
    return img


def diamond(p, f, n, s=1.0, size=16):
    img = px.blank(size, size)
    c = size / 2
    bob = [0, -1, -1, 0, 1, 1][f % 6] if s >= 1 else 0
    cy = c + bob
    top, mid, bot, half = cy - 5 * s, cy - 1.5 * s, cy + 5.5 * s, 5.5 * s
    outline_pts = [(c - half - 1, mid), (c - half * 0.55 - 0.5, top - 1), (c + half * 0.55 + 0.5, top - 1), (c + half + 1, mid), (c, bot + 1.5)]
    px.polygon(img, outline_pts, p.outline)
    px.polygon(img, [(c - half, mid), (c - half * 0.55, top), (c + half * 0.55, top), (c + half, mid), (c, bot)], p.gem)
    px.polygon(img, [(c - half, mid), (c, mid), (c, bot)], p.gem_mid)
    px.polygon(img, [(c + half, mid), (c, mid), (c, bot)], p.gem_dark)
    px.polygon(img, [(c - half * 0.55, top), (c, top), (c - half * 0.2, mid)], p.gem_light)
    px.line(img, c - half + 1, mid, c + half - 1, mid, p.gem_light)
    shine = f % 6
    if s >= 1 and shine in (0, 1):
        _glint(img, c + 2 + shine, top + 1, shine == 0, p)
    return img


def powerup(p, f, n, s=1.0, size=20):
    img = px.blank(size, size)
    c = size / 2
    pulse = [0, 0.5, 1, 1.2, 1, 0.5][f % 6]
    glow = px.ellipse_mask(img, c, c, (7.5 + pulse * 0.6) * s, (7.5 + pulse * 0.6) * s)
    img[glow & px.dither_mask(img.shape, 0.45)] = px.hexrgb("#c7a8ff", 200)
    px.ellipse(img, c, c, 6.2 * s, 6.2 * s, p.outline)
    px.shaded_ellipse(img, c, c, 5.2 * s, 5.2 * s, p.violet, p.violet_mid, p.violet_light)
    # a golden star in the orb: the power of the moon form
    pts = []
    for i in range(10):
        a = math.radians(-90 + i * 36 + (f % 6) * 6)
        r = (3.6 if i % 2 == 0 else 1.5) * s
        pts.append((c + math.cos(a) * r, c + 0.3 + math.sin(a) * r))
    px.polygon(img, pts, p.gold)
    px.put(img, c - 1, c - 1, p.gold_light)
    if s >= 1 and f % 3 == 0:
        _glint(img, c + 5, c - 5, True, p)
    return img


def portal(p, f, n, s=1.0, size=32):
    img = px.blank(size, size)
    c = size / 2
    R = 13 * s
    px.ellipse(img, c, c, R + 1, R + 1, px.hexrgb("#2a1a5c", 230))
    px.ellipse(img, c, c, R, R, p.violet_dark)
    ys, xs = np.mgrid[0:size, 0:size]
    dx, dy = xs + 0.5 - c, ys + 0.5 - c
    d = np.sqrt(dx * dx + dy * dy)
    a = np.arctan2(dy, dx)
    inside = d < R
    spiral = (np.floor((a + d * 0.45 - f * (2 * math.pi / n)) / (math.pi / 3)) % 2 == 0)
    img[inside & spiral] = p.violet_mid
    img[inside & spiral & (d < R * 0.6)] = p.violet
    img[inside & (d < R * 0.28)] = p.violet_light
    img[inside & (d < R * 0.12)] = p.spark
    rim = inside & (d >= R - 1.2)
    img[rim] = p.violet
    for i in range(3):
        ang = f * (2 * math.pi / n) + i * 2.1
        px.put(img, c + math.cos(ang) * (R + 2), c + math.sin(ang) * (R + 2), p.violet_light)
    return img


def shadow_killer(p, f, n, s=1.0, size=20):
    """A small lantern whose light drives a shadow away."""
    img = px.blank(size, size)
    c = size / 2
    flick = [0, 1, 0, -1][f % 4]
    if s >= 0.7:
        halo = px.ellipse_mask(img, c, c + 1, 8.5 + flick * 0.4, 8.5 + flick * 0.4)
        img[halo & px.dither_mask(img.shape, 0.35, f)] = px.hexrgb("#fff0a0", 170)
    w, h = 3.6 * s, 4.6 * s
    px.rect(img, c - w - 1, c - h, c + w, c + h + 1, p.outline)
    px.rect(img, c - w, c - h + 1, c + w - 1, c + h, p.lantern_glass)
    px.rect(img, c - w, c - h + 1, c - w, c + h, p.iron_dark)
    px.rect(img, c + w - 1, c - h + 1, c + w - 1, c + h, p.iron_dark)
    px.rect(img, c - w - 1, c - h - 1, c + w, c - h, p.iron)
    px.rect(img, c - w - 1, c + h, c + w, c + h + 1, p.iron_dark)
    px.line(img, c - 2 * s, c - h - 2, c + 1 * s, c - h - 2, p.outline)
    px.put(img, c - 1, c - h - 3, p.outline)
    px.ellipse(img, c - 0.5, c + 1 - flick * 0.3, 1.6 * s, 2.2 * s, p.lantern_glow)
    px.put(img, c - 1, c - flick, p.gold_mid)
    return img


def chest(p, f, n, s=1.0, size=(24, 20), lid=0.0, rich=False):
    """A treasure chest; lid 0 closed .. 1 wide open (light spills out)."""
    W, H = size
    img = px.blank(W, H)
    cx = W / 2
    bw, bh = 9 * s, 6 * s
    base_y = H - 2
    body_top = base_y - bh
    wood, wood_d = (p.gold_mid, p.gold_dark) if rich else (p.wood, p.wood_dark)
    trim = p.gold if not rich else p.violet
    bob = [0, 0, -1, 0][f % 4] if lid == 0 and s >= 1 else 0
    body_top += bob
    if lid > 0:  # rays of light in an ordered dither, so the glow stays pixel art
        beam = px.polygon_mask(img, [(cx - 6 * lid, body_top), (cx + 6 * lid, body_top), (cx + 10 * lid, 0), (cx - 10 * lid, 0)])
        ys, xs = np.mgrid[0:H, 0:W]
        rays = beam & (((xs - int(cx)) // 2) % 2 == 0)
        img[rays & px.dither_mask(img.shape, 0.35 + 0.4 * lid)] = p.gold_light
        img[beam & ~rays & px.dither_mask(img.shape, 0.2 * lid)] = p.spark
    px.rect(img, cx - bw - 1, body_top - 1, cx + bw, base_y + 1, p.outline)
    px.rect(img, cx - bw, body_top, cx + bw - 1, base_y, wood)
    px.rect(img, cx - bw, base_y - 1, cx + bw - 1, base_y, wood_d)
    for x in (cx - bw + 2, cx + bw - 3):
        px.rect(img, x, body_top, x, base_y, trim)
    lid_h = 4 * s
    if lid <= 0.01:
        px.rect(img, cx - bw - 1, body_top - lid_h - 1, cx + bw, body_top, p.outline)
        px.rect(img, cx - bw, body_top - lid_h, cx + bw - 1, body_top - 1, wood)
        px.rect(img, cx - bw, body_top - lid_h, cx + bw - 1, body_top - lid_h, px.mix(wood, p.spark, 0.3))
        px.rect(img, cx - 1, body_top - 2, cx, body_top + 1, p.iron)
        px.put(img, cx - 1, body_top, p.outline)
    else:
        # the open lid leans back behind the chest, its lining lit from inside
        lh = lid_h + 1
        back = [(cx - bw - 1, body_top), (cx + bw, body_top), (cx + bw - 2, body_top - lh - 1), (cx - bw + 1, body_top - lh - 1)]
        px.polygon(img, [(x, y - 1) for x, y in back], p.outline)
        px.polygon(img, [(cx - bw, body_top - 1), (cx + bw - 1, body_top - 1), (cx + bw - 3, body_top - lh), (cx - bw + 2, body_top - lh)], wood_d)
        px.rect(img, cx - bw + 2, body_top - 2, cx + bw - 3, body_top - 1, p.gold_light)
        px.rect(img, cx - bw + 1, body_top, cx + bw - 2, body_top, p.gold)
        for i in range(3):
            px.put(img, cx - 5 + i * 5, body_top - 1 - (i % 2), p.spark)
    if rich:
        px.ellipse(img, cx, body_top + bh / 2 + 0.5, 1.6, 1.6, p.gem)
        px.put(img, cx - 1, body_top + bh / 2, p.gem_light)
    if lid == 0 and s >= 1 and f % 4 == 1:
        _glint(img, cx + bw - 2, body_top - lid_h + 1, True, p)
    return img


SHAPES = {
    "coin": (coin, (0.5, 0.5)),
    "bonus_gold": (bonus_gold, (0.5, 0.5)),
    "diamond": (diamond, (0.5, 0.5)),
    "powerup": (powerup, (0.5, 0.5)),
    "portal": (portal, (0.5, 0.5)),
    "shadow_killer": (shadow_killer, (0.5, 0.5)),
}

BORN_SCALES = (0.35, 0.8, 1.25, 1.0)


def _burst(img, t, p, count=6):
    h, w = img.shape[:2]
    cx, cy = w / 2, h / 2
    for i in range(count):
        a = math.radians(i * 360 / count + 15)
        d = 2 + t * (min(w, h) / 2 - 2)
        px.sparkle(img, cx + math.cos(a) * d, cy + math.sin(a) * d, 1 if t > 0.5 else 2, p.spark if i % 2 else p.gold_light)


def looks(name, fn, frames, p, pivot):
    out = []
    nb, na, nd = frames["born"], frames["alive"], frames["dead"]
    for i in range(na):
        out.append(Sprite(f"pickup_{name}_alive_{i:02d}", fn(p, i, na), pivot))
    for i in range(nb):
        t = i / max(nb - 1, 1)
        s = float(np.interp(t, np.linspace(0, 1, len(BORN_SCALES)), BORN_SCALES))
        img = fn(p, 0, na, s)
        if i == nb - 1:
            _burst(img, 0.8, p, 4)
        out.append(Sprite(f"pickup_{name}_born_{i:02d}", img, pivot))
    for i in range(nd):
        t = i / max(nd - 1, 1)
        s = 1.2 - 0.5 * t
        img = fn(p, 0, na, s)
        if i == 0:  # a white flash on the frame of the pick
            m = px.mask_of(img)
            img[m & px.dither_mask(img.shape, 0.5)] = p.spark
        elif i > 1:
            img = px.dissolve(img, 1.0 - t, i, 0)
        _burst(img, t, p)
        out.append(Sprite(f"pickup_{name}_dead_{i:02d}", img, pivot))
    return out


def chest_looks(name, frames, p, rich):
    size = (28, 26) if rich else (24, 22)
    pivot = (0.5, 0.0)
    out = []
    na, nb, nd = frames["alive"], frames["born"], frames["dead"]
    for i in range(na):
        out.append(Sprite(f"pickup_{name}_alive_{i:02d}", chest(p, i, na, size=size, rich=rich), pivot))
    for i in range(nb):
        t = i / max(nb - 1, 1)
        s = float(np.interp(t, np.linspace(0, 1, len(BORN_SCALES)), BORN_SCALES))
        img = chest(p, 0, na, s, size=size, rich=rich)
        out.append(Sprite(f"pickup_{name}_born_{i:02d}", img, pivot))
    for i in range(nd):  # the opening: the lid lifts, light pours out, then it fades
        t = i / max(nd - 1, 1)
        lid = min(1.0, t * 2.2)
        img = chest(p, 0, na, 1.0, size=size, lid=lid, rich=rich)
        if t > 0.6:
            img = px.dissolve(img, 1.6 - t * 1.3, i, 0)
        for k in range(3 if rich else 2):
            x = size[0] / 2 - 4 + k * 4
            y = size[1] - 10 - t * 12 - k * 2
            px.sparkle(img, x, y, 1, p.gold_light)
        out.append(Sprite(f"pickup_{name}_dead_{i:02d}", img, pivot))
    return out


def coin_burst(p, n):
    """fx_coin_burst_{nn}: the pop of gold when a bonus treasure spills its coins."""
    out = []
    for i in range(n):
        t = i / (n - 1)
        img = px.blank(24, 24)
        if i < n - 1:
            px.ring(img, 12, 12, 3 + t * 9, p.gold_light if i < 2 else p.gold, 1.5)
        for k in range(5):
            a = math.radians(-90 + (k - 2) * 35)
            d = 2 + t * 9
            x, y = 12 + math.cos(a) * d, 12 + math.sin(a) * d + t * t * 6
            px.ellipse(img, x, y, 1.6, 1.6, p.outline)
            px.ellipse(img, x, y, 1.0, 1.0, p.gold)
        px.sparkle(img, 12, 12 - t * 4, 2 if i < 2 else 1, p.spark)
        out.append(Sprite(f"fx_coin_burst_{i:02d}", img, (0.5, 0.5)))
    return out


def build(content):
    with open(os.path.join(content, "pickups.json"), encoding="utf-8") as f:
        cfg = json.load(f)
    p = Pal({k: px.hexrgb(v) for k, v in cfg["palette"].items()})
    out = []
    for name, (fn, pivot) in SHAPES.items():
        out += looks(name, fn, cfg["frames"][name], p, pivot)
    out += chest_looks("treasure", cfg["frames"]["treasure"], p, rich=False)
    out += chest_looks("bonus_treasure", cfg["frames"]["bonus_treasure"], p, rich=True)
    out += coin_burst(p, cfg["coin_burst_frames"])
    return out


def palette(content):
    with open(os.path.join(content, "pickups.json"), encoding="utf-8") as f:
        return Pal({k: px.hexrgb(v) for k, v in json.load(f)["palette"].items()})
