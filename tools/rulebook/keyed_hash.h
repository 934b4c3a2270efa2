// The hash of the checker's tables of call signs and tours: SipHash-1-3
// under a key drawn at random for each run. Calls crafted to collide under
// one fixed hash (a log of 40,000 of them) would make every lookup walk one
// long chain; under a key nobody knows in advance, none can be crafted.

#ifndef TOOLS_RULEBOOK_KEYED_HASH_H_
#define TOOLS_RULEBOOK_KEYED_HASH_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zelmar {

struct HashKey {
  // A fixed key, for tests and for a caller without randomness: the
  // results never depend on the key, only the speed against crafted calls.
  uint64_t k0 = 0x0706050403020100ull, k1 = 0x0f0e0d0c0b0a0908ull;
};

// SipHash-c-d of `text` under `key`, with c `compression_rounds` and d
// `final_rounds`.
uint64_t SipHash(std::string_view text, const HashKey& key,
                 int compression_rounds, int final_rounds);

// SipHash-1-3 of `text` under `key`: fast on short texts, and enough for a
// table whose key stays secret.
uint64_t KeyedHash(std::string_view text, const HashKey& key);

// KeyedHash as a hasher of the standard containers.
struct KeyedHasher {
  HashKey key;
  size_t operator()(std::string_view text) const {
    return static_cast<size_t>(KeyedHash(text, key));
  }
  size_t operator()(const std::string& text) const {
    return (*this)(std::string_view(text));
  }
};

}  // namespace zelmar

#endif  // TOOLS_RULEBOOK_KEYED_HASH_H_
