// A tag is "<NAME:LENGTH[:TYPE]>" followed by LENGTH bytes of value, or one of
// the bare markers <EOH> and <EOR>. A file that does not begin with "<" has a
// header, which ends at <EOH>; without an <EOH> it is all records.

#include "tools/score/adif_reader.h"

#include "stats/core/text.h"

namespace zelmar {
namespace {

// has_length is false for bare markers such as <EOR>. length is the number of value bytes that
// follow the ">".
struct Tag {
  std::string_view name;  // as written
  bool has_length = false;
  size_t length = 0;
};

// A single cursor at_ walks data_. Every failure goes through Fail into the caller's AdifError, so
// error_ must point to one.
class Parser {
 public:
  Parser(std::string_view data, AdifError* error)
      : data_(data), error_(error) {}

  // Moves to the next "<"; returns false at the end of the data.
  bool SkipToTag() {
    // Any text before the next "<" is passed over. At the end at_ equals the data size, so later
    // reads see nothing.
    const size_t next = data_.find('<', at_);
    at_ = next == std::string_view::npos ? data_.size() : next;
    return at_ < data_.size();
  }

  // Reads the tag at the current "<".
  bool ReadTag(size_t record, Tag* tag) {
    const size_t start = at_;
    const size_t close = data_.find('>', start);
    if (close == std::string_view::npos) {
      return Fail(record, start, "tag not closed by \">\"");
    }
    // The first ">" closes the tag, so a tag cannot hold ">". A value can, because it is taken by
    // length.
    const std::string_view inside = data_.substr(start + 1, close - start - 1);
    const size_t colon = inside.find(':');
    tag->name = inside.substr(0, colon);
    tag->has_length = colon != std::string_view::npos;
    tag->length = 0;
    if (tag->name.empty()) return Fail(record, start, "tag without a name");
    if (tag->has_length) {
      std::string_view digits = inside.substr(colon + 1);
      // Anything after a second colon, such as the type in "CALL:4:S", is dropped, leaving "4".
      digits = digits.substr(0, digits.find(':'));
      if (digits.empty()) return Fail(record, start, "field without a length");
      for (char c : digits) {
        // Accumulation stops as soon as the length already exceeds the data. A 20-digit length is
        // refused here, which the tests check with 2^64+1.
        if (c < '0' || c > '9' || tag->length > data_.size()) {
          return Fail(record, start,
                      "bad length in <" + std::string(inside) + ">");
        }
        tag->length = tag->length * 10 + static_cast<size_t>(c - '0');
      }
    }
    // The cursor moves past ">" first, so the check below measures the bytes left from where the
    // value starts.
    at_ = close + 1;
    // close is inside the data, so at_ ≤ size and the subtraction cannot wrap.
    if (tag->has_length && tag->length > data_.size() - at_) {
      return Fail(record, start,
                  "value of " + std::string(tag->name) +
                      " runs past the end of the data");
    }
    return true;
  }

  // The length is not bounds-checked here; callers pass only a length that ReadTag accepted. A
  // bare marker has length 0 and yields an empty value.
  std::string_view TakeValue(size_t length) {
    const std::string_view value = data_.substr(at_, length);
    at_ += length;
    return value;
  }

  // Fail always returns false so that callers can write return Fail(...).
  bool Fail(size_t record, size_t offset, std::string message) {
    error_->record = record;
    error_->offset = offset;
    error_->message = std::move(message);
    return false;
  }

  size_t at() const { return at_; }
  // A log that does not begin with "<" has a header, when it has an <EOH>.
  bool HasHeader() const {
    if (data_.empty() || data_[0] == '<') return false;
    for (size_t at = data_.find('<'); at != std::string_view::npos;
         at = data_.find('<', at + 1)) {
      // The test is case-insensitive. It also matches an "<EOH>" that is only a header value, as
      // in "<PROGRAMID:5><EOH>", which still leaves a real tag to end the header.
      if (stats::AsciiUpper(data_.substr(at, 5)) == "<EOH>") return true;
    }
    return false;
  }

 private:
  std::string_view data_;
  AdifError* error_;
  size_t at_ = 0;
};

}  // namespace

// The search is linear, and the first of any repeated name wins.
std::string_view AdifRecord::Get(std::string_view name) const {
  for (const auto& field : fields_) {
    if (stats::EqualsIgnoringCase(field.first, name)) return field.second;
  }
  return std::string_view();
}

bool AdifRecord::Has(std::string_view name) const {
  for (const auto& field : fields_) {
    if (stats::EqualsIgnoringCase(field.first, name)) return true;
  }
  return false;
}

void AdifRecord::Add(std::string_view name, std::string_view value) {
  fields_.emplace_back(name, value);
}

std::string AdifError::ToString() const {
  return "record " + std::to_string(record) + ", byte " +
         std::to_string(offset) + ": " + message;
}

bool ReadAdif(std::string_view data, std::vector<AdifRecord>* records,
              AdifError* error, const AdifProgress& progress) {
  Parser parser(data, error);
  Tag tag;
  // Header faults are reported as record 0. HasHeader found an "<EOH>" text, so a tag remains for
  // SkipToTag to reach.
  if (parser.HasHeader()) {  // skip its fields up to <EOH>
    for (;;) {
      parser.SkipToTag();
      if (!parser.ReadTag(0, &tag)) return false;
      if (stats::EqualsIgnoringCase(tag.name, "EOH")) break;
      parser.TakeValue(tag.length);
    }
  }
  AdifRecord record;
  // This is where the current record began, reported when the data ends inside a record.
  size_t record_start = parser.at();
  size_t next_report = 0;
  while (parser.SkipToTag()) {
    // The 1-based number of the record being read, for error messages.
    const size_t number = records->size() + 1;
    if (!parser.ReadTag(number, &tag)) return false;
    if (stats::EqualsIgnoringCase(tag.name, "EOR")) {
      records->push_back(std::move(record));
      record = AdifRecord();
      record_start = parser.at();
      // The first record always reports, since next_report starts at 0. After that a report comes
      // at most once per MiB of data.
      if (progress && parser.at() >= next_report) {
        progress(parser.at(), data.size());
        next_report = parser.at() + (1 << 20);
      }
      continue;
    }
    // An <EOH> among the records, or in a file judged to have no header, is a fault.
    if (stats::EqualsIgnoringCase(tag.name, "EOH")) {
      return parser.Fail(number, parser.at(), "<EOH> after the header");
    }
    // A named tag without ":length", such as "<CALL>", cannot say where its value ends.
    if (!tag.has_length) {
      return parser.Fail(number, parser.at(),
                         "field " + std::string(tag.name) + " has no length");
    }
    record.Add(tag.name, parser.TakeValue(tag.length));
  }
  // Fields left over without an <EOR> fail at the record's start. Trailing text with no tags
  // leaves the record empty and is accepted.
  if (record.size() > 0) {
    return parser.Fail(records->size() + 1, record_start,
                       "last record not closed by <EOR>");
  }
  // The final report always gives done equal to total.
  if (progress) progress(data.size(), data.size());
  return true;
}

}  // namespace zelmar
