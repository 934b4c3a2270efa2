// The seven texts that are not interned are packed into one block, each
// followed by a zero byte; host texts are zero-terminated, so none of them
// can hold a zero byte of its own and the packing is unambiguous.

#include "stats/core/qso_store.h"

#include <cstring>
#include <string>

#include "stats/core/print_scan.h"
#include "stats/core/qso_rules.h"

namespace stats {
namespace {

// Folds each byte into the hash by XOR and then multiply. The default seed lets a call start a
// fresh hash.
uint32_t Fnv1a(std::string_view text, uint32_t hash = 2166136261u) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

// Folds a value into a running hash using shifts of the hash itself, so the order in which values
// are mixed changes the result.
uint32_t Mix(uint32_t hash, uint32_t value) {
  hash ^= value + 0x9e3779b9u + (hash << 6) + (hash >> 2);
  return hash;
}

// Covers only the fields FindMatch compares (call, band id, mode id), so every slot matching a
// query carries the query's print. The ids come from the pools, so prints are comparable only
// while the pools keep their ids.
Print MatchPrint(std::string_view call, uint32_t band, uint32_t mode) {
  return ToPrint(Mix(Mix(Fnv1a(call), band), mode));
}

// The order must match the Next calls in View. The call goes first, so texts.get() read as a
// zero-terminated string is the call, which FindMatch and TallyOf rely on.
std::string PackTexts(const QsoView& r) {
  std::string packed;
  for (std::string_view text :
       {r.call, r.block_text10, r.block_text17, r.rst_received, r.rst_sent,
        r.exchange_received, r.exchange_sent}) {
    packed.append(text).push_back('\0');
  }
  return packed;
}

// Compares with ==, so 0.0 and -0.0 count as the same date, matching how RecordPrint folds them.
bool SameTime(const COleDateTime& a, const COleDateTime& b) {
  return a.m_status == b.m_status && a.m_dt == b.m_dt;
}

// Hashes every field FindEqualPacked compares, so equal records always share a print and the scan
// skips only slots that cannot be equal.
Print RecordPrint(std::string_view packed, int32_t frequency_khz,
                  const COleDateTime& time, uint32_t band, uint32_t mode,
                  uint32_t kda_key) {
  uint32_t hash = Fnv1a(packed);
  hash = Mix(hash, static_cast<uint32_t>(frequency_khz));
  // Equal dates must hash alike: 0.0 and -0.0 are one date.
  const double date = time.m_dt == 0.0 ? 0.0 : time.m_dt;
  // The date's raw bits are mixed in two 32-bit halves so that no part of the double is lost.
  uint64_t bits;
  std::memcpy(&bits, &date, sizeof bits);
  hash = Mix(hash, static_cast<uint32_t>(bits));
  hash = Mix(hash, static_cast<uint32_t>(bits >> 32));
  hash = Mix(hash, static_cast<uint32_t>(time.m_status));
  return ToPrint(Mix(Mix(Mix(hash, band), mode), kda_key));
}

// Takes the next zero-terminated text of a packed block.
std::string_view Next(const char** cursor) {
  // Reads up to the next zero byte and moves the cursor past it onto the following text.
  std::string_view text(*cursor);
  *cursor += text.size() + 1;
  return text;
}

}  // namespace

// The text views point into the slot's own block, which belongs to the slot's unique_ptr, and into
// the pools. They stay usable only while that slot and the pools are unchanged.
QsoView QsoStore::View(size_t index) const {
  const Slot& slot = slots_[index];
  const char* cursor = slot.texts.get();
  QsoView view;
  view.call = Next(&cursor);
  view.block_text10 = Next(&cursor);
  view.block_text17 = Next(&cursor);
  view.rst_received = Next(&cursor);
  view.rst_sent = Next(&cursor);
  view.exchange_received = Next(&cursor);
  view.exchange_sent = Next(&cursor);
  view.band = bands_.Text(slot.band);
  view.mode = modes_.Text(slot.mode);
  view.kda_key = keys_.Text(slot.kda_key);
  view.frequency_khz = slot.frequency_khz;
  view.time = slot.time;
  return view;
}

// If any pooled text is unknown to its pool, no stored record can hold it, so the search ends
// without interning anything.
size_t QsoStore::FindEqualPacked(const QsoView& record,
                                 const std::string& packed) const {
  const uint32_t band = bands_.Find(record.band);
  const uint32_t mode = modes_.Find(record.mode);
  const uint32_t key = keys_.Find(record.kda_key);
  if (band == StringPool::kNone || mode == StringPool::kNone ||
      key == StringPool::kNone) {
    return npos;
  }
  const Print print =
      RecordPrint(packed, record.frequency_khz, record.time, band, mode, key);
  const Print* prints = record_prints_.data();
  const size_t n = record_prints_.size();
  // FindPrint returns n when nothing is left; each hit restarts the scan at i + 1, because
  // different records can share a print.
  for (size_t i = FindPrint(prints, 0, n, print); i < n;
       i = FindPrint(prints, i + 1, n, print)) {
    const Slot& s = slots_[i];
    // Confirms the print hit field by field. The size check comes before memcmp so that blocks of
    // different lengths are never compared byte by byte.
    if (s.band == band && s.mode == mode && s.kda_key == key &&
        s.frequency_khz == record.frequency_khz &&
        SameTime(s.time, record.time) && s.texts_size == packed.size() &&
        std::memcmp(s.texts.get(), packed.data(), packed.size()) == 0) {
      return i;
    }
  }
  return npos;
}

// from lets a caller continue past an earlier hit; starting at from == size finds nothing.
size_t QsoStore::FindMatch(std::string_view call, std::string_view band,
                           std::string_view mode, size_t from) const {
  const uint32_t band_id = bands_.Find(band);
  const uint32_t mode_id = modes_.Find(mode);
  if (band_id == StringPool::kNone || mode_id == StringPool::kNone) {
    return npos;
  }
  const Print print = MatchPrint(call, band_id, mode_id);
  const Print* prints = match_prints_.data();
  const size_t n = match_prints_.size();
  for (size_t i = FindPrint(prints, from, n, print); i < n;
       i = FindPrint(prints, i + 1, n, print)) {
    const Slot& s = slots_[i];
    if (s.band == band_id && s.mode == mode_id &&
        std::string_view(s.texts.get()) == call) {
      return i;
    }
  }
  return npos;
}

// Packs once and uses the same block both for the equality search and for storing.
bool QsoStore::AppendIfNew(const QsoView& record) {
  const std::string packed = PackTexts(record);
  if (FindEqualPacked(record, packed) != npos) return false;
  AppendPacked(record, packed);
  return true;
}

// Every push keeps index i of match_prints_ and record_prints_ describing slots_[i].
void QsoStore::AppendPacked(const QsoView& record, const std::string& packed) {
  Slot slot;
  slot.time = record.time;
  slot.frequency_khz = record.frequency_khz;
  slot.band = bands_.Intern(record.band);
  slot.mode = modes_.Intern(record.mode);
  slot.kda_key = keys_.Intern(record.kda_key);
  slot.texts_size = static_cast<uint32_t>(packed.size());
  slot.texts.reset(new char[packed.size()]);
  std::memcpy(slot.texts.get(), packed.data(), packed.size());
  match_prints_.push_back(MatchPrint(record.call, slot.band, slot.mode));
  record_prints_.push_back(RecordPrint(packed, slot.frequency_khz, slot.time,
                                       slot.band, slot.mode, slot.kda_key));
  // The tally is taken before the move, because TallyOf reads the slot's block.
  tally_.Add(TallyOf(slot));
  slots_.push_back(std::move(slot));
}

// The tally must be removed before the erase, while the slot can still be read. All three
// containers are erased at the same index to keep them aligned. The pools keep their texts.
void QsoStore::RemoveAt(size_t index) {
  tally_.Remove(TallyOf(slots_[index]));
  slots_.erase(slots_.begin() + static_cast<ptrdiff_t>(index));
  match_prints_.erase(match_prints_.begin() + static_cast<ptrdiff_t>(index));
  record_prints_.erase(record_prints_.begin() + static_cast<ptrdiff_t>(index));
}

// Swapping with empty containers gives back their storage. The pools are cleared together with the
// prints, because the prints depend on pool ids.
void QsoStore::Clear() {
  std::deque<Slot>().swap(slots_);
  std::vector<Print>().swap(match_prints_);
  std::vector<Print>().swap(record_prints_);
  tally_.Clear();
  bands_.Clear();
  modes_.Clear();
  keys_.Clear();
}

// The middle flag is true when the call, the first packed text, is non-empty. An empty KDA key
// maps to kNoKey instead of its pool id.
TallyEntry QsoStore::TallyOf(const Slot& slot) const {
  const std::string_view key = keys_.Text(slot.kda_key);
  return TallyEntry{slot.band, PointsOf(modes_.Text(slot.mode)),
                    slot.texts[0] != '\0',
                    key.empty() ? TallyEntry::kNoKey : slot.kda_key};
}

// Counts the slots, the reserved capacity of both print vectors and each packed block. Pool
// storage and deque bookkeeping are not counted.
size_t QsoStore::MemoryBytes() const {
  size_t bytes =
      slots_.size() * sizeof(Slot) +
      (match_prints_.capacity() + record_prints_.capacity()) * sizeof(Print);
  for (const Slot& s : slots_) bytes += s.texts_size;
  return bytes;
}

}  // namespace stats
