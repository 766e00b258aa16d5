"""Tests of the synthesizer: notation, the loop machinery, loudness and the build tool."""

import json
import shutil
import subprocess
import sys
import tempfile
import unittest
import wave
from fractions import Fraction
from pathlib import Path

import numpy as np

TOOL = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(TOOL))

from nwsynth import dsp, master, measure, music, patterns, sfx  # noqa: E402


class NotationTest(unittest.TestCase):
    def test_note_names(self):
        for name, midi in (("A4", 69), ("C4", 60), ("C#4", 61), ("Db4", 61), ("B3", 59), ("Bb2", 46), ("C-1", 0)):
            with self.subTest(name=name):
                self.assertEqual(dsp.note_number(name), midi)
        for bad in ("H4", "C", "", "C#x"):
            with self.subTest(bad=bad), self.assertRaises(ValueError):
                dsp.note_number(bad)

    def test_melody_lengths_stick_ties_extend_rests_advance(self):
        events, length = patterns.parse_melody("C5:1/2 D5 | r:1 E5:1.5 -:0.5 [C4,G4]:1!", transpose=2)
        self.assertEqual(length, 5)
        got = [(e.start, e.length, e.notes, e.velocity) for e in events]
        self.assertEqual(got, [
            (0, Fraction(1, 2), [74], 0.8),
            (Fraction(1, 2), Fraction(1, 2), [76], 0.8),
            (2, 2, [78], 0.8),
            (4, 1, [62, 69], 1.0),
        ])

    def test_tie_without_note_is_an_error(self):
        with self.assertRaises(ValueError):
            patterns.parse_melody("-:1 C5")

    def test_chord_symbols(self):
        cases = {
            "Am": (9, (0, 3, 7), 9), "F#m7/C#": (6, (0, 3, 7, 10), 1), "G7": (7, (0, 4, 7, 10), 7),
            "Bb": (10, (0, 4, 7), 10), "C/E": (0, (0, 4, 7), 4), "F#m7b5": (6, (0, 3, 6, 10), 6),
        }
        for symbol, want in cases.items():
            with self.subTest(symbol=symbol):
                self.assertEqual(patterns.parse_chord(symbol), want)
        with self.assertRaises(ValueError):
            patterns.parse_chord("Cwhat")

    def test_close_voicing_stays_within_an_octave_of_the_centre(self):
        for symbol in ("C", "F", "G7", "Bbmaj7", "E"):
            tones = patterns.voiced_tones(patterns.parse_chord(symbol), 4, "close", "F4")
            with self.subTest(symbol=symbol):
                self.assertTrue(all(59 <= t < 71 for t in tones), tones)
                self.assertEqual(sorted(t % 12 for t in tones),
                                 sorted((patterns.parse_chord(symbol)[0] + i) % 12 for i in patterns.parse_chord(symbol)[1]))

    def test_rhythm_holds_and_chord_tones(self):
        hits, length = patterns.parse_rhythm("1-.3|x---", steps_per_beat=4)
        self.assertEqual(length, 2)
        self.assertEqual(hits, [(0, Fraction(1, 2), "1"), (Fraction(3, 4), Fraction(1, 4), "3"), (1, 1, "x")])
        chord = patterns.parse_chord("Am/E")
        tones = patterns.voiced_tones(chord, 2, "root")
        self.assertEqual(tones, [45, 48, 52])
        for symbol, want in (("1", [45]), ("3", [52]), ("4", [57]), ("6", [64]), ("0", [33]), ("b", [40]), ("x", tones)):
            with self.subTest(symbol=symbol):
                self.assertEqual(patterns.rhythm_notes(symbol, chord, tones, 2), want)

    def test_drum_steps_and_items(self):
        hits, length = patterns.parse_drums({"kick": "X...x...", "hat": "o.o.", "steps": 4})
        self.assertEqual(length, 2)
        self.assertEqual(hits["kick"], [(0, 1.0), (1, 0.75)])
        self.assertEqual(hits["hat"], [(0, 0.45), (Fraction(1, 2), 0.45)])
        for item, want in (("a", ("a", 0, 1)), ("lead_a+12*2", ("lead_a", 12, 2)), ("b-7", ("b", -7, 1)),
                           ("fill*3", ("fill", 0, 3))):
            with self.subTest(item=item):
                self.assertEqual(patterns.parse_item(item), want)


