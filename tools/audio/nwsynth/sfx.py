"""Sound effects: a few layered voices with sweeps, filters, echo and a touch of room.

An effect source is a JSON object:
  id, name       the sound identifier and its name
  seed           noise seed (same seed, same sound)
  layers         list of layers, each a voice (see voice.py) plus:
                   start        offset in seconds
                   pitch        note name, "m<midi>" or Hz; pitch_end sweeps to another
                   dur          seconds the layer is held (gate)
                   notes        [[pitch, dur], ...] played one after another instead
                   repeat       {count, every, decay, transpose}: re-trigger the layer
                   lowpass / highpass   Hz, or [from, to] to sweep over the layer
                   bandpass     [Hz, q]
  echo           {delay, feedback, mix}
  reverb         {time, mix, predelay, damping}
  trim_db        LU from the effects' loudness target (negative = deliberately quieter)
"""

import numpy as np

from . import dsp, voice

def _filtered(layer, y):
    n = len(y)
    for kind in ("lowpass", "highpass"):
        spec = layer.get(kind)
        if spec is None:
            continue
        if isinstance(spec, list):
            y = dsp.sweep_filter(y, kind, dsp.sweep(n, spec[0], spec[1]))
        else:
            y = dsp.fft_filter(y, kind, spec)
    band = layer.get("bandpass")
    if band:
        y = dsp.fft_filter(y, "bandpass", band[0], q=band[1] if len(band) > 1 else 2.0)
    return y


def _one_pass(layer, rng, transpose):
    """The layer's notes once, as (offset seconds, mono samples) pieces."""
    scale = 2.0 ** (transpose / 12.0)
    pieces = []
    if "notes" in layer:
        at = 0.0
        for pitch, dur in layer["notes"]:
            hz = dsp.pitch_hz(pitch) * scale
            pieces.append((at, voice.render(layer, hz, dur, rng)))
            at += dur
    else:
        hz = dsp.pitch_hz(layer.get("pitch", 440.0)) * scale
        end = layer.get("pitch_end")
        hz_end = dsp.pitch_hz(end) * scale if end is not None else None
        pieces.append((0.0, voice.render(layer, hz, layer.get("dur", 0.1), rng, hz_end=hz_end)))
    return pieces


def render_layer(layer, rng):
    """Mono samples of one layer, starting at its own time zero."""
    rep = layer.get("repeat", {})
    count = rep.get("count", 1)
    pieces = []
    for k in range(count):
        gain = rep.get("decay", 1.0) ** k
        for at, y in _one_pass(layer, rng, rep.get("transpose", 0.0) * k):
            pieces.append((at + k * rep.get("every", 0.0), y * gain))
    n = max(int(round(at * dsp.SR)) + len(y) for at, y in pieces)
    out = np.zeros(n)
    for at, y in pieces:
        i = int(round(at * dsp.SR))
        out[i : i + len(y)] += y
    return _filtered(layer, out)


def render(source):
    """Float mono samples of an effect source, before loudness matching."""
    rng = np.random.default_rng(source.get("seed", source["id"]))
    parts = []
    for layer in source["layers"]:
        y = render_layer(layer, rng)
        parts.append((int(round(layer.get("start", 0.0) * dsp.SR)), y))
    n = max(i + len(y) for i, y in parts)
    dry = np.zeros(n)
    for i, y in parts:
        dry[i : i + len(y)] += y
    out = dry.copy()
    echo = source.get("echo")
    if echo:
        ir = dsp.echo_ir(echo["delay"], echo.get("feedback", 0.35), stereo=False)
        wet = dsp.convolve(dry, ir)
        wet = dsp.fft_filter(wet, "lowpass", echo.get("damping", 5000.0))
        out = np.pad(out, (0, len(wet) - len(out))) + echo.get("mix", 0.3) * wet
    verb = source.get("reverb")
    if verb:
        ir = dsp.reverb_ir(verb.get("time", 0.8), rng, verb.get("predelay", 0.01),
                           verb.get("damping", 5000.0), stereo=False)
        wet = dsp.convolve(out, ir)
        out = np.pad(out, (0, len(wet) - len(out))) + verb.get("mix", 0.2) * wet
    return dsp.fft_filter(out, "highpass", 35.0, order=1)
