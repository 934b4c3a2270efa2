// Random sequences of every export, run on the plug-in (through the
// exports, files in memory) and on a plain reference model
// (reference_model.h) side by side. Texts, dates and statuses come from
// small alphabets that hit the equality edges: case, blanks, -0.0, NaN,
// invalid and null statuses, repeats. Every export result, the summary
// text, the call check's message, the problem reports, the Cabrillo log
// and every other file must be equal; the first difference aborts.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "fuzz/fuzz_env.h"
#include "fuzz/reference_model.h"
#include "stats/host_calls.h"
#include "stats/plugin.h"
#include "stats/stats.h"

namespace {

// Calls that differ only by case, by a trailing blank or by being empty, plus one with non-ASCII
// bytes and one with a slash; the plug-in and the model must treat each alike.
const char* const kCalls[] = {"UA1A", "ua1a",      "UA1A ",
                              "",     "R\xC0\x31", "UA9/P"};
const char* const kOwnCalls[] = {"UA3A", "UA3A/P", "", " ua3a "};
// Band names include look-alikes ("020", "3.5") and an empty one, which exercise the band ordering
// in GetResult0.
const char* const kBands[] = {"20", "40", "160", "", "3.5", "020", "10"};
const char* const kModes[] = {"CW", "SSB", "RTTY", "cw", "FM"};
const char* const kExchanges[] = {"A01", " a01 ", "Z03", "X01",
                                  "",    "a 1",   "q18"};
const char* const kReports[] = {"599", "", "5nn"};
const char* const kTexts[] = {"", "x"};
// 14025000 and 14025999 give the same kHz after division by 1000; the last is the largest 32-bit
// unsigned value.
const uint32_t kFrequencies[] = {0, 14025000, 14025999, 7000000, 4294967295u};
// Edge dates: 0.0 and -0.0 compare equal, 46000.5 and one hour later fall in different hours,
// 46000.54 and 46000.55 are 12:57:36 and 13:12:00, 46000.999999 rounds to midnight of the next
// day, and the extremes and 1e7 probe the accepted range.
const double kDates[] = {0.0,      -0.0,     46000.5,   46000.5 + 1.0 / 24,
                         46001.5,  -1.25,    1e7,       46000.999999,
                         46000.54, 46000.55, 2958465.0, -657434.0};
// Status 0 appears three times, so half the picks give a valid date and half one of the other
// statuses.
const int32_t kStatuses[] = {0, 0, 0, 1, 2, 7};

// Picks one element, consuming fuzz bytes for the index; once the bytes run out,
// ConsumeIntegralInRange returns the low end, so the first element.
template <typename T, size_t N>
T Pick(FuzzedDataProvider& in, const T (&array)[N]) {
  return array[in.ConsumeIntegralInRange<size_t>(0, N - 1)];
}

// One date in sixteen has its value replaced by NaN while keeping the picked status, so NaN meets
// both valid and invalid statuses.
zelmar_fuzz::ModelDate Date(FuzzedDataProvider& in) {
  zelmar_fuzz::ModelDate date{Pick(in, kDates), Pick(in, kStatuses)};
  if (in.ConsumeIntegralInRange(0, 15) == 0) {
    date.value = std::numeric_limits<double>::quiet_NaN();
  }
  return date;
}

zelmar_fuzz::ModelQso Qso(FuzzedDataProvider& in) {
  zelmar_fuzz::ModelQso q;
  q.own_call = Pick(in, kOwnCalls);
  q.call = Pick(in, kCalls);
  q.mode = Pick(in, kModes);
  q.rst_sent = Pick(in, kReports);
  q.rst_received = Pick(in, kReports);
  q.exchange_sent = Pick(in, kExchanges);
  q.exchange_received = Pick(in, kExchanges);
  q.text10 = Pick(in, kTexts);
  q.text17 = Pick(in, kTexts);
  q.band = Pick(in, kBands);
  q.time = Date(in);
  q.frequency_hz = Pick(in, kFrequencies);
  return q;
}

// Copies a model QSO into the plug-in's host form field by field; the two text fields become the
// block texts.
stats::HostQso HostOf(const zelmar_fuzz::ModelQso& q) {
  stats::HostQso h;
  h.own_call = q.own_call;
  h.worked_call = q.call;
  h.time = COleDateTime{q.time.value, q.time.status};
  h.frequency_hz = q.frequency_hz;
  h.mode = q.mode;
  h.rst_sent = q.rst_sent;
  h.rst_received = q.rst_received;
  h.exchange_sent = q.exchange_sent;
  h.exchange_received = q.exchange_received;
  h.block_text10 = q.text10;
  h.block_text17 = q.text17;
  h.band = q.band;
  return h;
}

// Prints both sides and aborts, so libFuzzer keeps the input behind the first difference.
[[noreturn]] void Differ(const char* what, const std::string& plugin,
                         const std::string& model) {
  std::fprintf(stderr, "DIFFERENCE in %s\n plug-in: [%s]\n model:   [%s]\n",
               what, plugin.c_str(), model.c_str());
  std::abort();
}

// Integer results are compared as long, so export results and container sizes share one check.
void Same(const char* what, long plugin, long model) {
  if (plugin != model) {
    Differ(what, std::to_string(plugin), std::to_string(model));
  }
}

}  // namespace

