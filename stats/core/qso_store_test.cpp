/*
 * Tests QsoStore through its public calls: records are built as OwnedQso values whose View borrows
 * their strings, then appended with AppendIfNew, read back, searched with FindMatch or removed.
 * Each test uses fresh stores, so no test depends on another. Record varies only the call and
 * band. Tests that need records alike in call, band and mode set frequency_khz to keep them
 * distinct, because AppendIfNew refuses a record equal in all twelve fields.
 */
#include "stats/core/qso_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stats {
namespace {

// A record with texts of its own, so that tests can vary one field.
struct OwnedQso {
  std::string call, block_text10, block_text17, band, mode, rst_received,
      rst_sent, exchange_received, exchange_sent, kda_key;
  int32_t frequency_khz = 14025;
  COleDateTime time{40000.5, 0};

  // The returned views point into this object's strings, so they hold only while it lives
  // unchanged; Record(call).View() is safe to pass within one full expression, where the temporary
  // still exists.
  QsoView View() const {
    QsoView v;
    v.call = call;
    v.block_text10 = block_text10;
    v.block_text17 = block_text17;
    v.band = band;
    v.mode = mode;
    v.rst_received = rst_received;
    v.rst_sent = rst_sent;
    v.exchange_received = exchange_received;
    v.exchange_sent = exchange_sent;
    v.kda_key = kda_key;
    v.frequency_khz = frequency_khz;
    v.time = time;
    return v;
  }
};

OwnedQso Record(const std::string& call, const std::string& band = "20") {
  return OwnedQso{call,  "b10", "",     band,  "CW",
                  "599", "579", "a01 ", "B02", "A01CW12"};
}

bool SameFields(const QsoView& a, const QsoView& b) {
  return a.call == b.call && a.block_text10 == b.block_text10 &&
         a.block_text17 == b.block_text17 && a.band == b.band &&
         a.mode == b.mode && a.rst_received == b.rst_received &&
         a.rst_sent == b.rst_sent &&
         a.exchange_received == b.exchange_received &&
         a.exchange_sent == b.exchange_sent && a.kda_key == b.kda_key &&
         a.frequency_khz == b.frequency_khz && a.time.m_dt == b.time.m_dt &&
         a.time.m_status == b.time.m_status;
}

TEST(QsoStoreTest, KeepsEveryFieldAndTheOrder) {
  QsoStore store;
  for (const char* call : {"A", "B", "C"}) {
    EXPECT_TRUE(store.AppendIfNew(Record(call).View()));
  }
  EXPECT_TRUE(SameFields(store.View(1), Record("B").View()));
  store.RemoveAt(0);
  ASSERT_EQ(store.size(), 2u);
  EXPECT_EQ(store.View(0).call, "B");
  EXPECT_EQ(store.View(1).call, "C");
  store.Clear();
  EXPECT_EQ(store.size(), 0u);
}

TEST(QsoStoreTest, EqualityLooksAtEveryField) {
  const OwnedQso base = Record("UA1AAA");
  // Fourteen copies of base, each changed in exactly one way, so a failure names the missed field
  // by its index.
  std::vector<OwnedQso> variants(14, base);
  variants[0].call += "x";
  variants[1].block_text10 += "x";
  variants[2].block_text17 += "x";
  variants[3].band += "x";
  variants[4].mode = "SSB";
  variants[5].rst_received += "x";
  variants[6].rst_sent += "x";
  variants[7].exchange_received += "x";
  variants[8].exchange_sent += "x";
  variants[9].kda_key += "x";
  variants[10].frequency_khz += 1;
  // A change of 1e-9 day is far below a second, yet must still count, since times are compared
  // exactly.
  variants[11].time.m_dt += 1e-9;
  variants[12].time.m_status = COleDateTime::kInvalid;
  // Texts that only pack alike must still differ.
  variants[13].call = "UA1AAAb10";
  variants[13].block_text10 = "";
  for (size_t i = 0; i < variants.size(); ++i) {
    QsoStore store;
    ASSERT_TRUE(store.AppendIfNew(base.View()));
    EXPECT_FALSE(store.AppendIfNew(base.View()));
    // Base goes in once and is refused once, then the variant goes in once and is refused once, so
    // equality is checked both ways.
    EXPECT_TRUE(store.AppendIfNew(variants[i].View())) << i;
    EXPECT_FALSE(store.AppendIfNew(variants[i].View())) << i;
  }
}

TEST(QsoStoreTest, FindMatchScansInStoreOrder) {
  QsoStore store;
  for (const auto& [call, band] :
       {std::pair{"A", "20"}, {"B", "20"}, {"A", "40"}, {"A", "20"}}) {
    OwnedQso r = Record(call, band);
    // Frequencies 0 to 3 keep the two A/20/CW records at positions 0 and 3 from being equal, so
    // the second is stored rather than refused.
    r.frequency_khz = static_cast<int32_t>(store.size());  // all distinct
    store.AppendIfNew(r.View());
  }
  EXPECT_EQ(store.FindMatch("A", "20", "CW"), 0u);
  // Starting at 1, the search passes B at 1 and the band 40 record at 2, and stops at 3.
  EXPECT_EQ(store.FindMatch("A", "20", "CW", 1), 3u);
  EXPECT_EQ(store.FindMatch("A", "40", "CW"), 2u);
  EXPECT_EQ(store.FindMatch("A", "80", "CW"), QsoStore::npos);
  EXPECT_EQ(store.FindMatch("A", "20", "SSB"), QsoStore::npos);
}

// Stores of 1 to 100 records (over three 32-print blocks): every record is
// found by call, band and mode, and as a duplicate, at whatever position it
// stands; after its removal, no longer.
TEST(QsoStoreTest, SearchesFindEveryPosition) {
  for (size_t size = 1; size <= 100; ++size) {
    std::vector<OwnedQso> records;
    QsoStore store;
    for (size_t i = 0; i < size; ++i) {
      records.push_back(Record("R" + std::to_string(i)));
      ASSERT_TRUE(store.AppendIfNew(records.back().View()));
    }
    for (size_t i = 0; i < size; ++i) {
      ASSERT_EQ(store.FindMatch(records[i].call, "20", "CW"), i) << size;
      ASSERT_FALSE(store.AppendIfNew(records[i].View())) << size << " " << i;
    }
    const size_t last = size - 1;
    store.RemoveAt(last);
    EXPECT_EQ(store.FindMatch(records[last].call, "20", "CW"), QsoStore::npos);
  }
}

// Thousands of records share 16-bit fingerprints by chance: a search must
// pass over a record whose fingerprint matches but whose fields do not.
TEST(QsoStoreTest, FingerprintCollisionsAreSettledByTheFields) {
  // 5000 × 4999 / 2 = 12,497,500 pairs spread over 65,536 fingerprints gives about 190 expected
  // collisions.
  constexpr size_t kRecords = 5000;  // some 190 colliding pairs each way
  std::vector<OwnedQso> records;
  QsoStore store;
  for (size_t i = 0; i < kRecords; ++i) {
    records.push_back(Record("UA" + std::to_string(i)));
    records.back().frequency_khz = static_cast<int32_t>(i);
    ASSERT_TRUE(store.AppendIfNew(records.back().View()));
  }
  for (size_t i = 0; i < kRecords; ++i) {
    ASSERT_EQ(store.FindMatch(records[i].call, "20", "CW"), i);
    ASSERT_FALSE(store.AppendIfNew(records[i].View())) << i;
  }
  EXPECT_EQ(store.size(), kRecords);
}

TEST(QsoStoreTest, TallyFollowsAppendAndRemove) {
  QsoStore store;
  store.AppendIfNew(Record("A").View());
  store.AppendIfNew(Record("B").View());  // same key on the same band
  store.AppendIfNew(Record("").View());   // no call: not in the rows
  // The expected numbers give two points per counted QSO and a single kda for the key A01CW12 that
  // both records share.
  BandCount row = store.tally().ForBand(store.BandId("20"));
  EXPECT_EQ(row.qsos, 2);
  EXPECT_EQ(row.points, 4);
  EXPECT_EQ(row.kda, 1);
  store.RemoveAt(0);
  // The first removal shifts B to position 0, so the second removes B; the record without a call
  // stays but was never counted.
  store.RemoveAt(0);
  row = store.tally().ForBand(store.BandId("20"));
  EXPECT_EQ(row.qsos, 0);
  EXPECT_EQ(row.kda, 0);
  EXPECT_EQ(store.tally().ForBand(store.BandId("none")).qsos, 0);
}

}  // namespace
}  // namespace stats
