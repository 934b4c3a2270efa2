// Adding and removing the QSOs the host logs and deletes.

#ifndef STATS_CORE_ACCOUNTING_H_
#define STATS_CORE_ACCOUNTING_H_

#include "stats/core/contest_state.h"
#include "stats/core/env.h"
#include "stats/core/qso_input.h"

namespace stats {

// Tests the QSO (see Classify) and stores it unless an equal record is
// stored already. A rejected QSO becomes one line of the problem report of
// `own_call`, written through `env`. Returns 1 when accepted, 0 when
// rejected.
int AddQso(Env& env, ContestState& state, const QsoInput& qso);

// Removes the earliest stored record with the same call sign, mode and band.
// Returns 0 when an exchange is empty or the received one is no KDA code
// (nothing removed), else 1, whether or not a record was found.
int RemoveQso(ContestState& state, const QsoInput& qso);

}  // namespace stats

#endif  // STATS_CORE_ACCOUNTING_H_
