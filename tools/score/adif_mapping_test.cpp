/*
 * Tests the ADIF-to-host mapping. They cover decimal MHz text parsed to Hz up to the 32-bit limit,
 * band and mode names in any case, and QSO_DATE/TIME_ON turned into OLE dates, including dates
 * before the epoch and refused calendar values. A last test maps a whole record and checks its
 * exchange and frequency fallbacks.
 */
#include "tools/score/adif_mapping.h"

#include <gtest/gtest.h>

#include "stats/core/time_text.h"

namespace zelmar {
namespace {

TEST(AdifMappingTest, FrequencyFromDecimalText) {
  EXPECT_EQ(MegahertzToHertz("14.025"), 14025000u);
  EXPECT_EQ(MegahertzToHertz("7.0305"), 7030500u);
  EXPECT_EQ(MegahertzToHertz("3.5"), 3500000u);
  EXPECT_EQ(MegahertzToHertz("28"), 28000000u);
  EXPECT_EQ(MegahertzToHertz(".5"), 500000u);
  // The seventh fraction digit is dropped, not rounded.
  EXPECT_EQ(MegahertzToHertz("0.1234567"), 123456u);
  // This is the largest frequency that fits in 32 bits; the next test adds 1 Hz and fails.
  EXPECT_EQ(MegahertzToHertz("4294.967295"), 4294967295u);
  EXPECT_EQ(MegahertzToHertz("4294.967296"), std::nullopt);
  // Without a point the whole text is MHz, and 10368000 MHz is far beyond 4294.
  EXPECT_EQ(MegahertzToHertz("10368000"), std::nullopt);
  // A comma is not a decimal point. "14,025" becomes a whole part that is not all digits.
  EXPECT_EQ(MegahertzToHertz("14,025"), std::nullopt);
  EXPECT_EQ(MegahertzToHertz(""), std::nullopt);
  EXPECT_EQ(MegahertzToHertz("."), std::nullopt);
  EXPECT_EQ(MegahertzToHertz(" 14.025 "), 14025000u);  // blanks around
  EXPECT_EQ(MegahertzToHertz("14.025\t"), 14025000u);
}

TEST(AdifMappingTest, BandsAndModes) {
  EXPECT_EQ(HostBand("20M"), "20");
  EXPECT_EQ(HostBand("160m"), "160");
  EXPECT_EQ(HostBand("70CM"), "70CM");
  // Case is kept only for names that are not a number of metres.
  EXPECT_EQ(HostBand("70cm"), "70cm");  // not in metres: as written
  EXPECT_EQ(HostBand(""), "");
  EXPECT_EQ(BandLowerEdge("40m"), 7000000u);
  EXPECT_EQ(BandLowerEdge("13CM"), 0u);
  EXPECT_EQ(HostMode("CW", ""), "CW");
  EXPECT_EQ(HostMode("SSB", "USB"), "SSB");
  EXPECT_EQ(HostMode("LSB", ""), "SSB");
  for (const char* mode : {"rtty", "Rtty"}) {
    EXPECT_EQ(HostMode(mode, ""), "RTTY") << mode;
  }
  for (const char* mode : {"cw", "Cw"}) EXPECT_EQ(HostMode(mode, ""), "CW");
  for (const char* mode : {"ssb", "usb", "lsb", "Usb"}) {
    EXPECT_EQ(HostMode(mode, ""), "SSB") << mode;
  }
  EXPECT_EQ(HostMode("FT8", ""), "FT8");
  // The submode is consulted only for USB and LSB, or when the mode is empty.
  EXPECT_EQ(HostMode("MFSK", "FT4"), "MFSK");
}

TEST(AdifMappingTest, QsoTime) {
  EXPECT_EQ(stats::TimeText(QsoTime("20110405", "1907")),
            "05.04.2011 19:07:00");
  EXPECT_EQ(stats::TimeText(QsoTime("20110405", "090730")),
            "05.04.2011 9:07:30");
  // Before the epoch the day counts down, the time of day still up.
  EXPECT_EQ(QsoTime("18991229", "0600").m_dt, -1.25);
  EXPECT_EQ(stats::TimeText(QsoTime("18991229", "0600")), "29.12.1899 6:00:00");
  // 30 December 1899 is day 0, so 06:00 there is 0.25.
  EXPECT_EQ(stats::TimeText(QsoTime("18991230", "0600")), "30.12.1899 6:00:00");
  // These are a seven-digit date, 30 February (caught by the round trip), month 13, and a
  // non-digit.
  for (const char* bad_date : {"2011045", "20110230", "20111305", "x"}) {
    EXPECT_EQ(QsoTime(bad_date, "1200").m_status, COleDateTime::kInvalid);
  }
  // These are an empty time, hour 24, two digits only, minute 60, and a letter among the digits.
  for (const char* bad_time : {"", "2400", "12", "1260", "12a0"}) {
    EXPECT_EQ(QsoTime("20110405", bad_time).m_status, COleDateTime::kInvalid);
  }
}

TEST(AdifMappingTest, ExchangesPreferTheStringFields) {
  AdifRecord r;
  r.Add("STX", "1");
  r.Add("SRX", "2");
  r.Add("SRX_STRING", "A01");
  // The empty FREQ makes the frequency fall back to the lower edge of 15M.
  r.Add("FREQ", "");
  r.Add("BAND", "15M");
  const stats::HostQso q = ToHostQso(r, "UA3A");
  // STX is used because STX_STRING is absent, while SRX_STRING wins over SRX.
  EXPECT_EQ(q.exchange_sent, "1");
  EXPECT_EQ(q.exchange_received, "A01");
  EXPECT_EQ(q.frequency_hz, 21000000u);
  EXPECT_EQ(q.band, "15");
}

}  // namespace
}  // namespace zelmar
