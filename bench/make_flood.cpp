// zelmar-make-flood: two logs of N QSOs with N distinct calls worked, in
// one hour on one band and mode: one whose calls are crafted so that the
// standard library's string hash puts them all in one slot of the checker's
// tables of that many calls (at most half full: 2^17 slots for 40,000),
// which is what a fixed hash would let a hostile log do; one whose calls
// are plain. The checker's benchmark times both.
//
//   zelmar-make-flood N DIR    writes DIR/crafted/flood.log,
//   DIR/plain/flood.log

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// The call numbered `n`: "R" and base-36 digits, a call-like text.
std::string CallOf(uint64_t n) {
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string call = "R";
  do {
    call += kDigits[n % 36];
    n /= 36;
  } while (n != 0);
  return call;
}

// `count` calls whose hashes agree in the low bits that pick a slot of a
// table of them, searched on every core.
std::vector<std::string> CraftedCalls(size_t count) {
  size_t slots = 64;
  while (slots < 2 * (count + 1)) slots *= 2;
  const size_t mask = slots - 1;
  const size_t target = std::hash<std::string_view>()(CallOf(0)) & mask;
  std::vector<std::string> found;
  std::mutex lock;
  std::atomic<bool> done{false};
  std::vector<std::thread> threads;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned t = 0; t < cores; ++t) {
    threads.emplace_back([&, t] {
      for (uint64_t n = t; !done.load(); n += cores) {
        const std::string call = CallOf(n);
        if ((std::hash<std::string_view>()(call) & mask) != target) continue;
        const std::lock_guard<std::mutex> hold(lock);
        if (found.size() < count) found.push_back(call);
        if (found.size() == count) done.store(true);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  return found;
}

bool WriteLog(const std::filesystem::path& folder,
              const std::vector<std::string>& calls) {
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / "flood.log", std::ios::binary | std::ios::trunc);
  out << "START-OF-LOG: 3.0\nCONTEST: ZELMAR TEST\nCALLSIGN: UA1A\n";
  for (const std::string& call : calls) {
    out << "QSO: 7010 CW 2026-05-02 1200 UA1A 599 A01 " << call << " 599 B02\n";
  }
  out << "END-OF-LOG:\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zelmar-make-flood N DIR\n";
    return 2;
  }
  const size_t count = std::stoul(argv[1]);
  std::vector<std::string> plain;
  for (size_t i = 0; i < count; ++i) plain.push_back(CallOf(i * 7919 + 11));
  const std::filesystem::path dir = argv[2];
  if (!WriteLog(dir / "crafted", CraftedCalls(count)) ||
      !WriteLog(dir / "plain", plain)) {
    std::cerr << "zelmar-make-flood: cannot write in " << dir << "\n";
    return 1;
  }
  return 0;
}