class SignalTest(unittest.TestCase):
    def test_circular_convolution_is_linear_convolution_folded(self):
        rng = np.random.default_rng(1)
        x = rng.standard_normal((2, 1000))
        ir = rng.standard_normal((2, 300))
        linear = dsp.convolve(x, ir)
        folded = linear[:, :1000].copy()
        folded[:, : linear.shape[1] - 1000] += linear[:, 1000:]
        np.testing.assert_allclose(dsp.convolve(x, ir, circular=True), folded, atol=1e-9)

    def test_envelope_starts_and_ends_silent_and_never_overshoots(self):
        for gate, a, d, s, r in ((0.2, 0.01, 0.05, 0.6, 0.1), (0.002, 0.01, 0.05, 0.6, 0.1), (1.0, 0.3, 0.2, 1.0, 0.5)):
            n = int((gate + r) * dsp.SR)
            env = dsp.adsr(n, gate, a, d, s, r)
            with self.subTest(gate=gate):
                self.assertEqual(env[0], 0.0)
                self.assertEqual(env[-1], 0.0)
                self.assertLessEqual(env.max(), 1.0 + 1e-12)
                self.assertGreaterEqual(env.min(), 0.0)

    def test_oscillators_hold_pitch_and_stay_bounded(self):
        rng = np.random.default_rng(2)
        freq = np.full(dsp.SR, 441.0)
        for wave_name in ("sine", "triangle", "chiptri", "saw", "pulse", "fm"):
            y = dsp.oscillator(wave_name, freq, duty=0.25, rng=rng)
            with self.subTest(wave=wave_name):
                self.assertLess(np.max(np.abs(y)), 3.0)
                spectrum = np.abs(np.fft.rfft(y))
                self.assertEqual(int(np.argmax(spectrum[1:])) + 1, 441)

    def test_smooth_sizes(self):
        for n in (2228211, 2147670, 99991, 1):
            k = dsp.nearest_smooth(n)
            with self.subTest(n=n):
                self.assertLess(abs(k - n) / n, 0.005)
                for p in (2, 3, 5, 7, 11):
                    while k % p == 0:
                        k //= p
                self.assertEqual(k, 1)

    def test_limiter_keeps_peaks_under_the_ceiling_and_leaves_the_rest_alone(self):
        t = np.arange(dsp.SR) / dsp.SR
        x = 0.3 * np.sin(2 * np.pi * 220 * t)
        x[20000:20400] += 1.5 * np.sin(2 * np.pi * 3000 * t[:400])
        ceiling = master.db_to_gain(master.CEILING_DB)
        y = master.limit_peaks(x)
        self.assertLessEqual(np.max(np.abs(y)), ceiling)
        # Only the few milliseconds round the burst are touched.
        np.testing.assert_array_equal(y[:19000], x[:19000])
        np.testing.assert_array_equal(y[21500:], x[21500:])
        quiet = 0.5 * np.sin(2 * np.pi * 440 * t)
        np.testing.assert_array_equal(master.limit_peaks(quiet), quiet)

    def test_circular_limiting_turns_both_sides_of_a_loop_seam_down_alike(self):
        x = np.full(20000, 0.2)
        x[-5:] = 2.0
        y = master.limit_peaks(x, circular=True)
        self.assertLess(y[0], 0.2)
        self.assertAlmostEqual(y[0], y[-6], delta=0.02)
        self.assertEqual(master.limit_peaks(x)[0], 0.2)

    def test_loudness_matching_hits_the_target_under_the_ceiling(self):
        rng = np.random.default_rng(3)
        spiky = rng.standard_normal(dsp.SR) * 0.01
        spiky[::2000] = 0.9  # clicks that would pass the ceiling long before the target is reached
        for kind, trim in (("sfx", 0.0), ("sfx", -6.0), ("music", 0.0)):
            with self.subTest(kind=kind, trim=trim):
                y = master.match_loudness(np.vstack((spiky, spiky)) if kind == "music" else spiky, kind, trim)
                self.assertAlmostEqual(measure.loudness(y, kind), master.TARGETS[kind] + trim, delta=0.1)
                self.assertLessEqual(master.peak_db(y), master.CEILING_DB + 1e-9)

    def test_rotation_keeps_the_loop_and_lands_near_silence(self):
        x = np.sin(np.arange(4410) * 2 * np.pi * 100 / dsp.SR + 0.7)
        rotated, shift = master.rotate_to_zero(x)
        self.assertLess(abs(rotated[0]), 0.01)
        np.testing.assert_array_equal(np.roll(rotated, shift), x)


