#pragma once
// The MS-NRBF binary object format, limited to what the game stores: one text (the saved blobs) or one
// primitive 32-bit integer or float (in-memory values only). The reader takes exactly what the writer
// writes: the stream header, one record, the end record, nothing else.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nightwick {

/// Writer and strict reader of single-value MS-NRBF streams.
class NrbfCodec {
 public:
  /// Header (17 bytes), string record with object id 1, end record; 24 + n bytes for n UTF-8 bytes
  /// below 128. Ill-formed UTF-8 is replaced by U+FFFD so that every written stream reads back.
  static std::vector<uint8_t> WriteString(std::string_view utf8);
  /// Header, member-primitive-typed Int32 record, end record.
  static std::vector<uint8_t> WriteInt32(int32_t value);
  /// Header, member-primitive-typed Single record, end record.
  static std::vector<uint8_t> WriteSingle(float value);

  /// Reads a stream written by WriteString; false with a reason for anything else (another record type,
  /// a length past the end, an over-long length, ill-formed UTF-8, missing or extra bytes).
  static bool ReadString(std::span<const uint8_t> bytes, std::string& value, std::string* error = nullptr);
  /// Reads a stream written by WriteInt32.
  static bool ReadInt32(std::span<const uint8_t> bytes, int32_t& value, std::string* error = nullptr);
  /// Reads a stream written by WriteSingle.
  static bool ReadSingle(std::span<const uint8_t> bytes, float& value, std::string* error = nullptr);

  /// Size of the stream header record.
  static constexpr size_t HEADER_SIZE = 17;
  static constexpr uint8_t RECORD_HEADER = 0x00;
  static constexpr uint8_t RECORD_STRING = 0x06;     ///< BinaryObjectString
  static constexpr uint8_t RECORD_PRIMITIVE = 0x08;  ///< MemberPrimitiveTyped
  static constexpr uint8_t RECORD_END = 0x0B;        ///< MessageEnd
  static constexpr uint8_t PRIMITIVE_INT32 = 8;
  static constexpr uint8_t PRIMITIVE_SINGLE = 11;
};

}  // namespace nightwick
