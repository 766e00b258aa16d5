#!/usr/bin/env python3
"""Writes the first versions of the level maps (content/levels/LevelN.json) from the text sketches
below, in the Tiled editor's JSON map layout, with the editor tile set (content/levels/tiles/).

The maps are the source of the levels: edit them in Tiled (see docs/levels.md). This script only
writes a map that does not exist yet, unless --force is given, so it never overwrites editor work.

  make_levels.py [--out content/levels] [--force] [--atlas build/<dir>/assets/atlases] [--check]

Sketch legend, top line = row 10, bottom line = the ground:
  '#' platform cell, '.' empty,
  'c' / 't' / 'k' platform cell with a coin / treasure / shadow-killer spawn point above it.
"""
import argparse
import json
import sys
from pathlib import Path

WIDTH = 12          # cells across (0.5 units each: 6 units, the wrap period)
ROWS = 10           # rows above the ground
TILE_W, TILE_H = 24, 32   # editor pixels of one cell
CELL_W, CELL_H = 0.5, 0.65
ORIGIN_Y = -2.25    # world y of the ground line
HERO_START = (6.0, 2.0)   # cells: the middle of the screen, on the second row's line
HERO_HALF_WIDTH = 0.28    # cells: half the hero's 0.28-unit collider
HEADROOM_ROWS = 2         # rows the double jump rises through
OPENING_REACH = 2         # cells (1 unit) from a platform's end to an opening above it
SPAWNS = {"c": "coin", "t": "treasure", "k": "shadow_killer"}

LEVELS = {
    # The middle cells 5 and 6 (where the hero starts) stay empty in the two rows over any row that
    # covers them, so the hero's first jumps never bump its head.
    # Moonlit Meadow: wide platforms, short gaps.
    0: [
        "##c....##t..",
        "...##....##k",
        "#c##...c##..",
        "...##.....##",
        "c##....##c..",
        "..####...#t#",
        "##.....c#...",
        "...#k....###",
        "c###...#c#..",
        "...##...###c",
        "##k####c####",
    ],
    # Lantern Town: narrower ledges.
    1: [
        ".c#.....##..",
        "##..#..##..#",
        "..#c..##..k#",
        "#...#...#c..",
        "..#t...#..##",
        "..##c...#...",
        "##......#k..",
        "..#c...#...#",
        "#...##..c#..",
        "..##...t..##",
        "##k####c####",
    ],
    # Crystal Hollow: long runs broken by pairs of gaps.
    2: [
        "c###...t##..",
        "...##...#k##",
        "##c....##...",
        "..###c...##.",
        "#t.....#...#",
        "...##..#c##.",
        "c##..k...###",
        "...##...##..",
        "##c....t..##",
        "..###...c##.",
        "##k####c####",
    ],
    # Frost Festival (level 100): staggered steps like a fir tree.
    3: [
        "..#c..#..#t.",
        "#...#......#",
        ".k.....c..#.",
        "#..#c...#..#",
        "..#..#t..##.",
        "c#..#...#..#",
        "...##..c..#.",
        "#k#.....#..#",
        "..#c...t....",
        "#...#.....c#",
        "##k####c####",
    ],
}


def parse(sketch):
    """Rows of cells (row 0 = ground ... row 10) and spawn marks (group, column, row)."""
    assert len(sketch) == ROWS + 1, "a sketch needs 10 rows and the ground"
    rows, marks = [None] * (ROWS + 1), []
    for line_no, line in enumerate(sketch):
        assert len(line) == WIDTH, f"line {line_no} is not {WIDTH} cells: {line!r}"
        row = ROWS - line_no
        rows[row] = [ch != "." for ch in line]
        for col, ch in enumerate(line):
            if ch in SPAWNS:
                marks.append((SPAWNS[ch], col, row))
    return rows, marks


def runs_of(cells):
    """Maximal runs of platform cells, wrapping across the edge: (first column, length)."""
    if all(cells):
        return [(0, WIDTH)]
    if not any(cells):
        return []
    start = next(c for c in range(WIDTH) if not cells[c]) + 1  # first cell after an empty one
    out, c = [], 0
    while c < WIDTH:
        col = (start + c) % WIDTH
        if cells[col]:
            n = 0
            while n < WIDTH and cells[(col + n) % WIDTH]:
                n += 1
            out.append((col, n))
            c += n
        else:
            c += 1
    return out


def gaps_of(cells):
    return runs_of([not x for x in cells])


def covers(run, col):
    first, n = run
    return (col - first) % WIDTH < n


