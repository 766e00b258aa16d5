"""User-interface art: logo, panels, buttons, icons, stage covers, shop cells, HUD, touch pads.

Drawn at low resolution and scaled up by UI_SCALE, so the UI shares the world's chunky pixels;
its sprites use 1 pixel per unit: one sprite pixel is one pixel of the 1136 x 640 reference canvas.
"""
import json
import math
import os

import numpy as np

from . import pixels as px
from . import ui_text
from .sprite import UI_SCALE, Sprite

H = px.hexrgb
OUTLINE = H("#1b1330")
CREAM = H("#fff6e0")
CREAM_SHADE = H("#ffd9a0")
GOLD, GOLD_LIGHT, GOLD_DARK = H("#ffcf4a"), H("#fff3b0"), H("#c0702a")
ROLES = {
    "primary": (H("#ffc94a"), H("#fff0a0"), H("#e8902e"), H("#9a4a22")),
    "secondary": (H("#8f6cff"), H("#c9b4ff"), H("#6444d0"), H("#35207e")),
    "video": (H("#46cfae"), H("#b0ffe6"), H("#289a8a"), H("#15525a")),
    "danger": (H("#ff6a7a"), H("#ffc0c8"), H("#d03a5a"), H("#7a1a3a")),
}
ICON_COLORS = {"#": CREAM, "+": CREAM_SHADE, "r": H("#ff4a5a"), "g": GOLD}


def ui_sprite(name, img, pivot=(0.5, 0.5), border=None):
    """A UI sprite scaled up; `border` (left, top, right, bottom) in drawing pixels makes it nine-sliced."""
    return Sprite(name, px.scale_nearest(img, UI_SCALE), pivot, ppu=1,
                  border=tuple(b * UI_SCALE for b in border) if border else None)


def load_icons(path):
    icons, name, rows = {}, None, []
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith("#") and name is None or line.startswith("# "):
                continue
            if line.startswith("["):
                name, rows = line.strip("[]"), []
                icons[name] = rows
            elif line.strip() and name:
                rows.append(line.strip())
    out = {}
    for n, rows in icons.items():
        w = max(len(r) for r in rows)
        img = px.blank(w, len(rows))
        for y, r in enumerate(rows):
            for x, ch in enumerate(r):
                if ch in ICON_COLORS:
                    img[y, x] = ICON_COLORS[ch]
                elif ch != ".":
                    raise ValueError(f"icon {n}: unknown pixel '{ch}'")
        out[n] = img
    return out


def coin_icon(size=12):
    img = px.blank(size, size)
    c = size / 2
    px.ellipse(img, c, c, c, c, OUTLINE)
    px.ellipse(img, c, c, c - 1, c - 1, GOLD_DARK)
    px.shaded_ellipse(img, c - 0.5, c - 0.5, c - 1.6, c - 1.6, GOLD, H("#f2a53a"), GOLD_LIGHT)
    moon = px.ellipse_mask(img, c - 0.5, c, 2.4, 2.6) & ~px.ellipse_mask(img, c + 0.7, c - 0.8, 2.2, 2.2)
    img[moon] = GOLD_DARK
    return img


def _disc_button(size, role, pressed):
    base, light, shade, dark = ROLES[role]
    img = px.blank(size, size)
    c = size / 2
    drop = 1 if pressed else 0
    depth = 1 if pressed else 2
    px.ellipse(img, c, c + 0.5, c, c - 0.5, OUTLINE)
    px.ellipse(img, c, c + 0.5, c - 1, c - 1.5, dark)
    face_cy = c - depth / 2 + drop / 2
    px.ellipse(img, c, face_cy, c - 1, c - 1 - depth / 2, shade)
    px.shaded_ellipse(img, c, face_cy, c - 2, c - 2 - depth / 2, base if not pressed else shade, shade if not pressed else dark, None)
    hi = px.ellipse_mask(img, c - 3, face_cy - c / 2 + 1, c / 3, 1.2)
    if not pressed:
        img[hi] = light
    return img, face_cy


