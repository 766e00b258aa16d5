"""Pixel-exact drawing on RGBA numpy images (H x W x 4, uint8).

Everything here is hard-edged: shapes test pixel centres, nothing is blended except where a
caller asks for alpha, so sprites stay true pixel art under nearest-neighbour sampling.
"""
import math

import numpy as np

BAYER4 = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]], dtype=np.float32) / 16.0


def hexrgb(value, alpha=255):
    """'#rrggbb' (or a list) -> (r, g, b, a)."""
    if isinstance(value, (list, tuple)):
        return tuple(value) if len(value) == 4 else tuple(value) + (alpha,)
    value = value.lstrip("#")
    return (int(value[0:2], 16), int(value[2:4], 16), int(value[4:6], 16), alpha)


def mix(c1, c2, t):
    """Colour between c1 and c2 (t = 0 gives c1)."""
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def blank(w, h):
    return np.zeros((h, w, 4), dtype=np.uint8)


def _grid(img):
    h, w = img.shape[:2]
    ys, xs = np.mgrid[0:h, 0:w]
    return xs + 0.5, ys + 0.5


def paint(img, mask, color):
    """Sets the pixels of a boolean mask to a colour."""
    img[mask] = color


def ellipse_mask(img, cx, cy, rx, ry):
    xs, ys = _grid(img)
    if rx <= 0 or ry <= 0:
        return np.zeros(img.shape[:2], dtype=bool)
    return ((xs - cx) / rx) ** 2 + ((ys - cy) / ry) ** 2 <= 1.0


def ellipse(img, cx, cy, rx, ry, color):
    m = ellipse_mask(img, cx, cy, rx, ry)
    img[m] = color
    return m


def shaded_ellipse(img, cx, cy, rx, ry, base, shade, light=None, depth=1.2):
    """An ellipse lit from the upper left: a shade crescent bottom-right, an optional glint."""
    m = ellipse_mask(img, cx, cy, rx, ry)
    lit = ellipse_mask(img, cx - depth * 0.6, cy - depth, rx, ry)
    img[m] = shade
    img[m & lit] = base
    if light is not None:
        g = ellipse_mask(img, cx - rx * 0.45, cy - ry * 0.5, max(rx * 0.22, 0.8), max(ry * 0.2, 0.7))
        img[m & g] = light
    return m


def rect(img, x0, y0, x1, y1, color):
    """Fills the inclusive pixel rectangle, clipped to the image."""
    h, w = img.shape[:2]
    x0, x1 = sorted((int(x0), int(x1)))
    y0, y1 = sorted((int(y0), int(y1)))
    x0, y0 = max(x0, 0), max(y0, 0)
    x1, y1 = min(x1, w - 1), min(y1, h - 1)
    if x0 <= x1 and y0 <= y1:
        img[y0 : y1 + 1, x0 : x1 + 1] = color


def put(img, x, y, color):
    h, w = img.shape[:2]
    x, y = int(x), int(y)
    if 0 <= x < w and 0 <= y < h:
        img[y, x] = color


def line(img, x0, y0, x1, y1, color, width=1):
    """Bresenham line; width > 1 stamps a square brush."""
    x0, y0, x1, y1 = int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    err = dx + dy
    while True:
        for bx in range(width):
            for by in range(width):
                put(img, x0 + bx - (width - 1) // 2, y0 + by - (width - 1) // 2, color)
        if x0 == x1 and y0 == y1:
            break
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def polygon_mask(img, pts):
    """Even-odd fill of a polygon at pixel centres."""
    xs, ys = _grid(img)
    inside = np.zeros(img.shape[:2], dtype=bool)
    n = len(pts)
    for i in range(n):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % n]
        if y0 == y1:
            continue
        cond = (ys >= min(y0, y1)) & (ys < max(y0, y1))
        xint = x0 + (ys - y0) * (x1 - x0) / (y1 - y0)
        inside ^= cond & (xs < xint)
    return inside


def polygon(img, pts, color):
    m = polygon_mask(img, pts)
    img[m] = color
    return m


def mask_of(img):
    return img[:, :, 3] > 0


def dilate(mask, diagonal=False):
    out = mask.copy()
    out[1:, :] |= mask[:-1, :]
    out[:-1, :] |= mask[1:, :]
    out[:, 1:] |= mask[:, :-1]
    out[:, :-1] |= mask[:, 1:]
    if diagonal:
        out[1:, 1:] |= mask[:-1, :-1]
        out[:-1, :-1] |= mask[1:, 1:]
        out[1:, :-1] |= mask[:-1, 1:]
        out[:-1, 1:] |= mask[1:, :-1]
    return out


