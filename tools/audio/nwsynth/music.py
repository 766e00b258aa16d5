"""Music tracks: sections of melody, chord-driven and drum parts, mixed in stereo with echo
and reverb.

A track source is a JSON object (see docs/audio.md for a walk-through):
  id, name, seed
  tempo          beats per minute;  beats_per_bar (default 4);  swing 0.5 (straight) .. 0.67
  loop           true: render a seamless loop (tails wrap round to the start)
  instruments    name -> voice parameters (voice.py) plus
                   kind      melody | chords | drums
                   octave    (chords) octave of the root;  voicing root | close;  centre note
                   steps_per_beat (chords) rhythm resolution
                   gate      fraction of each note's length it is held (articulation)
                   unison    cents of detune between a left and a right copy
                   pan       -1..1;  lowpass / highpass Hz;  reverb / echo send levels
                   kit       (drums) voice -> overrides, plus pan / reverb / echo per drum voice
                   humanize  (drums) velocity jitter
  melodies, chords, rhythms, beats   named patterns (patterns.py)
  sections       [{bars, repeat, chords, play: {instrument: item or [items]}}]; an item is a
                 pattern name with optional +N / -N semitones and *N repeats; parts shorter than
                 their section repeat, longer ones are cut at the section's end
  echo           {beats, feedback, damping, return}
  reverb         {time, predelay, damping, return}
"""

from fractions import Fraction

import numpy as np

from . import dsp, drums, master, patterns, voice

TAIL_SECONDS = 4.0


