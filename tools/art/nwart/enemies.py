"""The flying ghost boss and the minions it summons, plus the patrolling mob."""
import json
import math
import os

import numpy as np

from . import pixels as px
from .pickups import Pal
from .sprite import Sprite


def ghost(p, f, n, mode="fly", s=1.0):
    """The boss: a hooded lantern ghost. mode fly | cast; f drives the bob and the tail."""
    img = px.blank(48, 48)
    bob = round(math.sin(f / n * 2 * math.pi) * 2)
    cx, cy = 24, 20 + bob
    r = 12 * s
    # the tattered tail, waving
    pts = [(cx - r, cy)]
    for k in range(7):
        x = cx - r + k * (2 * r / 6)
        wave = math.sin(f / n * 2 * math.pi + k * 1.3) * 2
        y = cy + r * 1.2 + (4 if k % 2 == 0 else 0) * s + wave
        pts.append((x, y))
    pts.append((cx + r, cy))
    body = px.polygon_mask(img, pts) | px.ellipse_mask(img, cx, cy, r, r)
    img[px.dilate(body, True)] = p.outline
    img[body] = p.ghost
    lit = px.ellipse_mask(img, cx - 2, cy - 2, r, r)
    img[body & ~lit & (np.mgrid[0:48, 0:48][1] > cx - r + 3)] = p.ghost_shade
    ys = np.mgrid[0:48, 0:48][0]
    img[body & (ys > cy + r * 0.8) & px.dither_mask(img.shape, 0.5, f)] = p.ghost_shade
    # a hood: a darker rim around the face
    face = px.ellipse_mask(img, cx + 2, cy + 1, r * 0.62, r * 0.55)
    img[px.dilate(face, True) & body] = p.ghost_dark
    img[face] = p.mouth
    blink = (f % n == n - 1) and mode == "fly"
    for ex in (cx - 1, cx + 5):
        if blink:
            px.rect(img, ex - 1, cy + 1, ex + 1, cy + 1, p.eye)
        else:
            px.rect(img, ex - 1, cy - 1, ex + 1, cy + 1, p.eye)
            px.put(img, ex, cy, p.eye_core)
    px.rect(img, cx + 1, cy + 4, cx + 3, cy + 4, p.ghost_dark)  # a small grim mouth
    px.put(img, cx - r * 0.5, cy - r * 0.55, p.ghost_light)
    px.put(img, cx - r * 0.5 + 1, cy - r * 0.55, p.ghost_light)
    # arms: stubby sleeves, raised while casting
    lift = 0
    if mode == "cast":
        lift = [0, 3, 6, 8, 8, 3][f % 6]
    for side in (-1, 1):
        ax, ay = cx + side * (r + 1), cy + 4 - lift
        m = px.ellipse_mask(img, ax, ay, 3, 2.5)
        img[px.dilate(m, True) & ~body] = p.outline
        img[m] = p.ghost_shade
    if mode == "cast" and f % 6 >= 2:
        grow = [0, 0, 2, 4, 5, 2][f % 6]
        oy = cy - 12 - lift // 2
        px.ellipse(img, cx, oy, grow + 1.5, grow + 1.5, p.magic)
        px.ellipse(img, cx, oy, max(grow - 0.5, 0.8), max(grow - 0.5, 0.8), p.magic_light)
        for k in range(4):
            a = math.radians(k * 90 + f * 25)
            px.sparkle(img, cx + math.cos(a) * (grow + 5), oy + math.sin(a) * (grow + 5), 1, p.magic_light)
    return img


def boss(p, fr):
    out = []
    for i in range(fr["fly"]):
        out.append(Sprite(f"boss_fly_{i:02d}", ghost(p, i, fr["fly"]), (0.5, 0.5)))
    for i in range(fr["cast"]):
        out.append(Sprite(f"boss_cast_{i:02d}", ghost(p, i, fr["cast"], "cast"), (0.5, 0.5)))
    for i in range(fr["born"]):
        t = (i + 1) / fr["born"]
        img = px.dissolve(ghost(p, 0, fr["fly"], s=0.7 + 0.3 * t), t, i, 0)
        out.append(Sprite(f"boss_born_{i:02d}", img, (0.5, 0.5)))
    nd = fr["dead"]
    for i in range(nd):
        t = i / (nd - 1)
        img = ghost(p, i, nd, s=1.0 - 0.35 * t)
        if i % 2 == 0 and i < 4:  # hit flashes
            m = px.mask_of(img)
            img[m] = p.ghost_light
        if t > 0.3:
            img = px.dissolve(img, 1.25 - t, i, 1)
        for k in range(6):
            a = math.radians(k * 60 + i * 10)
            d = 6 + t * 18
            px.sparkle(img, 24 + math.cos(a) * d, 22 + math.sin(a) * d, 1 + (k % 2), p.ghost_light if k % 2 else p.eye)
        out.append(Sprite(f"boss_dead_{i:02d}", img, (0.5, 0.5)))
    return out


