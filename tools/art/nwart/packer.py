"""Shelf packing of sprites into one atlas texture, with extruded padding.

Every sprite is surrounded by PAD pixels that repeat its edge (or, for horizontally tiling
sprites, its opposite edge), so nearest-neighbour and even linear sampling never pick up a
neighbour's pixels.
"""
import numpy as np

PAD = 2
MAX_SIZE = 2048
# Widths tried: any multiple of 16 (a page's memory is its area, and textures need no power-of-two sides).
SIZES = tuple(range(128, MAX_SIZE + 1, 16))


class AtlasFull(Exception):
    pass


def _rounded(n):
    """Texture heights are rounded up to 16 px rather than a power of two, to save memory."""
    n = (n + 15) // 16 * 16
    return n if n <= MAX_SIZE else None


def _shelves(items, width):
    """Positions of (name, w, h) items on shelves of the given width; returns (positions, height)."""
    x = y = shelf = 0
    pos = {}
    for name, w, h in items:
        sw, sh = w + 2 * PAD, h + 2 * PAD
        if sw > width:
            return None, None
        if x + sw > width:
            y += shelf
            x = shelf = 0
        pos[name] = (x, y)
        x += sw
        shelf = max(shelf, sh)
    return pos, y + shelf


def layout(sprites):
    """Chooses the smallest texture that holds every sprite: (W, H, {name: (x, y)})."""
    items = sorted(((s.name, s.size[0], s.size[1]) for s in sprites), key=lambda t: (-t[2], -t[1], t[0]))
    best = None
    for width in SIZES:
        pos, height = _shelves(items, width)
        if pos is None:
            continue
        h = _rounded(height)
        if h is None:
            continue
        area = (width * h, max(width, h), width)
        if best is None or area < best[0]:
            best = (area, width, h, pos)
    if best is None:
        raise AtlasFull("sprites do not fit in a %dx%d atlas" % (MAX_SIZE, MAX_SIZE))
    _, w, h, pos = best
    return w, h, {n: (x + PAD, y + PAD) for n, (x, y) in pos.items()}


def extruded(sprite):
    img = sprite.image
    if sprite.wrap_x:
        img = np.pad(img, ((0, 0), (PAD, PAD), (0, 0)), mode="wrap")
        return np.pad(img, ((PAD, PAD), (0, 0), (0, 0)), mode="edge")
    return np.pad(img, ((PAD, PAD), (PAD, PAD), (0, 0)), mode="edge")


def pack(sprites):
    """Returns (texture RGBA array, {name: (x, y, w, h)})."""
    w, h, pos = layout(sprites)
    tex = np.zeros((h, w, 4), dtype=np.uint8)
    rects = {}
    for s in sprites:
        x, y = pos[s.name]
        sw, sh = s.size
        tex[y - PAD : y + sh + PAD, x - PAD : x + sw + PAD] = extruded(s)
        rects[s.name] = (x, y, sw, sh)
    return tex, rects
