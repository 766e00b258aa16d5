"""Signal building blocks: oscillators, envelopes, filters and convolution.

Everything works on whole numpy arrays so a minute of music renders in a second or two.
Signals are float64 in [-1, 1]; stereo signals have shape (2, n).
"""

import numpy as np

SR = 44100

_NOTE_OFFSETS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_number(name):
    """MIDI note number of a name such as "C4", "F#5" or "Bb3" (A4 = 69)."""
    name = name.strip()
    if not name or name[0].upper() not in _NOTE_OFFSETS:
        raise ValueError("bad note name %r" % name)
    n = _NOTE_OFFSETS[name[0].upper()]
    i = 1
    while i < len(name) and name[i] in "#b":
        n += 1 if name[i] == "#" else -1
        i += 1
    try:
        octave = int(name[i:])
    except ValueError:
        raise ValueError("bad note name %r" % name) from None
    return n + 12 * (octave + 1)


def midi_hz(midi):
    """Frequency in Hz of a (possibly fractional) MIDI note number."""
    return 440.0 * 2.0 ** ((np.asarray(midi, dtype=float) - 69.0) / 12.0)


def pitch_hz(value):
    """Hz from a note name, a MIDI number given as "m60", or a plain number of Hz."""
    if isinstance(value, (int, float)):
        return float(value)
    if value.startswith("m"):
        return float(midi_hz(float(value[1:])))
    return float(midi_hz(note_number(value)))


def seconds(n):
    """Time in seconds of every sample of an n-sample signal."""
    return np.arange(n) / SR


def sweep(n, start, end, curve="exp"):
    """Per-sample values gliding from start to end; exp glides evenly in pitch."""
    if n <= 0:
        return np.zeros(0)
    if start == end:
        return np.full(n, float(start))
    x = np.linspace(0.0, 1.0, n)
    if curve == "exp" and start > 0 and end > 0:
        return start * (end / start) ** x
    return start + (end - start) * x


def _polyblep(t, dt):
    """Band-limiting correction at a phase wrap, so pulses and saws do not fizz at high pitch."""
    out = np.zeros_like(t)
    lo = t < dt
    x = t[lo] / dt[lo]
    out[lo] = 2 * x - x * x - 1
    hi = t > 1 - dt
    x = (t[hi] - 1) / dt[hi]
    out[hi] = x * x + 2 * x + 1
    return out


def oscillator(wave, freq, duty=0.5, rng=None, phase=0.0, fm_ratio=2.0, fm_index=None):
    """One voice for per-sample frequencies freq (Hz).

    wave: sine, triangle, chiptri (16-step triangle), saw, pulse/square, noise (sample-and-hold
    at freq, so pitch sweeps work on noise too), fm (two-operator bell/electric-piano tone).
    """
    freq = np.asarray(freq, dtype=float)
    dt = np.clip(freq / SR, 1e-9, 0.5)
    ph = phase + np.cumsum(dt) - dt[0]
    t = ph % 1.0
    if wave == "sine":
        return np.sin(2 * np.pi * t)
    if wave == "triangle":
        return 4.0 * np.abs(t - 0.5) - 1.0
    if wave == "chiptri":
        return np.round((2.0 - 4.0 * np.abs(t - 0.5)) * 7.5) / 7.5 - 1.0
    if wave == "saw":
        return 2.0 * t - 1.0 - _polyblep(t, dt)
    if wave in ("pulse", "square"):
        d = np.clip(np.broadcast_to(np.asarray(duty, dtype=float), t.shape), 0.02, 0.98)
        y = np.where(t < d, 1.0, -1.0)
        y += _polyblep(t, dt) - _polyblep((t - d) % 1.0, dt)
        return y - (2.0 * d - 1.0)
    if wave == "noise":
        steps = np.floor(ph).astype(np.int64)
        values = rng.uniform(-1.0, 1.0, int(steps[-1]) + 2)
        return values[steps]
    if wave == "white":
        return rng.uniform(-1.0, 1.0, len(freq))
    if wave == "fm":
        index = 2.0 if fm_index is None else fm_index
        return np.sin(2 * np.pi * t + index * np.sin(2 * np.pi * ((ph * fm_ratio) % 1.0)))
    raise ValueError("unknown wave %r" % wave)