def bat_img(p, f, n, s=1.0):
    img = px.blank(24, 18)
    cx, cy = 12, 9
    wing = [-3, 0, 3, 0][f % 4]  # wing tip height: up, mid, down, mid
    for side in (-1, 1):
        tip = (cx + side * 11 * s, cy + wing * s)
        pts = [(cx + side * 2, cy - 2), tip, (cx + side * 8 * s, cy + 2 + wing * 0.3), (cx + side * 5 * s, cy + 1), (cx + side * 2, cy + 3)]
        px.polygon(img, pts, p.bat_wing)
        px.line(img, cx + side * 2, cy - 2, tip[0], tip[1], p.bat_shade)
    px.shaded_ellipse(img, cx, cy, 3.5 * s, 3.5 * s, p.bat, p.bat_shade)
    px.polygon(img, [(cx - 3, cy - 2), (cx - 1, cy - 3), (cx - 2.5, cy - 6)], p.bat)
    px.polygon(img, [(cx + 3, cy - 2), (cx + 1, cy - 3), (cx + 2.5, cy - 6)], p.bat)
    px.outline(img, p.outline)
    px.put(img, cx - 1, cy, p.bat_eye)
    px.put(img, cx + 1, cy, p.bat_eye)
    px.put(img, cx, cy + 2, p.ghost_light)
    return img


def firetrap_img(p, f, n, s=1.0):
    img = px.blank(20, 24)
    cx = 10
    # the stone brazier
    px.rect(img, cx - 6, 17, cx + 5, 19, p.stone)
    px.rect(img, cx - 6, 17, cx + 5, 17, p.stone_light)
    px.rect(img, cx - 4, 20, cx + 3, 23, p.stone_dark)
    if s > 0:
        flick = [0, 1, 2, 1, 0, -1][f % 6]
        h = 12 * s
        px.polygon(img, [(cx - 5 * s, 17), (cx + 5 * s, 17), (cx + 1 + flick * 0.5, 17 - h - 2)], p.fire_dark)
        px.ellipse(img, cx, 14, 5 * s, 4 * s, p.fire_dark)
        px.polygon(img, [(cx - 3.5 * s, 16), (cx + 3.5 * s, 16), (cx - flick * 0.5, 16 - h)], p.fire)
        px.ellipse(img, cx, 14.5, 3.2 * s, 2.8 * s, p.fire)
        px.ellipse(img, cx, 15, 1.8 * s, 2 * s, p.fire_light)
        px.put(img, cx, 13, p.fire_core)
        for k in range(2):
            px.put(img, cx - 3 + k * 6 + flick, 17 - h - 3 - (f + k) % 3, p.fire_light)
    px.outline(img, p.outline)
    return img


