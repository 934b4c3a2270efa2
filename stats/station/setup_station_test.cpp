// The station setup, with the form filled in by the test and the settings
// file in memory.

#include <gtest/gtest.h>

#include "stats/station/log_header.h"
#include "stats/test_support/memory_env.h"

namespace stats {
namespace {

class SetupStationTest : public ::testing::Test {
 protected:
  // A form that records what it was shown, applies `edit` and answers
  // `result`.
  void Answer(int result, std::function<void(StationTexts&)> edit = {}) {
    form_ = [this, result, edit](StationTexts& t) {
      shown_ = t;
      if (edit) edit(t);
      return result;
    };
  }
  int Setup(std::string_view call) {
    return SetupStation(env_, form_, header_, call);
  }
  std::string Read(const char* key) {
    return env_.ReadProfileString("Settings", key, "", kSettingsFile);
  }

  testing::MemoryEnv env_;
  StationFormRunner form_;
  StationTexts shown_;
  LogHeader header_;
};

TEST_F(SetupStationTest, FirstRunShowsDefaults) {
  Answer(1);
  EXPECT_EQ(Setup(" UA3A/P "), 1);
  EXPECT_EQ(shown_.call_sign, " UA3A/P ");
  EXPECT_EQ(shown_.operators, " UA3A/P");  // the platform drops end blanks
  EXPECT_EQ(shown_.contest, "ZELMAR TEST");
  EXPECT_EQ(shown_.category, "SOSB MIX-LP");
  EXPECT_EQ(shown_.name, "");
  EXPECT_EQ(header_.file_stem, "UA3A_P");
  EXPECT_EQ(env_.Bytes(kSettingsFile),
            "[Settings]\r\nOperators=UA3A/P\r\nName=\r\nAddress=\r\n"
            "Category=SOSB MIX-LP\r\nContest=ZELMAR TEST\r\nEmail=\r\n"
            "Club=\r\nSoapBox=\r\n");
}

TEST_F(SetupStationTest, OkSavesAndPreparesTheCabrilloForms) {
  Answer(1, [](StationTexts& t) {
    t.call_sign = "UA3B";
    t.address = "Street 1\r\nTown<CR>x\ny";
    t.soap_box = "One line";
    t.category = "sosb-cw";
    t.claimed = "edited";
    t.name = "Ivan";
  });
  EXPECT_EQ(Setup("UA3A"), 1);
  EXPECT_EQ(header_.call_sign, "UA3B");
  EXPECT_EQ(header_.file_stem, "UA3A");
  EXPECT_EQ(header_.address,
            "Street 1\r\nADDRESS: Town\r\nADDRESS: xy");  // lone LF goes
  EXPECT_EQ(header_.soap_box, "One line");
  EXPECT_EQ(header_.category, "sosb-cw");
  EXPECT_EQ(header_.claimed, "");
  EXPECT_EQ(Read("Address"), "Street 1<CR><LF>Town<CR>x<LF>y");

  // The next run loads real line breaks, the claimed score from the file,
  // and the forced contest and category.
  SaveClaimedScore(env_, 1234);
  Answer(2, [](StationTexts& t) { t.name = "dropped"; });
  EXPECT_EQ(Setup("UA3A"), 0);
  EXPECT_EQ(shown_.address, "Street 1\r\nTown\rx\ny");
  EXPECT_EQ(shown_.claimed, "1234");
  EXPECT_EQ(shown_.category, "SOSB MIX-LP");
  EXPECT_EQ(shown_.operators, "UA3A");
  EXPECT_EQ(header_.name, "Ivan");
  EXPECT_EQ(header_.address, "Street 1\r\nTown\rx\ny");  // dialog form
}

TEST_F(SetupStationTest, PresentButEmptyOperatorsStayEmpty) {
  Answer(1);
  env_.WriteProfileString("Settings", "Operators", "", kSettingsFile);
  EXPECT_EQ(Setup("UA3A"), 1);
  EXPECT_EQ(shown_.operators, "");
}

TEST_F(SetupStationTest, NoFormAndNoDialogTakesTheCancelPath) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows shows its own dialog; the Wine suite drives it";
#endif
  header_.name = "kept";
  EXPECT_EQ(Setup("UA3A"), 0);
  EXPECT_EQ(header_.name, "");  // loaded from the (empty) settings
  EXPECT_EQ(env_.Bytes(kSettingsFile), "<missing>");
}

TEST(StationFormTest, CategoryShowsAsTheItemItSelects) {
  struct Case {
    const char* category;
    const char* shown;
  };
  for (const Case& c :
       {Case{"sosb-r", "SOSB-RTTY-LP"}, Case{"MOST", "MOST-MIX-LP"},
        Case{"SOSB-XX", "SOSB-XX"}, Case{"", ""}}) {
    StationTexts texts;
    texts.category = c.category;
    std::string shown;
    const int result = RunStationForm(texts, [&shown](StationTexts& t) {
      shown = t.category;
      t.name = "edited";
      return 2;
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(shown, c.shown) << c.category;
    EXPECT_EQ(texts.category, c.category);  // Cancel keeps the texts
    EXPECT_EQ(texts.name, "");
  }
}

}  // namespace
}  // namespace stats
