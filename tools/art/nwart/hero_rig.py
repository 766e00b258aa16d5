"""The hero rig: head, body, arms, legs and accessories as pixel shapes, posed per frame.

Every skin is one palette plus a set of accessories, so every skin gets every frame in the same
style. Figures face right in a 32 x 32 cell with the feet on the bottom row (the outline is the
last row), which is the sprite's pivot (0.5, 0.0).
"""
import math

import numpy as np

from . import pixels as px

CELL = 32
GROUND = 30  # bottom row of the boots; the outline sits one row below
SPIN_CENTRE = (16, 20)
EYE_TAG = (255, 0, 255, 255)  # drawn into the eye layer only, never into the sprite


class Pose:
    FIELDS = dict(y=0, squash=0, feet=[[0, 0], [0, 0]], arms=[-10, 10], lean=0, cape=0, eyes="open",
                  tuck=False, rot=0, flat=False, fade=1.0, fx=[])

    def __init__(self, data, frame=0):
        for k, v in self.FIELDS.items():
            setattr(self, k, data.get(k, v))
        unknown = set(data) - set(self.FIELDS)
        if unknown:
            raise ValueError(f"unknown pose fields: {sorted(unknown)}")
        self.frame = frame


class Skin:
    def __init__(self, data, outline):
        self.id = data["id"]
        self.name = data["name"]
        self.head = data["head"]
        self.acc = set(data["accessories"])
        self.c = {k: px.hexrgb(v) for k, v in data["palette"].items()}
        self.c["outline"] = px.hexrgb(outline)


