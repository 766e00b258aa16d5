"""Contact sheets: every sprite with its name, grouped by atlas, split into pages."""
from PIL import Image, ImageDraw, ImageFont

import numpy as np

from . import pixels as px

FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
PAGE_W = 1600
PAGE_MAX_H = 2400
BG = (22, 18, 40, 255)
CHECK = ((46, 40, 74, 255), (38, 33, 62, 255))


def _zoom(sprite):
    w, h = sprite.size
    if sprite.ppu == 1:
        return 1
    if max(w, h) <= 40:
        return 3
    if max(w, h) <= 100:
        return 2
    return 1


def _checker(w, h, cell=6):
    ys, xs = np.mgrid[0:h, 0:w]
    img = np.zeros((h, w, 4), dtype=np.uint8)
    on = ((xs // cell + ys // cell) % 2) == 0
    img[on] = CHECK[0]
    img[~on] = CHECK[1]
    return img


def _items(sets, font):
    for ss in sets:
        yield ("header", ss.atlas, None)
        for s in ss:
            yield ("sprite", s.name, s)


def pages(sets):
    """Returns a list of PIL images."""
    font = ImageFont.truetype(FONT, 11)
    head_font = ImageFont.truetype(FONT, 18)
    placed = []  # (page, x, y, kind, text, sprite, zoom)
    page, x, y, row_h = 0, 8, 8, 0
    for kind, text, s in _items(sets, font):
        if kind == "header":
            if x > 8:
                y += row_h + 8
            x, row_h = 8, 0
            if y + 40 > PAGE_MAX_H:
                page, y = page + 1, 8
            placed.append((page, 8, y, kind, "atlas: " + text, None, 1))
            y += 30
            continue
        z = _zoom(s)
        w, h = s.size[0] * z, s.size[1] * z
        label_w = int(font.getlength(text)) + 4
        cw, ch = max(w, label_w) + 10, h + 20
        if cw > PAGE_W - 16:  # very wide sprites are shown reduced
            z = max(1, z)
        if x + cw > PAGE_W - 8:
            x, y, row_h = 8, y + row_h + 6, 0
        if y + ch > PAGE_MAX_H:
            page, x, y, row_h = page + 1, 8, 8, 0
        placed.append((page, x, y, kind, text, s, z))
        x += cw
        row_h = max(row_h, ch)
    heights = {}
    for p, _, yy, kind, _, s, z in placed:
        bottom = yy + (40 if s is None else s.size[1] * z + 22)
        heights[p] = max(heights.get(p, 0), bottom + 8)
    out = []
    for p in range(page + 1):
        canvas = np.zeros((heights[p], PAGE_W, 4), dtype=np.uint8)
        canvas[:] = BG
        out.append(canvas)
    labels = [[] for _ in out]
    for p, xx, yy, kind, text, s, z in placed:
        if s is None:
            labels[p].append((xx, yy, text, head_font, (255, 214, 106)))
            continue
        img = px.scale_nearest(s.image, z) if z > 1 else s.image
        h, w = img.shape[:2]
        back = _checker(w, h)
        px.over(back, img)
        canvas = out[p]
        canvas[yy : yy + h, xx : xx + w] = back
        labels[p].append((xx, yy + h + 3, text, font, (220, 214, 240)))
    images = []
    for canvas, lab in zip(out, labels):
        im = Image.fromarray(canvas, "RGBA")
        d = ImageDraw.Draw(im)
        for xx, yy, text, f, col in lab:
            d.text((xx, yy), text, font=f, fill=col)
        images.append(im.convert("RGB"))
    return images
