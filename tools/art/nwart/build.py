"""Runs every drawing module and writes the atlases, the contact sheets and the app icon."""
import fnmatch
import json
import os

from . import atlas, contact, heroes, shadows
from .sprite import SpriteSet

ATLAS_NAMES = ("heroes", "pickups", "stage", "backdrops", "enemies", "ui")


def draw_all(content):
    """Returns {atlas name: SpriteSet}, in atlas order."""
    from . import backdrops, enemies, pickups, stage, ui

    sets = {name: SpriteSet(name) for name in ATLAS_NAMES}
    skins, anims, bodies, portraits, smoke = heroes.build(content)
    sets["heroes"].extend(bodies)
    sets["heroes"].extend(shadows.shadows(bodies))
    sets["heroes"].extend(smoke)
    sets["heroes"].extend(shadows.shadow_die())
    sets["pickups"].extend(pickups.build(content))
    sets["stage"].extend(stage.build(content))
    sets["backdrops"].extend(backdrops.build(content))
    sets["enemies"].extend(enemies.build(content))
    sets["ui"].extend(portraits)
    sets["ui"].extend(ui.build(content, sets))
    menu_pages(sets["ui"], content)
    return sets


def menu_pages(ui_set, content):
    """Puts the ui pictures content/art/ui/pages.json lists as the menus' on the ui_menu pages, and those
    it lists as the screens' (over a level or the menus, never play itself) on the ui_screens page."""
    with open(os.path.join(content, "ui", "pages.json"), encoding="utf-8") as f:
        lists = json.load(f)
    for s in ui_set:
        for key, page in (("menu", "ui_menu"), ("screens", "ui_screens")):
            if any(fnmatch.fnmatchcase(s.name, pattern) for pattern in lists.get(key, [])):
                s.extra["page"] = page
                break


def write_all(sets, out_dir):
    atlas_dir = os.path.join(out_dir, "atlases")
    os.makedirs(atlas_dir, exist_ok=True)
    written = []
    for ss in sets.values():
        written += atlas.write_pages(ss, atlas_dir)
    with open(os.path.join(atlas_dir, "index.json"), "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps({"atlases": [n + ".json" for n in written]}, indent=1) + "\n")
    # drop pages of an earlier split: the game loads every description in the folder
    for f in os.listdir(atlas_dir):
        stem, ext = os.path.splitext(f)
        if ext in (".json", ".png", ".pixels") and stem not in written and f != "index.json":
            os.remove(os.path.join(atlas_dir, f))
    from . import ui

    atlas.save_png(ui.app_icon(sets), os.path.join(out_dir, "icon.png"))
    sheets = contact.pages(list(sets.values()))
    names = []
    for i, im in enumerate(sheets):
        name = "contact-sheet.png" if i == 0 else "contact-sheet-%02d.png" % (i + 1)
        im.save(os.path.join(out_dir, name), format="PNG", compress_level=9)
        names.append(name)
    # drop pages left over from an earlier, longer run
    for f in os.listdir(out_dir):
        if f.startswith("contact-sheet") and f.endswith(".png") and f not in names:
            os.remove(os.path.join(out_dir, f))
    return names
