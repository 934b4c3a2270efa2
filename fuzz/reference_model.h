// A plain model of the plug-in, for the differential fuzz target: the rules
// read in the most literal way (a vector of records, linear scans with
// whole-text compares, a full recount per summary, the exchange sort) and
// no code shared with the library. Its files live in a map, as the target's
// in-memory environment keeps the plug-in's.
//
// It covers what the target drives: the exports with the station dialog
// never confirmed (no form: the Cancel path) and no settings file but the
// one the plug-in writes itself.

#ifndef FUZZ_REFERENCE_MODEL_H_
#define FUZZ_REFERENCE_MODEL_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zelmar_fuzz {

struct ModelDate {
  double value;
  int32_t status;
};

struct ModelQso {
  std::string own_call, call, mode, rst_sent, rst_received, exchange_sent,
      exchange_received, text10, text17, band;
  ModelDate time;
  uint32_t frequency_hz;
};

class ReferenceModel {
 public:
  int AddData(const ModelQso& q);
  int RemoveData(const ModelQso& q);
  // Returns 0 and sets `message` on a refusal, else 1.
  int CheckCall(const std::string& call, const std::string& mode,
                const std::string& band, const ModelDate& now,
                std::string* message);
  std::string GetResult(int* score);
  void ResetStats(const std::string& call, int flag);

  // The files, by name with "/" separators.
  const std::map<std::string, std::string>& files() const { return files_; }
  int programs_started() const { return started_ ? 1 : 0; }

 private:
  struct Record {
    std::string call, text10, text17, band, mode, rst_received, rst_sent,
        exchange_received, exchange_sent, key;
    int32_t khz;
    ModelDate time;
  };

  std::vector<Record> records_;
  std::vector<std::string> bands_;
  int last_score_ = 0;
  int flag_ = 0;
  bool started_ = false;
  std::string station_call_;
  std::map<std::string, std::string> files_;
};

}  // namespace zelmar_fuzz

#endif  // FUZZ_REFERENCE_MODEL_H_
