"""One sounding note of an instrument (music) or a layer (effect), from its parameters.

Parameters (all optional except wave):
  wave            sine | triangle | chiptri | saw | pulse | square | noise | white | fm
  duty            pulse width 0..1 (0.5 square, 0.25 and 0.125 the thinner chip tones)
  pwm             [rate Hz, depth]: slow pulse-width wobble, warms up held pulse notes
  env             [attack, decay, sustain, release] in seconds / level
  vibrato         [rate Hz, depth semitones, delay s]
  tremolo         [rate Hz, depth 0..1]
  glide           seconds to slide in from the previous pitch (music legato lines)
  curve           exp | lin: how a pitch sweep moves (exp = evenly in pitch)
  fm_ratio        modulator / carrier frequency ratio for wave fm
  fm_index        [start, end]: modulation depth, falling over fm_decay seconds
  fm_decay        seconds
  noise_pitch     for noise: sample-and-hold rate = this many times the note frequency
  gain            linear level
"""

import numpy as np

from . import dsp


def envelope_params(params):
    env = params.get("env", [0.005, 0.1, 0.7, 0.1])
    if isinstance(env, dict):
        return env.get("a", 0.005), env.get("d", 0.1), env.get("s", 0.7), env.get("r", 0.1)
    return tuple(env)


def note_length(params, gate):
    """Samples a note lasts, its release included."""
    release = envelope_params(params)[3]
    return max(1, int(round((gate + release) * dsp.SR)))


def frequency_track(params, n, hz, hz_end=None, glide_from=None):
    """Per-sample frequency of a note: optional sweep to hz_end, glide in, vibrato."""
    if hz_end is not None and hz_end != hz:
        freq = dsp.sweep(n, hz, hz_end, params.get("curve", "exp"))
    else:
        freq = np.full(n, float(hz))
    glide = params.get("glide", 0.0)
    if glide_from and glide > 0:
        g = min(n, int(glide * dsp.SR))
        freq[:g] *= dsp.sweep(g, glide_from / hz, 1.0)
    vib = params.get("vibrato")
    if vib:
        rate, depth = vib[0], vib[1]
        delay = vib[2] if len(vib) > 2 else 0.0
        t = dsp.seconds(n)
        ramp = np.clip((t - delay) / 0.15, 0.0, 1.0)
        freq *= 2.0 ** (depth * ramp * np.sin(2 * np.pi * rate * t) / 12.0)
    return freq


def render(params, hz, gate, rng, velocity=1.0, hz_end=None, glide_from=None, detune_cents=0.0):
    """Mono samples of one note at hz (Hz) held for gate seconds, release included."""
    n = note_length(params, gate)
    freq = frequency_track(params, n, hz, hz_end, glide_from) * 2.0 ** (detune_cents / 1200.0)
    wave = params["wave"]
    duty = params.get("duty", 0.5)
    pwm = params.get("pwm")
    if pwm:
        duty = duty + pwm[1] * np.sin(2 * np.pi * pwm[0] * dsp.seconds(n) + rng.uniform(0, 6.28))
    fm_index = None
    if wave == "fm":
        start, end = params.get("fm_index", [3.0, 0.5])
        decay = params.get("fm_decay", 0.4)
        fm_index = end + (start - end) * np.exp(-dsp.seconds(n) / max(decay, 1e-3))
    if wave == "noise":
        freq = freq * params.get("noise_pitch", 1.0)
    y = dsp.oscillator(
        wave, freq, duty=duty, rng=rng, phase=rng.uniform(0, 1) if wave == "fm" else 0.0,
        fm_ratio=params.get("fm_ratio", 2.0), fm_index=fm_index,
    )
    a, d, s, r = envelope_params(params)
    y *= dsp.adsr(n, gate, a, d, s, r)
    trem = params.get("tremolo")
    if trem:
        y *= 1.0 - trem[1] * 0.5 * (1.0 - np.cos(2 * np.pi * trem[0] * dsp.seconds(n)))
    return y * (params.get("gain", 1.0) * velocity)
