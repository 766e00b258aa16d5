"""Checks of the art pipeline: naming, packing, shadows, pixel discipline and determinism.

Run: /usr/bin/python3 -m unittest discover -s tools/art/tests
"""
import hashlib
import json
import os
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
CONTENT = os.path.join(HERE, "..", "..", "..", "content", "art")

from nwart import build, packer, pixels as px  # noqa: E402
from nwart.shadows import shadow_name  # noqa: E402
from nwart.sprite import Sprite  # noqa: E402

_SETS = None


def all_sets():
    global _SETS
    if _SETS is None:
        _SETS = build.draw_all(CONTENT)
    return _SETS


class ShadowNameTest(unittest.TestCase):
    def test_inserts_before_the_last_underscore(self):
        cases = [
            ("hero00_run_03", "hero00_run_影子_03"),
            ("hero_03", "hero_影子_03"),
            ("a_b_c", "a_b_影子_c"),
            ("_x", "_影子_x"),
            ("x_", "x_影子_"),
            ("hero", ""),
            ("", ""),
        ]
        for name, want in cases:
            with self.subTest(name=name):
                self.assertEqual(shadow_name(name), want)


class PackerTest(unittest.TestCase):
    def sprites(self):
        rnd = np.random.default_rng(7)
        out = []
        for i in range(60):
            w, h = int(rnd.integers(1, 70)), int(rnd.integers(1, 50))
            img = rnd.integers(0, 256, size=(h, w, 4), dtype=np.uint8)
            out.append(Sprite(f"s{i:02d}", img, wrap_x=(i % 5 == 0)))
        return out

    def test_rects_are_inside_and_padded_slots_never_overlap(self):
        sprites = self.sprites()
        tex, rects = packer.pack(sprites)
        H, W = tex.shape[:2]
        taken = np.zeros((H, W), dtype=np.int32)
        for s in sprites:
            x, y, w, h = rects[s.name]
            self.assertGreaterEqual(x - packer.PAD, 0)
            self.assertGreaterEqual(y - packer.PAD, 0)
            self.assertLessEqual(x + w + packer.PAD, W)
            self.assertLessEqual(y + h + packer.PAD, H)
            taken[y - packer.PAD : y + h + packer.PAD, x - packer.PAD : x + w + packer.PAD] += 1
            np.testing.assert_array_equal(tex[y : y + h, x : x + w], s.image)
        self.assertLessEqual(taken.max(), 1)

    def test_padding_repeats_the_edge_or_wraps_for_tiling_sprites(self):
        sprites = self.sprites()
        tex, rects = packer.pack(sprites)
        for s in sprites:
            x, y, w, h = rects[s.name]
            left = tex[y : y + h, x - 1]
            want = s.image[:, -1] if s.wrap_x else s.image[:, 0]
            np.testing.assert_array_equal(left, want, err_msg=s.name)
            np.testing.assert_array_equal(tex[y - 1, x : x + w], s.image[0], err_msg=s.name)

    def test_a_sprite_too_big_for_any_atlas_is_refused(self):
        big = Sprite("huge", np.zeros((10, packer.MAX_SIZE), dtype=np.uint8).reshape(10, -1, 1).repeat(4, 2))
        with self.assertRaises(packer.AtlasFull):
            packer.pack([big])


class ContentTest(unittest.TestCase):
    def test_every_hero_body_frame_has_its_shadow(self):
        heroes = all_sets()["heroes"]
        names = {s.name for s in heroes}
        bodies = [s for s in heroes if s.body]
        self.assertGreater(len(bodies), 300)
        for s in bodies:
            self.assertIn(shadow_name(s.name), names)
            shadow = heroes.get(shadow_name(s.name))
            self.assertEqual(shadow.size, s.size)
            self.assertEqual(shadow.pivot, s.pivot)
            # the body's silhouette (effect overlays aside), so a shadow lines up with its frame
            self.assertTrue(px.mask_of(shadow.image).any() or "_dead_" in s.name or "_born_00" in s.name
                            or "_revive_00" in s.name, s.name)
            np.testing.assert_array_equal(px.mask_of(shadow.image), px.mask_of(s.extra["body"]), err_msg=s.name)
            self.assertFalse((px.mask_of(shadow.image) & ~px.mask_of(s.image)).any(), s.name)

    def test_each_skin_has_the_full_frame_set(self):
        names = {s.name for s in all_sets()["heroes"]}
        minimum = {"born": 6, "idle": 4, "run": 6, "rise": 2, "fall": 2, "spin": 4, "dead": 6, "revive": 6}
        ui = {s.name for s in all_sets()["ui"]}
        for hero in (0, 1, 2, 3, 4, 5, 6, 7, 10):
            for anim, n in minimum.items():
                for i in range(n):
                    self.assertIn(f"hero{hero:02d}_{anim}_{i:02d}", names)
            self.assertIn(f"hero{hero:02d}_portrait", ui)

    def test_world_body_frames_are_hard_edged(self):
        for s in all_sets()["heroes"]:
            if s.body and ("_run_" in s.name or "_idle_" in s.name):
                alpha = np.unique(s.image[:, :, 3])
                self.assertTrue(set(alpha.tolist()) <= {0, 255}, s.name)

    def test_localized_pictures_come_in_pairs(self):
        ui = {s.name for s in all_sets()["ui"]}
        for name in ui:
            if name.endswith("_cn"):
                self.assertIn(name[:-3] + "_en", ui)
            if name.endswith("_en"):
                self.assertIn(name[:-3] + "_cn", ui)

    def test_names_are_unique_across_atlases(self):
        seen = {}
        for atlas, ss in all_sets().items():
            for s in ss:
                self.assertNotIn(s.name, seen, f"{s.name} in {atlas} and {seen.get(s.name)}")
                seen[s.name] = atlas


