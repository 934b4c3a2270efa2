// The page's numbers are the plug-in's, and no text from a log can become
// markup.

#include "tools/score/report_page.h"

#include <gtest/gtest.h>

#include "stats/test_support/memory_env.h"
#include "tools/common/testing/tool_run.h"
#include "tools/score/sample_log.h"
#include "tools/score/score_session.h"

namespace zelmar {
namespace {

class ReportPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ReadAdif(SampleLog(), &records_, &error_));
    SessionOptions options;
    options.own_call = "UA3ZZZ";
    options.cabrillo = false;
    result_ = RunSession(records_, options, files_);
    model_ = BuildPageModel(result_, records_,
                            PageOptions{"UA3ZZZ", "bundled sample log"});
  }
  stats::testing::MemoryEnv files_;
  std::vector<AdifRecord> records_;
  AdifError error_;
  SessionResult result_;
  PageModel model_;
};

TEST_F(ReportPageTest, NumbersAreThoseOfTheSummaryAndTheTourTable) {
  ASSERT_FALSE(model_.summary.empty());
  const SummaryRow& total = model_.summary.back();
  EXPECT_EQ(total.band, "Total");
  EXPECT_EQ(total.qsos, static_cast<int>(result_.stored));
  EXPECT_EQ(model_.score, total.points * total.kda);
  EXPECT_EQ(model_.score, result_.score);
  // The band rows in the summary's order, and their sums.
  int qsos = 0, points = 0, kda = 0;
  ASSERT_EQ(model_.summary.size(), model_.bands.size() + 1);
  for (size_t i = 0; i < model_.bands.size(); ++i) {
    EXPECT_EQ(model_.summary[i].band, model_.bands[i]);
    qsos += model_.summary[i].qsos;
    points += model_.summary[i].points;
    kda += model_.summary[i].kda;
  }
  EXPECT_EQ(qsos, total.qsos);
  EXPECT_EQ(points, total.points);
  EXPECT_EQ(kda, total.kda);
  // The tours add up to the stored QSOs and the points; the per-band KDA
  // keys add up to the summary's KDA.
  int tour_qsos = 0, tour_points = 0;
  for (const TourColumn& t : model_.tours) {
    tour_qsos += t.total.qsos;
    tour_points += t.total.points;
    EXPECT_EQ(t.total.by_mode[0] + t.total.by_mode[1] + t.total.by_mode[2],
              t.total.qsos);
  }
  EXPECT_EQ(tour_qsos, total.qsos);
  EXPECT_EQ(tour_points, total.points);
  int keys = 0;
  for (const auto& [code, bands] : model_.kda_worked) {
    for (const auto& [band, count] : bands) keys += count;
  }
  EXPECT_EQ(keys, total.kda);
  EXPECT_EQ(model_.refused.size(), result_.refused);
  EXPECT_EQ(model_.duplicates.size(), result_.duplicates);
  EXPECT_EQ(model_.rejected.size(), result_.rejected);

  const std::string page = RenderPage(model_);
  EXPECT_NE(page.find("<strong id=\"score\">" + std::to_string(result_.score) +
                      "</strong>"),
            std::string::npos);
  // The grid of all bands and one per band, 205 code cells each.
  EXPECT_EQ(testing::CountOf(page, "<td class=\"code "),
            205 * (model_.bands.size() + 1));
  EXPECT_EQ(page.find("://"), std::string::npos);  // nothing to fetch
  EXPECT_EQ(page.find(" src="), std::string::npos);
  EXPECT_NE(page.find("\xd0\x92 \xd0\x9e\xd0\x94\xd0\x9d\xd0\x9e\xd0\x9c"),
            std::string::npos);  // the Cyrillic message, in UTF-8
}

TEST(HtmlTextTest, HostileTextsStayText) {
  struct Case {
    const char* text;
    const char* html;
  };
  for (const Case& c :
       {Case{"<script>alert(1)</script>",
             "&lt;script&gt;alert(1)&lt;/script&gt;"},
        Case{"\"&'", "&quot;&amp;&#39;"}, Case{"a\x1b[2Jb", "a\\x1B[2Jb"},
        Case{"\xd0\xc0\x33\xc0",
             "\xd0\xa0\xd0\x90"
             "3"
             "\xd0\x90"}}) {
    EXPECT_EQ(HtmlText(c.text), c.html) << c.text;
  }
}

}  // namespace
}  // namespace zelmar
