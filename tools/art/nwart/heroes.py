"""Hero skins: every animation frame, the shop portrait and the transform smoke."""
import json
import math
import os

import numpy as np

from . import pixels as px
from .hero_rig import CELL, Skin, draw_frame
from .sprite import UI_SCALE, Sprite


def load(content):
    with open(os.path.join(content, "heroes", "skins.json"), encoding="utf-8") as f:
        skins = json.load(f)
    with open(os.path.join(content, "heroes", "animations.json"), encoding="utf-8") as f:
        anims = json.load(f)
    return [Skin(s, skins["outline"]) for s in skins["skins"]], anims


def body_frames(skins, anims):
    """hero{id:02d}_{anim}_{frame:02d}, feet at the pivot."""
    out = []
    for skin in skins:
        for anim in anims["order"]:
            for i, pose in enumerate(anims["anims"][anim]):
                img, eyes, body = draw_frame(skin, pose, i)
                out.append(Sprite(f"hero{skin.id:02d}_{anim}_{i:02d}", img, (0.5, 0.0), body=True,
                                  extra={"eyes": eyes, "body": body}))
    return out


def portrait(skin, anims):
    """The shop picture: the hero on a moonlit disc, drawn small and scaled up for the UI."""
    size = 36
    img = px.blank(size, size)
    c = size / 2
    px.ellipse(img, c, c, 17, 17, px.hexrgb("#1b1330"))
    ys = np.mgrid[0:size, 0:size][0]
    disc = px.ellipse_mask(img, c, c, 16, 16)
    top, bottom = px.hexrgb("#2c2466"), px.hexrgb("#5a3f98")
    for y in range(size):
        t = y / (size - 1)
        band = disc & (ys == y)
        lo, hi = px.mix(top, bottom, t), px.mix(top, bottom, min(t + 0.12, 1))
        img[band & px.dither_mask(img.shape, (t * 8) % 1)] = hi
        img[band & ~px.dither_mask(img.shape, (t * 8) % 1)] = lo
    moon = px.ellipse_mask(img, 9.5, 10, 4, 4) & disc  # behind the hero's back, clear of its head
    img[moon] = px.hexrgb("#f6f0d8")
    img[moon & ~px.ellipse_mask(img, 9, 9.5, 4, 4)] = px.hexrgb("#d8cfb4")
    for sx, sy in ((27, 7), (31, 14), (6, 19), (17, 4)):
        if disc[sy, sx]:
            img[sy, sx] = px.hexrgb("#fff6c8")
    ground = px.ellipse_mask(img, c, 33, 14, 4) & disc
    img[ground] = px.hexrgb("#3d2f78")
    hero, _, _ = draw_frame(skin, anims["anims"]["idle"][0], 0)
    px.over(img, hero, 2, 1)
    ring = px.ellipse_mask(img, c, c, 17, 17) & ~px.ellipse_mask(img, c, c, 16, 16)
    img[ring] = px.hexrgb("#ffd46a")
    return Sprite(f"hero{skin.id:02d}_portrait", px.scale_nearest(img, UI_SCALE), (0.5, 0.5), ppu=1)


def transform_smoke(frames=8):
    """fx_transform_{nn}: a puff of violet smoke with gold stars, centred on the hero's body."""
    out = []
    light, mid, dark = px.hexrgb("#f1ecff"), px.hexrgb("#c2b2f0"), px.hexrgb("#7a64c0")
    gold = px.hexrgb("#ffd46a")
    for f in range(frames):
        t = f / (frames - 1)
        img = px.blank(48, 48)
        grow = math.sin(min(t * 1.6, 1) * math.pi / 2)
        fade = 1 - max(0.0, (t - 0.55) / 0.45)
        puffs = 7
        for i in range(puffs):
            a = math.radians(i * 360 / puffs + f * 9)
            d = 3 + grow * 11
            r = (3 + grow * 4) * (0.75 + 0.25 * ((i * 5) % 3) / 2) * (0.4 + 0.6 * fade)
            x, y = 24 + math.cos(a) * d, 24 + math.sin(a) * d * 0.85
            px.shaded_ellipse(img, x, y, r, r, light, mid, depth=1.5)
        if t < 0.5:
            px.shaded_ellipse(img, 24, 24, 6 + grow * 3, 6 + grow * 3, light, mid)
        m = px.mask_of(img)
        img[px.inner_edge(m)] = dark
        if fade < 1:
            img = px.dissolve(img, fade, f, 0)
        for i in range(4):
            a = math.radians(45 + i * 90 + f * 20)
            d = 6 + grow * 15
            px.sparkle(img, 24 + math.cos(a) * d, 24 + math.sin(a) * d, 1 + (f + i) % 2, gold, light)
        out.append(Sprite(f"fx_transform_{f:02d}", img, (0.5, 0.25)))
    return out


def build(content):
    skins, anims = load(content)
    bodies = body_frames(skins, anims)
    portraits = [portrait(s, anims) for s in skins]
    return skins, anims, bodies, portraits, transform_smoke()
