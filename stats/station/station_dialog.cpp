// Shared by every form of the dialog: which list item a category selects,
// and the choice between the embedding program's form and the platform's.

#include "stats/station/station_dialog.h"

#include <utility>

#include "stats/core/text.h"

namespace stats {

int FindCategory(const std::string& text) {
  if (text.empty()) return -1;
  for (int i = 0; i < kCategoryCount; ++i) {
    if (StartsWithIgnoringCase(kCategories[i], text)) return i;
  }
  return -1;
}

int RunStationForm(StationTexts& texts, const StationFormRunner& form) {
  if (!form) return ShowStationDialog(texts);
  StationTexts shown = texts;
  const int category = FindCategory(shown.category);
  if (category >= 0) shown.category = kCategories[category];
  const int result = form(shown);
  if (result == 1) texts = std::move(shown);
  return result;
}

}  // namespace stats
