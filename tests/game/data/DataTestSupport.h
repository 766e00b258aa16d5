#pragma once
// Shared set-up: a known scramble key on the process-wide value store and a fresh event center.
#include <gtest/gtest.h>

#include "data/ValueEncryptManager.h"
#include "framework/LumControlCenter.h"

namespace nightwick::test {

inline constexpr const char* kTestKey = "fixed key for the unit test";

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Singleton<ValueEncryptManager>::Destroy();
    ValueEncryptManager::Instance().SetEncryptionKey(kTestKey);
    LumControlCenter::ResetInstance();
  }
  void TearDown() override {
    Singleton<ValueEncryptManager>::Destroy();
    LumControlCenter::ResetInstance();
  }
};

}  // namespace nightwick::test
