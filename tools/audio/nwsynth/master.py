"""Final touches on a rendered sound: loudness, clean ends, loop points, 16-bit WAV output."""

import wave

import numpy as np

from . import dsp


def db_to_gain(db):
    return 10.0 ** (db / 20.0)


def peak_db(x):
    peak = float(np.max(np.abs(x))) if x.size else 0.0
    return 20.0 * np.log10(peak) if peak > 0 else -np.inf


def loudest_rms_db(x, window=0.05):
    """RMS level (dBFS) of the loudest `window`-second stretch, channels averaged."""
    mono = x if x.ndim == 1 else np.mean(x, axis=0)
    w = max(1, int(window * dsp.SR))
    if len(mono) <= w:
        power = np.mean(mono**2)
    else:
        c = np.concatenate(([0.0], np.cumsum(mono**2)))
        power = float(np.max((c[w:] - c[:-w]) / w))
    return 10.0 * np.log10(power) if power > 0 else -np.inf


def normalise(x, peak_target_db=-3.0, rms_target_db=None, trim_db=0.0):
    """Scale so the peak sits at peak_target_db, or lower if that would make the loudest
    stretch louder than rms_target_db (keeps long dense sounds from towering over clicks);
    trim_db then nudges the result down for taste. Never raises the peak past the target."""
    gain = db_to_gain(peak_target_db - peak_db(x))
    if rms_target_db is not None:
        gain = min(gain, db_to_gain(rms_target_db - loudest_rms_db(x)))
    gain *= db_to_gain(min(trim_db, 0.0))
    return x * gain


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
