// The shipped 32-bit DLL called as the host calls it. The host is built by
// another compiler, which keeps the stack 4-byte aligned and no more, and
// relies on the C calling convention to the letter: EBX, ESI, EDI and EBP
// kept, the arguments left for the caller to remove, the x87 control word
// and the direction flag as they were. i686_call_thunk.S enters every
// export with the stack at 4, 8 and 12 modulo 16 and checks all of that;
// the results and the files must equal those of an ordinary call.
//
// What keeps the DLL safe: it is built for plain i686 (no -msse), so GCC
// emits no aligned SSE moves that would fault on such a stack, and it never
// assumes more than 4-byte alignment. A build that did (-msse2 -mfpmath=sse,
// or -mstackrealign dropped where SSE is on) would fail here.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "stats/stats.h"
#include "stats/test_support/temp_dir.h"
#include "tests/windows/window_tools.h"

#if defined(__i386__)

extern "C" uint32_t zelmar_call_as_host(void* function, const uint32_t* words,
                                        uint32_t word_count,
                                        uint32_t entry_remainder);
extern "C" uint32_t zelmar_thunk_state[11];
extern "C" void zelmar_bad_clobbers_ebx();
extern "C" void zelmar_bad_removes_argument();
extern "C" void zelmar_bad_leaves_direction();
extern "C" void zelmar_bad_changes_rounding();

namespace {

using stats::testing::ReadBytes;

// Returns what the last thunk call broke of the convention, entering at
// `remainder` modulo 16: "" when nothing.
std::string ConventionBroken(uint32_t remainder) {
  const uint32_t* s = zelmar_thunk_state;
  std::string broken;
  if (s[0] != 0x11111111u) broken += " EBX";
  if (s[1] != 0x22222222u) broken += " ESI";
  if (s[2] != 0x33333333u) broken += " EDI";
  if (s[3] != 0x44444444u) broken += " EBP";
  if (s[5] != s[4]) broken += " stack";  // the caller removes the arguments
  if (s[4] % 16 != (remainder + 4) % 16) broken += " thunk-alignment";
  if ((s[7] & 0xffff) != (s[6] & 0xffff)) broken += " x87-control";
  if ((s[8] & 0x400) != 0) broken += " direction-flag";
  return broken;
}

// A call's arguments as the words the host pushes, first argument first.
class Words {
 public:
  Words& Ptr(const void* p) {
    words_.push_back(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)));
    return *this;
  }
  Words& Int(int32_t i) {
    words_.push_back(static_cast<uint32_t>(i));
    return *this;
  }
  Words& Double(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    words_.push_back(static_cast<uint32_t>(bits));
    words_.push_back(static_cast<uint32_t>(bits >> 32));
    return *this;
  }
  Words& Texts(int count, const char* text) {
    for (int i = 0; i < count; ++i) Ptr(text);
    return *this;
  }
  const std::vector<uint32_t>& words() const { return words_; }

 private:
  std::vector<uint32_t> words_;
};

constexpr const char* kFill = "-";

struct Qso {
  const char* call;
  double time;
  const char* mode;
  const char* received;
};

// The exports as one caller reaches them: directly, or through the thunk
// with the stack at `remainder` modulo 16 on entry (0: directly).
class Caller {
 public:
  Caller(HMODULE dll, uint32_t remainder) : dll_(dll), remainder_(remainder) {}

  int AddData(const Qso& q) {
    COleDateTime time{q.time, COleDateTime::kValid};
    COleDateTime other{0.0, COleDateTime::kValid};
    if (remainder_ == 0) {
      return Export<decltype(&AddData0)>("AddData0")(
          "UA3A", q.call, &time, &other, &other, &other, 0, 14025000, q.mode,
          "599", "579", "B05", q.received, kFill, kFill, kFill, kFill, kFill,
          kFill, kFill, kFill, kFill, "t10", 0, 0, 0, 0.0, 0.0, kFill, "t17",
          kFill, "20", kFill);
    }
    Words w;
    w.Ptr("UA3A").Ptr(q.call).Ptr(&time).Ptr(&other).Ptr(&other).Ptr(&other);
    w.Int(0).Int(14025000).Ptr(q.mode).Ptr("599").Ptr("579").Ptr("B05");
    w.Ptr(q.received).Texts(9, kFill).Ptr("t10").Int(0).Int(0).Int(0);
    w.Double(0.0).Double(0.0).Ptr(kFill).Ptr("t17").Ptr(kFill).Ptr("20");
    w.Ptr(kFill);
    return static_cast<int>(Call("AddData0", w));
  }

  int CheckCall(const char* call, char* message) {
    char unused[8] = "";
    if (remainder_ == 0) {
      return Export<decltype(&CheckCall0)>("CheckCall0")(
          call, 0, 0, "CW", kFill, kFill, kFill, kFill, kFill, kFill, kFill,
          kFill, kFill, kFill, 0, 0, 0, 0.0, 0.0, kFill, kFill, kFill, kFill,
          kFill, "20", kFill, unused, message);
    }
    Words w;
    w.Ptr(call).Int(0).Int(0).Ptr("CW").Texts(10, kFill).Int(0).Int(0).Int(0);
    w.Double(0.0).Double(0.0).Texts(5, kFill).Ptr("20").Ptr(kFill);
    w.Ptr(unused).Ptr(message);
    return static_cast<int>(Call("CheckCall0", w));
  }

  std::string GetResult(int* score) {
    if (remainder_ == 0) {
      return Export<decltype(&GetResult0)>("GetResult0")(score);
    }
    return reinterpret_cast<const char*>(
        Call("GetResult0", Words().Ptr(score)));
  }

