"""A mock game screen at 1136 x 640 built from the finished sprites, to judge the look as a whole."""
import numpy as np
from PIL import Image

from . import pixels as px

SCREEN = (1136, 640)
VIEW_H = 168  # 3.5 units at 48 px per unit
VIEW_W = round(VIEW_H * SCREEN[0] / SCREEN[1])
ROW = 31  # one platform row, about 0.65 unit


def _find(sets):
    return {s.name: s for ss in sets.values() for s in ss}


def _place(canvas, sprite, wx, wy):
    """Draws a sprite with its pivot at view pixel (wx, wy); y counts up from the bottom."""
    w, h = sprite.size
    x = int(round(wx - sprite.pivot[0] * w))
    y = int(round(VIEW_H - wy - (1 - sprite.pivot[1]) * h))
    px.over(canvas, sprite.image, x, y)


def render(sets, path, theme=0):
    s = _find(sets)
    view = np.zeros((VIEW_H, VIEW_W, 4), dtype=np.uint8)
    sky = s[f"stage{theme}_sky"].image
    cols = np.arange(200, 200 + VIEW_W) % sky.shape[1]  # layers tile horizontally
    px.over(view, sky[30 : 30 + VIEW_H][:, cols], 0, 0)
    _place(view, s[f"stage{theme}_cloud_01"], 70, 128)
    _place(view, s[f"stage{theme}_cloud_02"], 250, 140)
    for name, lift in (("far", -10), ("middle", -18), ("near", -26)):
        layer = s[f"stage{theme}_{name}"].image
        px.over(view, layer[:, np.arange(40, 40 + VIEW_W) % layer.shape[1]], 0, VIEW_H - layer.shape[0] - lift)

    def platform(x0, row, tiles):
        y = 10 + row * ROW
        names = ["single"] if tiles == 1 else ["left"] + ["mid"] * (tiles - 2) + ["right"]
        for i, n in enumerate(names):
            _place(view, s[f"stage{theme}_platform_{n}"], x0 + 12 + i * 24, y)
        return y + 6  # the walkable top

    ground = platform(-6, 0, 14)
    r1 = platform(20, 1, 3)
    r1b = platform(200, 1, 4)
    r2 = platform(110, 2, 3)
    r3 = platform(10, 3, 2)
    r3b = platform(214, 3, 3)
    platform(120, 4, 2)
    _place(view, s[f"stage{theme}_deco_grass_00"], 40, ground)
    _place(view, s[f"stage{theme}_deco_mushroom"], 150, ground)
    _place(view, s[f"stage{theme}_deco_rock"], 262, ground)
    _place(view, s[f"stage{theme}_deco_flower"], 226, r1b)
    _place(view, s[f"stage{theme}_deco_grass_01"], 134, r2)
    # the hero mid-run, three shadows replaying its path behind it
    _place(view, s["hero00_run_影子_01"], 40, r1)
    _place(view, s["hero00_rise_影子_00"], 96, r1 + 14)
    _place(view, s["hero00_fall_影子_01"], 152, r2 + 4)
    _place(view, s["hero00_run_03"], 176, ground)
    for i, (x, y) in enumerate(((130, r2 + 10), (232, r1b + 10), (30, r3 + 12), (250, r3b + 12))):
        _place(view, s["pickup_coin_alive_%02d" % (i * 2 % 8)], x, y)
    _place(view, s["pickup_diamond_alive_00"], 140, r2 + 34)
    _place(view, s["pickup_powerup_alive_02"], 60, ground + 12)
    _place(view, s["boss_cast_03"], 236, 128)
    _place(view, s["minion_bat_fly_01"], 196, 100)
    _place(view, s["fx_alert_00"], 100, 70)
    big = np.array(Image.fromarray(view, "RGBA").resize(SCREEN, Image.NEAREST))
    # the HUD on the reference canvas
    hud = s["ui_hud_label_wide"]
    px.over(big, hud.image, 20, 18)
    px.over(big, s["ui_icon_coin"].image, 30, 24)
    px.over(big, s["ui_hud_label"].image, 280, 18)
    px.over(big, s["ui_icon_shadow"].image, 290, 24)
    px.over(big, s["ui_btn_pause_normal"].image, SCREEN[0] - 92, 14)
    px.over(big, s["ui_touch_left_normal"].image, 30, SCREEN[1] - 124)
    px.over(big, s["ui_touch_right_normal"].image, 150, SCREEN[1] - 124)
    px.over(big, s["ui_touch_jump_normal"].image, SCREEN[0] - 130, SCREEN[1] - 124)
    _digits(big, "128", 70, 26)
    _digits(big, "3", 330, 26)
    Image.fromarray(big, "RGBA").convert("RGB").save(path, format="PNG", compress_level=9)


def _digits(img, text, x, y):
    from . import ui_text
    from .sprite import UI_SCALE

    t = ui_text.styled(text, 11, px.hexrgb("#fff6e0"), px.hexrgb("#ffd9a0"), px.hexrgb("#1b1330"), bold=True)
    px.over(img, px.scale_nearest(t, UI_SCALE // 1 if UI_SCALE < 3 else 2), x, y)