def adsr(n, gate, attack=0.005, decay=0.1, sustain=0.7, release=0.1):
    """Envelope of n samples: the note is held for gate seconds, then released.

    Attack rises linearly, decay and release fall exponentially (each reaches its goal at about
    the stated time), and the last 2 ms always fade to exactly zero so notes never click.
    """
    t = seconds(n)
    attack = max(attack, 1e-4)
    dec_tau = max(decay, 1e-4) / 4.0
    rel_tau = max(release, 1e-4) / 4.0

    def held(x):
        rise = np.clip(x / attack, 0.0, 1.0)
        after = np.maximum(x - attack, 0.0)
        fall = sustain + (1.0 - sustain) * np.exp(-after / dec_tau)
        return np.where(x < attack, rise, fall)

    env = held(np.minimum(t, gate))
    at_gate = float(held(np.array([gate]))[0])
    rel = t > gate
    env[rel] = at_gate * np.exp(-(t[rel] - gate) / rel_tau)
    fade = min(n, int(0.002 * SR))
    if fade > 0:
        env[n - fade :] *= np.linspace(1.0, 0.0, fade)
    return env


def _response(n, kind, cutoff, order=2, q=0.707):
    """Zero-phase magnitude response for an rfft of n samples."""
    f = np.fft.rfftfreq(n, 1.0 / SR)
    ratio = np.maximum(f, 1e-6) / max(cutoff, 1e-3)
    if kind == "lowpass":
        return 1.0 / np.sqrt(1.0 + ratio ** (2 * order))
    if kind == "highpass":
        return 1.0 / np.sqrt(1.0 + ratio ** (-2 * order))
    if kind == "bandpass":
        # Resonant peak around the cutoff; q sets its width.
        return 1.0 / np.sqrt(1.0 + (q * (ratio - 1.0 / ratio)) ** 2)
    raise ValueError("unknown filter %r" % kind)


def fft_filter(x, kind, cutoff, order=2, q=0.707, circular=False):
    """Static filter over a whole signal (mono or stereo).

    circular=True filters a loop as a loop (what leaks past the end shows up at the start);
    otherwise the signal is padded so nothing wraps.
    """
    return fft_filters(x, [(kind, cutoff, order, q)], circular)


