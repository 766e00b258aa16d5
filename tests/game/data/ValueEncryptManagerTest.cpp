/*
 * Exercises the process-wide value store, which keeps values as serialized bytes XORed with a
 * repeating key stream. The fixture destroys the singleton and sets a known key before each test,
 * so values and keys do not carry over. The tests go from typed round trips through missing keys,
 * wrong types and changed keys down to the raw scrambling and the serializer.
 */
#include "data/ValueEncryptManager.h"

#include <gtest/gtest.h>

#include <random>

namespace nightwick {
namespace {

class StoreTest : public ::testing::Test {
 protected:
  // A fresh process-wide store per test, keyed before use.
  static ValueEncryptManager& Fresh() {
    Singleton<ValueEncryptManager>::Destroy();
    ValueEncryptManager::Instance().SetEncryptionKey("a test key of 27 characters");
    return ValueEncryptManager::Instance();
  }
  void TearDown() override { Singleton<ValueEncryptManager>::Destroy(); }
  // Initialized while the fixture is constructed, so no SetUp() is needed. Destroying the
  // singleton leaves this reference dangling; a test that does so must call Instance() again.
  ValueEncryptManager& store = Fresh();
};

TEST_F(StoreTest, WholeNumbersReadBack) {
  for (int32_t v : {0, 123456789, -123456789, INT32_MIN, INT32_MAX}) {
    store.SetValue("k", v);
    // The default, 42, is not among the stored values, so falling back to it would be noticed.
    EXPECT_EQ(store.GetValue("k", int32_t{42}), v);
  }
}

TEST_F(StoreTest, FloatsReadBackExactly) {
  for (float v : {0.0f, 0.123456f, -123456.125f, -0.0f}) {
    ValueEncryptManager::SetFloatValue("f", v);
    EXPECT_EQ(ValueEncryptManager::FloatValue("f", 9.0f), v);
  }
}

TEST_F(StoreTest, TextsReadBack) {
  for (const std::string& v : {std::string(), std::string("012345678901234567890123456789")}) {
    ValueEncryptManager::SetStringValue("s", v);
    EXPECT_EQ(ValueEncryptManager::StringValue("s", "fallback"), v);
  }
}

TEST_F(StoreTest, ObjectsReadBack) {
  const nlohmann::json obj = {{"Money", 5'000'000'000}, {"List", {1, 2}}};
  ValueEncryptManager::SetObjectValue("o", obj);
  EXPECT_EQ(ValueEncryptManager::ObjectValue("o"), obj);
}

TEST_F(StoreTest, KeysNeverStoredGiveTheDefault) {
  EXPECT_FALSE(store.HasKey("never"));
  EXPECT_EQ(ValueEncryptManager::IntValue("never", -7), -7);
  EXPECT_EQ(ValueEncryptManager::StringValue("never", "d"), "d");
  EXPECT_EQ(ValueEncryptManager::ObjectValue("never"), nullptr);
}

TEST_F(StoreTest, ReadingAsAnotherTypeFailsLoudly) {
  store.SetValue("n", int32_t{5});
  // The type of the default selects how the bytes are read. A mismatch throws and does not return
  // the default.
  EXPECT_THROW(store.GetValue("n", std::string()), ValueDecodeError);
  EXPECT_THROW(store.GetValue("n", 0.0f), ValueDecodeError);
}

TEST_F(StoreTest, AnotherKeyStreamDoesNotReadTheValues) {
  store.SetValue("s", std::string("secret"));
  // Key streams share their stream header, so another key garbles the text or breaks the stream.
  for (const char* other : {"the same length as the firs", "a different length"}) {
    store.SetEncryptionKey(other);
    bool failed = false;
    std::string got;
    try {
      got = store.GetValue("s", std::string());
    } catch (const ValueDecodeError&) {
      failed = true;
    }
    EXPECT_TRUE(failed || got != "secret") << other;
  }
  // Changing the key does not rewrite stored values, so the original key reads them again.
  store.SetEncryptionKey("a test key of 27 characters");
  EXPECT_EQ(store.GetValue("s", std::string()), "secret");
}

TEST_F(StoreTest, KeyStreamIsTheSerializedKeyText) {
  EXPECT_EQ(store.KeyStream(), NrbfCodec::WriteString("a test key of 27 characters"));
  EXPECT_EQ(store.KeyStream().size(), 24u + 27);
  Singleton<ValueEncryptManager>::Destroy();
  EXPECT_FALSE(ValueEncryptManager::Instance().KeyStream().empty());  // never empty, even unconfigured
}

TEST_F(StoreTest, ScramblingTwiceRestoresTheInput) {
  std::mt19937 rng(7);
  // The key stream is 51 bytes long, so 50, 51 and 52 test the sizes around the point where it
  // starts over.
  for (size_t n : {0, 1, 50, 51, 52, 1000}) {
    std::vector<uint8_t> input(n);
    for (auto& b : input) b = static_cast<uint8_t>(rng());
    const auto once = store.Encrypt(input);
    ASSERT_EQ(once.size(), n);
    // The key stream begins with zero bytes (the stream header), so only longer inputs must change.
    if (n >= 50) {
      EXPECT_NE(once, input);
    }
    EXPECT_EQ(store.Decrypt(once), input);
  }
}

TEST_F(StoreTest, ScrambleIsRepeatingKeyXor) {
  const std::vector<uint8_t> key = {0x01, 0x02, 0x04};
  const std::vector<uint8_t> in = {0x10, 0x10, 0x10, 0x10, 0x10};
  // The key repeats after three bytes: 0x10 XOR 0x01, 0x02 and 0x04 gives 0x11, 0x12 and 0x14,
  // then 0x11 and 0x12 again.
  EXPECT_EQ(ValueEncryptManager::encrypt(in, key), std::vector<uint8_t>({0x11, 0x12, 0x14, 0x11, 0x12}));
  EXPECT_EQ(ValueEncryptManager::decrypt(ValueEncryptManager::encrypt(in, key), key), in);
}

TEST_F(StoreTest, DecoysAreKeptOnlyWhileEnabled) {
  store.SetValue("a", int32_t{1});
  EXPECT_EQ(store.FakeValueCount(), 1u);
  store.EnableFakeValue(false);
  store.SetValue("b", int32_t{2});
  // Disabling stops new decoys but keeps the one already made.
  EXPECT_EQ(store.FakeValueCount(), 1u);
  EXPECT_TRUE(store.HasKey("b"));
}

TEST(ValueSerializer, NoBytesReadAsTheDefault) {
  int32_t i = 5;
  std::string s = "x";
  // Empty input counts as success and resets the value, so the 5 and "x" set above must be gone.
  EXPECT_TRUE(ValueEncryptManager::ValueFromByteArray({}, i));
  EXPECT_TRUE(ValueEncryptManager::ValueFromByteArray({}, s));
  EXPECT_EQ(i, 0);
  EXPECT_EQ(s, "");
}

}  // namespace
}  // namespace nightwick
