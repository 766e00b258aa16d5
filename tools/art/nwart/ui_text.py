"""Text drawn into pictures: rendered hard-edged from the WenQuanYi font, then outlined."""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

from . import pixels as px

FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
_cache = {}


def _font(size):
    if size not in _cache:
        _cache[size] = ImageFont.truetype(FONT, size)
    return _cache[size]


def mask(text, size, bold=False, spacing=0):
    """A boolean glyph mask of the text, trimmed to its ink (no anti-aliasing)."""
    font = _font(size)
    w = int(sum(font.getlength(ch) for ch in text) + spacing * len(text)) + size + 4
    h = size * 2 + 4
    im = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(im)
    d.fontmode = "1"
    x = 2
    for ch in text:
        d.text((x, 2), ch, font=font, fill=255)
        x += font.getlength(ch) + spacing
    m = np.array(im) > 127
    if bold:
        m = m | np.roll(m, 1, axis=1)
    ys, xs = np.nonzero(m)
    if len(xs) == 0:
        return np.zeros((1, 1), dtype=bool)
    return m[ys.min() : ys.max() + 1, xs.min() : xs.max() + 1]


def styled(text, size, top, bottom, outline, shadow=None, bold=False, spacing=0, thick=1):
    """Text with a vertical two-tone fill, an outline of `thick` px and an optional drop shadow."""
    m = mask(text, size, bold, spacing)
    pad = thick + (1 if shadow else 0)
    h, w = m.shape
    img = px.blank(w + 2 * pad, h + 2 * pad + (1 if shadow else 0))
    full = np.zeros(img.shape[:2], dtype=bool)
    full[pad : pad + h, pad : pad + w] = m
    ring = full.copy()
    for _ in range(thick):
        ring = px.dilate(ring, diagonal=True)
    if shadow:
        sh = np.roll(ring, 1, axis=0)
        img[sh] = shadow
    img[ring] = outline
    ys = np.mgrid[0 : img.shape[0], 0 : img.shape[1]][0]
    split = pad + h * 0.55
    img[full & (ys < split)] = top
    img[full & (ys >= split)] = bottom
    return img