def fft_filters(x, stages, circular=False):
    """Several static filters [(kind, cutoff[, order[, q]])] applied in one FFT pass."""
    x = np.asarray(x, dtype=float)
    n = x.shape[-1]
    size = n if circular else fast_size(n + SR // 10)
    spec = np.fft.rfft(x, size) * filter_response(size, stages)
    return np.fft.irfft(spec, size)[..., :n]


def filter_response(size, stages):
    """Combined zero-phase response of [(kind, cutoff[, order[, q]])] for an rfft of size."""
    out = np.ones(size // 2 + 1)
    for stage in stages:
        order = stage[2] if len(stage) > 2 else 2
        q = stage[3] if len(stage) > 3 else 0.707
        out *= _response(size, stage[0], stage[1], order, q)
    return out


def sweep_filter(x, kind, cutoff):
    """Two-pole filter whose cutoff (Hz) changes every sample; for short effects only."""
    x = np.asarray(x, dtype=float)
    cutoff = np.broadcast_to(np.asarray(cutoff, dtype=float), x.shape)
    g = 1.0 - np.exp(-2.0 * np.pi * np.clip(cutoff, 10.0, SR * 0.45) / SR)
    out = np.empty_like(x)
    a = b = 0.0
    gl = g.tolist()
    xl = x.tolist()
    for i in range(len(xl)):
        a += gl[i] * (xl[i] - a)
        b += gl[i] * (a - b)
        out[i] = b
    if kind == "lowpass":
        return out
    if kind == "highpass":
        return x - out
    raise ValueError("unknown filter %r" % kind)


def _is_smooth(n):
    for p in (2, 3, 5, 7, 11):
        while n % p == 0:
            n //= p
    return n == 1


def nearest_smooth(n):
    """The integer nearest n with no prime factor above 11 (FFTs of it need no slow path)."""
    for d in range(n):
        for k in (n - d, n + d):
            if k > 0 and _is_smooth(k):
                return k
    return n


def fast_size(n):
    """Smallest 2^a * 3^b * 5^c at or above n; FFTs of such sizes are quick."""
    best = 1 << int(np.ceil(np.log2(max(n, 1))))
    p5 = 1
    while p5 < best:
        p35 = p5
        while p35 < best:
            p = p35
            while p < n:
                p *= 2
            best = min(best, p)
            p35 *= 3
        p5 *= 5
    return best


def convolve(x, ir, circular=False):
    """Convolve a signal (mono or stereo) with an impulse response of matching channels.

    circular=True wraps the tail of the response onto the start, which is exactly what a
    seamless loop needs; otherwise the result is len(x) + len(ir) - 1 long.
    """
    n = x.shape[-1]
    if circular:
        if ir.shape[-1] > n:
            raise ValueError("impulse response longer than the loop")
        return np.fft.irfft(np.fft.rfft(x, n) * np.fft.rfft(ir, n), n)
    out_n = n + ir.shape[-1] - 1
    size = fast_size(out_n)
    return np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)[..., :out_n]


def reverb_ir(time, rng, predelay=0.015, damping=4500.0, stereo=True):
    """Impulse response of a small room or hall: decorrelated noise decaying by 60 dB in
    `time` seconds, darker as it decays, with a few early reflections."""
    n = int((time + predelay) * SR)
    chans = 2 if stereo else 1
    t = seconds(n)
    env = np.exp(-6.9 * t / time)
    ir = np.zeros((chans, n))
    pre = int(predelay * SR)
    for c in range(chans):
        bright = rng.standard_normal(n) * np.exp(-13.8 * t / time)
        dark = fft_filter(rng.standard_normal(n), "lowpass", damping, order=1) * env
        tail = bright * 0.35 + dark
        tail[:pre] = 0.0
        fade_in = min(n - pre, int(0.01 * SR))
        tail[pre : pre + fade_in] *= np.linspace(0.0, 1.0, fade_in)
        ir[c] = tail
        for k, (at, gain) in enumerate(((0.007, 0.5), (0.013, 0.35), (0.021, 0.25))):
            pos = pre // 2 + int((at + 0.003 * c * (k + 1)) * SR)
            if pos < n:
                ir[c, pos] += gain * np.max(np.abs(tail))
    ir /= np.sqrt(np.sum(ir**2) / chans)
    return ir if stereo else ir[0]


def echo_ir(delay, feedback, taps_floor=0.01, pingpong=True, stereo=True):
    """Impulse response of a feedback delay: taps every `delay` seconds, each `feedback` times
    the last; ping-pong alternates the taps between left and right."""
    count = 1
    while feedback**count > taps_floor and count < 64:
        count += 1
    step = int(round(delay * SR))
    n = step * count + 1
    if not stereo:
        ir = np.zeros(n)
        for k in range(1, count + 1):
            ir[k * step] = feedback ** (k - 1)
        return ir
    ir = np.zeros((2, n))
    for k in range(1, count + 1):
        g = feedback ** (k - 1)
        if pingpong:
            ir[(k - 1) % 2, k * step] = g
        else:
            ir[:, k * step] = g
    return ir


def pan_gains(pan):
    """Constant-power left/right gains for pan in [-1 (left), 1 (right)]."""
    angle = (np.clip(pan, -1.0, 1.0) + 1.0) * np.pi / 4.0
    return np.cos(angle) * np.sqrt(2.0), np.sin(angle) * np.sqrt(2.0)
