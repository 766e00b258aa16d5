"""The small text notations music sources are written in.

Melody:  "E5:1 G5:0.5 A5 | B5:2 r:1 -:1 [C5,E5]:2"
  a note name plays a note, r rests, - ties onto the note before, [a,b] sounds notes together;
  :d sets the length in beats (a number or a fraction like 1/3) and stays until changed;
  a trailing ! accents a note, ? plays it softly; | is only for the reader.
Chords:  "Am:4 F:4 C/E:2 G7:2"  root, quality (m 7 m7 maj7 dim sus4 add9 ...), optional /bass.
Rhythm:  "1.1.3.1.|x---" one character per step (steps_per_beat, default 4) against the chord of
  the moment: 1-9 the n-th chord tone counting upwards through the octaves, 0 the root an octave
  down, b the bass note (the slash note or root), x every chord tone at once, - holds, . rests.
Drums:   {"kick": "X...x...", "hat": "x.x.x.x."}: X loud, x normal, o soft, anything else rests.
"""

from fractions import Fraction

from . import dsp

QUALITIES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11), "m7": (0, 3, 7, 10),
    "dim": (0, 3, 6), "dim7": (0, 3, 6, 9), "m7b5": (0, 3, 6, 10), "aug": (0, 4, 8),
    "sus2": (0, 2, 7), "sus4": (0, 5, 7), "7sus4": (0, 5, 7, 10), "6": (0, 4, 7, 9),
    "m6": (0, 3, 7, 9), "add9": (0, 4, 7, 14), "madd9": (0, 3, 7, 14), "9": (0, 4, 7, 10, 14),
    "m9": (0, 3, 7, 10, 14), "7b9": (0, 4, 7, 10, 13), "5": (0, 7),
}

VELOCITY = {"": 0.8, "!": 1.0, "?": 0.55}
DRUM_VELOCITY = {"X": 1.0, "x": 0.75, "o": 0.45}


class Event:
    """Something sounding from `start` for `length` beats: MIDI notes at a velocity."""

    __slots__ = ("start", "length", "notes", "velocity")

    def __init__(self, start, length, notes, velocity):
        self.start, self.length, self.notes, self.velocity = start, length, notes, velocity

    def __repr__(self):
        return "Event(%s, %s, %s, %.2f)" % (self.start, self.length, self.notes, self.velocity)


def _duration(text):
    value = Fraction(text)
    if value <= 0:
        raise ValueError("length must be positive: %r" % text)
    return value


def _tokens(text):
    return [t for t in text.replace("|", " ").split() if t]


def parse_melody(text, transpose=0):
    """Events of a melody pattern and its length in beats."""
    events, at, dur = [], Fraction(0), Fraction(1)
    for token in _tokens(text):
        body, _, length = token.partition(":")
        accent = ""
        if length and length[-1] in "!?":
            accent, length = length[-1], length[:-1]
        elif body and body[-1] in "!?":
            accent, body = body[-1], body[:-1]
        if length:
            dur = _duration(length)
        if body == "r":
            pass
        elif body == "-":
            if not events:
                raise ValueError("tie with no note before it in %r" % text)
            events[-1].length += dur
        else:
            names = body[1:-1].split(",") if body.startswith("[") else [body]
            notes = [dsp.note_number(n) + transpose for n in names]
            events.append(Event(at, dur, notes, VELOCITY[accent]))
        at += dur
    return events, at


def parse_chord(symbol):
    """(root pitch class, intervals, bass pitch class) of a chord symbol like "F#m7/C#"."""
    main, _, bass = symbol.partition("/")
    root_len = 2 if len(main) > 1 and main[1] in "#b" else 1
    root = dsp.note_number(main[:root_len] + "0") % 12
    quality = main[root_len:]
    if quality not in QUALITIES:
        raise ValueError("unknown chord quality in %r" % symbol)
    bass_pc = dsp.note_number(bass + "0") % 12 if bass else root
    return root, QUALITIES[quality], bass_pc


def parse_chords(text):
    """[(start, length, (root, intervals, bass))] of a progression and its length in beats."""
    chords, at, dur = [], Fraction(0), Fraction(4)
    for token in _tokens(text):
        symbol, _, length = token.partition(":")
        if length:
            dur = _duration(length)
        chords.append((at, dur, parse_chord(symbol)))
        at += dur
    return chords, at


def voiced_tones(chord, octave, voicing="root", centre=None):
    """The chord's MIDI notes for an instrument: stacked on the root in `octave`, or for
    "close" each tone moved to the octave nearest `centre` so chord changes move smoothly."""
    root, intervals, _ = chord
    base = root + 12 * (octave + 1)
    tones = [base + i for i in intervals]
    if voicing == "close":
        c = dsp.note_number(centre) if centre else base + 6
        tones = sorted(c - 6 + ((t - (c - 6)) % 12) for t in tones)
    return tones


def parse_rhythm(text, steps_per_beat=4):
    """[(start beat, length beats, symbol)] of a rhythm pattern and its length in beats."""
    steps = [ch for ch in text if ch not in "| "]
    step = Fraction(1, steps_per_beat)
    hits = []
    for i, ch in enumerate(steps):
        if ch == "-":
            if hits:
                s, length, sym = hits[-1]
                if s + length == i * step:
                    hits[-1] = (s, length + step, sym)
        elif ch != ".":
            if ch not in "0123456789bx":
                raise ValueError("bad rhythm step %r in %r" % (ch, text))
            hits.append((i * step, step, ch))
    return hits, len(steps) * step


def rhythm_notes(symbol, chord, tones, octave):
    """MIDI notes one rhythm step plays against a chord voiced as `tones`."""
    if symbol == "x":
        return list(tones)
    if symbol == "b":
        return [chord[2] + 12 * (octave + 1)]
    if symbol == "0":
        return [tones[0] - 12]
    k = int(symbol) - 1
    return [tones[k % len(tones)] + 12 * (k // len(tones))]


def parse_drums(beat):
    """{voice: [(start, velocity)]} of a drum beat and its length in beats."""
    steps_per_beat = beat.get("steps", 4)
    step = Fraction(1, steps_per_beat)
    hits, length = {}, Fraction(0)
    for voice, text in beat.items():
        if voice == "steps":
            continue
        steps = [ch for ch in text if ch not in "| "]
        hits[voice] = [(i * step, DRUM_VELOCITY[ch]) for i, ch in enumerate(steps) if ch in DRUM_VELOCITY]
        length = max(length, len(steps) * step)
    return hits, length


def parse_item(item):
    """(name, transpose, repeat) of a sequence item such as "lead_a+12*2"."""
    name, repeat = item, 1
    if "*" in name:
        name, r = name.rsplit("*", 1)
        repeat = int(r)
    transpose = 0
    for sign in "+-":
        if sign in name[1:]:
            head, t = name.rsplit(sign, 1)
            if t.isdigit():
                name, transpose = head, int(t) * (1 if sign == "+" else -1)
    return name, transpose, repeat
