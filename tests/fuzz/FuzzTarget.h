#pragma once
// One reader of outside data under test: a libFuzzer entry point. Built with clang's libFuzzer
// (scripts/fuzz, the libfuzzer preset) it fuzzes; built with ReplayMain.cpp in the normal build it
// replays the seed corpus as a regression test. A finding aborts (a crash, a sanitizer report, or a
// broken round trip below).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

/// The input as text.
inline std::string_view FuzzText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// Stops with a message when a property of the reader does not hold.
inline void FuzzCheck(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
