/*
 * Packs a recording into a compact byte string, reads it back, and collects the checksums and
 * final state of a run. Encode and Decode handle the same fields in the same order through Writer
 * and Reader, so a change to one needs its match in the other. The bytes are a magic, the body,
 * and a 64-bit hash of everything before it. NoteState has to be called once after each added
 * step, or the number of checksums will not be the one Decode expects.
 */
#include "services/Recording.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace nightwick {

namespace {

constexpr char MAGIC[8] = {'N', 'W', 'R', 'E', 'P', 'L', 'A', 'Y'};
// Both values are stored in recordings, so changing them would misread those already saved.
constexpr uint8_t TEXT_VALUE = 0;
constexpr uint8_t NUMBER_VALUE = 1;

/// Appends little-endian values.
class Writer {
 public:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U16(uint16_t v) { Fixed(v, 2); }
  void U32(uint32_t v) { Fixed(v, 4); }
  void U64(uint64_t v) { Fixed(v, 8); }
  // The exact bits are stored, so a position comes back without rounding.
  void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
  // Seven bits go into each byte, lowest first, and the top bit says that more follow. 300 becomes
  // AC 02.
  void Var(uint32_t v) {
    while (v >= 0x80) {
      U8(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    U8(static_cast<uint8_t>(v));
  }
  void Text(std::string_view s) {
    Var(static_cast<uint32_t>(s.size()));
    out_.append(s);
  }
  std::string& Bytes() { return out_; }

 private:
  void Fixed(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::string out_;
};

/// Reads what Writer wrote; every read past the end or past a limit fails and stays failed.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool Ok() const { return why_.empty(); }
  const std::string& Why() const { return why_; }
  // Only the first reason is kept, as later failures mostly follow from it.
  void Fail(std::string why) {
    if (why_.empty()) why_ = std::move(why);
  }
  size_t Left() const { return in_.size() - at_; }
  // After a failure this returns 0 and does not advance, so callers can read several fields and
  // check Ok once.
  uint8_t U8() {
    if (!Ok() || Left() < 1) {
      Fail("it ends early");
      return 0;
    }
    return static_cast<uint8_t>(in_[at_++]);
  }
  uint16_t U16() { return static_cast<uint16_t>(Fixed(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Fixed(4)); }
  uint64_t U64() { return Fixed(8); }
  float F32() { return std::bit_cast<float>(U32()); }
  uint32_t Var() {
    uint32_t v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      const uint8_t b = U8();
      // The fifth byte has room for only 4 bits (28 + 4 = 32). The comparison also catches a
      // continuation bit there.
      if (shift == 28 && b > 0x0f) break;  // more than 32 bits
      v |= static_cast<uint32_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    Fail("a number is longer than 32 bits");
    return 0;
  }
  std::string Text(size_t limit, const char* what) {
    const uint32_t n = Var();
    // The limit is tested first so that its more exact reason is the one kept. The length is then
    // compared with the bytes left before anything is copied.
    if (n > limit) Fail(std::string(what) + " is longer than " + std::to_string(limit) + " bytes");
    if (!Ok() || n > Left()) {
      Fail("it ends early");
      return {};
    }
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
  }

 private:
  uint64_t Fixed(int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(U8()) << (8 * i);
    return v;
  }
  std::string_view in_;
  size_t at_ = 0;
  std::string why_;
};

// A step's byte: the move (+1), the jump, and its frames when fewer than FRAMES_FOLLOW (else they follow).
constexpr uint32_t FRAMES_FOLLOW = 31;
// `move` has to be -1, 0 or 1 to fit the two low bits. A move of 1 with a jump after 2 frames
// gives 2 + 4 + 16 = 22.
uint8_t StepCode(const Recording::Step& s) {
  return static_cast<uint8_t>((s.move + 1) | (s.jump ? 4 : 0) | (std::min(s.frames, FRAMES_FOLLOW) << 3));
}

}  // namespace

uint64_t Fnv1a64(std::string_view bytes, uint64_t h) {
  for (const char c : bytes) {
    // Without the cast, bytes from 0x80 up would be sign-extended where char is signed, giving
    // another hash there.
    h ^= static_cast<uint8_t>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

uint32_t Recording::State::Checksum() const {
  char bytes[12];
  const uint32_t x = std::bit_cast<uint32_t>(heroX), y = std::bit_cast<uint32_t>(heroY);
  std::memcpy(bytes, &x, 4);
  std::memcpy(bytes + 4, &y, 4);
  std::memcpy(bytes + 8, &score, 4);
  const uint64_t h = Fnv1a64(std::string_view(bytes, sizeof bytes));
  // Folding the upper half into the lower lets all 64 bits affect the result.
  return static_cast<uint32_t>(h ^ (h >> 32));
}

// The test for no steps keeps a starting state from adding a checksum, since 0 is a multiple too.
void Recording::NoteState(const State& state) {
  final = state;
  states.push_back(state);
  // Steps are added before their state: the state after step n is due when n is a multiple.
  if (!steps.empty() && steps.size() % CHECK_EVERY == 0) checksums.push_back(state.Checksum());
}

std::string Recording::Encode() const {
  Writer w;
  w.Bytes().append(MAGIC, sizeof MAGIC);
  w.U16(FORMAT_VERSION);
  // Texts are cut to the limits Decode enforces, so an overlong one is shortened here and not
  // refused on reading.
  w.Text(gameVersion.substr(0, MAX_TEXT_BYTES));
  w.U64(contentHash);
  w.U64(seed);
  w.U32(static_cast<uint32_t>(level));
  w.U32(static_cast<uint32_t>(hero));

  // The count is capped just as the loop below is; the two have to agree or the reader would lose
  // its place.
  w.Var(static_cast<uint32_t>(std::min(metadata.size(), MAX_METADATA)));
  size_t written = 0;
  for (const auto& [key, value] : metadata) {
    if (written++ == MAX_METADATA) break;
    w.Text(key.substr(0, MAX_KEY_BYTES));
    if (const auto* text = std::get_if<std::string>(&value)) {
      w.U8(TEXT_VALUE);
      w.Text(text->substr(0, MAX_TEXT_BYTES));
    } else {
      w.U8(NUMBER_VALUE);
      w.U32(static_cast<uint32_t>(std::get<int32_t>(value)));
    }
  }

  // The input as runs of equal steps: a player holds a direction for many steps at a time.
  w.Var(static_cast<uint32_t>(steps.size()));
  // 120 equal steps of move 1, no jump and 2 frames take two bytes: code 18 and run 120.
  for (size_t i = 0; i < steps.size();) {
    size_t j = i + 1;
    while (j < steps.size() && steps[j] == steps[i]) ++j;
    w.U8(StepCode(steps[i]));
    // Exactly 31 frames are written out too, because 31 in the code byte already means that a
    // number follows.
    if (steps[i].frames >= FRAMES_FOLLOW) w.Var(steps[i].frames);
    w.Var(static_cast<uint32_t>(j - i));
    i = j;
  }
  w.Var(static_cast<uint32_t>(revives.size()));
  for (const Revive& r : revives) {
    w.Var(r.step);
    w.U8(r.byMoney ? 1 : 0);
  }
  w.Var(static_cast<uint32_t>(checksums.size()));
  for (const uint32_t c : checksums) w.U32(c);
  w.F32(final.heroX);
  w.F32(final.heroY);
  w.U32(static_cast<uint32_t>(final.score));
  // The hash is computed before its own bytes are appended, so it covers all the others and has to
  // stay last.
  w.U64(Fnv1a64(w.Bytes()));
  return std::move(w.Bytes());
}

std::optional<Recording> Recording::Decode(std::string_view bytes, std::string_view name,
                                           std::string& error) {
  const std::string prefix = std::string(name) + ": ";
  if (bytes.size() > MAX_FILE_BYTES) {
    error =
        prefix + "larger than " + std::to_string(MAX_FILE_BYTES) + " bytes, the most a recording may hold";
    return std::nullopt;
  }
  // The length comes first, so that the comparison and the cutting off of the last 8 bytes stay
  // within the data.
  if (bytes.size() < sizeof MAGIC + 8 || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) {
    error = prefix + "not a recording of this game";
    return std::nullopt;
  }
  // The check of the whole file first: damage anywhere is refused before anything is believed.
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  Reader tail(bytes.substr(bytes.size() - 8));
  if (tail.U64() != Fnv1a64(body)) {
    error = prefix + "damaged (its check does not match its contents)";
    return std::nullopt;
  }
  Reader r(body.substr(sizeof MAGIC));
  Recording rec;
  const uint16_t format = r.U16();
  // A body too short to hold the format falls through to the damage message at the end.
  if (r.Ok() && format != FORMAT_VERSION) {
    error = prefix + "made in recording format " + std::to_string(format) + ", this game reads format " +
            std::to_string(FORMAT_VERSION);
    return std::nullopt;
  }
  rec.gameVersion = r.Text(MAX_TEXT_BYTES, "the game version");
  rec.contentHash = r.U64();
  rec.seed = r.U64();
  rec.level = static_cast<int32_t>(r.U32());
  rec.hero = static_cast<int32_t>(r.U32());

  const uint32_t entries = r.Var();
  if (entries > MAX_METADATA) r.Fail("more than " + std::to_string(MAX_METADATA) + " metadata entries");
  for (uint32_t i = 0; r.Ok() && i < entries; ++i) {
    std::string key = r.Text(MAX_KEY_BYTES, "a metadata key");
    const uint8_t kind = r.U8();
    if (kind == TEXT_VALUE)
      rec.metadata[key] = r.Text(MAX_TEXT_BYTES, "a metadata text");
    else if (kind == NUMBER_VALUE)
      rec.metadata[key] = static_cast<int32_t>(r.U32());
    else
      r.Fail("a metadata value of unknown kind " + std::to_string(kind));
  }

  const uint32_t count = r.Var();
  if (count > MAX_STEPS) r.Fail("more than " + std::to_string(MAX_STEPS) + " steps");
  // Reserving waits for the limit check, so a wrong count cannot ask for memory beyond MAX_STEPS
  // steps.
  if (r.Ok()) rec.steps.reserve(count);
  while (r.Ok() && rec.steps.size() < count) {
    const uint8_t code = r.U8();
    uint32_t frames = code >> 3;
    if (frames == FRAMES_FOLLOW) {
      frames = r.Var();
      // A number below 31 belongs in the code byte, so it is refused here.
      if (frames < FRAMES_FOLLOW || frames > MAX_FRAMES_BETWEEN)
        r.Fail("a step " + std::to_string(frames) + " frames after the one before (at most " +
               std::to_string(MAX_FRAMES_BETWEEN) + ")");
    }
    const uint32_t run = r.Var();
    if ((code & 3) == 3) r.Fail("a step of unknown input " + std::to_string(code));
    // The loop condition keeps the subtraction from wrapping. With 100 steps announced and 90
    // read, a run of 11 is refused.
    if (run == 0 || run > count - rec.steps.size()) r.Fail("a run of steps past the step count");
    if (!r.Ok()) break;
    // Undoes StepCode: 22 gives move 1, a jump and 2 frames.
    const Step step{static_cast<int8_t>((code & 3) - 1), (code & 4) != 0, frames};
    rec.steps.insert(rec.steps.end(), run, step);
  }

  const uint32_t revives = r.Var();
  if (revives > MAX_REVIVES) r.Fail("more than " + std::to_string(MAX_REVIVES) + " revives");
  for (uint32_t i = 0; r.Ok() && i < revives; ++i) {
    Revive rv;
    rv.step = r.Var();
    rv.byMoney = r.U8() != 0;
    // Several revives may share a step, and one may come right after the last step, where `step`
    // equals `count`.
    if (rv.step > count || (!rec.revives.empty() && rv.step < rec.revives.back().step))
      r.Fail("a revive out of order or past the last step");
    rec.revives.push_back(rv);
  }

  const uint32_t checks = r.Var();
  // Whole division matches NoteState, which adds a checksum only when a full group of CHECK_EVERY
  // steps is complete.
  const uint64_t expected = count / CHECK_EVERY;
  if (r.Ok() && checks != expected)
    r.Fail(std::to_string(checks) + " checksums for " + std::to_string(count) + " steps (" +
           std::to_string(expected) + " expected)");
  if (r.Ok() && r.Left() < uint64_t{checks} * 4) r.Fail("it ends early");
  for (uint32_t i = 0; r.Ok() && i < checks; ++i) rec.checksums.push_back(r.U32());
  rec.final.heroX = r.F32();
  rec.final.heroY = r.F32();
  rec.final.score = static_cast<int32_t>(r.U32());
  if (r.Ok() && r.Left() != 0) r.Fail("it has bytes after its end");
  // One check covers every read above, because a failed Reader stays failed.
  if (!r.Ok()) {
    error = prefix + "damaged (" + r.Why() + ")";
    return std::nullopt;
  }
  return rec;
}

// An empty result means that both match. The version is compared first, so it is the reason given
// when both differ.
std::string Recording::Mismatch(std::string_view version, uint64_t hash) const {
  if (gameVersion != version)
    return "recorded with version " + gameVersion + " of the game; this is version " + std::string(version);
  if (contentHash != hash) return "recorded with other game content (levels, actors or rules changed since)";
  return {};
}

}  // namespace nightwick
