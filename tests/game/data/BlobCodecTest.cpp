/*
 * Checks how save records turn into blobs and back. A record is written as JSON, serialized by
 * NrbfCodec::WriteString, encrypted, and encoded as Base64; reading undoes these steps in reverse.
 * Writing and reading share the key held by ValueEncryptManager::Instance(), so a blob can only be
 * read under the key it was written with. The tests on damaged and partial data use Blob(), which
 * sends a chosen text through the same last three steps.
 */
#include "data/BlobCodec.h"

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/Base64.h"
#include "data/HistoryData.h"
#include "data/InventoryData.h"
#include "data/LevelData.h"

namespace nightwick {
namespace {

class BlobTest : public test::DataTest {};

TEST_F(BlobTest, RecordsWriteCompactJsonInFieldOrder) {
  HistoryData h;
  h.Coin = 12;
  h.Boss = 1;
  h.Shadow = 30;
  h.Killed = 2;
  h.ShadowKills = 4;
  // Fields left at zero are written as well, so the text has the same members whatever the values.
  EXPECT_EQ(h.ToJson().dump(),
            R"({"Coin":12,"ShadowKiller":0,"Boss":1,"Shadow":30,"Killed":2,"BossKills":0,"ShadowKills":4})");
  Levels levels;
  levels.UpdateLevel(1, {1, 57});
  levels.UpdateLevel(100, {100, 12});
  EXPECT_EQ(levels.ToJson().dump(), R"({"Data":[{"Level":1,"BestScore":57},{"Level":100,"BestScore":12}]})");
  InventoryData inv;
  inv.Money = 240;
  inv.HerosPossessed = {3, 0};
  EXPECT_EQ(inv.ToJson().dump(), R"({"Money":240,"HerosPossessed":[3,0],"HeroInBattle":0})");
}

TEST_F(BlobTest, BlobIsBase64OfTheScrambledSerializedJson) {
  InventoryData inv;
  inv.Money = 240;
  inv.HerosPossessed = {3, 0};
  const std::string blob = BlobCodec::ObjectToBase64String(inv);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(Base64::Decode(blob, bytes));
  const std::string json = R"({"Money":240,"HerosPossessed":[3,0],"HeroInBattle":0})";
  const auto plain = NrbfCodec::WriteString(json);
  ASSERT_EQ(bytes.size(), plain.size());
  // Rebuilds the bytes by hand to pin the format. The key is serialized with WriteString just like
  // the text, and encryption keeps the length, which the size check above relies on.
  EXPECT_EQ(ValueEncryptManager::encrypt(plain, NrbfCodec::WriteString(test::kTestKey)), bytes);
  EXPECT_EQ(blob.size() % 4, 0u);
}

TEST_F(BlobTest, RoundTripsKeep64BitValues) {
  HistoryData h;
  h.Coin = (int64_t{1} << 31) + 5;
  h.ShadowKiller = INT64_MAX;
  h.Boss = INT64_MIN;
  h.Shadow = 3'000'000'000;
  h.Killed = -1;
  h.BossKills = 1;
  // This is 2^53 + 1; a reader going through a double would return 9007199254740992.
  h.ShadowKills = 9'007'199'254'740'993;  // not exact as a double
  HistoryData back;
  ASSERT_TRUE(BlobCodec::Base64StringToObject(BlobCodec::ObjectToBase64String(h), back));
  EXPECT_EQ(back, h);

  InventoryData inv;
  inv.Money = 5'000'000'000;
  inv.HerosPossessed = {4, 7, 10};
  inv.HeroInBattle = 7;
  InventoryData invBack;
  ASSERT_TRUE(BlobCodec::Base64StringToObject(BlobCodec::ObjectToBase64String(inv), invBack));
  EXPECT_EQ(invBack, inv);

  Levels levels;
  levels.UpdateLevel(3, {3, INT32_MAX});
  levels.UpdateLevel(1, {1, 0});
  Levels levelsBack;
  ASSERT_TRUE(BlobCodec::Base64StringToObject(BlobCodec::ObjectToBase64String(levels), levelsBack));
  EXPECT_EQ(levelsBack, levels);
}

struct DamagedBlob {
  const char* label;
  std::string blob;
  const char* errorPart;
};

// The wrapping is intact whatever the text, so a refusal comes from the JSON inside it.
std::string Blob(const std::string& json) {
  return Base64::Encode(ValueEncryptManager::Instance().Encrypt(NrbfCodec::WriteString(json)));
}

TEST_F(BlobTest, DamagedBlobsAreRefusedAndLeaveTheRecordAlone) {
  // Each case gets about one layer further than the last: Base64, serialized text, JSON, object,
  // member type, range. The last number is 2^64 - 1, beyond int64_t.
  const DamagedBlob cases[] = {
      {"not_base64", "%%%%", "not Base64"},
      {"plain_json", "eyJDb2luIjoxfQ==", "not a serialized text"},
      {"not_json", Blob("{Coin:1"), "not JSON"},
      {"array", Blob("[1,2]"), "not a JSON object"},
      {"text_for_number", Blob(R"({"Coin":"12"})"), "Coin"},
      {"fraction", Blob(R"({"Coin":1.5})"), "Coin"},
      {"too_big", Blob(R"({"Coin":18446744073709551615})"), "out of range"},
  };
  for (const auto& c : cases) {
    HistoryData h;
    // 77 is neither the default nor a value in the cases, so a partial write would show.
    h.Coin = 77;
    std::string error;
    EXPECT_FALSE(BlobCodec::Base64StringToObject(c.blob, h, &error)) << c.label;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.label << ": " << error;
    EXPECT_EQ(h.Coin, 77) << c.label;
  }
}

TEST_F(BlobTest, ABlobScrambledWithAnotherKeyIsRefused) {
  HistoryData h;
  h.Coin = 5;
  const std::string blob = BlobCodec::ObjectToBase64String(h);
  // The key changes only after the blob is written, so writing and reading use different ones.
  ValueEncryptManager::Instance().SetEncryptionKey("another key of 27 letters!!");
  HistoryData back;
  std::string error;
  // Same-length keys share the stream header, so the JSON text itself comes out garbled.
  EXPECT_FALSE(BlobCodec::Base64StringToObject(blob, back, &error));
}

TEST_F(BlobTest, MembersAreReadByNameAndMissingOnesStayDefault) {
  HistoryData h;
  ASSERT_TRUE(BlobCodec::Base64StringToObject(Blob(R"({"Killed":3,"Coin":9,"Extra":true})"), h));
  EXPECT_EQ(h.Coin, 9);
  EXPECT_EQ(h.Killed, 3);
  EXPECT_EQ(h.Boss, 0);
  InventoryData inv;
  ASSERT_TRUE(BlobCodec::Base64StringToObject(Blob(R"({"HerosPossessed":[2,2,5],"Money":-3})"), inv));
  // The repeated 2 is dropped and the order of first appearance stays.
  EXPECT_EQ(inv.HerosPossessed, std::vector<int32_t>({2, 5}));
  EXPECT_EQ(inv.Money, -3);
  std::string error;
  // 3000000000 is above INT32_MAX (2147483647), and one such entry refuses the whole blob although
  // the 1 beside it is valid.
  EXPECT_FALSE(BlobCodec::Base64StringToObject(Blob(R"({"HerosPossessed":[1,3000000000]})"), inv, &error));
}

}  // namespace
}  // namespace nightwick
