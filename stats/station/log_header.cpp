// The address and the soap box travel in three forms: lines joined by
// "\r\n" in the dialog, by "<CR><LF>" markers in the settings file, and by
// "\r\nADDRESS: " (or "\r\nSOAPBOX: ") ready to be written as Cabrillo tag
// lines. ReplaceAll turns one form into the next.

#include "stats/station/log_header.h"

#include "stats/core/text.h"

namespace stats {
namespace {

// The settings file as the station setup uses it: one section, keys read
// with a fallback and written without looking at the result.
class Settings {
 public:
  explicit Settings(Env& env) : env_(env) {}
  // A key missing from the file reads as `fallback`.
  std::string Read(const char* key, const char* fallback = "") {
    return env_.ReadProfileString(kSettingsSection, key, fallback,
                                  kSettingsFile);
  }
  void Write(const char* key, const std::string& value) {
    env_.WriteProfileString(kSettingsSection, key, value.c_str(),
                            kSettingsFile);
  }

 private:
  Env& env_;
};

// Turns file markers back into line ends: "a<CR><LF>b" becomes "a\r\nb".
std::string FromFileForm(const std::string& text) {
  return ReplaceAll(ReplaceAll(text, "<CR>", "\r"), "<LF>", "\n");
}

// "a\r\nb" becomes "a<CR><LF>b"; a lone "\n" becomes a lone "<LF>".
std::string ToFileForm(const std::string& text) {
  return ReplaceAll(ReplaceAll(text, "\r", "<CR>"), "\n", "<LF>");
}

// Each "<CR>" starts a tag line and every "<LF>" vanishes: "Street 1<CR><LF>Town" gives "Street
// 1\r\nADDRESS: Town".
std::string ToCabrilloForm(const std::string& file_form, const char* tag) {
  return ReplaceAll(ReplaceAll(file_form, "<CR>", std::string("\r\n") + tag),
                    "<LF>", "");
}

}  // namespace

std::string ReplaceAll(std::string_view text, std::string_view pattern,
                       std::string_view replacement) {
  // An empty pattern would match at every position, so the text comes back unchanged, as it does
  // when nothing would change.
  if (pattern == replacement || pattern.empty()) return std::string(text);
  std::string result;
  size_t from = 0;
  // Searching resumes at `from` in the original text, so replacing "aa" by "b" in "aaa" gives
  // "ba".
  for (size_t at = text.find(pattern); at != std::string_view::npos;
       at = text.find(pattern, from)) {
    result.append(text, from, at - from).append(replacement);
    from = at + pattern.size();
  }
  result.append(text, from, std::string_view::npos);
  return result;
}

std::string FileStemOf(std::string_view call_sign) {
  const std::string replaced =
      ReplaceAll(ReplaceAll(call_sign, "/", "_"), "\\", "_");
  // `stem` is a view, so `replaced` must outlive it; " UA3A/P " ends as "UA3A_P".
  const std::string_view stem = TrimBlanks(replaced);
  return stem.empty() ? "LUMKA" : std::string(stem);
}

int SetupStation(Env& env, const StationFormRunner& form, LogHeader& header,
                 std::string_view call_sign) {
  Settings settings(env);
  header.call_sign = std::string(call_sign);
  header.file_stem = FileStemOf(call_sign);
  // The call sign only stands in for a missing key; a present but empty Operators stays empty.
  header.operators = settings.Read("Operators", header.call_sign.c_str());
  header.name = settings.Read("Name");
  header.address = FromFileForm(settings.Read("Address"));
  header.claimed = settings.Read("Claimed");
  // Contest and category are set anew on every setup; the Contest and Category keys written below
  // are never read back.
  header.contest = "ZELMAR TEST";
  header.category = "SOSB MIX-LP";
  header.email = settings.Read("Email");
  header.club = settings.Read("Club");
  header.soap_box = FromFileForm(settings.Read("SoapBox"));

  StationTexts t;
  t.call_sign = header.call_sign;
  t.operators = header.operators;
  t.category = header.category;
  t.name = header.name;
  t.address = header.address;
  t.claimed = header.claimed;
  t.contest = header.contest;
  t.email = header.email;
  t.club = header.club;
  t.soap_box = header.soap_box;
  // Cancel (2) and no dialog (-1) return 0, leaving the header in its loaded dialog form with
  // nothing written.
  if (RunStationForm(t, form) != 1) return 0;

  // Claimed is not copied back, and file_stem keeps the stem of the argument rather than of the
  // edited call sign.
  header.call_sign = t.call_sign;
  header.operators = t.operators;
  header.category = t.category;
  header.name = t.name;
  // The file form comes first because the settings file stores it and the Cabrillo form is derived
  // from it afterwards.
  header.address = ToFileForm(t.address);
  header.contest = t.contest;
  header.email = t.email;
  header.club = t.club;
  header.soap_box = ToFileForm(t.soap_box);

  settings.Write("Operators", header.operators);
  settings.Write("Name", header.name);
  settings.Write("Address", header.address);
  settings.Write("Category", header.category);
  settings.Write("Contest", header.contest);
  settings.Write("Email", header.email);
  settings.Write("Club", header.club);
  settings.Write("SoapBox", header.soap_box);

  // Done only after the writes, so the file keeps its "<CR><LF>" markers while the header gets tag
  // lines.
  header.soap_box = ToCabrilloForm(header.soap_box, "SOAPBOX: ");
  header.address = ToCabrilloForm(header.address, "ADDRESS: ");
  return 1;
}

void SaveClaimedScore(Env& env, int32_t score) {
  // Stored as decimal text (1234 as "1234") and shown as the claimed score at the next setup.
  Settings(env).Write("Claimed", std::to_string(score));
}

}  // namespace stats
