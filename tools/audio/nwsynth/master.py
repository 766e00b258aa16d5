"""Final touches on a rendered sound: loudness, clean ends, loop points, 16-bit WAV output."""

import wave

import numpy as np

from . import dsp, measure


def db_to_gain(db):
    return 10.0 ** (db / 20.0)


def peak_db(x):
    peak = float(np.max(np.abs(x))) if x.size else 0.0
    return 20.0 * np.log10(peak) if peak > 0 else -np.inf


# Loudness targets (LUFS, see measure.py): effects by their loudest 400 ms, music integrated.
# Effects sit 4 LU over the music at full volume (about 6.5 LU at the 0.75 the scenes play
# music at), so a pickup cuts through without the music having to duck.
TARGETS = {"sfx": -14.0, "music": -18.0}
# What the build guarantees: within this many LU of target + trim, peaks at or under the ceiling.
TOLERANCE_LU = 0.5
CEILING_DB = -1.0


def _sliding_min(a, w):
    """min(a[i : i + w]) for every i (van Herk / Gil-Werman: two running minima per block)."""
    n = len(a)
    padded = np.concatenate((a, np.full((-n) % w + w, np.inf)))
    blocks = padded.reshape(-1, w)
    prefix = np.minimum.accumulate(blocks, axis=1).ravel()
    suffix = np.minimum.accumulate(blocks[:, ::-1], axis=1)[:, ::-1].ravel()
    return np.minimum(suffix[:n], prefix[w - 1 : w - 1 + n])


def limit_peaks(x, ceiling_db=CEILING_DB, circular=False, hold=0.005, smooth=0.0025):
    """Turn down only the moments that would pass the ceiling, smoothly: the gain each sample
    needs is held for `hold` seconds either side, then averaged over `smooth` seconds either
    side. Every average only spans holds that cover its own sample, so no sample passes.
    circular=True treats a loop as a loop, so the gain is the same on both sides of its seam."""
    ceiling = db_to_gain(ceiling_db)
    level = np.max(np.abs(np.atleast_2d(x)), axis=0)
    need = np.minimum(1.0, ceiling / np.maximum(level, 1e-12))
    if np.all(need >= 1.0):
        return x
    h, b = int(hold * dsp.SR), int(smooth * dsp.SR)
    n = len(need)
    ends = (need[n - h :], need[:h]) if circular else (np.ones(h), np.ones(h))
    held = _sliding_min(np.concatenate((ends[0], need, ends[1])), 2 * h + 1)[:n]
    ends = (held[n - b :], held[:b]) if circular else (np.full(b, held[0]), np.full(b, held[-1]))
    c = np.concatenate(([0.0], np.cumsum(np.concatenate((ends[0], held, ends[1])))))
    gain = (c[2 * b + 1 :] - c[: -2 * b - 1]) / (2 * b + 1)
    # The running sums round a little; never let that lift a sample over the ceiling.
    return x * np.minimum(gain, need)


def match_loudness(x, kind, trim_db=0.0, circular=False, ceiling_db=CEILING_DB):
    """Scale a sound to its kind's loudness target plus trim_db, limiting any peak that would
    pass the ceiling (circular for a loop); a few rounds make up for what the limiting takes off."""
    target = TARGETS[kind] + trim_db
    y = x
    gain_db = 0.0
    for _ in range(6):
        gain_db += target - measure.loudness(y, kind)
        y = limit_peaks(x * db_to_gain(gain_db), ceiling_db, circular)
        if abs(measure.loudness(y, kind) - target) < 0.05:
            break
    return y


def trim_tail(x, floor_db=-66.0, fade=0.01):
    """Cut the silent end of a one-shot and fade its last samples to exactly zero."""
    mono = np.max(np.abs(x), axis=0) if x.ndim == 2 else np.abs(x)
    peak = float(np.max(mono)) if mono.size else 0.0
    loud = np.nonzero(mono > peak * db_to_gain(floor_db))[0]
    end = int(loud[-1]) + 1 if loud.size else 1
    x = x[..., : min(x.shape[-1], end + int(fade * dsp.SR))].copy()
    f = min(x.shape[-1], int(fade * dsp.SR))
    x[..., x.shape[-1] - f :] *= np.linspace(1.0, 0.0, f)
    x[..., 0] = 0.0
    return x


def rotate_to_zero(x, search=0.006):
    """Rotate a seamless loop by a few milliseconds so that its first and last samples (which
    meet when it repeats) are both as close to silence as anywhere near the loop point; the loop
    stays seamless because a rotation keeps it circular."""
    n = x.shape[-1]
    w = int(search * dsp.SR)
    idx = np.arange(-w, w + 1) % n
    stereo = np.atleast_2d(x)
    level = np.sum(np.abs(stereo[:, idx]) + np.abs(stereo[:, (idx - 1) % n]), axis=0)
    best = int(idx[int(np.argmin(level))])
    return np.roll(x, -best, axis=-1), best


def write_wav(path, x):
    """16-bit PCM WAV, mono for a 1-D signal, stereo for a (2, n) one."""
    pcm = np.round(np.clip(x, -1.0, 1.0) * 32767.0).astype("<i2")
    channels = 1 if pcm.ndim == 1 else pcm.shape[0]
    data = pcm if pcm.ndim == 1 else pcm.T.reshape(-1)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(dsp.SR)
        w.writeframes(data.tobytes())
    return pcm.shape[-1] / dsp.SR