class Track:
    """Renders one music source to a float stereo signal."""

    def __init__(self, source):
        self.src = source
        self.rng = np.random.default_rng(source.get("seed", source["id"]))
        self.tempo = float(source["tempo"])
        self.bpb = source.get("beats_per_bar", 4)
        self.swing = source.get("swing", 0.5)
        self.loop = source.get("loop", True)
        self.sections = self._layout()
        self.total_beats = sum(s["beats"] for s in self.sections)
        self.length = int(round(self.seconds(self.total_beats) * dsp.SR))

    # --- time ---------------------------------------------------------------------------------

    def seconds(self, beat):
        """Seconds at a beat position, with swing pushing each off-beat eighth late."""
        beat = float(beat)
        whole = np.floor(beat)
        frac = beat - whole
        r = self.swing
        warped = np.where(frac < 0.5, frac * 2 * r, r + (frac - 0.5) * 2 * (1 - r))
        return float((whole + warped) * 60.0 / self.tempo)

    def _layout(self):
        out, at = [], Fraction(0)
        for sec in self.src["sections"]:
            beats = Fraction(sec["bars"] * self.bpb)
            for _ in range(sec.get("repeat", 1)):
                out.append(dict(sec, start=at, beats=beats))
                at += beats
        return out

    # --- sequencing ---------------------------------------------------------------------------

    @staticmethod
    def _items(value):
        return [value] if isinstance(value, str) else list(value)

    def _sequence(self, items, table, parse, beats):
        """Patterns of one part laid end to end and repeated over `beats`:
        [(offset beat, parsed pattern, transpose)]."""
        seq = []
        for item in self._items(items):
            name, transpose, repeat = patterns.parse_item(item)
            if name not in table:
                raise ValueError("%s: no pattern %r" % (self.src["name"], name))
            seq += [(name, transpose)] * repeat
        out, at = [], Fraction(0)
        while at < beats:
            for name, transpose in seq:
                parsed, length = parse(table[name], transpose)
                out.append((at, parsed, length))
                at += length
                if at >= beats:
                    break
        return out

    def _chords_for(self, sec):
        table = self.src.get("chords", {})
        seq = self._sequence(sec["chords"], table, lambda t, _tr: patterns.parse_chords(t), sec["beats"])
        return [(off + s, ln, ch) for off, chords, _ in seq for s, ln, ch in chords]

    @staticmethod
    def _chord_at(chords, beat):
        for start, length, chord in chords:
            if start <= beat < start + length:
                return chord
        return chords[-1][2]

    def part_events(self, name, inst, sec):
        """Events (beats from the section's start) one instrument plays in one section."""
        kind = inst.get("kind", "melody")
        item = sec["play"][name]
        beats = sec["beats"]
        out = []
        if kind == "melody":
            seq = self._sequence(item, self.src["melodies"], patterns.parse_melody, beats)
            for off, events, _ in seq:
                out += [patterns.Event(off + e.start, e.length, e.notes, e.velocity) for e in events]
        elif kind == "chords":
            chords = self._chords_for(sec)
            spb = inst.get("steps_per_beat", 4)
            seq = self._sequence(item, self.src["rhythms"], lambda t, _tr: patterns.parse_rhythm(t, spb), beats)
            octave = inst.get("octave", 4)
            for off, hits, _ in seq:
                for s, ln, sym in hits:
                    chord = self._chord_at(chords, off + s)
                    tones = patterns.voiced_tones(chord, octave, inst.get("voicing", "root"), inst.get("centre"))
                    notes = patterns.rhythm_notes(sym, chord, tones, octave)
                    out.append(patterns.Event(off + s, ln, notes, 0.8))
        else:
            raise ValueError("unknown instrument kind %r" % kind)
        return [e for e in out if e.start < beats]

    # --- rendering ----------------------------------------------------------------------------

    def _bus(self):
        return np.zeros((2, self.length + int(TAIL_SECONDS * dsp.SR)))

    def _place(self, bus, start_s, y, pan):
        i = int(round(start_s * dsp.SR))
        n = min(len(y), bus.shape[1] - i)
        gl, gr = dsp.pan_gains(pan)
        bus[0, i : i + n] += gl * y[:n]
        bus[1, i : i + n] += gr * y[:n]

    def _render_melodic(self, name, inst):
        bus = self._bus()
        gate = inst.get("gate", 0.92)
        pan = inst.get("pan", 0.0)
        unison = inst.get("unison", 0.0)
        spread = inst.get("spread", 0.6)
        for sec in self.sections:
            if name not in sec["play"]:
                continue
            events = self.part_events(name, inst, sec)
            prev = None
            for e in sorted(events, key=lambda ev: ev.start):
                start_b = sec["start"] + e.start
                t0, t1 = self.seconds(start_b), self.seconds(start_b + e.length)
                held = max(0.01, (t1 - t0) * gate)
                legato = prev is not None and prev.start + prev.length == e.start and len(e.notes) == 1
                glide_from = float(dsp.midi_hz(prev.notes[-1])) if legato else None
                for note in e.notes:
                    hz = float(dsp.midi_hz(note + 12 * inst.get("transpose_octaves", 0)))
                    if unison:
                        for side, cents in ((-1, -unison / 2), (1, unison / 2)):
                            y = voice.render(inst, hz, held, self.rng, e.velocity, glide_from=glide_from,
                                             detune_cents=cents)
                            self._place(bus, t0, y * 0.7, pan + side * spread)
                    else:
                        y = voice.render(inst, hz, held, self.rng, e.velocity, glide_from=glide_from)
                        self._place(bus, t0, y, pan)
                prev = e
        return bus

    def _render_drums(self, name, inst):
        """{drum voice: stereo bus} so each drum can have its own pan and sends."""
        kit = inst.get("kit", {})
        takes, buses = {}, {}
        jitter = inst.get("humanize", 0.0)
        for sec in self.sections:
            if name not in sec["play"]:
                continue
            seq = self._sequence(sec["play"][name], self.src["beats"], lambda b, _t: patterns.parse_drums(b),
                                 sec["beats"])
            for off, hits, _ in seq:
                for dv, times in hits.items():
                    if dv not in takes:
                        takes[dv] = drums.render_variants(dv, drums.settings(dv, kit.get(dv)), self.rng)
                        buses[dv] = self._bus()
                    for s, vel in times:
                        beat = off + s
                        if beat >= sec["beats"]:
                            continue
                        take = takes[dv][int(self.rng.integers(drums.VARIANTS))]
                        v = vel * (1.0 + jitter * self.rng.uniform(-1, 1))
                        pan = kit.get(dv, {}).get("pan", 0.0)
                        self._place(buses[dv], self.seconds(sec["start"] + beat), take * v * inst.get("gain", 1.0), pan)
        return buses

    def _fold(self, bus):
        """For a loop: add whatever rings past the end onto the start."""
        if not self.loop:
            return bus
        out = bus[:, : self.length].copy()
        tail = bus[:, self.length :]
        k = 0
        while k < tail.shape[1]:
            n = min(self.length, tail.shape[1] - k)
            out[:, :n] += tail[:, k : k + n]
            k += n
        return out

    def _channel(self, bus, params):
        """A part's own filters, then its echo and reverb sends."""
        bus = self._fold(bus)
        for kind in ("lowpass", "highpass"):
            if params.get(kind):
                bus = dsp.fft_filter(bus, kind, params[kind], circular=self.loop)
        return bus, bus * params.get("echo", 0.0), bus * params.get("reverb", 0.0)

    def render(self):
        """Float stereo samples: a seamless loop, or a one-shot with its natural tail."""
        dry = echo_send = verb_send = None

        def add(bus, params):
            nonlocal dry, echo_send, verb_send
            d, e, r = self._channel(bus, params)
            dry = d if dry is None else dry + d
            echo_send = e if echo_send is None else echo_send + e
            verb_send = r if verb_send is None else verb_send + r

        for name, inst in self.src["instruments"].items():
            if inst.get("kind") == "drums":
                for dv, bus in self._render_drums(name, inst).items():
                    add(bus, inst.get("kit", {}).get(dv, {}))
            else:
                add(self._render_melodic(name, inst), inst)

        out = dry
        ec = self.src.get("echo")
        if ec:
            ir = dsp.echo_ir(self.seconds(ec.get("beats", 0.75)), ec.get("feedback", 0.35))
            wet = dsp.convolve(echo_send, ir, circular=self.loop)[:, : out.shape[1]]
            wet = dsp.fft_filter(wet, "lowpass", ec.get("damping", 4000.0), circular=self.loop)
            out = out + ec.get("return", 0.5) * wet
            verb_send = verb_send + 0.3 * ec.get("return", 0.5) * wet
        rv = self.src.get("reverb")
        if rv:
            ir = dsp.reverb_ir(rv.get("time", 1.6), self.rng, rv.get("predelay", 0.02), rv.get("damping", 5000.0))
            wet = dsp.convolve(verb_send, ir, circular=self.loop)[:, : out.shape[1]]
            out = out + rv.get("return", 0.35) * wet
        out = dsp.fft_filter(out, "highpass", 30.0, order=1, circular=self.loop)
        if self.loop:
            out, _ = master.rotate_to_zero(out)
        else:
            out = master.trim_tail(out)
        return out


def render(source):
    return Track(source).render()