def erode(mask):
    return ~dilate(~mask)


def outline(img, color, diagonal=False):
    """Draws a 1 px outline around everything opaque, just outside it."""
    m = mask_of(img)
    ring = dilate(m, diagonal) & ~m
    img[ring] = color
    return ring


def inner_edge(mask):
    """The pixels of a mask that touch its outside (4-neighbourhood)."""
    return mask & ~erode(mask)


def over(dst, src, x=0, y=0):
    """Pastes src over dst at (x, y); opaque pixels replace, translucent ones blend."""
    h, w = src.shape[:2]
    H, W = dst.shape[:2]
    x0, y0 = max(x, 0), max(y, 0)
    x1, y1 = min(x + w, W), min(y + h, H)
    if x0 >= x1 or y0 >= y1:
        return
    s = src[y0 - y : y1 - y, x0 - x : x1 - x].astype(np.float32)
    d = dst[y0:y1, x0:x1].astype(np.float32)
    sa = s[:, :, 3:4] / 255.0
    da = d[:, :, 3:4] / 255.0
    oa = sa + da * (1 - sa)
    rgb = np.where(oa > 0, (s[:, :, :3] * sa + d[:, :, :3] * da * (1 - sa)) / np.maximum(oa, 1e-6), 0)
    out = np.concatenate([rgb, oa * 255.0], axis=2)
    dst[y0:y1, x0:x1] = np.clip(np.round(out), 0, 255).astype(np.uint8)


def dither_mask(shape, level, ox=0, oy=0):
    """Ordered-dither mask: True on about `level` (0..1) of the pixels."""
    h, w = shape[:2]
    ys, xs = np.mgrid[0:h, 0:w]
    return BAYER4[(ys + oy) % 4, (xs + ox) % 4] < level


def dissolve(img, level, ox=0, oy=0):
    """Keeps about `level` of the opaque pixels, in an ordered pattern (a pixel-art fade)."""
    out = img.copy()
    out[~dither_mask(img.shape, level, ox, oy)] = 0
    return out


def scale_nearest(img, k):
    return np.repeat(np.repeat(img, k, axis=0), k, axis=1)


def flip_x(img):
    return img[:, ::-1].copy()


def rotate_region(img, cx, cy, half, quarter_turns):
    """Rotates the square of side 2*half around (cx, cy) by 90-degree steps (counter-clockwise)."""
    out = img.copy()
    x0, y0 = cx - half, cy - half
    region = img[y0 : y0 + 2 * half, x0 : x0 + 2 * half].copy()
    out[y0 : y0 + 2 * half, x0 : x0 + 2 * half] = np.rot90(region, quarter_turns)
    return out


def shift(img, dx, dy):
    """Moves the picture by whole pixels inside its frame (what leaves the frame is lost)."""
    out = np.zeros_like(img)
    h, w = img.shape[:2]
    xs0, xd0 = (0, dx) if dx >= 0 else (-dx, 0)
    ys0, yd0 = (0, dy) if dy >= 0 else (-dy, 0)
    cw, ch = w - abs(dx), h - abs(dy)
    if cw > 0 and ch > 0:
        out[yd0 : yd0 + ch, xd0 : xd0 + cw] = img[ys0 : ys0 + ch, xs0 : xs0 + cw]
    return out


def recolor_alpha(img, factor):
    out = img.copy()
    out[:, :, 3] = (out[:, :, 3].astype(np.float32) * factor).astype(np.uint8)
    return out


def sparkle(img, x, y, size, color, core=None):
    """A four-pointed star: arms of `size` px around (x, y)."""
    for i in range(1, size + 1):
        for dx, dy in ((i, 0), (-i, 0), (0, i), (0, -i)):
            put(img, x + dx, y + dy, color)
    put(img, x, y, core or color)


def ring(img, cx, cy, r, color, thickness=1.0):
    xs, ys = _grid(img)
    d = np.sqrt((xs - cx) ** 2 + (ys - cy) ** 2)
    m = (d <= r) & (d > r - thickness)
    img[m] = color
    return m


def trim_box(img):
    """Bounding box (x0, y0, x1, y1) exclusive of opaque pixels, or None."""
    m = mask_of(img)
    if not m.any():
        return None
    ys, xs = np.nonzero(m)
    return int(xs.min()), int(ys.min()), int(xs.max()) + 1, int(ys.max()) + 1


def angle_vec(deg, length):
    """Direction from an angle in degrees: 0 points down, 90 forward (+x), 180 up."""
    r = math.radians(deg)
    return math.sin(r) * length, math.cos(r) * length
