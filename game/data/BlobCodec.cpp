/*
 * Turns a JSON value into storable text and back. Writing dumps the JSON, wraps it as a serialized
 * string, encrypts that and encodes it as Base64; reading undoes the steps in reverse and stops at
 * the first failure, with a reason that tells which step it was.
 */
#include "data/BlobCodec.h"

#include "data/Base64.h"
#include "data/NrbfCodec.h"
#include "nw/core/JsonLimits.h"

namespace nightwick {

std::string BlobCodec::JsonToBase64String(const nlohmann::ordered_json& json,
                                          const ValueEncryptManager& store) {
  // The replace handler substitutes invalid UTF-8 instead of throwing, so a malformed string does
  // not abort a save.
  const std::string text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return Base64::Encode(store.Encrypt(NrbfCodec::WriteString(text)));
}

bool BlobCodec::Base64StringToJson(std::string_view blob, nlohmann::json& json,
                                   const ValueEncryptManager& store, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string why;
  // Checked before decoding, so an overlong blob costs no buffer.
  if (blob.size() > MAX_BLOB_BYTES) {
    if (error) *error = "longer than " + std::to_string(MAX_BLOB_BYTES) + " bytes";
    return false;
  }
  if (!Base64::Decode(blob, bytes, &why)) {
    if (error) *error = "not Base64: " + why;
    return false;
  }
  std::string text;
  if (!NrbfCodec::ReadString(store.Decrypt(bytes), text, &why)) {
    if (error) *error = "not a serialized text (damaged or scrambled with another key): " + why;
    return false;
  }
  nw::JsonLimits limits;
  limits.maxBytes = MAX_BLOB_BYTES;
  limits.maxDepth = MAX_JSON_DEPTH;
  limits.maxStringBytes = MAX_BLOB_BYTES;
  // Parsed into a local so the caller's json is untouched on failure.
  nlohmann::json parsed;
  if (!nw::ParseJsonWithin(text, limits, parsed, &why)) {
    if (error) *error = why.rfind("not JSON", 0) == 0 ? why : "the JSON is " + why;
    return false;
  }
  json = std::move(parsed);
  return true;
}

}  // namespace nightwick