def check(rows, name, marks=()):
    """The playability rules the game's tests check too: a full ground, gaps at least two cells wide,
    and every platform of every window of five rows reachable from the hero's start."""
    problems = []
    if not all(rows[0]):
        problems.append("the ground is not full")
    for r in range(1, ROWS + 1):
        for first, n in gaps_of(rows[r]):
            if n < 2:
                problems.append(f"row {r}: a one-cell gap at column {first}")
        if all(rows[r]):
            problems.append(f"row {r} has no gap")
    for start in range(ROWS):
        slots = [rows[0]] + [rows[(start + k) % ROWS + 1] for k in range(5)]
        nodes = [(k, run) for k in range(6) for run in runs_of(slots[k])]
        def up(a_slot, a_run, levels):
            """Runs `levels` slots above reachable by jumping from a_run through openings."""
            out = []
            top = a_slot + levels
            if top > 5:
                return out
            for b_run in runs_of(slots[top]):
                first, n = b_run
                for edge in ((first - 1) % WIDTH, (first + n) % WIDTH):
                    step = -1 if edge == (first - 1) % WIDTH else 1
                    beside = (edge + step) % WIDTH  # the opening is at least two cells wide
                    if not covers(a_run, edge):
                        continue
                    if slots[top][edge] or slots[top][beside]:
                        continue
                    if any(slots[a_slot + m][edge] or slots[a_slot + m][beside] for m in range(1, levels)):
                        continue
                    out.append((top, b_run))
                    break
            return out
        def fall(a_slot, a_run):
            first, n = a_run
            out = []
            for col in ((first - 1) % WIDTH, (first + n) % WIDTH):
                for k in range(a_slot - 1, -1, -1):
                    hit = [r for r in runs_of(slots[k]) if covers(r, col)]
                    if hit:
                        out.append((k, hit[0]))
                        break
            return out
        # The hero starts in the air at HERO_START and falls onto the highest run below it.
        col = int(HERO_START[0])
        begin = None
        for k in range(int(HERO_START[1]), -1, -1):
            hit = [r for r in runs_of(slots[k]) if covers(r, col) or covers(r, col - 1)]
            if hit:
                begin = (k, hit[0])
                break
        seen, todo = {begin}, [begin]
        while todo:
            k, run = todo.pop()
            for nxt in up(k, run, 1) + up(k, run, 2) + fall(k, run):
                if nxt not in seen:
                    seen.add(nxt)
                    todo.append(nxt)
        missing = [n for n in nodes if n not in seen]
        for k, (first, n) in missing:
            problems.append(f"window {start}: slot {k} run at column {first} (length {n}) is out of reach")
    problems += check_headroom(rows)
    problems += check_spawns(marks)
    for p in problems:
        print(f"{name}: {p}", file=sys.stderr)
    return not problems


def check_spawns(marks):
    """Every window needs two coin points (a coin moves between them), a treasure and a shadow killer
    point; ground points count for every window. The secret path keeps ground cells 9 to 11."""
    problems = []
    for group, col, row in marks:
        if row == 0 and col >= 9:
            problems.append(f"a {group} point on the secret path's ground cell {col}")
    for start in range(ROWS):
        shown = [g for g, _, row in marks if row == 0 or (row - 1 - start) % ROWS < 5]
        for group, need in (("coin", 2), ("treasure", 1), ("shadow_killer", 1)):
            if shown.count(group) < need:
                problems.append(f"window {start}: fewer than {need} {group} points")
    return problems


def hero_columns():
    x = HERO_START[0]
    return range(int(x - HERO_HALF_WIDTH), int(x + HERO_HALF_WIDTH) + 1)


def check_headroom(rows):
    """Straight jumps that do not bump the head: in every window the hero lands under open sky for two
    rows, and every platform has an opening above it within a short run from one of its ends."""
    problems = []
    cols = hero_columns()
    for start in range(ROWS):
        slots = [rows[0]] + [rows[(start + k) % ROWS + 1] for k in range(5)]
        land = next(k for k in range(int(HERO_START[1]), -1, -1) if any(slots[k][c] for c in cols))
        for k in range(land + 1, min(land + HEADROOM_ROWS, 5) + 1):
            if any(slots[k][c] for c in cols):
                problems.append(f"window {start}: the hero lands on slot {land} under a platform in slot {k}")
    for r in range(1, ROWS + 1):
        above = rows[r % ROWS + 1]
        for first, n in runs_of(rows[r]):
            near = [(first + i) % WIDTH for i in range(n) if i < OPENING_REACH or n - 1 - i < OPENING_REACH]
            if not any(not above[c] and (not above[(c - 1) % WIDTH] or not above[(c + 1) % WIDTH]) for c in near):
                problems.append(f"row {r}: the platform at column {first} (length {n}) has no opening above its ends")
    return problems