def icon_button(name, icon, pressed, role="secondary", size=24):
    img, cy = _disc_button(size, role, pressed)
    ih, iw = icon.shape[:2]
    glyph = px.blank(iw + 2, ih + 2)
    glyph[1:-1, 1:-1] = icon
    ring = px.dilate(px.mask_of(glyph), True) & ~px.mask_of(glyph)
    glyph[ring] = px.mix(ROLES[role][3], OUTLINE, 0.3)
    px.over(img, glyph, int(size / 2 - (iw + 2) / 2), int(round(cy - (ih + 2) / 2)))
    return img


def label_button(text, lang, role, pressed, icon=None, icons=None, w=66, h=22):
    base, light, shade, dark = ROLES[role]
    img = px.blank(w, h)
    r = 6
    drop = 1 if pressed else 0
    depth = 1 if pressed else 3

    def pill(x0, y0, x1, y1, col):
        px.rect(img, x0 + r, y0, x1 - r, y1, col)
        px.ellipse(img, x0 + r, (y0 + y1 + 1) / 2, r, (y1 - y0 + 1) / 2, col)
        px.ellipse(img, x1 - r + 1, (y0 + y1 + 1) / 2, r, (y1 - y0 + 1) / 2, col)

    pill(0, drop, w - 1, h - 1, OUTLINE)
    pill(1, 1 + drop, w - 2, h - 2, dark)
    pill(1, 1 + drop, w - 2, h - 1 - depth, shade if not pressed else dark)
    pill(2, 2 + drop, w - 3, h - 2 - depth, base if not pressed else shade)
    if not pressed:
        px.rect(img, r + 1, 3 + drop, w - r - 8, 3 + drop, light)
        px.rect(img, w - r - 5, 3 + drop, w - r - 4, 3 + drop, light)
    size = (14 if lang == "cn" else 11) + (4 if h >= 30 else 0)  # the big buttons get big words
    t = ui_text.styled(text, size, CREAM, CREAM_SHADE, px.mix(dark, OUTLINE, 0.4), bold=(lang == "en"), spacing=(1 if lang == "en" else 0))
    extra = None
    if icon == "coin":
        extra = coin_icon(10)
    elif icon and icons:
        extra = icons[icon]
    gap = 2
    tw = t.shape[1] + ((extra.shape[1] + gap) if extra is not None else 0)
    if tw > w - 6:  # keep long words inside the pill
        t = ui_text.styled(text, size - 2, CREAM, CREAM_SHADE, px.mix(dark, OUTLINE, 0.4), bold=False)
        tw = t.shape[1] + ((extra.shape[1] + gap) if extra is not None else 0)
    face_mid = (2 + drop + h - 2 - depth) / 2
    x = (w - tw) // 2
    if extra is not None:
        px.over(img, extra, x, int(round(face_mid - extra.shape[0] / 2 + 0.5)))
        x += extra.shape[1] + gap
    px.over(img, t, x, int(round(face_mid - t.shape[0] / 2 + 0.5)))
    return img


def panel(w, h, title_band=False):
    img = px.blank(w, h)
    body, light, dark = H("#2c2466"), H("#45388c"), H("#1f1a4f")
    r = 5
    for (x0, y0, x1, y1, col) in ((0, 0, w - 1, h - 1, OUTLINE), (1, 1, w - 2, h - 2, GOLD_DARK), (2, 2, w - 3, h - 3, GOLD),
                                  (3, 3, w - 4, h - 4, OUTLINE), (4, 4, w - 5, h - 5, body)):
        px.rect(img, x0 + r, y0, x1 - r, y1, col)
        px.rect(img, x0, y0 + r, x1, y1 - r, col)
        for cx, cy in ((x0 + r, y0 + r), (x1 - r, y0 + r), (x0 + r, y1 - r), (x1 - r, y1 - r)):
            px.ellipse(img, cx + 0.5, cy + 0.5, r + 0.5, r + 0.5, col)
    inner = np.all(img == body, axis=2)
    ys, xs = np.mgrid[0:h, 0:w]
    img[inner & (ys < 12) & px.dither_mask(img.shape, 0.5)] = light
    img[inner & (ys < 8)] = light
    img[inner & (ys > h - 10) & px.dither_mask(img.shape, 0.5)] = dark
    # stars sprinkled on the panel, sparse and fixed
    for k in range(int(w * h / 700)):
        x, y = (k * 37 + 11) % (w - 16) + 8, (k * 53 + 17) % (h - 20) + 10
        if inner[y, x]:
            img[y, x] = H("#6a5ab8")
    for cx, cy in ((3, 3), (w - 4, 3), (3, h - 4), (w - 4, h - 4)):
        px.sparkle(img, cx, cy, 1, GOLD_LIGHT)
    return img