class Figure:
    """Draws one frame of one skin; `eyes` collects the eye pixels for the shadow pass.

    draw() returns the frame, its eye mask and the frame without effect overlays (sparkles,
    light pillars, dust), from which the shadow is made."""

    def __init__(self, skin, pose):
        self.s, self.p, self.c = skin, pose, skin.c
        self.img = px.blank(CELL, CELL)
        self.eyes = np.zeros((CELL, CELL), dtype=bool)
        self._layout()

    # -- geometry -------------------------------------------------------------------------------
    def _layout(self):
        p = self.p
        sq = p.squash
        y = p.y + (3 if p.tuck else 0)
        self.torso = (16 + p.lean * 0.5, 23.6 + y + sq * 0.6, 3.7 + sq * 0.35, 3.3 - sq * 0.3)
        self.head = (16.5 + p.lean, 15.4 + y + sq * 1.1, 6.5 + sq * 0.3, 5.7 - sq * 0.3)
        tcx, tcy, trx, try_ = self.torso
        self.hip_y = tcy + try_ - 1.2
        self.shoulder_y = tcy - try_ + 1.8
        if p.tuck:
            self.feet = [(13.5, self.hip_y + 1), (18.5, self.hip_y + 0.5)]
        else:
            (fx0, fy0), (fx1, fy1) = p.feet
            self.feet = [(13.5 + fx0, GROUND + fy0), (18.5 + fx1, GROUND + fy1)]

    # -- parts ----------------------------------------------------------------------------------
    def leg(self, i):
        c = self.c
        hx = 14.5 if i == 0 else 17.5
        fx, fy = self.feet[i]
        col = px.mix(c["legs"], c["outline"], 0.35) if i == 0 else c["legs"]
        top = self.hip_y
        if fy - 1 > top:
            px.line(self.img, hx, top, fx, fy - 1, col, 2)
        boot = px.mix(c["boots"], c["outline"], 0.3) if i == 0 else c["boots"]
        px.rect(self.img, fx - 1, fy - 1, fx + 1, fy, boot)
        px.put(self.img, fx + 2, fy, boot)

    def arm(self, i):
        c = self.c
        tcx = self.torso[0]
        sx = tcx - 2 if i == 0 else tcx + 2
        sy = self.shoulder_y
        ang = self.p.arms[i] if not self.p.tuck else (150 if i else 130)
        dx, dy = px.angle_vec(ang, 4.2)
        col = c["body_shade"] if i == 0 else c["body"]
        px.line(self.img, sx, sy, sx + dx * 0.7, sy + dy * 0.7, col, 2)
        hand = c["skin_shade"] if i == 0 else c["skin"]
        hx, hy = int(round(sx + dx)), int(round(sy + dy))
        px.rect(self.img, hx - 1, hy - 1, hx, hy, hand)

    def torso_part(self):
        c = self.c
        cx, cy, rx, ry = self.torso
        px.shaded_ellipse(self.img, cx, cy, rx, ry, c["body"], c["body_shade"])
        # belt line gives the body a waist
        yb = int(round(cy + ry * 0.35))
        m = px.ellipse_mask(self.img, cx, cy, rx, ry)
        row = np.zeros_like(m)
        row[yb, :] = True
        self.img[m & row] = c["body_shade"]

    def cape(self):
        c, p = self.c, self.p
        tcx, tcy, trx, try_ = self.torso
        top = self.shoulder_y - 1.5
        f = p.cape
        if f >= 0:
            bottom = tcy + try_ + 0.5 - f * 0.6
            back = tcx - 3.5 - f * 1.6
            pts = [(tcx + 1.5, top), (tcx - 2.5, top), (back - 1.5, bottom), (tcx + 0.5, bottom + 0.5)]
            if f >= 2:
                pts.insert(3, (back + 1.5, bottom - 1.5 + (p.frame % 2)))
        else:
            lift = -f
            pts = [(tcx + 1.5, top + 1), (tcx - 2.5, top + 1), (tcx - 5.5, top - 1.5 - lift * 1.3),
                   (tcx - 2.0, top - 2.5 - lift * 1.6)]
        m = px.polygon(self.img, pts, c["cape"])
        edge = px.inner_edge(m)
        lower = np.zeros_like(m)
        lower[int(self.torso[1]):, :] = True
        self.img[m & (edge & lower)] = c["cape_shade"]
        if "starry_cape" in self.s.acc:
            ys, xs = np.mgrid[0:CELL, 0:CELL]
            stars = m & ~edge & ((xs * 7 + ys * 3 + p.frame) % 9 == 0)
            self.img[stars] = c["accent_light"]

    def head_part(self):
        c, s = self.c, self.s
        cx, cy, rx, ry = self.head
        img = self.img
        if s.head == "helm":
            px.shaded_ellipse(img, cx, cy, rx, ry, c["hood"], c["hood_shade"], c["hood_light"])
            visor_y = int(round(cy + 0.5))
            m = px.ellipse_mask(img, cx, cy, rx, ry)
            band = np.zeros_like(m)
            band[visor_y - 1 : visor_y + 2, int(cx) - 1 :] = True
            img[m & band] = c["outline"]
            crest = np.zeros_like(m)
            crest[:, int(round(cx)) - 1 : int(round(cx)) + 1] = True
            crest[visor_y - 1 :, :] = False
            img[m & crest & ~px.erode(m)] = c["hood_light"]
            self._eyes(cx, cy, helm=True)
            return
        px.shaded_ellipse(img, cx, cy, rx, ry, c["hood"], c["hood_shade"], c["hood_light"])
        if s.head == "hair":
            fx, fy, frx, fry = cx + 1.6, cy + 1.6, rx - 1.4, ry - 1.6
        else:
            fx, fy, frx, fry = cx + 1.8, cy + 1.2, rx - 2.3, ry - 2.0
        head = px.ellipse_mask(img, cx, cy, rx, ry)
        face = px.ellipse_mask(img, fx, fy, frx, fry) & px.erode(head)
        img[face] = c["skin"]
        shade = face & ~px.ellipse_mask(img, fx - 0.6, fy - 1.0, frx, fry)
        img[shade] = c["skin_shade"]
        if s.head == "hair":  # bangs: a fringe row across the brow
            fringe = face & (np.mgrid[0:CELL, 0:CELL][0] <= int(fy - fry + 1.5))
            img[fringe] = c["hood"]
        self._eyes(cx, cy)

    def _eyes(self, cx, cy, helm=False):
        c, p = self.c, self.p
        img = self.img
        ex = [int(round(cx + 1.3)), int(round(cx + 4.3))]
        ey = int(round(cy + 0.4))
        col = c["eye"]
        pts = []
        kind = p.eyes
        for x in ex:
            if kind == "open":
                pts += [(x, ey), (x, ey + 1)]
            elif kind == "wide":
                pts += [(x, ey - 1), (x, ey), (x, ey + 1)]
            elif kind == "closed":
                pts += [(x, ey + 1), (x - 1, ey + 1)] if x == ex[0] else [(x, ey + 1), (x + 1, ey + 1)]
            elif kind == "happy":
                pts += [(x - 1, ey + 1), (x, ey), (x + 1, ey + 1)]
            elif kind == "x":
                pts += [(x - 1, ey - 1), (x + 1, ey - 1), (x, ey), (x - 1, ey + 1), (x + 1, ey + 1)]
            else:
                raise ValueError(f"unknown eyes: {kind}")
        for x, y in pts:
            if 0 <= x < CELL and 0 <= y < CELL:
                img[y, x] = col
                self.eyes[y, x] = True
        if not helm and kind in ("open", "happy", "wide"):
            px.put(img, ex[1] + 1, ey + 2, c["blush"])
            px.put(img, ex[0] - 1, ey + 2, c["blush"])

    # -- accessories ----------------------------------------------------------------------------
    def behind(self):
        c, a, p = self.c, self.s.acc, self.p
        tcx, tcy, trx, try_ = self.torso
        if "moth_wings" in a:
            flap = [0, 1, 2, 1][p.frame % 4] if not p.tuck else 0
            wy = self.shoulder_y + 0.5
            px.shaded_ellipse(self.img, tcx - 4.5 - flap * 0.3, wy - 2.5 + flap * 0.5, 3.5 - flap * 0.4, 4.6 - flap * 0.6,
                              c["cape"], c["cape_shade"])
            px.ellipse(self.img, tcx - 5.0, wy - 3.0 + flap * 0.5, 1.2, 1.2, c["accent"])
            px.shaded_ellipse(self.img, tcx - 3.5, wy + 2.5, 2.4, 2.2, c["cape"], c["cape_shade"])
        if "fox_tail" in a:
            sway = [0, 1, 1, 0][p.frame % 4]
            m = px.shaded_ellipse(self.img, tcx - 5.5, tcy - sway, 3.6, 2.4, c["hood"], c["hood_shade"])
            tip = m & ~px.ellipse_mask(self.img, tcx - 4.0, tcy - sway, 3.6, 2.8)
            self.img[tip] = c["accent_light"]
        if "cape" in a:
            self.cape()
        if "scarf" in a:
            self._scarf_tail()
        if "headband" in a:
            self._band_tails()

    def _scarf_tail(self):
        c, p = self.c, self.p
        tcx = self.torso[0]
        y0 = int(round(self.shoulder_y - 1))
        wave = (p.frame % 2) if p.cape else 0
        trail = 2 + max(p.cape, 0)
        for i in range(trail + 1):
            x = int(round(tcx - 2 - i))
            yy = y0 + (i // 2) + (wave if i % 2 else 0) - (i if p.cape < 0 else 0) // 2
            px.rect(self.img, x, yy, x, yy + 1, c["accent"] if i % 3 != 2 else c["accent_shade"])

    def _band_tails(self):
        c, p = self.c, self.p
        hx, hy, hrx, hry = self.head
        y0 = int(round(hy - 2.5))
        x0 = int(round(hx - hrx))
        n = 3 + max(p.cape, 0)
        for i in range(n):
            wave = (i + p.frame) % 2
            px.put(self.img, x0 - i, y0 + i // 2 + wave, c["accent"])
            px.put(self.img, x0 - i, y0 + 2 + i // 2 + wave, c["accent_shade"])

    def neck(self):
        c = self.c
        if "scarf" in self.s.acc:
            tcx = self.torso[0]
            y = int(round(self.shoulder_y - 1.6))
            px.rect(self.img, tcx - 3, y, tcx + 3, y + 1, c["accent"])
            px.rect(self.img, tcx - 3, y + 1, tcx + 3, y + 1, c["accent_shade"])

    def over_head(self):
        c, a, p = self.c, self.s.acc, self.p
        hx, hy, hrx, hry = self.head
        top = hy - hry
        img = self.img
        t = p.frame
        if "flame" in a:
            flick = [0, 1, 0, -1][t % 4]
            fx = hx - 0.5 + flick * 0.4
            px.ellipse(img, fx, top - 1.2, 2.3, 2.4, c["accent_shade"])
            px.polygon(img, [(fx - 1.8, top - 1.5), (fx + 1.8, top - 1.5), (fx - 0.6 - flick * 0.6, top - 6.5)], c["accent_shade"])
            px.ellipse(img, fx + 0.2, top - 1.0, 1.3, 1.6, c["accent"])
            px.put(img, fx, top - 3, c["accent"])
            px.put(img, fx, top - 1, c["accent_light"])
            px.put(img, hx - 0.5, top + 0.2, c["outline"])  # the wick
        if "antennae" in a:
            for dx, bend in ((1.5, 3.5), (-1.5, 1.0)):
                x0, y0 = hx + dx, top + 1
                x1, y1 = x0 + bend, top - 4 - (t % 2) * 0.5
                px.line(img, x0, y0, x1, y1, c["accent_shade"])
                px.rect(img, x1, y1 - 1, x1 + 1, y1, c["accent"])
        if "fox_ears" in a:
            for ex in (hx - 3.5, hx + 2.0):
                px.polygon(img, [(ex - 2.2, top + 2.5), (ex + 2.2, top + 2.5), (ex - 0.3, top - 3.2)], c["hood"])
                px.polygon(img, [(ex - 0.9, top + 2.0), (ex + 1.0, top + 2.0), (ex - 0.2, top - 1.2)], c["accent_light"])
        if "plume" in a:
            wave = t % 2
            for i, col in enumerate((c["accent"], c["accent"], c["accent_shade"], c["accent_shade"])):
                px.ellipse(img, hx - 1 - i * 1.6, top - 1.2 + i * 0.7 - (wave if i > 1 else 0) * 0.6, 1.8, 1.4, col)
        if "witch_hat" in a:
            brim_y = top + 2.2
            px.ellipse(img, hx + 0.5, brim_y, hrx + 2.2, 1.4, c["cape"])
            tipx = hx - 4.0 - (t % 2) * 0.5
            px.polygon(img, [(hx - 3.8, brim_y), (hx + 4.2, brim_y), (hx + 1.0, top - 4.0), (tipx, top - 5.5)], c["cape"])
            px.rect(img, hx - 3, brim_y - 1.5, hx + 3, brim_y - 1, c["accent"])
            px.put(img, tipx + 0.5, top - 5.5, c["accent"])
        if "owl_tufts" in a:
            for ex, d in ((hx - 4.6, -1), (hx + 3.6, 1)):
                px.polygon(img, [(ex - 1.6, top + 3.0), (ex + 1.6, top + 2.0), (ex + d * 1.2, top - 2.0)], c["hood_shade"])
        if "headband" in a:
            y = int(round(hy - 2.5))
            m = px.ellipse_mask(img, hx, hy, hrx, hry)
            band = np.zeros_like(m)
            band[y : y + 2, :] = True
            img[m & band] = c["accent"]
            img[m & band & ~px.erode(m)] = c["accent_shade"]
        if "beanie" in a:
            cap = px.ellipse_mask(img, hx - 0.3, hy - 1.2, hrx + 0.4, hry - 0.6)
            cap &= np.mgrid[0:CELL, 0:CELL][0] <= int(hy - 2)
            img[cap] = c["cape"]
            img[cap & ~px.ellipse_mask(img, hx - 1.0, hy - 2.2, hrx, hry - 0.6)] = c["cape_shade"]
            trim = np.zeros_like(cap)
            trim[int(hy - 3) : int(hy - 1), :] = True
            trim &= px.ellipse_mask(img, hx, hy, hrx + 0.5, hry)
            img[trim] = c["hood_light"]
            img[trim & (np.mgrid[0:CELL, 0:CELL][0] == int(hy - 2))] = c["hood_shade"]
            bob = [0, 1, 1, 0][t % 4] if p.cape else 0
            px.shaded_ellipse(img, hx - 4.5, top - 0.2 + bob * 0.5, 1.8, 1.8, c["hood_light"], c["hood_shade"])
        if "crown" in a:
            cy0 = top + 1.2
            px.rect(img, hx - 3, cy0 - 1, hx + 3, cy0 + 0.5, c["accent"])
            for dx in (-3, 0, 3):
                px.rect(img, hx + dx, cy0 - 3, hx + dx, cy0 - 1, c["accent"])
            px.put(img, hx, cy0 - 0.5, c["cape"])
            px.put(img, hx - 3, cy0 - 3, c["accent_light"])

    # -- effects (over the outline) -----------------------------------------------------------
    def effects(self):
        c = self.c
        img = self.img
        gold, light = px.hexrgb("#ffd46a"), px.hexrgb("#fffbe6")
        violet = px.hexrgb("#b69cff")
        for kind, ph in self.p.fx:
            if kind == "ring":
                r = 2 + ph * 9
                ring = px.ellipse_mask(img, 16, GROUND + 0.5, r, max(r * 0.28, 1))
                ring &= ~px.ellipse_mask(img, 16, GROUND + 0.5, max(r - 1.5, 0.1), max(r * 0.28 - 1, 0.1))
                img[ring & ~px.mask_of(img)] = px.hexrgb("#8c6cff", 200)
            elif kind == "pillar":
                w = 3 + ph * 3
                beam = px.blank(CELL, CELL)
                px.rect(beam, 16 - w, 0, 16 + w - 1, GROUND, px.hexrgb("#e9e0ff", int(60 + 50 * ph)))
                px.rect(beam, 16 - w // 2, 0, 16 + w // 2 - 1, GROUND, px.hexrgb("#ffffff", int(90 + 60 * ph)))
                under = beam.copy()
                px.over(under, img)
                img[:] = under
            elif kind == "sparkles":
                for i, (ox, oy) in enumerate(((-9, -12), (9, -15), (-7, -3), (10, -5))):
                    r = 1 if (i + int(ph * 4)) % 2 else 2
                    px.sparkle(img, 16 + ox, 20 + oy - int(ph * 3), r, gold if i % 2 else light, light)
            elif kind == "gather":
                d = (1 - ph) * 12 + 3
                for i in range(6):
                    a = math.radians(i * 60 + ph * 90)
                    x, y = 16 + math.cos(a) * d, 19 + math.sin(a) * d * 0.8
                    px.sparkle(img, x, y, 1 + (i % 2), gold if i % 2 else light, light)
            elif kind == "dust":
                spread = 3 + ph * 6
                col = px.hexrgb("#c9c3e6", int(230 - 120 * ph))
                for s in (-1, 1):
                    px.ellipse(img, 16 + s * spread, GROUND + 0.2 - ph, 2 - ph, 1.5 - ph * 0.5, col)
            elif kind == "swish":
                arc = px.hexrgb("#e9e0ff", 170)
                cx, cy = SPIN_CENTRE
                for k in range(5):
                    a = math.radians(-90 + self.p.frame * 90 - 90 - k * 18)
                    px.put(img, cx + math.cos(a) * 10, cy + math.sin(a) * 10, arc)
            elif kind == "hit":
                for i in range(3):
                    a = math.radians(-150 + i * 60 + ph * 30)
                    r = 8 + ph * 3
                    px.sparkle(img, 16 + math.cos(a) * r, 8 + math.sin(a) * 3, 1, light if i != 1 else gold)
            elif kind == "soul":
                y = 18 - ph * 14
                a = int(230 - 150 * ph)
                px.ellipse(img, 16, y, 2.6, 2.8, px.hexrgb("#efeaff", a))
                px.polygon(img, [(13.6, y), (18.4, y), (16.5 + (1 if ph > 0.5 else -1), y + 5)], px.hexrgb("#efeaff", a))
                px.put(img, 15, y, px.hexrgb("#3a2c66", a))
                px.put(img, 17, y, px.hexrgb("#3a2c66", a))
            else:
                raise ValueError(f"unknown effect: {kind}")

    # -- frame ----------------------------------------------------------------------------------
    def draw(self):
        self.behind()
        if not self.p.tuck:
            self.arm(0)
        self.leg(0)
        self.leg(1)
        self.torso_part()
        self.neck()
        self.head_part()
        self.over_head()
        under = self.img.copy()
        self.arm(1)
        arm = np.any(self.img != under, axis=2)
        seam = px.dilate(arm) & ~arm & px.mask_of(under)
        self.img[seam] = px.mix(self.c["body_shade"], self.c["outline"], 0.55)
        px.outline(self.img, self.c["outline"])
        img, eyes = self.img, self.eyes
        if self.p.rot:
            img, eyes = self._spin(img, eyes)
        if self.p.flat:
            img = np.rot90(img, 1).copy()
            eyes = np.rot90(eyes, 1).copy()
            drop = self._floor_gap(img) + self.p.y
            img, eyes = px.shift(img, 0, drop), px.shift(eyes[:, :, None], 0, drop)[:, :, 0]
        if self.p.fade < 1.0:
            keep = px.dither_mask(img.shape, self.p.fade)
            img = img.copy()
            img[~keep] = 0
            eyes = eyes & keep
        self.img, self.eyes = img, eyes
        body = img.copy()
        self.effects()
        return self.img, self.eyes, body

    def _spin(self, img, eyes):
        # rotate on a padded canvas so the flame or ears never leave the turning square
        pad = 8
        cx, cy = SPIN_CENTRE
        big = np.pad(img, ((pad, pad), (pad, pad), (0, 0)))
        bige = np.pad(eyes, ((pad, pad), (pad, pad)))[:, :, None]
        big = px.rotate_region(big, cx + pad, cy + pad, 15, -self.p.rot)
        bige = px.rotate_region(bige, cx + pad, cy + pad, 15, -self.p.rot)
        return big[pad:-pad, pad:-pad].copy(), bige[pad:-pad, pad:-pad, 0].copy()

    @staticmethod
    def _floor_gap(img):
        box = px.trim_box(img)
        return 0 if box is None else (CELL - box[3])


def draw_frame(skin, pose_data, frame):
    return Figure(skin, Pose(pose_data, frame)).draw()
