/*
 * Converts between code page 1251 and UTF-8 one character at a time, and turns log texts and file
 * names into text fit for a terminal. Shown passes printable ASCII through; any other text it
 * converts from code page 1251 and then escapes control bytes. ShownName keeps valid UTF-8 and
 * sends anything else through Shown. AlignColumns pads tab-separated summary rows into columns,
 * and DateText formats a time or gives a fixed text.
 */
#include "tools/common/shown_text.h"

#include <algorithm>
#include <cstdio>

#include "stats/core/ole_date.h"
#include "stats/core/text.h"

namespace zelmar {
namespace {

// Writes one, two or three bytes; every code point passed here comes from the table or the 0x0410
// range, all below 0x10000, so no four-byte form is needed.
void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    // For example 0x0800 gives 0xE0 0xA0 0x80.
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// Code points of bytes 0x80 to 0xBF in code page 1251.
constexpr unsigned short kHighHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// `utf8` with every control character written as \xHH.
std::string EscapedControls(std::string_view utf8) {
  std::string shown;
  for (char c : utf8) {
    if (stats::IsControl(c)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X",
                    static_cast<unsigned char>(c));
      shown.append(escaped);
    } else {
      shown.push_back(c);
    }
  }
  return shown;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c >= 0xC0) {
      // Bytes 0xC0 to 0xFF map in order onto 0x0410 to 0x044F: 0xC0 gives 0x0410 and 0xFF gives
      // 0x044F.
      AppendUtf8(out, 0x0410 + (c - 0xC0));
    } else {
      // The 64 bytes between the halves go through the table, indexed from 0x80.
      AppendUtf8(out, kHighHalf[c - 0x80]);
    }
  }
  return out;
}

int Cp1251ByteOf(unsigned code_point) {
  if (code_point < 0x80) return static_cast<int>(code_point);
  // The inverse of the 0xC0 to 0xFF range, so 0x0410 gives 0xC0 again.
  if (code_point >= 0x0410 && code_point <= 0x044F) {
    return static_cast<int>(0xC0 + (code_point - 0x0410));
  }
  for (int i = 0; i < 64; ++i) {
    // A linear search over the 64 table entries; the 0xFFFD entry is excluded, so that code point
    // gives -1 instead of the byte at its slot.
    if (kHighHalf[i] == code_point && code_point != 0xFFFD) return 0x80 + i;
  }
  return -1;
}

std::vector<std::string> SummaryLines(std::string_view summary) {
  std::vector<std::string> lines;
  size_t from = 0;
  // Splits only at CR LF, so a lone CR or LF stays inside its line.
  for (size_t at; (at = summary.find("\r\n", from)) != std::string_view::npos;
       from = at + 2) {
    lines.emplace_back(summary.substr(from, at - from));
  }
  // The text after the last CR LF is always added: "a\r\n" yields "a" and an empty line, and an
  // empty summary yields one empty line.
  lines.emplace_back(summary.substr(from));
  return lines;
}

std::string Shown(std::string_view text) {
  // Printable ASCII, by far the most common, shows as it is.
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return c >= 0x20 && c < 0x7f; })) {
    return std::string(text);
  }
  // ASCII control bytes pass through the conversion unchanged and are escaped afterwards.
  return EscapedControls(Cp1251ToUtf8(text));
}

namespace {

// The length of the UTF-8 sequence at `text[at]`, or 0 when there is none.
size_t Utf8Length(std::string_view text, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  const size_t length = lead < 0x80             ? 1
                        : (lead & 0xE0) == 0xC0 ? 2
                        : (lead & 0xF0) == 0xE0 ? 3
                        : (lead & 0xF8) == 0xF0 ? 4
                                                : 0;
  // Rejects a sequence cut off by the end of the text and the overlong two-byte leads 0xC0 and
  // 0xC1; three- and four-byte forms are checked only for their continuation bytes.
  if (length == 0 || at + length > text.size() ||
      (length == 2 && lead < 0xC2)) {
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::string ShownName(std::string_view name) {
  for (size_t at = 0; at < name.size();) {
    const size_t length = Utf8Length(name, at);
    // A single invalid sequence anywhere sends the whole name through Shown, so no name is shown
    // half as UTF-8 and half as code page 1251.
    if (length == 0) return Shown(name);  // not UTF-8: the code page's
    at += length;
  }
  return EscapedControls(name);
}

std::string AlignColumns(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> rows;
  std::vector<size_t> widths;
  for (const std::string& line : lines) {
    std::vector<std::string> cells;
    if (line.find('\t') != std::string::npos) {
      size_t from = 0;
      for (size_t at; (at = line.find('\t', from)) != std::string::npos;
           from = at + 1) {
        cells.push_back(line.substr(from, at - from));
      }
      cells.push_back(line.substr(from));
      // The summary writes "\t 50": the blank after the tab is not data. A
      // trailing blank ("ZELMAR TEST ") is kept, as the host shows it.
      for (std::string& cell : cells) {
        // Leading blanks are stripped from every cell, the first included; a cell of blanks only
        // becomes empty.
        cell.erase(0, cell.find_first_not_of(' ') == std::string::npos
                          ? cell.size()
                          : cell.find_first_not_of(' '));
      }
      // Each width is the widest cell of its column over all tabbed rows, so a row with fewer
      // cells still lines up with the longer ones.
      if (widths.size() < cells.size()) widths.resize(cells.size(), 0);
      for (size_t i = 0; i < cells.size(); ++i) {
        widths[i] = std::max(widths[i], cells[i].size());
      }
    }
    rows.push_back(std::move(cells));
  }
  std::string out;
  for (size_t r = 0; r < rows.size(); ++r) {
    // An empty row can only come from a line without a tab, which is copied unchanged.
    if (rows[r].empty()) {
      out += lines[r] + "\n";
      continue;
    }
    std::string line;
    for (size_t i = 0; i < rows[r].size(); ++i) {
      // The first column (band names) to the left, the counts to the right.
      if (i != 0) line += "  ";
      // The last argument right-aligns every column except the first.
      stats::AppendPadded(line, rows[r][i], widths[i], i != 0);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

std::string DateText(const COleDateTime& time, const char* pattern,
                     const char* no_date) {
  const auto t = stats::ToCalendar(time);
  // ToCalendar yields nothing when the time holds no valid date, and `no_date` is returned
  // instead.
  return t ? stats::FormatCalendar(*t, pattern) : no_date;
}

}  // namespace zelmar
