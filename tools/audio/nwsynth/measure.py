"""Measurements of built sounds: loudness, what a phone speaker leaves, and how alike two effects are.

Loudness is BS.1770 style: K-weighted (a +4 dB shelf above about 1.5 kHz and a 38 Hz high-pass),
mean square in 400 ms blocks, in LUFS. Music is measured as integrated loudness (blocks 100 ms
apart, gated at -70 LUFS and 10 LU under the ungated mean). Effects are short and uneven, so they
are measured by their loudest 400 ms ("momentary max"), zero-padded when shorter: a 40 ms click
then counts as quieter than a held tone of the same level, as it sounds. A mono effect is measured
as the mixer plays it, on both speakers.

The phone speaker is modelled as a fourth-order high-pass at 300 Hz (small speakers give nothing
below that); the drop is how many LU a sound loses through it.

Two effects are compared by their sound picture: band levels (24 bands, 100 Hz - 11 kHz, evenly
spaced in pitch) over 16 equal steps of the part that sounds (within 20 dB of its loudest moment).
Similarity is the correlation of the two pictures: 1 for the same shape, 0 for unrelated ones.
Stretching both to 16 steps ignores length on purpose: two sounds that differ only in length
are near-copies to a player who hears one of them at a time.
"""

import numpy as np

from . import dsp

BLOCK = 0.4
PHONE_HZ = 300.0
BAND = (1000.0, 4000.0)

_BANDS = np.geomspace(100.0, 11000.0, 25)
_STEPS = 16
_FLOOR_DB = -50.0
_FRAME = 1024
_HOP = 256


def _biquad_response(size, b, a):
    """Complex response of a biquad for an rfft of `size` samples."""
    z = np.exp(-2j * np.pi * np.fft.rfftfreq(size))
    return (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)


def k_weighting(size, rate=dsp.SR):
    """BS.1770 K-weighting (shelf then high-pass) for an rfft of `size` samples at `rate`."""
    gain_db, q, fc = 4.0, 1.0 / np.sqrt(2.0), 1500.0
    amp = 10.0 ** (gain_db / 40.0)
    w0 = 2.0 * np.pi * fc / rate
    alpha = np.sin(w0) / (2.0 * q)
    c, s = np.cos(w0), 2.0 * np.sqrt(amp) * alpha
    shelf = _biquad_response(
        size,
        (amp * ((amp + 1) + (amp - 1) * c + s), -2 * amp * ((amp - 1) + (amp + 1) * c),
         amp * ((amp + 1) + (amp - 1) * c - s)),
        ((amp + 1) - (amp - 1) * c + s, 2 * ((amp - 1) - (amp + 1) * c), (amp + 1) - (amp - 1) * c - s))
    w0 = 2.0 * np.pi * 38.0 / rate
    alpha = np.sin(w0) / (2.0 * 0.5)
    c = np.cos(w0)
    high = _biquad_response(size, ((1 + c) / 2, -(1 + c), (1 + c) / 2), (1 + alpha, -2 * c, 1 - alpha))
    return shelf * high


def _channels(x):
    """(channels, n): a mono effect is heard on both speakers."""
    x = np.asarray(x, dtype=float)
    return np.vstack((x, x)) if x.ndim == 1 else x


