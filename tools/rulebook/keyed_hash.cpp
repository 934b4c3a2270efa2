// SipHash with one compression round per word and three at the end, as
// its authors define it.

#include "tools/rulebook/keyed_hash.h"

#include <cstring>

namespace zelmar {
namespace {

// `bits` must be from 1 to 63; a shift by 64 is undefined, and the rounds only use 13, 16, 17, 21
// and 32.
uint64_t RotateLeft(uint64_t x, int bits) {
  return (x << bits) | (x >> (64 - bits));
}

struct SipState {
  uint64_t v0, v1, v2, v3;

  // One SipRound: two add–rotate–xor halves on (v0, v1) and (v2, v3), then crossed.
  void Round() {
    v0 += v1;
    v1 = RotateLeft(v1, 13);
    v1 ^= v0;
    v0 = RotateLeft(v0, 32);
    v2 += v3;
    v3 = RotateLeft(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = RotateLeft(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = RotateLeft(v1, 17);
    v1 ^= v2;
    v2 = RotateLeft(v2, 32);
  }
};

// The little-endian word of `n` (at most 8) bytes at `bytes`.
uint64_t WordOf(const char* bytes, size_t n) {
  // Byte i lands in bits 8i to 8i+7; with n of zero the word is 0.
  uint64_t word = 0;
  for (size_t i = 0; i < n; ++i) {
    word |= uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  }
  return word;
}

}  // namespace

uint64_t SipHash(std::string_view text, const HashKey& key,
                 int compression_rounds, int final_rounds) {
  SipState s{key.k0 ^ 0x736f6d6570736575ull, key.k1 ^ 0x646f72616e646f6dull,
             key.k0 ^ 0x6c7967656e657261ull, key.k1 ^ 0x7465646279746573ull};
  const auto absorb = [&](uint64_t word) {
    s.v3 ^= word;
    for (int i = 0; i < compression_rounds; ++i) s.Round();
    s.v0 ^= word;
  };
  // The bytes that fill whole 8-byte words; for 13 bytes `whole` is 8, and the last word takes the
  // remaining 5.
  const size_t whole = text.size() / 8 * 8;
  for (size_t at = 0; at < whole; at += 8) absorb(WordOf(text.data() + at, 8));
  // The last word carries the trailing bytes plus the length modulo 256 in its top byte, so "" and
  // a single NUL byte hash differently.
  absorb(WordOf(text.data() + whole, text.size() - whole) |
         uint64_t{static_cast<unsigned char>(text.size())} << 56);
  // Marks the end before the final rounds; the result folds all four state words into one.
  s.v2 ^= 0xff;
  for (int i = 0; i < final_rounds; ++i) s.Round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

uint64_t KeyedHash(std::string_view text, const HashKey& key) {
  return SipHash(text, key, 1, 3);
}

}  // namespace zelmar
