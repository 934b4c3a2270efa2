// The settings-file calls of an environment that has no private-profile
// functions of its own: our rules over the environment's own files.

#include "stats/core/env.h"

#include "stats/core/profile_text.h"

namespace stats {

std::string Env::ReadProfileString(const char* section, const char* key,
                                   const char* fallback, const char* file) {
  std::string text;
  if (ReadFile(file, &text)) {
    if (std::optional<std::string> value =
            FindProfileValue(text, section, key)) {
      return *std::move(value);
    }
  }
  return ProfileFallback(fallback);
}

bool Env::ReplaceFileInPieces(std::string_view path, const PieceSource& next) {
  std::string whole, piece;
  while (next(&piece)) whole += piece;
  return ReplaceFile(path, {whole});
}

bool Env::WriteProfileString(const char* section, const char* key,
                             const char* value, const char* file) {
  std::string text;
  ReadFile(file, &text);
  const std::optional<std::string> updated =
      SetProfileValue(text, section, key, value);
  return !updated || ReplaceFile(file, {*updated});
}

}  // namespace stats
