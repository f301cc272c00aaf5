// A running 64-bit digest (FNV-1a) of program state, for demo checkpoints
// and tests that compare whole runs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class StateDigest {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
      Value ^= p[i];
      Value *= 0x100000001b3ull;
    }
  }
  // Plain values and arrays of them by their bytes, strings by their text.
  template <typename... T>
  void Add(const T&... values) {
    (One(values), ...);
  }
  uint64_t Result() const { return Value; }

 private:
  template <typename T>
  void One(const T& value) {
    Bytes(&value, sizeof value);
  }
  void One(const std::string& text) {
    One(uint64_t(text.size()));
    Bytes(text.data(), text.size());
  }
  uint64_t Value = 0xcbf29ce484222325ull;
};
