#!/usr/bin/env python3
"""Cuts the game's font down to the characters the browser version can show, for a smaller download.

Every character of the given source folders (the content the game packs, the code's texts) is kept, and
with them whole ranges for text that is not in those files: ASCII and Latin-1, general punctuation,
CJK symbols and punctuation, full-width forms. Usage:
  font_subset.py FONT OUT.ttf FOLDER...
"""
import logging
import os
import sys

from fontTools import subset

TEXT_SUFFIXES = (".json", ".cpp", ".h", ".txt", ".md")
RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x3000, 0x303F), (0xFF00, 0xFFEF)]
MAX_FILE_BYTES = 16 << 20


def characters(folders):
    found = set()
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                path = os.path.join(root, name)
                if not name.endswith(TEXT_SUFFIXES) or os.path.getsize(path) > MAX_FILE_BYTES:
                    continue
                with open(path, encoding="utf-8", errors="ignore") as f:
                    found.update(ord(c) for c in f.read() if ord(c) >= 0x20)
    for first, last in RANGES:
        found.update(range(first, last + 1))
    return found


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    font, out, folders = argv[1], argv[2], argv[3:]
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # not the tables it drops as it should
    options = subset.Options()
    options.font_number = 0  # the first face of a collection (.ttc)
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    loaded = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(characters(folders)))
    subsetter.subset(loaded)
    subset.save_font(loaded, out, options)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
