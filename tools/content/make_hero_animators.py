#!/usr/bin/env python3
"""Writes the hero body animator controllers (content/animators/hero_XX.json, one per skin) and the
transform smoke controller, so every skin has the same states, parameters and timings.

  make_hero_animators.py [--out content/animators]
"""
import argparse
import json
from pathlib import Path

HERO_IDS = [0, 1, 2, 3, 4, 5, 6, 7, 10]

# anim: (frame count, frames per second, loops)
ANIMS = {
    "born": (6, 12, False),
    "idle": (4, 6, True),
    "run": (8, 16, True),
    "rise": (2, 8, False),
    "fall": (2, 8, True),
    "land": (3, 18, False),
    "spin": (6, 24, False),
    "dead": (6, 10, False),
    "revive": (6, 10, False),
}

# Above this horizontal speed (units per second) the hero shows its run cycle.
RUN_SPEED = 0.1


def frames(hero, anim, count=None):
    n = ANIMS[anim][0] if count is None else count
    return ["hero%02d_%s_%02d" % (hero, anim, i) for i in range(n)]


def clip(hero, anim):
    n, fps, loop = ANIMS[anim]
    return {"frames": frames(hero, anim), "fps": fps, "loop": loop}


def controller(hero):
    last_dead = "hero%02d_dead_%02d" % (hero, ANIMS["dead"][0] - 1)
    ground = [
        {"to": "Rise", "when": ["InAir"]},
    ]
    return {
        "parameters": {
            "InAir": "bool",
            "XSpeed": {"type": "float", "default": 0},
            "Dead": "trigger",
            "Revive": "trigger",
            "DoubleJump": "trigger",
        },
        "clips": {anim: clip(hero, anim) for anim in ANIMS} | {
            "dead_done": {"frames": [last_dead], "fps": 1, "loop": False},
        },
        "defaultState": "Born",
        "states": [
            {"name": "Born", "clip": "born", "report": ["exit"],
             "transitions": [{"to": "Idle", "exitTime": 1}]},
            {"name": "Idle", "clip": "idle",
             "transitions": ground + [{"to": "Run", "when": ["XSpeed > %g" % RUN_SPEED]}]},
            {"name": "Run", "clip": "run",
             "transitions": ground + [{"to": "Idle", "when": ["XSpeed < %g" % RUN_SPEED]}]},
            {"name": "Rise", "clip": "rise",
             "transitions": [{"to": "Land", "when": ["!InAir"]}, {"to": "Fall", "exitTime": 1}]},
            {"name": "Fall", "clip": "fall",
             "transitions": [{"to": "Land", "when": ["!InAir"]}]},
            {"name": "Spin", "clip": "spin",
             "transitions": [{"to": "Land", "when": ["!InAir"]}, {"to": "Fall", "exitTime": 1}]},
            {"name": "Land", "clip": "land",
             "transitions": [{"to": "Rise", "when": ["InAir"]},
                             {"to": "Run", "exitTime": 1, "when": ["XSpeed > %g" % RUN_SPEED]},
                             {"to": "Idle", "exitTime": 1}]},
            {"name": "Dead", "clip": "dead", "transitions": [{"to": "DeadDone", "exitTime": 1}]},
            {"name": "DeadDone", "clip": "dead_done", "report": ["enter"]},
            {"name": "Revive", "clip": "revive", "report": ["exit"],
             "transitions": [{"to": "Idle", "exitTime": 1}]},
            {"name": "Transform", "clip": "idle", "report": ["enter", "exit"],
             "transitions": [{"to": "Run", "exitTime": 1}]},
            # The shop plays these: the hero in battle runs, the others stand.
            {"name": "Selected", "clip": "run"},
            {"name": "Unselected", "clip": "idle"},
        ],
        "anyState": [
            {"to": "Dead", "when": ["Dead"]},
            {"to": "Revive", "when": ["Revive"]},
            {"to": "Spin", "when": ["DoubleJump"], "toSelf": True},
        ],
    }


def smoke_controller():
    hidden = [{"path": "", "property": "alpha", "keys": [[0, 0]]}]
    shown = [{"path": "", "property": "alpha", "keys": [[0, 1]]}]
    return {
        "clips": {
            "none": {"length": 1, "loop": True, "tracks": hidden},
            "smoke": {"frames": ["fx_transform_%02d" % i for i in range(8)], "fps": 16, "loop": False,
                      "tracks": shown},
        },
        "defaultState": "Hidden",
        "states": [
            {"name": "Hidden", "clip": "none"},
            {"name": "Smoke", "clip": "smoke", "transitions": [{"to": "Hidden", "exitTime": 1}]},
        ],
    }


def write(path, data):
    text = json.dumps(data, ensure_ascii=False, indent=1) + "\n"
    path.write_text(text, encoding="utf-8")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = Path(__file__).resolve().parents[2]
    ap.add_argument("--out", type=Path, default=root / "content" / "animators")
    args = ap.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    for hero in HERO_IDS:
        write(args.out / ("hero_%02d.json" % hero), controller(hero))
    write(args.out / "hero_transform_smoke.json", smoke_controller())


if __name__ == "__main__":
    main()