  int ResetStats(int flag) {
    COleDateTime other{0.0, COleDateTime::kValid};
    if (remainder_ == 0) {
      return Export<decltype(&ResetStats0)>("ResetStats0")(
          kFill, flag, "UA3A", &other, &other, kFill, kFill, kFill, kFill,
          kFill, kFill, kFill, kFill, kFill, kFill, 0, 0, 0, 0.0, 0.0, kFill,
          kFill, kFill);
    }
    Words w;
    w.Ptr(kFill).Int(flag).Ptr("UA3A").Ptr(&other).Ptr(&other);
    w.Texts(10, kFill).Int(0).Int(0).Int(0).Double(0.0).Double(0.0);
    w.Texts(3, kFill);
    return static_cast<int>(Call("ResetStats0", w));
  }

 private:
  template <typename F>
  F Export(const char* name) {
    return reinterpret_cast<F>(
        reinterpret_cast<void*>(GetProcAddress(dll_, name)));
  }

  uint32_t Call(const char* name, const Words& w) {
    void* function = reinterpret_cast<void*>(GetProcAddress(dll_, name));
    const uint32_t result = zelmar_call_as_host(
        function, w.words().data(), static_cast<uint32_t>(w.words().size()),
        remainder_);
    EXPECT_EQ(ConventionBroken(remainder_), "") << name;
    return result;
  }

  HMODULE dll_;
  uint32_t remainder_;
};

// One contest run through `caller`, in a folder of its own: the station
// dialog confirmed, QSOs accepted, rejected and repeated, the tour check
// with its message, and the score with the Cabrillo log. Returns everything
// the run gave back or left on disk.
// `today` is the time of most QSOs: now, so that the tour check sees them.
std::string ContestRun(Caller& caller, double today) {
  stats::testing::ScopedWorkDir dir;
  CreateDirectoryA("Plugins", nullptr);
  std::string transcript;
  int reset = 0;
  std::thread host([&] { reset = caller.ResetStats(1); });
  if (HWND dialog =
          zelmar_test::WaitForWindow("#32770", "ZELMAR TEST", 20000)) {
    SetDlgItemTextA(dialog, 1007 /* IDC_NAME */, "Ivan");
    PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  } else {
    ADD_FAILURE() << "the station dialog did not appear";
  }
  host.join();
  transcript += "reset " + std::to_string(reset) + "\n";

  const Qso qsos[] = {
      {"RA1AA", today, "CW", "A01"},   {"RA1AB", today, "SSB", " b19 "},
      {"RA1AC", today, "RTTY", "X01"}, {"RA1AD", today, "FM", "A01"},
      {"RA1AA", today, "CW", "A01"},  // an exact repeat
      {"RA1AE", 46000.25, "CW", ""},
  };
  for (const Qso& q : qsos) {
    transcript += "add " + std::to_string(caller.AddData(q)) + "\n";
  }
  char message[128 + 8];
  std::memset(message, 'x', sizeof message);
  transcript += "check " + std::to_string(caller.CheckCall("RA1AA", message));
  transcript += " " + std::string(message) + "\n";
  transcript += "check " + std::to_string(caller.CheckCall("RA9ZZ", message));
  int score = 0;
  transcript += "\n" + caller.GetResult(&score);
  transcript += "\nscore " + std::to_string(score) + "\n";
  for (const char* file : {"UA3A-ubn.txt", "UA3A.cbr", "Plugins/LUMKA.ini"}) {
    transcript += std::string(file) + ":\n" + ReadBytes(file);
  }
  return transcript;
}

// The checks themselves: callees that break the convention are caught.
TEST(HostConditionsTest, TheThunkSeesABrokenConvention) {
  struct Case {
    void (*function)();
    uint32_t words;
    const char* broken;
  };
  for (const Case& c :
       {Case{&zelmar_bad_clobbers_ebx, 0, " EBX"},
        Case{&zelmar_bad_removes_argument, 1, " stack"},
        Case{&zelmar_bad_leaves_direction, 0, " direction-flag"},
        Case{&zelmar_bad_changes_rounding, 0, " x87-control"}}) {
    const uint32_t argument = 7;
    uint16_t control;
    asm volatile("fnstcw %0" : "=m"(control));
    zelmar_call_as_host(reinterpret_cast<void*>(c.function), &argument, c.words,
                        8);
    asm volatile("cld\n\tfldcw %0" : : "m"(control));  // undo the damage
    EXPECT_EQ(ConventionBroken(8), c.broken);
  }
}

TEST(HostConditionsTest, EveryStackAlignmentGivesTheSameRun) {
  HMODULE dll = LoadLibraryA(STATS_DLL);
  ASSERT_NE(dll, nullptr) << STATS_DLL;
  SYSTEMTIME now;
  GetSystemTime(&now);
  double today = 0;
  SystemTimeToVariantTime(&now, &today);
  Caller direct(dll, 0);
  const std::string expected = ContestRun(direct, today);
  EXPECT_NE(expected.find("score -1\n"), std::string::npos) << expected;
  EXPECT_NE(expected.find("NAME: Ivan\r\n"), std::string::npos) << expected;
  for (uint32_t remainder : {4u, 8u, 12u}) {
    Caller host(dll, remainder);
    EXPECT_EQ(ContestRun(host, today), expected)
        << "entry at " << remainder << " modulo 16";
  }
  FreeLibrary(dll);
}

}  // namespace

#else  // the 64-bit build

namespace {

TEST(HostConditionsTest, TheThunkSeesABrokenConvention) {
  GTEST_SKIP() << "32-bit only: the host is a 32-bit program";
}

TEST(HostConditionsTest, EveryStackAlignmentGivesTheSameRun) {
  GTEST_SKIP() << "32-bit only: x86-64 has one calling convention, and its "
                  "16-byte stack alignment is the compiler's own";
}

}  // namespace

#endif