class OutputTest(unittest.TestCase):
    def write(self, folder):
        build.write_all(build.draw_all(CONTENT), folder)
        digests = {}
        for root, _, files in os.walk(folder):
            for f in sorted(files):
                with open(os.path.join(root, f), "rb") as fh:
                    digests[os.path.relpath(os.path.join(root, f), folder)] = hashlib.sha256(fh.read()).hexdigest()
        return digests

    def test_same_sources_give_the_same_bytes_and_valid_descriptions(self):
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            da, db = self.write(a), self.write(b)
            self.assertEqual(da, db)
            from PIL import Image

            for atlas in build.ATLAS_NAMES:
                with open(os.path.join(a, "atlases", atlas + ".json"), encoding="utf-8") as f:
                    desc = json.load(f)
                self.assertEqual(desc["texture"], atlas + ".png")
                with Image.open(os.path.join(a, "atlases", desc["texture"])) as tex:
                    W, H = tex.size
                self.assertLessEqual(max(W, H), 2048)
                for name, sp in desc["sprites"].items():
                    x, y, w, h = sp["rect"]
                    self.assertTrue(0 <= x and 0 <= y and x + w <= W and y + h <= H, name)
                    self.assertTrue(all(0.0 <= v <= 1.0 for v in sp["pivot"]), name)
            with Image.open(os.path.join(a, "icon.png")) as icon:
                self.assertEqual(icon.size, (256, 256))

    def test_pages_split_by_what_a_run_draws_and_stale_pages_go(self):
        with tempfile.TemporaryDirectory() as a:
            stale = os.path.join(a, "atlases", "heroes_hero99")
            os.makedirs(os.path.dirname(stale))
            for ext in (".json", ".png", ".pixels"):
                open(stale + ext, "w").close()
            self.write(a)
            folder = os.path.join(a, "atlases")
            with open(os.path.join(folder, "index.json"), encoding="utf-8") as f:
                listed = json.load(f)["atlases"]
            self.assertEqual(sorted(listed), sorted(f for f in os.listdir(folder) if f.endswith(".json") and f != "index.json"))
            self.assertFalse(os.path.exists(stale + ".png"))
            page_of = {}
            for name in listed:
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    desc = json.load(f)
                page = name[: -len(".json")]
                self.assertEqual(desc["pixels"], page + ".pixels")
                # an atlas's own page loads at start; the split-off ones when first drawn
                self.assertEqual(desc.get("loadWhenDrawn", False), page not in build.ATLAS_NAMES, page)
                # and every split-off page goes again when a scene ends
                self.assertEqual(desc.get("releasedWithScene", False), page not in build.ATLAS_NAMES, page)
                for sprite in desc["sprites"]:
                    page_of[sprite] = page
        self.assertEqual(page_of["hero03_run_影子_02"], "heroes_hero03")  # a shadow draws its hero's page
        self.assertEqual(page_of["hero03_run_02"], "heroes_hero03")
        self.assertEqual(page_of["fx_shadow_die_00"], "heroes")
        self.assertEqual(page_of["stage0_sky"], "backdrops")  # the home screen's
        self.assertEqual(page_of["stage2_sky"], "backdrops_stage2")
        self.assertEqual(page_of["ui_logo_cn"], "ui_cn")
        self.assertEqual(page_of["ui_logo_en"], "ui_en")
        self.assertEqual(page_of["hero00_portrait"], "ui_screens")  # the shop's, the stage select's
        self.assertEqual(page_of["ui_panel_sliced"], "ui_screens")  # the pause and result panels
        self.assertEqual(page_of["ui_hud_label"], "ui")  # drawn in play
        self.assertEqual(page_of["ui_btn_pause_normal"], "ui")
        self.assertEqual(page_of["ui_touch_jump_normal"], "ui")
        self.assertEqual(page_of["ui_panel_large"], "ui_menu")  # content/art/ui/pages.json
        self.assertEqual(page_of["ui_title_stages_cn"], "ui_menu_cn")
        self.assertEqual(page_of["ui_title_pause_en"], "ui_en")  # a level's pause screen
        self.assertEqual(len(page_of), sum(len(ss) for ss in all_sets().values()))


if __name__ == "__main__":
    unittest.main()