// Runs once per process, before any input, so the loaded plug-in also writes to the in-memory
// files.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return zelmar_fuzz::UseFuzzEnv();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // A fresh load: the plug-in's state starts anew, and it and its files
  // are freed before the next input (memory held across inputs looks like
  // a leak to libFuzzer, which then runs every new input twice more).
  struct ClearedFiles {
    // Runs on every return path, so the files and started programs of one input never reach the
    // next.
    ~ClearedFiles() {
      zelmar_fuzz::FuzzEnv().files.clear();
      zelmar_fuzz::FuzzEnv().started.clear();
    }
  } cleared_at_end;
  zelmar_fuzz::ReferenceModel model;
  const std::string first_call = Pick(in, kOwnCalls);
  const int first_flag = in.ConsumeIntegralInRange(0, 1);
  // A new Plugin for each input on the shared in-memory environment, so no store survives from an
  // earlier input; the unique_ptr frees it at the end.
  const std::unique_ptr<stats::Plugin> plugin =
      std::make_unique<stats::Plugin>(&zelmar_fuzz::FuzzEnv());
  // Both sides start from a reset, and the plug-in must report 1 for it.
  Same("reset", plugin->ResetStats(first_call, first_flag), 1);
  model.ResetStats(first_call, first_flag);
  // At most 64 steps per input, stopping early once the bytes run out.
  for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
    // Adding is picked twice as often as any other export (cases 0 and 1), so stores grow enough
    // for removes and checks to find records.
    switch (in.ConsumeIntegralInRange(0, 5)) {
      case 0:
      case 1: {
        const zelmar_fuzz::ModelQso q = Qso(in);
        const stats::HostQso h = HostOf(q);
        Same("AddData0", plugin->AddData(stats::ViewOf(h)), model.AddData(q));
        break;
      }
      case 2: {
        const zelmar_fuzz::ModelQso q = Qso(in);
        const stats::HostQso h = HostOf(q);
        Same("RemoveData0", plugin->RemoveData(stats::ViewOf(h)),
             model.RemoveData(q));
        break;
      }
      case 3: {
        const std::string call = Pick(in, kCalls);
        const std::string mode = Pick(in, kModes);
        const std::string band = Pick(in, kBands);
        const zelmar_fuzz::ModelDate now = Date(in);
        // The plug-in reads the time from the environment, while the model is handed the same
        // value directly.
        zelmar_fuzz::FuzzEnv().now = COleDateTime{now.value, now.status};
        char message[128];
        // Zeroed so that the buffer compares as a terminated string even where the plug-in writes
        // a short message.
        std::memset(message, 0, sizeof message);
        std::string expected;
        const int result = plugin->CheckCall(call, mode, band, message);
        Same("CheckCall0", result,
             model.CheckCall(call, mode, band, now, &expected));
        // The message is compared only on a match, the one case where the model builds one.
        if (result == 0 && expected != message) {
          Differ("CheckCall0's message", message, expected);
        }
        break;
      }
      case 4: {
        int score = 0, expected_score = 0;
        const std::string text = plugin->GetResult(&score);
        const std::string expected = model.GetResult(&expected_score);
        // The text is compared before the score, so a difference in the rows is reported first.
        if (text != expected) Differ("GetResult0", text, expected);
        Same("GetResult0's score", score, expected_score);
        break;
      }
      default: {
        const std::string call = Pick(in, kOwnCalls);
        const int flag = in.ConsumeIntegralInRange(0, 1);
        // Later resets may change the own call and the flag, which changes the report file's name
        // and whether a Cabrillo log is written.
        Same("ResetStats0", plugin->ResetStats(call, flag), 1);
        model.ResetStats(call, flag);
      }
    }
  }
  // Every file, byte for byte.
  if (zelmar_fuzz::FuzzEnv().files != model.files()) {
    // Both maps are written out as name=bytes lines only to show where they differ.
    std::string plugin_files, model_files;
    for (const auto& [name, bytes] : zelmar_fuzz::FuzzEnv().files) {
      plugin_files += name + "=" + bytes + "\n";
    }
    for (const auto& [name, bytes] : model.files()) {
      model_files += name + "=" + bytes + "\n";
    }
    Differ("the files", plugin_files, model_files);
  }
  // The count of programs the plug-in asked the environment to start must equal the model's.
  Same("programs started",
       static_cast<long>(zelmar_fuzz::FuzzEnv().started.size()),
       model.programs_started());
  return 0;
}
