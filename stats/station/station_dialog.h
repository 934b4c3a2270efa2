// The station details dialog: a form of ten texts, one of them a drop-down
// box of categories, with OK and CANCEL. On Windows it is the modal dialog of
// resource 101. A program that embeds the plug-in (the score tool, a test)
// may fill the form in itself instead; POSIX has no dialog of its own.

#ifndef STATS_STATION_STATION_DIALOG_H_
#define STATS_STATION_STATION_DIALOG_H_

#include <functional>
#include <string>

namespace stats {

struct StationTexts {
  std::string call_sign;
  std::string claimed;
  std::string club;
  std::string category;
  std::string contest;
  std::string email;
  std::string name;
  std::string operators;
  std::string soap_box;  // lines separated by "\r\n"
  std::string address;   // lines separated by "\r\n"
};

// The category list of the drop-down box, in its order (station_categories.h
// is also read by the resource script).
constexpr const char* kCategories[] = {
#define STATION_CATEGORY(text) text,
#include "stats/station/station_categories.h"
#undef STATION_CATEGORY
};
constexpr int kCategoryCount =
    static_cast<int>(sizeof kCategories / sizeof kCategories[0]);

// Returns the index of the first category that begins with `text`, compared
// without regard to case, or -1 when none does or `text` is empty.
int FindCategory(const std::string& text);

// Fills in the form as the operator would and returns 1 for OK or 2 for
// CANCEL.
using StationFormRunner = std::function<int(StationTexts&)>;

// Shows `texts` to the operator: through `form` when it is set, else
// through the platform's dialog. The form sees the category as the list item
// it selects (the dialog's own behaviour). Returns 1 after OK, with every
// text read back; 2 after CANCEL, Esc or the close box, and -1 when no
// dialog can be shown; on anything but 1 the texts are unchanged.
int RunStationForm(StationTexts& texts, const StationFormRunner& form);

// The platform's modal dialog, with RunStationForm's results. POSIX has
// none: it returns -1.
int ShowStationDialog(StationTexts& texts);

}  // namespace stats

#endif  // STATS_STATION_STATION_DIALOG_H_
