"""Drum kit made from sine sweeps and filtered noise.

Each voice takes a dict of overrides (see the defaults in KIT) and a seeded generator. A track
renders every voice in a few variants up front and reuses them, so a hat pattern of a few
hundred hits costs a few hundred array additions.
"""

import numpy as np

from . import dsp

KIT = {
    "kick": {"p0": 150.0, "p1": 46.0, "drop": 0.05, "decay": 0.32, "click": 0.35, "gain": 1.0, "drive": 1.6},
    "snare": {"tone": 185.0, "body": 0.55, "decay": 0.16, "bright": 1800.0, "gain": 0.7},
    "hat": {"decay": 0.035, "cutoff": 7500.0, "gain": 0.28},
    "ohat": {"decay": 0.22, "cutoff": 6500.0, "gain": 0.24},
    "clap": {"decay": 0.14, "centre": 1400.0, "gain": 0.6},
    "rim": {"tone": 820.0, "decay": 0.03, "gain": 0.45},
    "tom": {"p0": 230.0, "p1": 120.0, "decay": 0.28, "gain": 0.7},
    "tomlo": {"p0": 150.0, "p1": 80.0, "decay": 0.32, "gain": 0.75},
    "crash": {"decay": 1.4, "cutoff": 3800.0, "gain": 0.32},
    "shaker": {"decay": 0.06, "centre": 6500.0, "gain": 0.22},
    "sleigh": {"decay": 0.22, "grains": 6, "spread": 0.06, "gain": 0.3},
}

VARIANTS = 4


def _exp_decay(n, decay):
    return np.exp(-dsp.seconds(n) * 6.9 / max(decay, 1e-3))


def _kick(p, rng):
    n = int((p["decay"] + 0.02) * dsp.SR)
    t = dsp.seconds(n)
    freq = p["p1"] + (p["p0"] - p["p1"]) * np.exp(-t / max(p["drop"], 1e-3))
    body = np.sin(2 * np.pi * np.cumsum(freq) / dsp.SR) * _exp_decay(n, p["decay"])
    click = dsp.fft_filter(rng.uniform(-1, 1, n), "highpass", 2500.0) * _exp_decay(n, 0.006)
    y = np.tanh(p["drive"] * (body + p["click"] * click)) / np.tanh(p["drive"])
    return y


def _snare(p, rng):
    n = int((p["decay"] + 0.03) * dsp.SR)
    t = dsp.seconds(n)
    freq = p["tone"] * (1.0 + 0.4 * np.exp(-t / 0.01))
    body = np.sin(2 * np.pi * np.cumsum(freq) / dsp.SR) * _exp_decay(n, p["decay"] * 0.5)
    noise = dsp.fft_filter(rng.uniform(-1, 1, n), "highpass", p["bright"]) * _exp_decay(n, p["decay"])
    return p["body"] * body + noise


def _hat(p, rng):
    n = int((p["decay"] + 0.01) * dsp.SR)
    # Square waves at unrelated ratios give the metallic ring; noise gives the hiss.
    t = dsp.seconds(n)
    metal = sum(np.sign(np.sin(2 * np.pi * f * t)) for f in (2390.0, 3510.0, 4160.0, 5280.0, 6320.0))
    y = 0.6 * rng.uniform(-1, 1, n) + 0.08 * metal
    y = dsp.fft_filter(y, "highpass", p["cutoff"], order=3)
    return y * _exp_decay(n, p["decay"])


def _clap(p, rng):
    n = int((p["decay"] + 0.05) * dsp.SR)
    env = np.zeros(n)
    for k, at in enumerate((0.0, 0.011, 0.022)):
        i = int(at * dsp.SR)
        env[i:] += _exp_decay(n - i, 0.02 if k < 2 else p["decay"])
    y = dsp.fft_filter(rng.uniform(-1, 1, n), "bandpass", p["centre"], q=1.2)
    return y * env


def _rim(p, rng):
    n = int((p["decay"] + 0.01) * dsp.SR)
    t = dsp.seconds(n)
    y = np.sin(2 * np.pi * p["tone"] * t) + 0.3 * rng.uniform(-1, 1, n)
    return dsp.fft_filter(y, "highpass", 400.0) * _exp_decay(n, p["decay"])


def _tom(p, rng):
    n = int((p["decay"] + 0.02) * dsp.SR)
    t = dsp.seconds(n)
    freq = p["p1"] + (p["p0"] - p["p1"]) * np.exp(-t / 0.04)
    y = np.sin(2 * np.pi * np.cumsum(freq) / dsp.SR) + 0.1 * rng.uniform(-1, 1, n) * _exp_decay(n, 0.02)
    return y * _exp_decay(n, p["decay"])


def _crash(p, rng):
    n = int((p["decay"] + 0.05) * dsp.SR)
    t = dsp.seconds(n)
    metal = sum(np.sign(np.sin(2 * np.pi * f * t + k)) for k, f in enumerate((587.0, 845.0, 1213.0, 1579.0, 2130.0, 2971.0)))
    y = rng.uniform(-1, 1, n) + 0.15 * metal
    y = dsp.fft_filter(y, "highpass", p["cutoff"], order=2)
    env = _exp_decay(n, p["decay"]) * np.clip(t / 0.003, 0, 1)
    return y * env


def _shaker(p, rng):
    n = int((p["decay"] + 0.02) * dsp.SR)
    t = dsp.seconds(n)
    env = np.clip(t / 0.012, 0, 1) * _exp_decay(n, p["decay"])
    return dsp.fft_filter(rng.uniform(-1, 1, n), "bandpass", p["centre"], q=1.5) * env


def _sleigh(p, rng):
    # A handful of tiny jingles a few milliseconds apart, each a burst of high metallic partials.
    n = int((p["decay"] + p["spread"] + 0.05) * dsp.SR)
    t = dsp.seconds(n)
    y = np.zeros(n)
    for _ in range(int(p["grains"])):
        at = int(rng.uniform(0, p["spread"]) * dsp.SR)
        m = n - at
        tt = t[:m]
        partials = sum(np.sin(2 * np.pi * rng.uniform(4200, 9800) * tt) for _ in range(3))
        grain = (0.6 * partials + rng.uniform(-1, 1, m)) * _exp_decay(m, rng.uniform(0.03, p["decay"]))
        y[at:] += grain * rng.uniform(0.4, 1.0)
    return dsp.fft_filter(y, "highpass", 3500.0, order=2)


_VOICES = {
    "kick": _kick, "snare": _snare, "hat": _hat, "ohat": _hat, "clap": _clap, "rim": _rim,
    "tom": _tom, "tomlo": _tom, "crash": _crash, "shaker": _shaker, "sleigh": _sleigh,
}


def voice_names():
    return sorted(_VOICES)


def settings(name, overrides=None):
    """Default parameters of a drum voice with a track's overrides applied."""
    if name not in _VOICES:
        raise ValueError("unknown drum voice %r" % name)
    p = dict(KIT[name])
    p.update(overrides or {})
    return p


def render_variants(name, params, rng):
    """A few takes of one drum voice, peak-normalised then scaled by its gain."""
    takes = []
    for _ in range(VARIANTS):
        y = _VOICES[name](params, rng)
        peak = np.max(np.abs(y))
        fade = min(len(y), int(0.003 * dsp.SR))
        y[len(y) - fade :] *= np.linspace(1.0, 0.0, fade)
        takes.append(y / (peak if peak > 0 else 1.0) * params["gain"])
    return takes
