/*
 * Turns a key text into a repeating XOR key stream and applies it to bytes; XOR undoes itself, so
 * one routine both scrambles and unscrambles.
 */
#include "data/ValueEncryptManager.h"

namespace nightwick {

bool ValueEncryptManager::Init() {
  SetEncryptionKey("");
  return true;
}

ValueEncryptManager& ValueEncryptManager::Instance() {
  return *Singleton<ValueEncryptManager>::Instance();
}

void ValueEncryptManager::SetEncryptionKey(std::string_view keyText) {
  // The header and end record belong to the key stream too, so a 27-byte text gives a 51-byte key.
  _encryptKey = NrbfCodec::WriteString(keyText);
}

std::vector<uint8_t> ValueEncryptManager::encrypt(std::span<const uint8_t> bytes,
                                                  std::span<const uint8_t> key) {
  std::vector<uint8_t> out(bytes.begin(), bytes.end());
  if (key.empty()) return out;
  for (size_t i = 0; i < out.size(); ++i) out[i] ^= key[i % key.size()];
  return out;
}

}  // namespace nightwick
