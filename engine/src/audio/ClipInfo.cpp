/*
 * Works out how long a sound file lasts from a few small reads. ReadClipLength looks at the first
 * four bytes and passes the open stream to WavLength, which walks the chunks, or to OggLength,
 * which combines the first page with the last. Both readers seek for themselves, so the stream's
 * position on entry does not matter. A missing length always comes with a reason, to which
 * ReadClipLength adds the file's path.
 */
#include "audio/ClipInfo.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace nw::audio {

namespace fs = std::filesystem;

namespace {

// Little-endian whatever the host's byte order: the bytes 44 AC 00 00 give 44100.
uint32_t U32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint64_t U64(const unsigned char* p) {
  return uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32;
}

// Length is the size of the data chunk divided by the byte rate from the format chunk, which
// therefore has to come first. For example, 352800 bytes at 176400 bytes per second last 2
// seconds.
std::optional<double> WavLength(std::ifstream& in, uint64_t fileSize, std::string& error) {
  unsigned char riff[12];
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff + 8, "WAVE", 4) != 0) {
    error = "not a WAVE file";
    return std::nullopt;
  }
  uint32_t byteRate = 0;
  uint64_t pos = 12;
  while (pos + 8 <= fileSize) {
    unsigned char head[8];
    in.seekg(static_cast<std::streamoff>(pos));
    if (!in.read(reinterpret_cast<char*>(head), 8)) break;
    const uint32_t size = U32(head + 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) break;
      byteRate = U32(fmt + 8);
      // Rebuilds a rate left at zero: 44100 frames of 4 bytes give 176400.
      if (byteRate == 0) byteRate = U32(fmt + 4) * U16(fmt + 12);  // sample rate * block align
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (byteRate == 0) {
        error = "WAVE data before its format";
        return std::nullopt;
      }
      // A writer that streamed the file may leave the size unset; the file's end bounds it.
      const uint64_t available = fileSize - (pos + 8);
      const uint64_t bytes = size == 0xFFFFFFFFu || size > available ? available : size;
      return static_cast<double>(bytes) / byteRate;
    }
    // A chunk of 5 bytes moves on by 8 + 5 + 1 = 14. The 64-bit sum keeps a huge size from
    // wrapping and sending the walk backwards.
    pos += 8 + uint64_t(size) + (size & 1);  // chunks are padded to even sizes
  }
  error = "WAVE file without format or data";
  return std::nullopt;
}

std::optional<double> OggLength(std::ifstream& in, uint64_t fileSize, std::string& error) {
  // The first page holds the codec's identification header.
  unsigned char first[28 + 255 + 19];
  in.seekg(0);
  in.read(reinterpret_cast<char*>(first), sizeof first);
  const auto got = static_cast<size_t>(in.gcount());
  // A file shorter than the buffer leaves the stream in a failed state, in which the later seek
  // would do nothing.
  in.clear();
  if (got < 28) {
    error = "Ogg file too short";
    return std::nullopt;
  }
  // Byte 26 counts the entries of the segment table, and the packet starts right after it: at 28
  // for one entry.
  const size_t segments = first[26];
  const size_t packet = 27 + segments;
  double rate = 0;
  uint64_t preSkip = 0;
  if (packet + 16 <= got && first[packet] == 1 && std::memcmp(first + packet + 1, "vorbis", 6) == 0) {
    rate = U32(first + packet + 12);
  } else if (packet + 12 <= got && std::memcmp(first + packet, "OpusHead", 8) == 0) {
    rate = 48000;  // Opus granules always count 48 kHz samples
    // Samples the decoder drops at the start, so they do not count: a granule of 96312 with a
    // pre-skip of 312 gives 96000 / 48000 = 2 seconds.
    preSkip = U16(first + packet + 10);
  } else {
    error = "Ogg stream of an unknown codec";
    return std::nullopt;
  }
  if (rate <= 0) {
    error = "Ogg stream without a sample rate";
    return std::nullopt;
  }
  // The last page's granule position is the stream's length in samples.
  const uint64_t tail = fileSize < 65536 ? fileSize : 65536;
  std::vector<unsigned char> buf(tail);
  in.seekg(static_cast<std::streamoff>(fileSize - tail));
  if (!in.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(tail))) {
    error = "cannot read the end of the Ogg file";
    return std::nullopt;
  }
  if (tail < 14) {
    error = "Ogg file too short";
    return std::nullopt;
  }
  // Searches backwards for the last page. Starting 14 bytes before the end keeps the mark and the
  // 8-byte granule inside the buffer. The index is unsigned, so the loop ends by the break at 0
  // and not by a condition.
  for (size_t i = tail - 14;; --i) {
    if (std::memcmp(buf.data() + i, "OggS", 4) == 0) {
      const uint64_t granule = U64(buf.data() + i + 6);
      // All ones means that no packet ends on this page, so the search goes on to an earlier one.
      if (granule != ~uint64_t(0))
        return static_cast<double>(granule > preSkip ? granule - preSkip : 0) / rate;
    }
    if (i == 0) break;
  }
  error = "Ogg file without a final page";
  return std::nullopt;
}

}  // namespace

std::optional<double> ReadClipLength(const fs::path& file, std::string& error) {
  std::error_code ec;
  const uint64_t size = fs::file_size(file, ec);
  if (ec) {
    error = "cannot open " + file.string() + ": " + ec.message();
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  char magic[4] = {};
  if (!in || !in.read(magic, 4)) {
    error = file.string() + ": empty or unreadable";
    return std::nullopt;
  }
  std::optional<double> length;
  if (std::memcmp(magic, "RIFF", 4) == 0)
    length = WavLength(in, size, error);
  else if (std::memcmp(magic, "OggS", 4) == 0)
    length = OggLength(in, size, error);
  else
    error = "unknown sound format";
  if (!length) error = file.string() + ": " + error;
  return length;
}

}  // namespace nw::audio
