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
        if self.loop:
            # A loop is transformed at exactly its own length; nudge the tempo (by a fraction of a
            # percent, not audible) so that length factors into small primes.
            smooth = dsp.nearest_smooth(self.length)
            self.tempo *= self.length / smooth
            self.length = smooth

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
                if length <= 0 or (length % self.bpb and self.bpb % length):
                    # A miscounted bar would shift everything after it off the beat.
                    raise ValueError("%s: pattern %r is %s beats, not whole bars" % (self.src["name"], name, length))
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

    def _channel(self, params):
        """A part's notes go straight into the shared dry, echo and reverb buses."""
        return [(self._dry, 1.0), (self._echo, params.get("echo", 0.0)), (self._verb, params.get("reverb", 0.0))]

    @staticmethod
    def _place(channel, start_s, y, pan):
        i = int(round(start_s * dsp.SR))
        gl, gr = dsp.pan_gains(pan)
        for bus, send in channel:
            if send <= 0.0:
                continue
            n = min(len(y), bus.shape[1] - i)
            bus[0, i : i + n] += (gl * send) * y[:n]
            bus[1, i : i + n] += (gr * send) * y[:n]

    def _note(self, inst, cache, hz, held, velocity, glide_from, cents=0.0):
        """One note with the part's own filters applied. Parts repeat themselves a lot, so each
        distinct note is rendered once and reused."""
        key = (hz, round(held, 6), velocity, glide_from, cents)
        if key not in cache:
            y = voice.render(inst, hz, held, self.rng, velocity, glide_from=glide_from, detune_cents=cents)
            stages = [(kind, inst[kind]) for kind in ("lowpass", "highpass") if inst.get(kind)]
            cache[key] = dsp.fft_filters(y, stages) if stages else y
        return cache[key]

    def _render_melodic(self, name, inst):
        channel = None
        notes = {}
        gate = inst.get("gate", 0.92)
        pan = inst.get("pan", 0.0)
        unison = inst.get("unison", 0.0)
        spread = inst.get("spread", 0.6)
        for sec in self.sections:
            if name not in sec["play"]:
                continue
            channel = channel or self._channel(inst)
            events = self.part_events(name, inst, sec)
            prev = None
            for e in sorted(events, key=lambda ev: ev.start):
                start_b = sec["start"] + e.start
                t0, t1 = self.seconds(start_b), self.seconds(start_b + e.length)
                held = max(0.01, (t1 - t0) * gate)
                legato = prev is not None and prev.start + prev.length == e.start and len(e.notes) == 1
                glide_from = float(dsp.midi_hz(prev.notes[-1])) if legato else None
                for note in e.notes:
                    hz = float(dsp.midi_hz(note))
                    if unison:
                        for side, cents in ((-1, -unison / 2), (1, unison / 2)):
                            y = self._note(inst, notes, hz, held, e.velocity, glide_from, cents)
                            self._place(channel, t0, y * 0.7, pan + side * spread)
                    else:
                        self._place(channel, t0, self._note(inst, notes, hz, held, e.velocity, glide_from), pan)
                prev = e

    def _render_drums(self, name, inst):
        kit = inst.get("kit", {})
        takes, channels = {}, {}
        jitter = inst.get("humanize", 0.0)
        level = inst.get("gain", 1.0)
        for sec in self.sections:
            if name not in sec["play"]:
                continue
            seq = self._sequence(sec["play"][name], self.src["beats"], lambda b, _t: patterns.parse_drums(b),
                                 sec["beats"])
            for off, hits, _ in seq:
                for dv, times in hits.items():
                    if dv not in takes:
                        takes[dv] = drums.render_variants(dv, drums.settings(dv, kit.get(dv)), self.rng)
                        channels[dv] = self._channel(kit.get(dv, {}))
                    pan = kit.get(dv, {}).get("pan", 0.0)
                    for s, vel in times:
                        beat = off + s
                        if beat >= sec["beats"]:
                            continue
                        take = takes[dv][int(self.rng.integers(drums.VARIANTS))]
                        v = vel * (1.0 + jitter * self.rng.uniform(-1, 1)) * level
                        self._place(channels[dv], self.seconds(sec["start"] + beat), take * v, pan)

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

    def render(self):
        """Float stereo samples: a seamless loop, or a one-shot with its natural tail."""
        self._dry, self._echo, self._verb = self._bus(), self._bus(), self._bus()
        for name, inst in self.src["instruments"].items():
            if inst.get("kind") == "drums":
                self._render_drums(name, inst)
            else:
                self._render_melodic(name, inst)

        # Everything after the notes is linear, so the mix is done in one frequency-domain pass:
        # each bus is transformed once and echo, reverb and the final filter are products.
        # For a loop the transforms are exactly one loop long, which wraps every tail around.
        ec, rv = self.src.get("echo"), self.src.get("reverb")
        irs = []
        if ec:
            irs.append(dsp.echo_ir(self.seconds(ec.get("beats", 0.75)), ec.get("feedback", 0.35)))
        if rv:
            irs.append(dsp.reverb_ir(rv.get("time", 1.6), self.rng, rv.get("predelay", 0.02),
                                     rv.get("damping", 5000.0)))
        if self.loop:
            size = self.length
        else:
            size = dsp.fast_size(self._dry.shape[1] + max([ir.shape[1] for ir in irs], default=0))

        def spectrum(bus):
            return np.fft.rfft(self._fold(bus), size)

        dry, echo_send, verb_send = (spectrum(b) for b in (self._dry, self._echo, self._verb))
        self._dry = self._echo = self._verb = None
        if ec:
            wet = echo_send * np.fft.rfft(irs.pop(0), size) * dsp.filter_response(
                size, [("lowpass", ec.get("damping", 4000.0))])
            wet *= ec.get("return", 0.5)
            dry += wet
            verb_send += 0.3 * wet
        if rv:
            dry += rv.get("return", 0.35) * verb_send * np.fft.rfft(irs.pop(0), size)
        dry *= dsp.filter_response(size, [("highpass", 30.0, 1)])
        out = np.fft.irfft(dry, size)
        if not self.loop:
            out = out[:, : self.length + int(TAIL_SECONDS * dsp.SR)]
        if self.loop:
            out, _ = master.rotate_to_zero(out)
        else:
            out = master.trim_tail(out)
        return out


def render(source):
    return Track(source).render()
