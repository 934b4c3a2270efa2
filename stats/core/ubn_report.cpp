// The report is a text-mode file: every line feed, those inside the host's
// texts included, reaches the disk as CR LF. The conversion is made here
// and the bytes written as they are, so that the Linux and Windows builds
// leave the same bytes on disk.

#include "stats/core/ubn_report.h"

#include "stats/core/kda_codes.h"
#include "stats/core/text.h"

namespace stats {

std::string SafeFileName(std::string_view call) {
  std::string name(call);
  for (char& c : name) {
    if (IsControl(c) || c == '/' || c == '\\' || c == ':' || c == '*' ||
        c == '?' || c == '"' || c == '<' || c == '>' || c == '|') {
      c = '_';
    }
  }
  return name;
}

std::string ReportFileName(std::string_view call) {
  return SafeFileName(call) + "-ubn.txt";
}

std::string TextModeBytes(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(c);
  }
  return bytes;
}

void StartReport(Env& env, std::string_view call) {
  std::string header = "Zelmar Test UBN file ";
  header.append(call).append("\n\n");
  env.WriteFile(ReportFileName(call), TextModeBytes(header));
}

std::string ProblemLine(const QsoInput& q, std::string_view date_field,
                        Problem problem) {
  std::string line = "QSO: " + std::to_string(q.frequency_hz / 1000);
  for (std::string_view piece :
       {q.mode, date_field, q.own_call, q.rst_sent, q.exchange_sent,
        q.worked_call, q.rst_received, q.exchange_received}) {
    line.append("  ").append(piece);
  }
  switch (problem) {
    case Problem::kNoTestMode:
      line.append(" No Test mode \n");
      break;
    case Problem::kNoExchange:
      line.append("No RX number\n");
      break;
    case Problem::kNotKdaCode:
      line.append("  ").append(NormaliseExchange(q.exchange_received));
      line.append(" KDA Code  is not acceptable \n");
      break;
  }
  return TextModeBytes(line);
}

}  // namespace stats