def _weighted_power(x):
    """Per-sample K-weighted power summed over channels, padded to at least one block."""
    x = _channels(x)
    n = max(x.shape[-1], int(BLOCK * dsp.SR))
    size = dsp.fast_size(n + dsp.SR // 10)
    y = np.fft.irfft(np.fft.rfft(x, size) * k_weighting(size), size)[:, :n]
    return np.sum(y * y, axis=0)


def _block_powers(power, hop):
    w = int(BLOCK * dsp.SR)
    c = np.concatenate(([0.0], np.cumsum(power)))
    starts = np.arange(0, len(power) - w + 1, hop)
    return (c[starts + w] - c[starts]) / w


def _lufs(power):
    return -0.691 + 10.0 * np.log10(power) if power > 0 else -np.inf


def momentary_max(x):
    """Loudness (LUFS) of the loudest 400 ms, 10 ms steps."""
    return _lufs(float(np.max(_block_powers(_weighted_power(x), int(0.01 * dsp.SR)))))


def integrated(x):
    """Gated integrated loudness (LUFS) over the whole signal."""
    blocks = _block_powers(_weighted_power(x), int(0.1 * dsp.SR))
    blocks = blocks[blocks > 10.0 ** ((-70.0 + 0.691) / 10.0)]
    if not blocks.size:
        return -np.inf
    gate = 10.0 ** ((_lufs(float(np.mean(blocks))) - 10.0 + 0.691) / 10.0)
    kept = blocks[blocks > gate]
    return _lufs(float(np.mean(kept if kept.size else blocks)))


def loudness(x, kind):
    """The loudness a kind of sound is matched on: "sfx" momentary max, "music" integrated."""
    return momentary_max(x) if kind == "sfx" else integrated(x)


def phone(x):
    """What a phone speaker leaves of a sound."""
    return dsp.fft_filter(x, "highpass", PHONE_HZ, order=4)


def phone_drop(x, kind):
    """LU lost through a phone speaker."""
    return loudness(x, kind) - loudness(phone(x), kind)


def band_share(x, kind):
    """Loudness of the 1-4 kHz band alone, in LU against the whole sound (0 = all of it there)."""
    band = dsp.fft_filters(x, [("highpass", BAND[0], 4), ("lowpass", BAND[1], 4)])
    return loudness(band, kind) - loudness(x, kind)


def seam_ratio(x, rate=dsp.SR, window=0.05):
    """Jump across the loop point over the largest step in the 50 ms around it (seam excluded);
    at or below 1 the loop point is no rougher than the music next to it."""
    w = int(window * rate)
    around = np.concatenate((x[..., -w:], x[..., :w]), axis=-1)
    steps = np.abs(np.diff(around, axis=-1))
    seam = float(np.max(steps[..., w - 1]))
    steps[..., w - 1] = 0.0
    return seam / (float(np.max(steps)) or 1e-9)


def _frames(x):
    mono = x if x.ndim == 1 else np.mean(x, axis=0)
    if len(mono) < _FRAME:
        mono = np.pad(mono, (0, _FRAME - len(mono)))
    count = 1 + (len(mono) - _FRAME) // _HOP
    idx = np.arange(_FRAME)[None, :] + _HOP * np.arange(count)[:, None]
    spec = np.abs(np.fft.rfft(mono[idx] * np.hanning(_FRAME), axis=1)) ** 2
    return spec, np.fft.rfftfreq(_FRAME, 1.0 / dsp.SR)


def _active(spec):
    """Frames from the first to the last within 20 dB of the loudest."""
    energy = np.sum(spec, axis=1)
    loud = np.nonzero(energy > np.max(energy) * 1e-2)[0]
    return spec[loud[0] : loud[-1] + 1]


def picture(x):
    """Band levels (dB under the loudest cell, floored) over 16 steps of the sounding part."""
    spec, freqs = _frames(x)
    spec = _active(spec)
    bands = np.stack([np.sum(spec[:, (freqs >= lo) & (freqs < hi)], axis=1)
                      for lo, hi in zip(_BANDS[:-1], _BANDS[1:])], axis=1)
    edges = np.linspace(0, len(bands), _STEPS + 1)
    steps = np.stack([np.mean(bands[int(a) : max(int(a) + 1, int(b))], axis=0)
                      for a, b in zip(edges[:-1], edges[1:])])
    db = 10.0 * np.log10(steps + 1e-20)
    return np.maximum(db - np.max(db), _FLOOR_DB)


def similarity(a, b):
    """Correlation of two sound pictures (see picture)."""
    pa, pb = picture(a).ravel(), picture(b).ravel()
    pa, pb = pa - pa.mean(), pb - pb.mean()
    den = np.sqrt(np.sum(pa * pa) * np.sum(pb * pb))
    return float(np.sum(pa * pb) / den) if den > 0 else 1.0


def describe(x):
    """Plain figures of one effect: sounding length, attack, spectral centroid, pitch contour."""
    spec, freqs = _frames(x)
    energy = np.sum(spec, axis=1)
    active = _active(spec)
    hop_s = _HOP / dsp.SR
    first = int(np.nonzero(energy > np.max(energy) * 1e-2)[0][0])
    centroid = float(np.sum(active * freqs) / max(np.sum(active), 1e-20))
    # Strongest component between 80 Hz and 5 kHz at the start, middle and end of the sounding part.
    lo, hi = np.searchsorted(freqs, 80.0), np.searchsorted(freqs, 5000.0)
    contour = [float(freqs[lo + int(np.argmax(active[min(len(active) - 1, int(f * len(active))), lo:hi]))])
               for f in (0.1, 0.5, 0.9)]
    return {
        "sounding": len(active) * hop_s,
        "attack": (int(np.argmax(energy)) - first) * hop_s,
        "centroid": centroid,
        "contour": contour,
    }


def closest_pairs(signals, count=None):
    """[(similarity, name a, name b)] of every pair of named signals, most alike first."""
    names = sorted(signals)
    pics = {n: picture(signals[n]).ravel() for n in names}
    out = []
    for i, a in enumerate(names):
        for b in names[i + 1 :]:
            pa, pb = pics[a] - pics[a].mean(), pics[b] - pics[b].mean()
            den = np.sqrt(np.sum(pa * pa) * np.sum(pb * pb))
            out.append((float(np.sum(pa * pb) / den) if den > 0 else 1.0, a, b))
    out.sort(reverse=True)
    return out[:count] if count else out