def ribbon(text, lang, w=None):
    t = ui_text.styled(text, 14 if lang == "cn" else 11, CREAM, CREAM_SHADE, H("#5a1a3a"), bold=(lang == "en"), spacing=1 if lang == "en" else 0)
    w = w or max(t.shape[1] + 28, 72)
    h = 18
    img = px.blank(w, h + 4)
    red, red_dark, red_light = H("#d84a6a"), H("#8a2448"), H("#ff8aa0")
    for side in (0, 1):  # the folded tails
        x0 = 0 if side == 0 else w - 10
        px.polygon(img, [(x0, 5), (x0 + 10, 5), (x0 + 10, h + 3), (x0, h + 3), (x0 + (4 if side == 0 else 6), h / 2 + 4)], red_dark)
    px.rect(img, 6, 1, w - 7, h - 1, red)
    px.rect(img, 6, 1, w - 7, 2, red_light)
    px.rect(img, 6, h - 2, w - 7, h - 1, red_dark)
    px.outline(img, OUTLINE)
    px.over(img, t, (w - t.shape[1]) // 2, (h - t.shape[0]) // 2 + 1)
    return img


def logo(labels, lang):
    main = labels["logo"][lang]
    sub = labels["logo_sub"][lang]
    if lang == "cn":
        t = ui_text.styled(main, 30, GOLD_LIGHT, GOLD, H("#3a1e5a"), shadow=H("#120a26"), bold=True, spacing=4, thick=2)
    else:
        t = ui_text.styled(main, 22, GOLD_LIGHT, GOLD, H("#3a1e5a"), shadow=H("#120a26"), bold=True, spacing=2, thick=2)
    s = ui_text.styled(sub, 10, H("#e9e0ff"), H("#b8a6ff"), H("#2a1a4a"), spacing=2)
    w = max(t.shape[1], s.shape[1]) + 24
    h = t.shape[0] + s.shape[0] + 14
    img = px.blank(w, h)
    # a candle flame rising from the title: the wick of the name
    fx_, fy = w // 2, 7
    px.ellipse(img, fx_, fy + 1, 3.2, 3.6, H("#ff8a2e"))
    px.polygon(img, [(fx_ - 2.8, fy), (fx_ + 2.8, fy), (fx_ - 1, fy - 7)], H("#ff8a2e"))
    px.ellipse(img, fx_, fy + 1.5, 1.8, 2.2, H("#ffd84a"))
    px.put(img, fx_, fy + 1, H("#fff7c9"))
    px.outline(img, H("#3a1e5a"))
    px.over(img, t, (w - t.shape[1]) // 2, 10)
    px.over(img, s, (w - s.shape[1]) // 2, 10 + t.shape[0] + 2)
    for x, y in ((4, 14), (w - 6, 12), (10, h - 6), (w - 12, h - 8)):
        px.sparkle(img, x, y, 1, GOLD_LIGHT)
    return img


def stage_cover(sets, theme, w=64, h=40):
    """A small view of the stage: its sky, layers and a row of platforms, in a gold frame."""
    world = {s.name: s for ss in (sets["backdrops"], sets["stage"]) for s in ss}
    sky = world[f"stage{theme}_sky"].image
    view = sky[20 : 20 + h - 4, 40 : 40 + w - 4].copy() if theme != 0 else sky[20 : 20 + h - 4, 250 : 250 + w - 4].copy()
    vh, vw = view.shape[:2]
    for name, y in (("far", 10), ("middle", 18), ("near", 26)):
        layer = world[f"stage{theme}_{name}"].image
        lh = layer.shape[0]
        px.over(view, layer[max(lh - (vh - y), 0) :, 100 : 100 + vw], 0, y)
    tile_m = world[f"stage{theme}_platform_mid"].image
    tile_l = world[f"stage{theme}_platform_left"].image
    tile_r = world[f"stage{theme}_platform_right"].image
    px.over(view, tile_l, 4, vh - 10)
    px.over(view, tile_r, 28, vh - 10)
    px.over(view, tile_l, 34, vh - 22)
    px.over(view, tile_r, 58, vh - 22)
    # a bright moon-gold frame keeps the cover readable under the dark locked tint
    img = px.blank(w, h)
    px.rect(img, 0, 0, w - 1, h - 1, OUTLINE)
    px.rect(img, 1, 1, w - 2, h - 2, GOLD)
    px.rect(img, 1, h - 2, w - 2, h - 2, GOLD_DARK)
    px.rect(img, 1, 1, w - 2, 1, GOLD_LIGHT)
    img[2 : 2 + vh, 2 : 2 + vw] = view
    img[2 : 2 + vh, 2 : 2 + vw, 3] = 255
    for x, y in ((1, 1), (w - 2, 1), (1, h - 2), (w - 2, h - 2)):
        img[y, x] = OUTLINE
    return img


def shop_cell(locked):
    w, h = 48, 62
    img = px.blank(w, h)
    edge = H("#6a5ab8") if locked else GOLD
    body = H("#211b4c") if locked else H("#2f2670")
    px.rect(img, 1, 0, w - 2, h - 1, OUTLINE)
    px.rect(img, 0, 1, w - 1, h - 2, OUTLINE)
    px.rect(img, 1, 1, w - 2, h - 2, edge)
    px.rect(img, 2, 2, w - 3, h - 3, OUTLINE)
    px.rect(img, 3, 3, w - 4, h - 4, body)
    ys = np.mgrid[0:h, 0:w][0]
    inner = np.all(img == body, axis=2)
    img[inner & (ys > 40) & px.dither_mask(img.shape, 0.5)] = px.mix(body, OUTLINE, 0.5)
    px.ellipse(img, w / 2, 40, 16, 3, px.mix(body, H("#8c6cff"), 0.35))  # a stage for the hero to stand on
    if locked:
        img[inner & ((np.mgrid[0:h, 0:w][1] + ys) % 6 == 0)] = px.mix(body, OUTLINE, 0.4)
    else:
        for x, y in ((6, 6), (w - 8, 9), (9, 30), (w - 10, 26)):
            px.sparkle(img, x, y, 1, px.hexrgb("#8c7ce0"))
    return img


def selected_mark(icons):
    img = px.blank(18, 18)
    px.ellipse(img, 9, 9, 9, 9, OUTLINE)
    px.shaded_ellipse(img, 9, 9, 8, 8, H("#5fd08a"), H("#2c9a5a"), H("#c0ffd0"))
    check = icons["check"]
    px.over(img, check, 4, 4)
    return img


def unlock_fx(f, n):
    img = px.blank(48, 48)
    t = f / (n - 1)
    c = 24
    for k in range(12):
        a = math.radians(k * 30 + f * 8)
        r0, r1 = 4 + t * 8, 8 + t * 16
        col = GOLD_LIGHT if k % 2 else GOLD
        if t < 0.95:
            px.line(img, c + math.cos(a) * r0, c + math.sin(a) * r0, c + math.cos(a) * r1, c + math.sin(a) * r1, col)
    if f < n - 1:
        px.ring(img, c, c, 3 + t * 20, H("#ffffff") if f < 2 else GOLD, 1.5)
    for k in range(6):
        a = math.radians(k * 60 + 30 - f * 10)
        d = 6 + t * 18
        px.sparkle(img, c + math.cos(a) * d, c + math.sin(a) * d, 2 if (k + f) % 2 else 1, H("#ffffff"), GOLD_LIGHT)
    return img


def new_record(labels, lang):
    text = labels["new_record"][lang]
    t = ui_text.styled(text, 12 if lang == "cn" else 10, H("#ffffff"), GOLD_LIGHT, H("#7a1a3a"), bold=(lang == "en"), spacing=1)
    w = t.shape[1] + 16
    img = px.blank(w, 22)
    pts = []
    for k in range(16):
        a = math.radians(k * 22.5)
        r = (11 if k % 2 == 0 else 9)
        pts.append((w / 2 + math.cos(a) * r * w / 22, 11 + math.sin(a) * r))
    px.polygon(img, pts, H("#ff5a7a"))
    m = px.mask_of(img)
    img[m & ~px.polygon_mask(img, [(x - 0.8, y - 1) for x, y in pts])] = H("#c02c5a")
    px.outline(img, OUTLINE)
    px.over(img, t, (w - t.shape[1]) // 2, (22 - t.shape[0]) // 2)
    return img


def hud_label(w):
    img = px.blank(w, 14)
    px.rect(img, 2, 0, w - 3, 13, OUTLINE)
    px.rect(img, 0, 2, w - 1, 11, OUTLINE)
    px.rect(img, 1, 1, w - 2, 12, OUTLINE)
    px.rect(img, 2, 2, w - 3, 11, H("#2c2466", 230))
    px.rect(img, 2, 2, w - 3, 3, H("#45388c", 230))
    return img


def hud_icon(kind):
    img = px.blank(12, 12)
    if kind == "shadow":
        px.ellipse(img, 6, 5, 4, 4, H("#120c26"))
        px.rect(img, 2, 5, 9, 10, H("#120c26"))
        for x in (2, 5, 8):
            px.put(img, x, 11, H("#120c26"))
        px.outline(img, H("#b58cff"))
        px.put(img, 5, 5, H("#ffe3f4"))
        px.put(img, 7, 5, H("#ffe3f4"))
    else:  # the boss
        px.ellipse(img, 6, 5.5, 5, 5, H("#e4dcff"))
        px.rect(img, 1, 5, 10, 10, H("#e4dcff"))
        for x in (1, 5, 9):
            px.put(img, x, 11, H("#e4dcff"))
        px.ellipse(img, 6.5, 6, 3, 2.5, H("#2a1646"))
        px.put(img, 5, 6, H("#ffd84a"))
        px.put(img, 8, 6, H("#ffd84a"))
        px.outline(img, OUTLINE)
    return img


def touch_button(icon, pressed):
    img = px.blank(32, 32)
    a = 200 if pressed else 130
    px.ellipse(img, 16, 16, 16, 16, H("#1b1330", a))
    px.ellipse(img, 16, 16, 15, 15, H("#8c7ce0", a))
    px.ellipse(img, 16, 16, 13, 13, H("#2c2466", a + 20 if pressed else a))
    if pressed:
        px.ellipse(img, 16, 16, 13, 13, H("#4a3f92", 220))
    glyph = icon.copy()
    ring = px.dilate(px.mask_of(glyph), True) & ~px.mask_of(glyph)
    big = np.pad(glyph, ((1, 1), (1, 1), (0, 0)))
    ring = px.dilate(px.mask_of(big), True) & ~px.mask_of(big)
    big[ring] = OUTLINE
    px.over(img, big, 16 - big.shape[1] // 2, 16 - big.shape[0] // 2)
    return img


def app_icon(sets):
    """The application icon, 256 x 256: the Wick hero under the moon, drawn at 64 px and scaled 4x."""
    from . import hero_rig

    size = 64
    img = px.blank(size, size)
    top, bottom = H("#120e3a"), H("#5a3f98")
    for y in range(size):
        t = y / (size - 1)
        row = px.dither_mask((1, size), (t * 6) % 1, 0, y)[0]
        img[y, :] = px.mix(top, bottom, math.floor(t * 6) / 6)
        img[y, row] = px.mix(top, bottom, min(math.floor(t * 6 + 1) / 6, 1))
    px.ellipse(img, 46, 16, 9, 9, H("#f7f1d8"))
    shade = px.ellipse_mask(img, 46, 16, 9, 9) & ~px.ellipse_mask(img, 45, 15, 9, 9)
    img[shade] = H("#d9cfb0")
    for x, y in ((8, 8), (20, 5), (30, 14), (12, 22), (58, 30), (5, 34)):
        px.sparkle(img, x, y, 1 if (x + y) % 3 else 0, H("#fff6c8"))
    hero = sets["heroes"].get("hero00_idle_00").image
    shadow = sets["heroes"].get("hero00_run_影子_02").image
    big_hero = px.scale_nearest(hero, 2)
    px.rect(img, 0, 54, size - 1, size - 1, H("#2a2468"))
    px.rect(img, 0, 54, size - 1, 55, H("#5fc79a"))
    px.rect(img, 0, 56, size - 1, 56, H("#1b1330"))
    px.over(img, shadow, 2, 24)
    px.over(img, big_hero, 8, -9)
    coin = sets["pickups"].get("pickup_coin_alive_00").image
    px.over(img, coin, 44, 36)
    # rounded corners so launchers that do not mask it still show a soft tile
    r = 8
    ys, xs = np.mgrid[0:size, 0:size]
    for cx, cy in ((r, r), (size - r, r), (r, size - r), (size - r, size - r)):
        corner = ((xs < r) if cx == r else (xs >= size - r)) & ((ys < r) if cy == r else (ys >= size - r))
        img[corner & ((xs + 0.5 - cx) ** 2 + (ys + 0.5 - cy) ** 2 > r * r)] = 0
    return px.scale_nearest(img, 4)


# ---- Menus: labels, sliced frames and the settings' controls ----

PANEL_BODY, PANEL_LIGHT, PANEL_DARK = H("#2c2466"), H("#45388c"), H("#1f1a4f")
INSET_BODY, INSET_EDGE = H("#211b4c"), H("#5a4aa8")


def text_label(text, lang, size=None, top=CREAM, bottom=CREAM_SHADE):
    """A word or two drawn on nothing: cream with a dark outline, as on the buttons."""
    # Chinese a size up: at 12 px the denser characters close up.
    size = size or (14 if lang == "cn" else 11)
    latin = all(not ui_text.is_cjk(ch) for ch in text)
    return ui_text.styled(text, size, top, bottom, OUTLINE, bold=latin, spacing=1 if latin else 0)


def _rounded(img, x0, y0, x1, y1, r, col):
    px.rect(img, x0 + r, y0, x1 - r, y1, col)
    px.rect(img, x0, y0 + r, x1, y1 - r, col)
    for cx, cy in ((x0 + r, y0 + r), (x1 - r, y0 + r), (x0 + r, y1 - r), (x1 - r, y1 - r)):
        px.ellipse(img, cx + 0.5, cy + 0.5, r + 0.5, r + 0.5, col)


def sliced_panel(size=40):
    """The night-violet panel with its gold frame, small enough to nine-slice into any screen."""
    w = h = size
    img = px.blank(w, h)
    r = 5
    for i, col in enumerate((OUTLINE, GOLD_DARK, GOLD, OUTLINE, PANEL_BODY)):
        _rounded(img, i, i, w - 1 - i, h - 1 - i, r, col)
    inner = np.all(img == PANEL_BODY, axis=2)
    ys = np.mgrid[0:h, 0:w][0]
    img[inner & (ys < 8)] = PANEL_LIGHT
    img[inner & (ys >= 8) & (ys < 11) & px.dither_mask(img.shape, 0.5)] = PANEL_LIGHT
    img[inner & (ys > h - 9) & px.dither_mask(img.shape, 0.5)] = PANEL_DARK
    for cx, cy in ((3, 3), (w - 4, 3), (3, h - 4), (w - 4, h - 4)):
        px.sparkle(img, cx, cy, 1, GOLD_LIGHT)
    return img


def inset(size=16, edge=INSET_EDGE, body=INSET_BODY):
    """A sunken box inside a panel: rows, entries, key caps' wells."""
    img = px.blank(size, size)
    _rounded(img, 0, 0, size - 1, size - 1, 3, OUTLINE)
    _rounded(img, 1, 1, size - 2, size - 2, 2, edge)
    _rounded(img, 2, 2, size - 3, size - 3, 2, body)
    px.rect(img, 3, 2, size - 4, 2, px.mix(body, OUTLINE, 0.5))  # the sunken top edge
    return img


def frame_box(chosen, size=18):
    """An option or tab: raised violet, or gold-rimmed and lit when chosen."""
    img = px.blank(size, size)
    edge = GOLD if chosen else H("#8c7ce0")
    body = H("#4a3f92") if chosen else H("#2f2670")
    _rounded(img, 0, 0, size - 1, size - 1, 4, OUTLINE)
    _rounded(img, 1, 1, size - 2, size - 2, 3, edge)
    _rounded(img, 2, 2, size - 3, size - 4, 3, body)
    px.rect(img, 2, size - 4, size - 3, size - 3, px.mix(edge, OUTLINE, 0.45))  # the lip below
    px.rect(img, 4, 3, size - 5, 3, px.mix(body, H("#ffffff"), 0.25))
    return img


def keycap(pressed, size=18):
    """A key cap: cream top on a shaded lip that disappears when pressed."""
    img = px.blank(size, size)
    drop = 2 if pressed else 0
    _rounded(img, 0, drop, size - 1, size - 1, 3, OUTLINE)
    _rounded(img, 1, 1 + drop, size - 2, size - 2, 2, H("#a894c8"))
    _rounded(img, 1, 1 + drop, size - 2, size - 4 + (1 if pressed else 0), 2, H("#f2e8ff"))
    _rounded(img, 2, 2 + drop, size - 3, size - 5 + (1 if pressed else 0), 2, H("#e2d6f4"))
    return img


def switch(on):
    """An on/off switch: the knob right on gold with a check, left on dark with a cross."""
    w, h = 30, 14
    img = px.blank(w, h)
    track = GOLD if on else H("#3a3070")
    _rounded(img, 0, 0, w - 1, h - 1, 6, OUTLINE)
    _rounded(img, 1, 1, w - 2, h - 2, 5, px.mix(track, OUTLINE, 0.35))
    _rounded(img, 1, 1, w - 2, h - 4, 5, track)
    kx = w - 8 if on else 7
    px.ellipse(img, kx, 6.5, 6, 6, OUTLINE)
    px.shaded_ellipse(img, kx, 6, 5, 5, CREAM, CREAM_SHADE, H("#ffffff"))
    mark = px.blank(7, 7)
    col = H("#7a3a12") if on else H("#c9b4ff")
    if on:
        for x, y in ((0, 3), (1, 4), (2, 5), (3, 4), (4, 3), (5, 2), (6, 1)):
            px.put(mark, x, y, col)
            px.put(mark, x, y - 1, col)
        px.over(img, mark, 4, 3)
    else:
        for k in range(6):
            px.put(mark, k, k, col)
            px.put(mark, 5 - k, k, col)
        px.over(img, mark, w - 11, 4)
    return img


def slider_track(fill):
    """The slider's groove (sliced sideways); the fill is the same shape in gold."""
    w, h = 16, 8
    img = px.blank(w, h)
    _rounded(img, 0, 0, w - 1, h - 1, 3, OUTLINE)
    if fill:
        _rounded(img, 1, 1, w - 2, h - 2, 2, GOLD_DARK)
        _rounded(img, 1, 1, w - 2, h - 3, 2, GOLD)
        px.rect(img, 3, 2, w - 4, 2, GOLD_LIGHT)
    else:
        _rounded(img, 1, 1, w - 2, h - 2, 2, H("#171236"))
        px.rect(img, 3, 1, w - 4, 1, H("#0f0b26"))
    return img


def slider_knob():
    img = px.blank(14, 14)
    px.ellipse(img, 7, 7.5, 7, 6.5, OUTLINE)
    px.shaded_ellipse(img, 7, 7, 6, 6, CREAM, CREAM_SHADE, H("#ffffff"))
    px.ellipse(img, 7, 7, 2, 2, GOLD)
    return img


def dpad(direction, icons):
    """The controller's cross with one arm lit: which way the pad steers."""
    img = px.blank(13, 13)
    dark, lit = H("#3a3070"), GOLD
    px.rect(img, 4, 0, 8, 12, OUTLINE)
    px.rect(img, 0, 4, 12, 8, OUTLINE)
    px.rect(img, 5, 1, 7, 11, dark)
    px.rect(img, 1, 5, 11, 7, dark)
    if direction == "left":
        px.rect(img, 1, 5, 4, 7, lit)
    else:
        px.rect(img, 8, 5, 11, 7, lit)
    return img


def build(content, sets):
    with open(os.path.join(content, "ui", "labels.json"), encoding="utf-8") as f:
        labels = json.load(f)
    icons = load_icons(os.path.join(content, "ui", "icons.txt"))
    out = []
    for lang in ("cn", "en"):
        out.append(ui_sprite(f"ui_logo_{lang}", logo(labels, lang)))
    out.append(ui_sprite("ui_panel_large", panel(128, 92)))
    out.append(ui_sprite("ui_panel_small", panel(96, 64)))
    out.append(ui_sprite("ui_panel_wide", panel(176, 60)))
    for name in labels["icon_buttons"]:
        for state in ("normal", "pressed"):
            role = "danger" if name in ("close", "record") else ("primary" if name == "play" else "secondary")
            out.append(ui_sprite(f"ui_btn_{name}_{state}", icon_button(name, icons[name], state == "pressed", role)))
    for name, b in labels["buttons"].items():
        for state in ("normal", "pressed"):
            for lang in ("cn", "en"):
                w, h = b.get("size", (66, 22))
                img = label_button(b[lang], lang, b["role"], state == "pressed", b.get("icon"), icons, w=w, h=h)
                out.append(ui_sprite(f"ui_button_{name}_{state}_{lang}", img))
    for name, t in labels["titles"].items():
        for lang in ("cn", "en"):
            out.append(ui_sprite(f"ui_title_{name}_{lang}", ribbon(t[lang], lang)))
    for name, t in labels["labels"].items():
        for lang in ("cn", "en"):
            out.append(ui_sprite(f"ui_label_{name}_{lang}", text_label(t[lang], lang)))
    out.append(ui_sprite("ui_panel_sliced", sliced_panel(), border=(14, 14, 14, 14)))
    out.append(ui_sprite("ui_inset", inset(), border=(5, 5, 5, 5)))
    out.append(ui_sprite("ui_inset_gold", inset(edge=GOLD_DARK, body=H("#2a2160")), border=(5, 5, 5, 5)))
    for chosen in (False, True):
        out.append(ui_sprite("ui_option_chosen" if chosen else "ui_option", frame_box(chosen), border=(6, 6, 6, 6)))
    for pressed in (False, True):
        out.append(ui_sprite("ui_keycap_pressed" if pressed else "ui_keycap", keycap(pressed), border=(5, 5, 5, 5)))
    for on in (True, False):
        out.append(ui_sprite("ui_switch_on" if on else "ui_switch_off", switch(on)))
    out.append(ui_sprite("ui_slider_track", slider_track(False), border=(4, 3, 4, 3)))
    out.append(ui_sprite("ui_slider_fill", slider_track(True), border=(4, 3, 4, 3)))
    out.append(ui_sprite("ui_slider_knob", slider_knob()))
    for d in ("left", "right"):
        out.append(ui_sprite(f"ui_icon_dpad_{d}", dpad(d, icons)))
    for lang in ("cn", "en"):
        out.append(ui_sprite(f"ui_new_record_{lang}", new_record(labels, lang)))
    out.append(ui_sprite("ui_icon_coin", coin_icon()))
    out.append(ui_sprite("ui_icon_shadow", hud_icon("shadow")))
    out.append(ui_sprite("ui_icon_boss", hud_icon("boss")))
    lock = icons["lock"].copy()
    lock[px.mask_of(lock)] = np.where(np.all(lock[px.mask_of(lock)] == CREAM, axis=1)[:, None], GOLD, GOLD_DARK)
    lock = np.pad(lock, ((1, 1), (1, 1), (0, 0)))
    px.outline(lock, OUTLINE)
    out.append(ui_sprite("ui_icon_lock", lock))
    for t in range(4):
        out.append(ui_sprite(f"ui_stage_cover_{t}", stage_cover(sets, t)))
    out.append(ui_sprite("ui_shop_cell_locked", shop_cell(True)))
    out.append(ui_sprite("ui_shop_cell_unlocked", shop_cell(False)))
    out.append(ui_sprite("ui_shop_selected_mark", selected_mark(icons)))
    for f in range(6):
        out.append(ui_sprite(f"fx_shop_unlock_{f:02d}", unlock_fx(f, 6)))
    out.append(ui_sprite("ui_hud_label", hud_label(48)))
    out.append(ui_sprite("ui_hud_label_wide", hud_label(80)))
    for name, icon in (("left", icons["arrow_left"]), ("right", icons["arrow_right"]), ("jump", icons["jump"])):
        for state in ("normal", "pressed"):
            out.append(ui_sprite(f"ui_touch_{name}_{state}", touch_button(icon, state == "pressed")))
    return out
