/*
 * Turns one log's bytes, or one file, into an Acceptance. A Cabrillo refusal gives only its error;
 * otherwise the log is accepted with its call, category and claim, and recounted under a hash key.
 * AcceptLogFile reads the file through the Env and draws the key from it, then leaves the checking
 * to AcceptLogBytes. Warnings come in order: the reader's own, then each QSO line that does not
 * count, then a missing or differing claimed score.
 */
#include "tools/crosscheck/acceptance.h"

#include "tools/common/files.h"
#include "tools/common/shown_text.h"

namespace zelmar {

HashKey RandomHashKey(stats::Env& env) {
  HashKey key;
  uint64_t words[2];
  // When RandomBytes fails, `key` keeps its default value.
  if (env.RandomBytes(words, sizeof words).ok()) key = {words[0], words[1]};
  return key;
}

std::string RecountText(const LogScore& score) {
  return std::to_string(score.points) + " points x " +
         std::to_string(score.multipliers) +
         " multipliers = " + std::to_string(score.score);
}

Acceptance AcceptLogBytes(std::string bytes, const HashKey& key) {
  Acceptance a;
  CabrilloLog log;
  const LogRefusal refusal = ReadCabrillo(std::move(bytes), &log);
  if (refusal != LogRefusal::kNone) {
    a.errors.push_back(RefusalText(refusal));
    return a;
  }
  a.accepted = true;
  a.call = Shown(log.call);
  a.category = Shown(log.category);
  a.claimed = log.claimed;
  const Recount recount = RecountAlone(log, key);
  a.recount = recount.score;
  for (const std::string& warning : log.warnings) {
    a.warnings.push_back("warning: " + warning);
  }
  for (size_t k = 0; k < log.qsos.size(); ++k) {
    const CabrilloQso& q = log.qsos[k];
    // X-QSO lines are neither counted in `lines` nor warned about; the verdicts share the index k
    // with the QSO lines.
    if (q.extra) continue;
    ++a.lines;
    const QsoVerdict& v = recount.verdict.qsos[k];
    if (v.status == QsoStatus::kOk) continue;
    a.warnings.push_back(
        "line " + std::to_string(q.line) + ": " +
        (v.status == QsoStatus::kDupe ? "tour repeat, " : "rejected, ") +
        Shown(DetailOf(recount.verdict, v)));
  }
  // A claim equal to the recount adds no warning; a claim of 3500 against a recount of 3600 adds
  // one naming both.
  if (!log.claimed) {
    a.warnings.push_back(
        "no claimed score (CLAIMED-SCORE:); the recount gives " +
        RecountText(a.recount));
  } else if (*log.claimed != a.recount.score) {
    a.warnings.push_back("claimed score " + std::to_string(*log.claimed) +
                         ", the recount gives " + RecountText(a.recount));
  }
  return a;
}

Acceptance AcceptLogFile(const std::string& path, stats::Env& env) {
  std::string bytes, why;
  if (!ReadInputFile(env, path, InputKind::kRegular, &bytes, &why)) {
    Acceptance a;
    a.unreadable = true;
    a.errors.push_back(why);
    return a;
  }
  return AcceptLogBytes(std::move(bytes), RandomHashKey(env));
}

}  // namespace zelmar
