"""The sprite record handed from the drawing modules to the packer."""
from dataclasses import dataclass, field

import numpy as np

WORLD_PPU = 48
UI_SCALE = 3


@dataclass
class Sprite:
    name: str
    image: np.ndarray  # H x W x 4 uint8
    pivot: tuple = (0.5, 0.0)
    ppu: int = WORLD_PPU
    wrap_x: bool = False  # tiles horizontally: the padding repeats the opposite edge
    body: bool = False  # a hero body frame (gets a shadow double)
    border: tuple = None  # nine-slice insets in pixels (left, top, right, bottom) for sliced UI images
    extra: dict = field(default_factory=dict)  # side data for derived sprites (not written)

    @property
    def size(self):
        return self.image.shape[1], self.image.shape[0]


class SpriteSet:
    """An ordered, name-unique collection of sprites for one atlas."""

    def __init__(self, atlas):
        self.atlas = atlas
        self.sprites = []
        self._names = set()

    def add(self, sprite):
        if sprite.name in self._names:
            raise ValueError(f"sprite name used twice: {sprite.name}")
        if sprite.image.dtype != np.uint8 or sprite.image.ndim != 3 or sprite.image.shape[2] != 4:
            raise ValueError(f"sprite {sprite.name} is not an RGBA uint8 image")
        self._names.add(sprite.name)
        self.sprites.append(sprite)
        return sprite

    def extend(self, sprites):
        for s in sprites:
            self.add(s)

    def __iter__(self):
        return iter(self.sprites)

    def __len__(self):
        return len(self.sprites)

    def get(self, name):
        for s in self.sprites:
            if s.name == name:
                return s
        raise KeyError(name)