def tiled_map(level, rows, marks):
    data = []
    for r in range(ROWS, -1, -1):
        data += [1 + level if cell else 0 for cell in rows[r]]
    objects, next_id = [], 1
    hx, hy = HERO_START
    objects.append({"height": 0, "id": next_id, "name": "hero", "point": True, "rotation": 0,
                    "type": "hero", "visible": True, "width": 0,
                    "x": hx * TILE_W, "y": (ROWS - hy) * TILE_H})
    next_id += 1
    for group, col, row in marks:
        # Half a cell above the platform's line, in the middle of the cell.
        objects.append({"height": 0, "id": next_id, "name": group, "point": True, "rotation": 0,
                        "type": "spawn", "visible": True, "width": 0,
                        "x": (col + 0.5) * TILE_W, "y": (ROWS - row - 0.5) * TILE_H})
        next_id += 1
    props = [
        {"name": "cellHeight", "type": "float", "value": CELL_H},
        {"name": "cellWidth", "type": "float", "value": CELL_W},
        {"name": "originY", "type": "float", "value": ORIGIN_Y},
        {"name": "startRow", "type": "int", "value": -1},
        {"name": "theme", "type": "int", "value": level},
    ]
    return {
        "compressionlevel": -1,
        "height": ROWS + 1,
        "infinite": False,
        "layers": [
            {"data": data, "height": ROWS + 1, "id": 1, "name": "00-terrain", "opacity": 1,
             "type": "tilelayer", "visible": True, "width": WIDTH, "x": 0, "y": 0},
            {"draworder": "topdown", "id": 2, "name": "04-marks", "objects": objects, "opacity": 1,
             "type": "objectgroup", "visible": True, "x": 0, "y": 0},
        ],
        "nextlayerid": 3,
        "nextobjectid": next_id,
        "orientation": "orthogonal",
        "properties": props,
        "renderorder": "right-down",
        "tiledversion": "1.10.2",
        "tileheight": TILE_H,
        "tilesets": [{"firstgid": 1, "source": "tiles/platforms.tsj"}],
        "tilewidth": TILE_W,
        "type": "map",
        "version": "1.10",
        "width": WIDTH,
    }


def write_map_text(m):
    """Tiled's own layout: one space of indent per level, the tile data in lines of the map's width."""
    layer = m["layers"][0]
    data = layer["data"]
    layer["data"] = "@@DATA@@"
    text = json.dumps(m, indent=1)
    layer["data"] = data
    lines = [", ".join(str(v) for v in data[i:i + WIDTH]) for i in range(0, len(data), WIDTH)]
    return text.replace('"@@DATA@@"', "[" + ",\n            ".join(lines) + "]") + "\n"


def tileset():
    return {
        "columns": 4, "image": "platforms.png", "imageheight": TILE_H, "imagewidth": TILE_W * 4,
        "margin": 0, "name": "platforms", "spacing": 0, "tilecount": 4, "tiledversion": "1.10.2",
        "tileheight": TILE_H, "tilewidth": TILE_W, "type": "tileset", "version": "1.10",
        "properties": [{"name": "note", "type": "string",
                        "value": "any tile is a platform cell; the map's theme picks the art"}],
    }


def tile_image(atlas_dir, out):
    """The editor's tiles: each theme's mid platform piece on the top of a cell."""
    from PIL import Image
    meta = json.loads((atlas_dir / "stage.json").read_text())
    sheet = Image.open(atlas_dir / meta["texture"]).convert("RGBA")
    img = Image.new("RGBA", (TILE_W * 4, TILE_H), (0, 0, 0, 0))
    for theme in range(4):
        x, y, w, h = meta["sprites"][f"stage{theme}_platform_mid"]["rect"]
        img.paste(sheet.crop((x, y, x + w, y + h)), (theme * TILE_W, 0))
    img.save(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default="content/levels")
    ap.add_argument("--force", action="store_true")
    ap.add_argument("--atlas", help="built atlas folder, to draw the editor's tile image")
    ap.add_argument("--check", action="store_true", help="only check the sketches")
    args = ap.parse_args()
    ok = True
    out = Path(args.out)
    for level, sketch in LEVELS.items():
        rows, marks = parse(sketch)
        ok &= check(rows, f"Level{level}", marks)
        if args.check:
            continue
        path = out / f"Level{level}.json"
        if path.exists() and not args.force:
            print(f"{path} exists, kept (use --force to overwrite)")
            continue
        out.mkdir(parents=True, exist_ok=True)
        path.write_text(write_map_text(tiled_map(level, rows, marks)))
        print(f"wrote {path}")
    if not args.check:
        (out / "tiles").mkdir(parents=True, exist_ok=True)
        (out / "tiles" / "platforms.tsj").write_text(json.dumps(tileset(), indent=1) + "\n")
        if args.atlas:
            tile_image(Path(args.atlas), out / "tiles" / "platforms.png")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