def tiny_track(**over):
    src = {
        "id": 1, "name": "T", "seed": 5, "tempo": 120, "loop": True,
        "instruments": {
            "bell": {"kind": "melody", "wave": "sine", "env": [0.005, 0.1, 0.8, 1.5], "gain": 0.5, "reverb": 0.3},
            "bass": {"kind": "chords", "wave": "triangle", "octave": 2, "lowpass": 2000},
            "drums": {"kind": "drums", "kit": {"hat": {"pan": 0.4}}},
        },
        "melodies": {"m": "r:6 G#5:2"},
        "chords": {"p": "C:4 G:4"},
        "rhythms": {"r": "1.3."},
        "beats": {"b": {"kick": "X...", "hat": "..x."}},
        "sections": [{"bars": 2, "chords": "p", "play": {"bell": "m", "bass": "r", "drums": "b"}}],
        "reverb": {"time": 1.0, "return": 0.3},
        "echo": {"beats": 0.5, "feedback": 0.3, "return": 0.3},
    }
    src.update(over)
    return src


class TrackTest(unittest.TestCase):
    def test_loop_is_whole_bars_long(self):
        track = music.Track(tiny_track(tempo=133))
        exact = 8 * 60 / 133 * dsp.SR
        self.assertLess(abs(track.length - exact) / exact, 0.005)
        self.assertEqual(track.render().shape, (2, track.length))

    def test_tail_of_the_last_note_rings_on_at_the_start_of_the_loop(self):
        # The only melody note starts two beats before the end; with the bass and drums removed
        # whatever is heard in the first beat can only be its release and reverb wrapping round.
        src = tiny_track()
        src["sections"][0]["play"] = {"bell": "m"}
        out = music.Track(src).render()
        first_beat = out[:, : dsp.SR // 2]
        self.assertGreater(np.max(np.abs(first_beat)), 0.05 * np.max(np.abs(out)))
        # A sine at 831 Hz never moves more than 2*pi*831/44100 (0.12) of its peak per sample;
        # a cut-off tail anywhere round the loop would jump by most of it.
        steps = np.abs(np.diff(out, axis=1, append=out[:, :1]))
        self.assertLess(steps.max(), 0.2 * np.max(np.abs(out)))

    def test_one_shot_fades_to_silence(self):
        out = music.Track(tiny_track(loop=False)).render()
        self.assertEqual(out[0, -1], 0.0)
        self.assertEqual(out[1, -1], 0.0)
        self.assertGreater(out.shape[1], music.Track(tiny_track(loop=False)).length)

    def test_miscounted_bar_is_refused(self):
        src = tiny_track()
        src["melodies"]["m"] = "C5:1 D5:1 E5:1"
        with self.assertRaisesRegex(ValueError, "not whole bars"):
            music.Track(src).render()

    def test_unknown_pattern_is_refused(self):
        src = tiny_track()
        src["sections"][0]["play"]["bell"] = "nope"
        with self.assertRaisesRegex(ValueError, "no pattern"):
            music.Track(src).render()

    def test_same_source_same_samples(self):
        a, b = music.Track(tiny_track()).render(), music.Track(tiny_track()).render()
        np.testing.assert_array_equal(a, b)
        c = music.Track(tiny_track(seed=6)).render()
        self.assertFalse(np.array_equal(a, c))


class EffectTest(unittest.TestCase):
    SOURCE = {
        "id": 3, "name": "X", "seed": 9,
        "layers": [
            {"wave": "pulse", "notes": [["C5", 0.05], ["G5", 0.1]], "env": [0.001, 0.05, 0.5, 0.05]},
            {"wave": "white", "start": 0.05, "dur": 0.05, "lowpass": [8000, 500]},
        ],
        "echo": {"delay": 0.05, "feedback": 0.3, "mix": 0.3},
        "reverb": {"time": 0.3, "mix": 0.2},
    }

    def test_deterministic_and_seeded(self):
        a, b = sfx.render(self.SOURCE), sfx.render(self.SOURCE)
        np.testing.assert_array_equal(a, b)
        c = sfx.render(dict(self.SOURCE, seed=10))
        self.assertFalse(np.array_equal(a, c))

    def test_echo_and_reverb_lengthen_the_sound(self):
        dry = dict(self.SOURCE)
        dry.pop("echo")
        dry.pop("reverb")
        self.assertGreater(len(sfx.render(self.SOURCE)), len(sfx.render(dry)) + 0.2 * dsp.SR)


class MeasureTest(unittest.TestCase):
    def test_loudness_of_reference_tones(self):
        t = np.arange(3 * dsp.SR) / dsp.SR
        tone = np.sin(2 * np.pi * 997 * t)
        # BS.1770: a full-scale 997 Hz sine in one channel of two reads -3.01 LUFS.
        self.assertAlmostEqual(measure.integrated(np.vstack((tone, 0 * tone))), -3.01, delta=0.1)
        # A mono effect plays on both speakers.
        self.assertAlmostEqual(measure.momentary_max(tone), 0.0, delta=0.1)
        # Gating: ten seconds of silence after the tone (6 dB off an ungated mean) count for nothing;
        # only the blocks straddling its end do, a little.
        padded = np.concatenate((tone, np.zeros(10 * dsp.SR)))
        self.assertAlmostEqual(measure.integrated(padded), measure.integrated(tone), delta=0.3)
        # A 40 ms blip counts for its 400 ms block: 10 dB under the same level held.
        self.assertAlmostEqual(measure.momentary_max(tone[: int(0.04 * dsp.SR)]), -10.0, delta=0.3)

    def test_phone_speaker_drop_and_band_share(self):
        t = np.arange(dsp.SR) / dsp.SR
        low, mid = np.sin(2 * np.pi * 100 * t), np.sin(2 * np.pi * 2000 * t)
        self.assertGreater(measure.phone_drop(low, "sfx"), 20.0)
        self.assertLess(measure.phone_drop(mid, "sfx"), 0.1)
        self.assertGreater(measure.band_share(mid, "sfx"), -0.5)
        self.assertLess(measure.band_share(low, "sfx"), -40.0)

    def test_similarity_sees_shape_not_length(self):
        def sweep(a, b, seconds):
            n = int(seconds * dsp.SR)
            return dsp.oscillator("saw", dsp.sweep(n, a, b)) * dsp.adsr(n, seconds, 0.005, 0.1, 0.8, 0.01)

        up = sweep(300, 2400, 0.4)
        self.assertAlmostEqual(measure.similarity(up, up), 1.0, places=9)
        self.assertGreater(measure.similarity(up, sweep(300, 2400, 1.2)), 0.9)
        self.assertLess(measure.similarity(up, sweep(2400, 300, 0.4)), 0.5)
        pairs = measure.closest_pairs({"up": up, "down": sweep(2400, 300, 0.4), "long": sweep(300, 2400, 1.2)})
        self.assertEqual(sorted(pairs[0][1:]), ["long", "up"])


CONTENT = TOOL.parent.parent / "content" / "audio"
# Each hazard and each death must be told apart with eyes closed: the boss, its spells and what they bring.
HAZARDS_AND_DEATHS = ("GAMEPLAY_GHOST_BORN_03", "GAMEPLAY_GHOST_DIE_04", "GAMEPLAY_HERO_DIE_05",
                      "GAMEPLAY_SHADOW_BORN_07", "GAMEPLAY_SHADOW_DIE_10", "GAMEPLAY_GHOST_TEST_17",
                      "GAMEPLAY_BOSS_CURSE_23", "GAMEPLAY_BOSS_SUMMON_24", "GAMEPLAY_SUMMON_WARNING_25",
                      "GAMEPLAY_BAT_26", "GAMEPLAY_FIRE_TRAP_27", "GAMEPLAY_LASER_28", "GAMEPLAY_OBSTACLE_DROP_29")
# A player tells what was picked by ear alone, as strictly.
PICKUPS = ("GAMEPLAY_PICKUP_COIN_06", "GAMEPLAY_PICKUP_TREASURE_08", "GAMEPLAY_PICKUP_SHADOW_KILLER_09",
           "GAMEPLAY_PICKUP_BONUS_GOLD_18", "GAMEPLAY_PICKUP_POWERUP_19", "GAMEPLAY_PICKUP_PORTAL_20",
           "GAMEPLAY_PICKUP_DIAMOND_21", "GAMEPLAY_PICKUP_BONUS_TREASURE_22")
# Every SoundEnum id has a source (the build rule checks the same count).
SOUND_COUNT = 30
MAX_SIMILARITY = 0.75
MAX_SIMILARITY_STRICT = 0.65
MAX_PHONE_DROP_LU = 3.0
MIN_BAND_SHARE_LU = -10.0


class GameAudioTest(unittest.TestCase):
    """The game's own sources, rendered once: the targets docs/audio.md states."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        out = Path(cls.tmp.name) / "assets" / "audio"
        result = subprocess.run([sys.executable, str(TOOL / "build_audio.py"), "--content", str(CONTENT),
                                 "--out", str(out), "--expect-sounds", str(SOUND_COUNT), "--expect-music", "9"],
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise AssertionError(result.stderr)
        manifest = json.loads((out / "manifest.json").read_text())
        cls.sources = {}
        for kind in ("sfx", "music"):
            for path in (CONTENT / kind).glob("*.json"):
                src = json.loads(path.read_text())
                cls.sources[src["name"]] = src
        cls.files = {}
        for kind, label in (("sounds", "sfx"), ("music", "music")):
            for entry in manifest[kind].values():
                with wave.open(str(out.parent / entry["file"])) as w:
                    pcm = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(float) / 32767.0
                    x = pcm.reshape(-1, w.getnchannels()).T
                cls.files[entry["name"]] = (label, x[0] if x.shape[0] == 1 else x)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def effects(self):
        return {name: x for name, (kind, x) in self.files.items() if kind == "sfx"}

    def test_every_file_meets_its_loudness_target_under_the_ceiling(self):
        for name, (kind, x) in self.files.items():
            with self.subTest(name=name):
                target = master.TARGETS[kind] + self.sources[name].get("trim_db", 0.0)
                self.assertAlmostEqual(measure.loudness(x, kind), target, delta=master.TOLERANCE_LU)
                self.assertLessEqual(master.peak_db(x), master.CEILING_DB + 0.01)

    def test_every_effect_survives_a_phone_speaker(self):
        for name, x in self.effects().items():
            with self.subTest(name=name):
                self.assertLessEqual(measure.phone_drop(x, "sfx"), MAX_PHONE_DROP_LU)
                self.assertGreaterEqual(measure.band_share(x, "sfx"), MIN_BAND_SHARE_LU)

    def test_no_two_effects_are_alike(self):
        strict = (HAZARDS_AND_DEATHS, PICKUPS)
        for sim, a, b in measure.closest_pairs(self.effects()):
            bound = MAX_SIMILARITY_STRICT if any(a in g and b in g for g in strict) else MAX_SIMILARITY
            with self.subTest(pair=(a, b)):
                self.assertLessEqual(sim, bound)

    def test_loops_are_seamless(self):
        for name, (kind, x) in self.files.items():
            if kind == "music" and self.sources[name].get("loop", True):
                with self.subTest(name=name):
                    self.assertLess(measure.seam_ratio(x), 1.0)


class BuildToolTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = Path(self.tmp.name)
        (self.root / "content" / "sfx").mkdir(parents=True)
        (self.root / "content" / "music").mkdir(parents=True)
        self.write("sfx/blip_01.json", dict(EffectTest.SOURCE, id=1, name="BLIP_01"))
        self.write("sfx/boop_02.json", dict(EffectTest.SOURCE, id=2, name="BOOP_02", seed=3))
        self.write("music/tune_01.json", tiny_track(name="TUNE_01"))

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, rel, obj):
        (self.root / "content" / rel).write_text(json.dumps(obj))

    def run_tool(self, *extra):
        return subprocess.run(
            [sys.executable, str(TOOL / "build_audio.py"), "--content", str(self.root / "content"),
             "--out", str(self.root / "assets" / "audio"), "--jobs", "1", *extra],
            capture_output=True, text=True)

    def test_manifest_and_wav_formats(self):
        result = self.run_tool("--expect-sounds", "2", "--expect-music", "1")
        self.assertEqual(result.returncode, 0, result.stderr)
        assets = self.root / "assets"
        manifest = json.loads((assets / "audio" / "manifest.json").read_text())
        self.assertEqual(sorted(manifest["sounds"]), ["1", "2"])
        self.assertEqual(manifest["music"]["1"]["file"], "audio/music/tune_01.wav")
        self.assertEqual(manifest["sounds"]["2"]["name"], "BOOP_02")
        for kind, channels in (("sounds", 1), ("music", 2)):
            for entry in manifest[kind].values():
                with self.subTest(file=entry["file"]), wave.open(str(assets / entry["file"])) as w:
                    self.assertEqual((w.getnchannels(), w.getsampwidth(), w.getframerate()), (channels, 2, 44100))
                    self.assertAlmostEqual(w.getnframes() / 44100, entry["length"], places=2)
                    pcm = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
                    peak = np.max(np.abs(pcm)) / 32767
                    self.assertLess(peak, 10 ** (-2.9 / 20))
                    self.assertGreater(peak, 10 ** (-12 / 20))
        first = (assets / "audio" / "music" / "tune_01.wav").read_bytes()
        self.assertEqual(self.run_tool().returncode, 0)
        self.assertEqual((assets / "audio" / "music" / "tune_01.wav").read_bytes(), first)

    @unittest.skipUnless(shutil.which("oggenc"), "needs oggenc (vorbis-tools)")
    def test_music_as_ogg_vorbis(self):
        result = self.run_tool("--ogg", shutil.which("oggenc"))
        self.assertEqual(result.returncode, 0, result.stderr)
        audio = self.root / "assets" / "audio"
        manifest = json.loads((audio / "manifest.json").read_text())
        self.assertEqual(manifest["music"]["1"]["file"], "audio/music/tune_01.ogg")
        self.assertEqual(manifest["sounds"]["1"]["file"], "audio/sfx/blip_01.wav", "effects stay WAV")
        ogg = (audio / "music" / "tune_01.ogg").read_bytes()
        self.assertEqual(ogg[:4], b"OggS")
        self.assertIn(b"vorbis", ogg[:64])
        self.assertFalse((audio / "music" / "tune_01.wav").exists(), "no WAV beside it")
        self.assertEqual(self.run_tool("--ogg", shutil.which("oggenc")).returncode, 0)
        self.assertEqual((audio / "music" / "tune_01.ogg").read_bytes(), ogg, "same sources, same bytes")

    def test_missing_id_fails_the_build(self):
        result = self.run_tool("--expect-sounds", "3")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("3", result.stderr)

    def test_source_must_be_named_after_its_identifier(self):
        self.write("sfx/wrong.json", dict(EffectTest.SOURCE, id=5, name="RIGHT_05"))
        result = self.run_tool()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("right_05.json", result.stderr)

    def test_duplicate_id_fails(self):
        self.write("sfx/again_01.json", dict(EffectTest.SOURCE, id=1, name="AGAIN_01"))
        result = self.run_tool()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("already used", result.stderr)


if __name__ == "__main__":
    unittest.main()