def laser_img(p, f, length, mode):
    img = px.blank(length, 12 if mode == "fire" else 8)
    h = img.shape[0]
    cy = h // 2
    if mode == "warn":
        on = f % 2 == 0
        col = p.warn if on else px.mix(p.warn, p.outline, 0.5)
        for x in range(0, length, 8):
            px.rect(img, x, cy - 1, x + 4, cy, col)
        if on:
            for x in range(4, length, 48):
                px.polygon(img, [(x, cy - 3), (x + 3, cy - 3), (x + 1.5, cy + 3)], p.alert_light)
    else:
        w = [2, 5, 4, 5][f % 4] if mode == "fire" else max(0, 3 - f)
        px.rect(img, 0, cy - w - 1, length - 1, cy + w, px.hexrgb("#ff4a7a", 150))
        px.rect(img, 0, cy - w, length - 1, cy + w - 1, p.laser)
        px.rect(img, 0, cy - max(w - 2, 0), length - 1, cy + max(w - 2, 0) - 1, p.laser_light)
        px.rect(img, 0, cy - 1, length - 1, cy, p.laser_core)
        for x in range((f * 7) % 16, length, 16):  # sparks crawling along the beam
            px.put(img, x, cy - w - 1 - (x // 16) % 2, p.laser_light)
    return img


def obstacle_img(p, f, n, mode, s=1.0):
    img = px.blank(24, 32)
    shake = [0, 1, 0, -1][f % 4] if mode == "ready" else 0
    cx, cy = 12 + shake, 20
    if mode == "fall":
        for k, x in enumerate((6, 12, 18)):
            px.line(img, x, 0, x, 8 + (f + k) % 2 * 3, px.hexrgb("#c8c0f0", 160))
    pts = []
    for k in range(12):
        a = math.radians(k * 30 + 15)
        r = (8 if k % 2 == 0 else 6) * s
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    px.polygon(img, pts, p.stone)
    m = px.polygon_mask(img, pts)
    img[m & ~px.ellipse_mask(img, cx - 1.5, cy - 1.5, 7 * s, 7 * s)] = p.stone_dark
    img[m & px.ellipse_mask(img, cx - 3, cy - 3, 2 * s, 2 * s)] = p.stone_light
    eye = p.warn if mode == "ready" and f % 2 == 0 else p.eye
    if s > 0.6:
        px.rect(img, cx - 3, cy - 1, cx - 2, cy, eye)
        px.rect(img, cx + 2, cy - 1, cx + 3, cy, eye)
        px.line(img, cx - 4, cy - 3, cx - 2, cy - 2, p.outline)
        px.line(img, cx + 4, cy - 3, cx + 2, cy - 2, p.outline)
    px.outline(img, p.outline)
    return img


def curse_img(p, f, n):
    """The speed curse over the hero's head: a spinning violet hourglass sigil."""
    img = px.blank(20, 16)
    cx, cy = 10, 8
    bob = [0, -1, -1, 0, 1, 1][f % 6]
    ring = px.ellipse_mask(img, cx, cy + bob, 8, 3.2) & ~px.ellipse_mask(img, cx, cy + bob, 6.5, 2.0)
    ys, xs = np.mgrid[0:16, 0:20]
    ang = np.arctan2(ys + 0.5 - cy - bob, xs + 0.5 - cx)
    dash = (np.floor((ang + f * 0.6) / (math.pi / 4)) % 2) == 0
    img[ring & dash] = p.curse
    img[ring & ~dash] = p.curse_light
    px.polygon(img, [(cx - 3, cy - 5 + bob), (cx + 3, cy - 5 + bob), (cx, cy + bob)], p.curse_light)
    px.polygon(img, [(cx - 3, cy + 5 + bob), (cx + 3, cy + 5 + bob), (cx, cy + bob)], p.curse)
    px.put(img, cx, cy + 3 + bob, p.curse_light)
    px.outline(img, p.outline)
    return img


def alert_img(p, f, n):
    img = px.blank(18, 18)
    s = [1.0, 1.15, 1.0, 0.9][f % 4]
    cx, cy = 9, 9
    tri = [(cx, cy - 7 * s), (cx + 7 * s, cy + 6 * s), (cx - 7 * s, cy + 6 * s)]
    px.polygon(img, tri, p.alert if f % 2 == 0 else p.warn)
    px.rect(img, cx - 1, cy - 3, cx, cy + 1, p.alert_light)
    px.rect(img, cx - 1, cy + 3, cx, cy + 4, p.alert_light)
    px.outline(img, p.outline)
    return img


def mob_img(p, f, n, mode="walk", s=1.0):
    """The patrolling mob: a pumpkin-headed imp in a cloak."""
    img = px.blank(24, 24)
    step = [0, 1, 2, 1, 0, -1][f % 6] if mode == "walk" else 0
    bob = abs(step) // 2
    cx = 12
    # cloak and feet
    px.polygon(img, [(cx - 5, 22), (cx + 5, 22), (cx + 3, 13 + bob), (cx - 3, 13 + bob)], p.cloak)
    px.rect(img, cx - 5, 21, cx + 4, 22, p.cloak_shade)
    px.rect(img, cx - 4 + step, 23, cx - 2 + step, 23, p.outline)
    px.rect(img, cx + 1 - step, 23, cx + 3 - step, 23, p.outline)
    hy = 10 + bob
    px.shaded_ellipse(img, cx, hy, 6.5 * s, 5 * s, p.pumpkin, p.pumpkin_shade, p.pumpkin_light)
    for dx in (-2, 2):
        px.line(img, cx + dx, hy - 4, cx + dx, hy + 3, p.pumpkin_shade)
    px.rect(img, cx - 1, hy - 7, cx, hy - 5, p.stem)
    px.put(img, cx + 1, hy - 7, p.stem)
    px.outline(img, p.outline)
    # Carved face: dark cuts with the candle glowing inside (no glow once it is beaten).
    glow = p.fire_light if mode != "dead" else p.mouth
    fx = cx + 1  # the face is turned a little to the right, so a flipped imp looks where it walks
    for ex in (fx - 3, fx + 2):
        px.polygon(img, [(ex - 0.5, hy), (ex + 2.5, hy), (ex + 1, hy - 3)], p.mouth)
        px.put(img, ex + 1, hy - 1, glow)
    px.rect(img, fx - 3, hy + 2, fx + 3, hy + 3, p.mouth)
    for gx in (fx - 2, fx, fx + 2):
        px.put(img, gx, hy + 2, glow)
    return img


def build(content):
    with open(os.path.join(content, "enemies.json"), encoding="utf-8") as f:
        cfg = json.load(f)
    p = Pal({k: px.hexrgb(v) for k, v in cfg["palette"].items()})
    fr = cfg["frames"]
    out = boss(p, fr["boss"])
    b = fr["bat"]
    out += [Sprite(f"minion_bat_fly_{i:02d}", bat_img(p, i, b["fly"]), (0.5, 0.5)) for i in range(b["fly"])]
    out += [Sprite(f"minion_bat_born_{i:02d}", px.dissolve(bat_img(p, i, b["fly"], 0.6 + 0.4 * i / b["born"]), (i + 1) / (b["born"] + 1)), (0.5, 0.5)) for i in range(b["born"])]
    out += [Sprite(f"minion_bat_dead_{i:02d}", _poof(bat_img(p, 2, 4), i, b["dead"], p), (0.5, 0.5)) for i in range(b["dead"])]
    ft = fr["firetrap"]
    out += [Sprite(f"minion_firetrap_alive_{i:02d}", firetrap_img(p, i, ft["alive"]), (0.5, 0.0)) for i in range(ft["alive"])]
    out += [Sprite(f"minion_firetrap_born_{i:02d}", firetrap_img(p, i, ft["alive"], i / ft["born"]), (0.5, 0.0)) for i in range(ft["born"])]
    out += [Sprite(f"minion_firetrap_dead_{i:02d}", firetrap_img(p, i, ft["alive"], max(0.0, 0.8 - 0.3 * i)), (0.5, 0.0)) for i in range(ft["dead"])]
    lz, L = fr["laser"], cfg["laser_length"]
    out += [Sprite(f"minion_laser_warn_{i:02d}", laser_img(p, i, L, "warn"), (0.5, 0.5), wrap_x=True) for i in range(lz["warn"])]
    out += [Sprite(f"minion_laser_fire_{i:02d}", laser_img(p, i, L, "fire"), (0.5, 0.5), wrap_x=True) for i in range(lz["fire"])]
    out += [Sprite(f"minion_laser_dead_{i:02d}", laser_img(p, i, L, "dead"), (0.5, 0.5), wrap_x=True) for i in range(lz["dead"])]
    ob = fr["obstacle"]
    out += [Sprite(f"minion_obstacle_born_{i:02d}", obstacle_img(p, i, 4, "ready", 0.5 + 0.5 * (i + 1) / ob["born"]), (0.5, 0.0)) for i in range(ob["born"])]
    out += [Sprite(f"minion_obstacle_ready_{i:02d}", obstacle_img(p, i, ob["ready"], "ready"), (0.5, 0.0)) for i in range(ob["ready"])]
    out += [Sprite(f"minion_obstacle_fall_{i:02d}", obstacle_img(p, i, ob["fall"], "fall"), (0.5, 0.0)) for i in range(ob["fall"])]
    out += [Sprite(f"minion_obstacle_dead_{i:02d}", _poof(obstacle_img(p, 0, 4, "fall"), i, ob["dead"], p), (0.5, 0.0)) for i in range(ob["dead"])]
    out += [Sprite(f"fx_curse_{i:02d}", curse_img(p, i, fr["curse"]), (0.5, 0.5)) for i in range(fr["curse"])]
    out += [Sprite(f"fx_alert_{i:02d}", alert_img(p, i, fr["alert"]), (0.5, 0.5)) for i in range(fr["alert"])]
    mb = fr["mob"]
    out += [Sprite(f"mob_walk_{i:02d}", mob_img(p, i, mb["walk"]), (0.5, 0.0)) for i in range(mb["walk"])]
    out += [Sprite(f"mob_born_{i:02d}", px.dissolve(mob_img(p, 0, 6, "born", 0.6 + 0.4 * i / mb["born"]), (i + 1) / (mb["born"] + 1)), (0.5, 0.0)) for i in range(mb["born"])]
    out += [Sprite(f"mob_dead_{i:02d}", _poof(mob_img(p, 0, 6, "dead"), i, mb["dead"], p), (0.5, 0.0)) for i in range(mb["dead"])]
    return out


def _poof(img, i, n, p):
    """A defeat: flash, break up in an ordered dither, leave a few sparks."""
    t = i / max(n - 1, 1)
    out = img.copy()
    if i == 0:
        out[px.mask_of(out)] = p.ghost_light
    else:
        out = px.dissolve(out, 1 - t, i, i)
    h, w = out.shape[:2]
    for k in range(4):
        a = math.radians(k * 90 + 45)
        d = 3 + t * (min(w, h) / 2 - 3)
        px.sparkle(out, w / 2 + math.cos(a) * d, h / 2 + math.sin(a) * d, 1, p.ghost_light)
    return out
