"""The include check passes on the tree as it is and fails on planted wrong includes."""
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[2]
sys.path.insert(0, str(HERE.parent))
import check_includes  # noqa: E402


class IncludeCheckTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._tmp = tempfile.TemporaryDirectory(prefix="nw-deps-")
        cls.tree = Path(cls._tmp.name)
        for top in ("engine", "game"):
            shutil.copytree(ROOT / top, cls.tree / top)

    @classmethod
    def tearDownClass(cls):
        cls._tmp.cleanup()

    def plant(self, relative, text):
        path = self.tree / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
        self.addCleanup(path.unlink, missing_ok=True)

    def test_the_tree_keeps_its_declared_layers(self):
        self.assertEqual(check_includes.offences(ROOT), [])

    def test_wrong_includes_are_found(self):
        cases = [
            # a lower game library reaching up
            ("game/framework/Planted.cpp", '#include "actors/Actor.h"\n', "nw_game_framework", "nw_game_world"),
            ("game/data/Planted.h", '#pragma once\n#include "app/GameScene.h"\n', "nw_game_data", "nw_game_app"),
            # a sibling that is not declared
            ("game/services/Planted.cpp", '#include "audio/AudioController.h"\n', "nw_game_services",
             "nw_game_audio"),
            # the engine knows no game, and one module sees only the modules it declares
            ("engine/src/core/Planted.cpp", '#include "stage/Platform.h"\n', "nw_core", "nw_game_world"),
            ("engine/src/physics/Planted.cpp", '#include "nw/render/Renderer.h"\n', "nw_physics", "nw_render"),
            # another module's private header
            ("engine/src/tween/Planted.cpp", '#include "audio/Backend.h"\n', "nw_tween", "nw_audio"),
        ]
        for relative, text, lib, target in cases:
            with self.subTest(relative):
                self.plant(relative, text)
                found = check_includes.offences(self.tree)
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith(relative + ":"), found[0])
                self.assertIn(lib, found[0])
                self.assertIn(target, found[0])
                (self.tree / relative).unlink()
                self.assertEqual(check_includes.offences(self.tree), [])

    def test_declared_and_transitive_includes_are_allowed(self):
        self.plant("game/app/Planted.cpp", '#include "framework/LumControlCenter.h"\n#include "nw/core/Log.h"\n')
        self.plant("game/stage/Planted.cpp", '#include "actors/HeroActor.h"\n#include "data/GameData.h"\n')
        self.assertEqual(check_includes.offences(self.tree), [])

    def test_the_command_reports_and_fails(self):
        self.plant("game/audio/Planted.cpp", '#include "ui/Nothing.h"\n')
        self.assertEqual(check_includes.main(["check_includes.py", str(self.tree)]), 1)


if __name__ == "__main__":
    unittest.main()
