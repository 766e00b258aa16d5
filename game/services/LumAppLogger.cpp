/*
 * Appends analytics calls as JSON lines to a local file and parses the numbers for StringToType.
 * The calls build a small object and pass it to sink, which drops it when no path is set or the
 * file is full. The path and both flags are static, so the whole program shares them. SetLocalSink
 * has to come before Init if Init's line is wanted, because Init writes it only once until Reset.
 */
#include "services/LumAppLogger.h"

#include <fstream>
#include <system_error>

namespace nightwick {

namespace {
// At most MAX_TEXT_BYTES of `text`, never cutting a UTF-8 character in two.
std::string Cut(const std::string& text) {
  if (text.size() <= LumAppLogger::MAX_TEXT_BYTES) return text;
  // text[end] is the first byte left out. While it is a continuation byte, the cut moves back: a
  // two-byte character at bytes 199 and 200 is dropped whole, leaving 199 bytes.
  size_t end = LumAppLogger::MAX_TEXT_BYTES;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string_view Trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}
}  // namespace

std::optional<int32_t> LumAppLogger::parseInt(std::string_view text) {
  text = Trimmed(text);
  // from_chars accepts a minus sign but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be used up, so "12abc" fails, and so does 3000000000, which does not fit
  // 32 bits.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<float> LumAppLogger::parseFloat(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0;
  // from_chars ignores the locale, so the decimal point is a dot on every device.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

void LumAppLogger::Init(const std::string& appKey, const std::string& channel) {
  if (_inited) return;
  _inited = true;
  // The key itself stays out of every log: only whether there was one.
  sink({{"call", "Init"}, {"channel", Cut(channel)}, {"appKeySet", !appKey.empty()}});
}

void LumAppLogger::BeginLevel(const std::string& levelName) {
  sink({{"call", "BeginLevel"}, {"level", Cut(levelName)}});
}

void LumAppLogger::EndCurrentLevel(bool success) {
  sink({{"call", "EndCurrentLevel"}, {"success", success}});
}

void LumAppLogger::LogEvent(const std::string& eventName) {
  sink({{"call", "LogEvent"}, {"event", Cut(eventName)}});
}

void LumAppLogger::Collect(const std::string& itemId, int32_t count) {
  sink({{"call", "Collect"}, {"item", Cut(itemId)}, {"count", count}});
}

void LumAppLogger::UserItem(const std::string& itemId, int32_t count) {
  sink({{"call", "UserItem"}, {"item", Cut(itemId)}, {"count", count}});
}

void LumAppLogger::SetLocalSink(std::filesystem::path file) {
  _sink = std::move(file);
  _sinkFull = false;
}

void LumAppLogger::Reset() {
  _inited = false;
  _sink.clear();
  _sinkFull = false;
}

void LumAppLogger::sink(const nw::Json& line) {
  if (_sink.empty() || _sinkFull) return;
  // Texts from outside may hold broken UTF-8: replaced, never thrown over.
  const std::string text = line.dump(-1, ' ', false, nw::Json::error_handler_t::replace);
  std::error_code ec;
  // A file that does not exist yet sets `ec`, which skips the limit, and the open below creates
  // it. The 1 added is the line break.
  const uintmax_t size = std::filesystem::file_size(_sink, ec);
  if (!ec && size + text.size() + 1 > MAX_FILE_BYTES) {
    // Once set, even a shorter line that would still fit is dropped, until SetLocalSink or Reset
    // clears the flag.
    _sinkFull = true;
    nw::Log::Warning("Analytics sink [{0}] reached {1} bytes; no more lines are written", _sink.string(),
                     MAX_FILE_BYTES);
    return;
  }
  // Binary mode keeps the line break at one byte, as the size sum assumes.
  std::ofstream out(_sink, std::ios::app | std::ios::binary);
  if (!out) return;
  out << text << '\n';
}

}  // namespace nightwick
