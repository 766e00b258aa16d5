"""Shadows: a dark, translucent double of every hero body frame, and the effect of a shadow dying.

A shadow is never told apart by colour alone: its body carries a hatched fill, a violet rim
and glowing eyes, so it reads as a shadow in grey-scale and for colour-blind players too.
"""
import math

import numpy as np

from . import pixels as px
from .sprite import Sprite

FILL = px.hexrgb("#120c26", 205)
HATCH = px.hexrgb("#3b2a6e", 215)
RIM = px.hexrgb("#b58cff", 240)
RIM_DARK = px.hexrgb("#6e4fc4", 235)
EYE = px.hexrgb("#ffe3f4", 255)
EYE_GLOW = px.hexrgb("#ff6fb5", 230)


def shadow_name(name):
    """Inserts "_影子" before the last underscore; a name without one has no shadow ("")."""
    i = name.rfind("_")
    if i < 0:
        return ""
    return name[:i] + "_影子" + name[i:]


def shadow_of(sprite):
    """The shadow double of a hero frame, made from its body without the effect overlays."""
    img = sprite.extra.get("body", sprite.image)
    h, w = img.shape[:2]
    mask = px.mask_of(img)
    eyes = sprite.extra.get("eyes", np.zeros((h, w), dtype=bool)) & mask
    out = px.blank(w, h)
    out[mask] = FILL
    ys, xs = np.mgrid[0:h, 0:w]
    hatch = mask & ((xs + ys) % 3 == 0)
    out[hatch] = HATCH
    rim = px.inner_edge(mask)
    out[rim] = RIM
    out[rim & ((xs + ys) % 2 == 0) & (ys > h // 2)] = RIM_DARK  # a stitched lower rim
    glow = (np.roll(eyes, 1, axis=1) | np.roll(eyes, -1, axis=1)) & mask & ~eyes & ~rim
    out[glow] = EYE_GLOW
    out[eyes] = EYE
    return Sprite(shadow_name(sprite.name), out, sprite.pivot, sprite.ppu)


def shadows(bodies):
    return [shadow_of(b) for b in bodies if b.body]


def shadow_die(frames=6):
    """fx_shadow_die_{nn}: the shadow bursts into violet shreds and a ring of light."""
    out = []
    for f in range(frames):
        t = f / (frames - 1)
        img = px.blank(40, 40)
        r = 3 + t * 15
        if f < frames - 1:
            px.ring(img, 20, 22, r, px.hexrgb("#d8c4ff", int(230 * (1 - t) + 25)), 1.6 if f < 3 else 1.0)
        for i in range(8):
            a = math.radians(i * 45 + 20 + f * 6)
            d = 2 + t * 13
            x, y = 20 + math.cos(a) * d, 22 + math.sin(a) * d - t * 4
            size = 2.2 * (1 - t) + 0.6
            col = FILL if i % 2 else HATCH
            px.ellipse(img, x, y, size, size, col)
            px.put(img, x, y, RIM)
        if f < 2:
            px.shaded_ellipse(img, 20, 22, 6 - f * 2, 7 - f * 2, HATCH, FILL)
            px.put(img, 18, 20, EYE)
            px.put(img, 22, 20, EYE)
        px.sparkle(img, 20, 22 - t * 10, 2 if f % 2 else 1, px.hexrgb("#ffe3f4"))
        out.append(Sprite(f"fx_shadow_die_{f:02d}", img, (0.5, 0.45)))
    return out
