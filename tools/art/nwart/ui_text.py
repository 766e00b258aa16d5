"""Text drawn into pictures: rendered hard-edged, then outlined. Chinese comes from the WenQuanYi font and
Latin letters, digits and signs from DejaVu Sans, so a Latin word inside a Chinese picture keeps its
Latin shapes (an I stays an I)."""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

from . import pixels as px

FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
LATIN_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
_cache = {}


def _font(size, latin=False):
    key = (size, latin)
    if key not in _cache:
        _cache[key] = ImageFont.truetype(LATIN_FONT if latin else FONT, size)
    return _cache[key]


def is_cjk(ch):
    return ord(ch) >= 0x2E80


def mask(text, size, bold=False, spacing=0):
    """A boolean glyph mask of the text, trimmed to its ink (no anti-aliasing)."""
    fonts = [_font(size, latin=not is_cjk(ch)) for ch in text]
    ascent = max((f.getmetrics()[0] for f in fonts), default=size)
    w = int(sum(f.getlength(ch) for f, ch in zip(fonts, text)) + spacing * len(text)) + size + 4
    h = size * 2 + 4
    im = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(im)
    d.fontmode = "1"
    x = 2
    for f, ch in zip(fonts, text):
        # Both fonts sit on one baseline.
        d.text((x, 2 + ascent - f.getmetrics()[0]), ch, font=f, fill=255)
        x += f.getlength(ch) + spacing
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
