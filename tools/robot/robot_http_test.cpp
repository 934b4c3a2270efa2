// The robot's HTTP interface in-process, on loopback: the receipt, the
// refusals, the committee's token, the report secrets, the check, and
// hostile requests and clients.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "tools/robot/testing/test_robot.h"

namespace zelmar {
namespace {

using testing::JsonField;
using testing::kTestToken;
using testing::TestLog;
using testing::TestRobot;

// A literal with NUL bytes in it, whole.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
  // N counts the literal's closing NUL, so taking N - 1 bytes keeps every NUL inside it, where the
  // const char* constructor would stop at the first one.
  return std::string(literal, N - 1);
}

// Counts matches that do not overlap, resuming after each one: CountOf("aaaa", "aa") is 2, not 3.
size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

TEST(RobotHttpTest, AcceptedLogGetsAReceiptInJsonAndInAPage) {
  TestRobot robot;
  const std::string log =
      TestLog("UA3A", 4,
              "CLAIMED-SCORE: 99\r\n"
              "QSO: 14010 CW 2026-05-02 1300 UA3A 599 I05 UA4BB 599 Q99 0\r\n");
  auto json = robot.Send(log);
  ASSERT_TRUE(json);
  EXPECT_EQ(json->status, 200);
  EXPECT_EQ(json->get_header_value("Content-Type"),
            "application/json; charset=utf-8");
  EXPECT_EQ(json->body.rfind("{\"accepted\": true, \"receipt\": \"ZT-000001\", "
                             "\"call\": \"UA3A\", \"warnings\": [",
                             0),
            0u)
      << json->body;
  // A bad exchange in one QSO is a warning, not a refusal of the log.
  EXPECT_NE(json->body.find("Q99 is not a KDA code"), std::string::npos);
  // The report link is "/report/", which is 8 characters, followed by a 32-character secret; later
  // tests cut it at 8 to get the secret.
  EXPECT_EQ(JsonField(json->body, "report").size(), 8u + 32u);

  // Sent again as a form that wants a page, the same log gets the next receipt, ZT-000002, and a
  // page that shows the warnings and the recount.
  auto page = robot.Send(log, false);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  for (const char* shown : {"ZT-000002", ">UA3A<", "line 6: rejected",
                            "claimed score 99, the recount gives",
                            "href=\"/report/", "Keep this link"}) {
    EXPECT_NE(page->body.find(shown), std::string::npos) << shown;
  }
  for (const char* header : {"Content-Security-Policy",
                             "X-Content-Type-Options", "Referrer-Policy"}) {
    EXPECT_TRUE(page->has_header(header)) << header;
  }
  EXPECT_EQ(page->get_header_value("Referrer-Policy"), "no-referrer");
  EXPECT_EQ(page->get_header_value("Content-Security-Policy")
                .find("default-src 'none'"),
            0u);
}

TEST(RobotHttpTest, RefusedUploadsKeepNothing) {
  RobotPolicy closed;
  closed.closes = 1777777777 - 60;
  RobotPolicy not_yet;
  not_yet.opens = 1777777777 + 60;
  const struct {
    const char* name;
    RobotPolicy policy;
    std::string log;
    const char* reason;
  } kCases[] = {
      {"not a log", {}, "hello\r\n", "not a Cabrillo log"},
      {"another contest",
       {},
       "START-OF-LOG: 3.0\r\nCALLSIGN: UA3A\r\nCONTEST: CQ-WW-CW\r\n"
       "END-OF-LOG:\r\n",
       "not a log of the ZELMAR TEST"},
      {"no call",
       {},
       "START-OF-LOG: 3.0\r\nCONTEST: ZELMAR TEST\r\nEND-OF-LOG:\r\n",
       "call"},
      {"empty", {}, "", "no log"},
      {"window closed", closed, TestLog("UA3A"), "window closed"},
      {"window not open", not_yet, TestLog("UA3A"), "not open yet"},
  };
  // Each case gets a fresh robot, so the empty list at the end shows that neither the JSON refusal
  // nor the page refusal stored anything.
  for (const auto& c : kCases) {
    TestRobot robot(c.policy);
    auto json = robot.Send(c.log);
    ASSERT_TRUE(json) << c.name;
    EXPECT_EQ(json->status, 422) << c.name;
    EXPECT_EQ(json->body.rfind("{\"accepted\": false, \"reasons\": [", 0), 0u)
        << c.name << ": " << json->body;
    EXPECT_NE(json->body.find(c.reason), std::string::npos)
        << c.name << ": " << json->body;
    auto page = robot.Send(c.log, false);
    EXPECT_EQ(page->status, 422) << c.name;
    EXPECT_NE(page->body.find("Log not accepted"), std::string::npos);
    EXPECT_EQ(robot.Client().Get("/logs.json")->body, "[]\n") << c.name;
  }
}

TEST(RobotHttpTest, OversizeMalformedAndFormlessBodiesAreRefused) {
  // The third argument sets the body limit to 1 MiB, and a body one byte over it is answered 413.
  TestRobot robot({}, {}, size_t{1} << 20);
  auto big = robot.Send(std::string((size_t{1} << 20) + 1, 'x'));
  ASSERT_TRUE(big);
  EXPECT_EQ(big->status, 413);
  EXPECT_NE(big->body.find("larger than 1 MiB"), std::string::npos);

  httplib::Client client = robot.Client();
  const httplib::Headers json{{"Accept", "application/json"}};
  // Three broken forms: a part never closed by its boundary, a body with no boundary line, and a
  // multipart type with no boundary parameter. Each gets a 400 with a JSON error, as the Accept
  // header asks for JSON.
  const std::pair<const char*, const char*> kMalformed[] = {
      {"multipart/form-data; boundary=xyz",
       "--xyz\r\nContent-Disposition: form-data; name=\"log\"\r\n\r\nabc"},
      {"multipart/form-data; boundary=xyz", "no boundary at all"},
      {"multipart/form-data", "--xyz\r\n\r\nabc\r\n--xyz--\r\n"},
  };
  for (const auto& [type, body] : kMalformed) {
    auto r = client.Post("/submit", json, body, type);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << body;
    EXPECT_EQ(r->body.rfind("{\"error\": ", 0), 0u) << r->body;
  }
  // A log sent as the raw body, not inside a form, is refused too.
  auto formless = client.Post("/submit", TestLog("UA3A"), "text/plain");
  EXPECT_EQ(formless->status, 400);
  // The log may come pasted into a "text" field instead of as a file. The email, spaces and all,
  // is taken but never shown in the public list or page.
  auto pasted = client.Post("/submit", json,
                            {{"text", TestLog("UA3A"), "", ""},
                             {"email", " op@example.org ", "", ""}});
  EXPECT_EQ(pasted->status, 200) << pasted->body;
  for (const char* page : {"/logs.json", "/logs"}) {
    EXPECT_EQ(client.Get(page)->body.find("example.org"), std::string::npos)
        << page;
  }
}

// Markup and formulas in every header field and in the QSO lines, NUL
// bytes, a line of a megabyte and file names that look like paths: each is
// taken or refused, shown escaped, and stored as sent.
TEST(RobotHttpTest, HostileLogsAreShownEscapedAndStoredAsSent) {
  TestRobot robot;
  // The markup mixes an HTML script tag with a spreadsheet formula, and each case below puts it in
  // a different place in a log.
  const std::string markup = "<script>alert(1)</script>=HYPERLINK(\"x\")";
  std::string headers;
  for (const char* field :
       {"CATEGORY-OPERATOR", "CATEGORY-BAND", "CLAIMED-SCORE", "NAME",
        "ADDRESS", "CLUB", "OPERATORS", "SOAPBOX", "CREATED-BY", "X-ANY"}) {
    headers += std::string(field) + ": " + markup + "\r\n";
  }
  const struct {
    const char* name;
    std::string log;
    std::string file_name;
  } kCases[] = {
      {"markup in headers", TestLog("UA1M", 3, headers), "a.cbr"},
      {"markup in the call", TestLog("<B>M", 3, "X-QSO: " + markup + "\r\n"),
       "<b>.cbr"},
      {"markup in QSO lines",
       TestLog("UA2M") + "QSO: 14010 CW 2026-05-02 1300 UA2M 599 I05 " +
           markup + " 599 <b>Q14</b> 0\r\n",
       "b.cbr"},
      {"NUL bytes",
       TestLog("UA3M", 2, Bytes("NAME: a\0b\r\n")) +
           Bytes("QSO: 14010 CW 2026-05-02 1300 UA3M 599 I05 U\0A 599 Q14 "
                 "0\r\n"),
       "c.cbr"},
      {"a megabyte header line",
       TestLog("UA4M", 2, "SOAPBOX: " + std::string(1 << 20, '<') + "\r\n"),
       "d.cbr"},
      {"path-like name", TestLog("UA5M"), "../../../../etc/passwd"},
      {"absolute name", TestLog("UA6M"), "/tmp/zelmar-robot-planted"},
      {"windows name", TestLog("UA7M"), "C:\\Windows\\x.cbr"},
  };
  for (const auto& c : kCases) {
    for (bool json : {true, false}) {
      // Every case is sent twice, once for JSON and once for a page. Each answer must be 200 or
      // 422, with no raw tags in it.
      auto r = robot.Send(c.log, json, c.file_name);
      ASSERT_TRUE(r) << c.name;
      EXPECT_TRUE(r->status == 200 || r->status == 422)
          << c.name << ": " << r->status;
      EXPECT_EQ(r->body.find("<script"), std::string::npos) << c.name;
      EXPECT_EQ(r->body.find("<b>"), std::string::npos) << c.name;
      if (json) {
        // A JSON answer is one line: its only newline is the final byte, so any newlines and NULs
        // from the log are escaped inside it.
        EXPECT_EQ(r->body.find('\n'), r->body.size() - 1) << c.name;
        EXPECT_EQ(r->body.find('\0'), std::string::npos) << c.name;
      }
    }
  }
  const std::string listed = robot.Client().Get("/logs")->body;
  EXPECT_EQ(listed.find("<script"), std::string::npos);
  EXPECT_NE(listed.find("&lt;script&gt;"), std::string::npos);
  for (const auto& c : kCases) {
    // Each call here is 4 characters long and follows the 10 characters of "CALLSIGN: ". The
    // markup call <B>M is sent percent-encoded.
    std::string call = c.log.substr(c.log.find("CALLSIGN: ") + 10, 4);
    if (call[0] == '<') call = "%3CB%3EM";
    auto stored = robot.Committee("GET", "/committee/logs/" + call);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 200) << c.name;
    // The stored log must equal what was sent, byte for byte, NULs and the megabyte line included.
    EXPECT_TRUE(stored->body == c.log) << c.name;
  }
  // Nothing was written but the database.
  std::set<std::string> files;
  // Only the SQLite database and its -wal and -shm files may be in the folder, so no uploaded file
  // name was used as a path.
  for (const auto& entry :
       std::filesystem::directory_iterator(robot.folder())) {
    files.insert(entry.path().filename().string());
  }
  EXPECT_EQ(files, (std::set<std::string>{"robot.sqlite3", "robot.sqlite3-wal",
                                          "robot.sqlite3-shm"}));
  EXPECT_FALSE(std::filesystem::exists("/tmp/zelmar-robot-planted"));
}

TEST(RobotHttpTest, CommitteePagesNeedTheToken) {
  TestRobot robot;
  ASSERT_EQ(robot.Send(TestLog("UA9XYZ/P"))->status, 200);
  // The slash in UA9XYZ/P is sent as %2F.
  const std::string kPaths[] = {"/committee/logs/UA9XYZ%2FP",
                                "/committee/check"};
  for (const std::string& path : kPaths) {
    const std::string method = path == "/committee/check" ? "POST" : "GET";
    httplib::Client client = robot.Client();
    // With no Authorization header the answer is 401 with a Bearer challenge. Each wrong token,
    // including an empty one and ones a character short or long, is refused the same way.
    auto none = method == "GET" ? client.Get(path.c_str())
                                : client.Post(path.c_str(), "", "text/plain");
    EXPECT_EQ(none->status, 401) << path;
    EXPECT_EQ(none->get_header_value("WWW-Authenticate"), "Bearer");
    for (const std::string& wrong :
         {std::string("wrong"), kTestToken + "a", kTestToken.substr(1),
          std::string(64, 'b'), std::string()}) {
      EXPECT_EQ(robot.Committee(method, path, wrong)->status, 401) << path;
    }
    // The scheme must be "Bearer" with that case. client.Get is used for both paths, so
    // /committee/check, which is served by POST, answers 404 here rather than 401.
    httplib::Headers lower{{"Authorization", "bearer " + kTestToken}};
    EXPECT_EQ(client.Get(path.c_str(), lower)->status,
              method == "GET" ? 401 : 404);
    EXPECT_EQ(robot.Committee(method, path)->status, 200) << path;
  }
  EXPECT_EQ(robot.Committee("GET", "/committee/logs/UA9XYZ%2FP")->body,
            TestLog("UA9XYZ/P"));
  // Calls are looked up without regard to case, in the call itself and in the encoded slash.
  // UA9XYZ, though, is a different call from UA9XYZ/P.
  EXPECT_EQ(robot.Committee("GET", "/committee/logs/ua9xyz%2fp")->status, 200);
  EXPECT_EQ(robot.Committee("GET", "/committee/logs/UA9XYZ")->status, 404);
  robot.Stop();
  // After Stop, the request log must not hold the token anywhere.
  EXPECT_EQ(robot.RequestLog().find(kTestToken), std::string::npos);
}

TEST(RobotHttpTest, CheckPublishesResultsAndEachReport) {
  TestRobot robot;
  auto no_results = robot.Client().Get("/results");
  EXPECT_EQ(no_results->status, 200);
  EXPECT_NE(no_results->body.find("no results yet"), std::string::npos);

  const std::string first =
      JsonField(robot.Send(TestLog("UA1A", 3))->body, "report");
  const std::string second =
      JsonField(robot.Send(TestLog("UA1A", 5))->body, "report");
  ASSERT_EQ(robot.Send(TestLog("UA2B", 4))->status, 200);
  auto before = robot.Client().Get(first.c_str());
  EXPECT_EQ(before->status, 200);
  EXPECT_NE(before->body.find("has not run its check yet"), std::string::npos);

  auto check = robot.Committee("POST", "/committee/check");
  ASSERT_TRUE(check);
  // UA1A's second log, with 5 QSOs, replaced its first, with 3, so the check counts 2 logs and 5 +
  // 4 = 9 QSOs.
  EXPECT_EQ(check->body, "{\"logs\": 2, \"qsos\": 9}\n");
  auto results = robot.Client().Get("/results");
  EXPECT_NE(results->body.find("UA2B"), std::string::npos);
  auto report = robot.Client().Get(second.c_str());
  EXPECT_NE(report->body.find("log check for UA1A"), std::string::npos);
  EXPECT_NE(report->body.find("final"), std::string::npos);
  // The first log was superseded, and kept: its link tells which was checked.
  auto superseded = robot.Client().Get(first.c_str());
  // The superseded log's report names ZT-000002, the receipt of UA1A's second log, which was the
  // one checked.
  EXPECT_NE(superseded->body.find("This report is of log ZT-000002"),
            std::string::npos);
  auto logs = robot.Client().Get("/logs.json")->body;
  // The public list has one entry per call, and UA1A's entry is its latest log with 5 QSOs.
  EXPECT_EQ(CountOf(logs, "\"call\""), 2u);
  EXPECT_NE(logs.find("\"call\": \"UA1A\", \"category\": \"SINGLE-OP\", "
                      "\"received\": \"2026-05-03T03:09:37Z\", \"qsos\": 5"),
            std::string::npos)
      << logs;
}

TEST(RobotHttpTest, UnknownSecretsAreNotFound) {
  TestRobot robot;
  const std::string report =
      JsonField(robot.Send(TestLog("UA3A"))->body, "report");
  // The secret is the report path after its 8-character "/report/" prefix.
  const std::string secret = report.substr(8);
  std::string upper = secret;
  for (char& c : upper) c = static_cast<char>(toupper(c));
  // Secrets are matched exactly. A case change, an extra character, a trailing slash, a wrong
  // length or a dot-dot path each answer 404.
  for (const std::string& path :
       {std::string("/report/"), std::string("/report/zz"),
        "/report/" + std::string(32, '0'), "/report/" + upper, report + "/",
        report + "0", std::string("/report/../committee/check")}) {
    auto r = robot.Client().Get(path.c_str());
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 404) << path;
  }
  EXPECT_EQ(robot.Client().Get(report.c_str())->status, 200);
  robot.Stop();
  // The request log must not hold the secret, since LoggedPath writes it as "-".
  EXPECT_EQ(robot.RequestLog().find(secret), std::string::npos);
}

TEST(RobotHttpTest, ACallSendingMoreThanThirtyLogsAnHourWaits) {
  TestRobot robot;
  // Thirty uploads one minute apart, cycling through logs of 1 to 5 QSOs, all within half an hour.
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(robot.Send(TestLog("UA3A", 1 + i % 5))->status, 200) << i;
    robot.now += 60;
  }
  auto too_many = robot.Send(TestLog("UA3A"));
  EXPECT_EQ(too_many->status, 429);
  EXPECT_NE(too_many->body.find("more than 30 logs of UA3A"),
            std::string::npos);
  // The limit is per call: UA4B is still accepted while UA3A waits.
  EXPECT_EQ(robot.Send(TestLog("UA4B"))->status, 200);
  // After the loop the clock is 30 × 60 = 1800 s past the first upload. Adding 1800 more puts it
  // exactly an hour on, and UA3A is accepted again.
  robot.now += 3600 - 30 * 60;  // the first is an hour old
  EXPECT_EQ(robot.Send(TestLog("UA3A"))->status, 200);
}

TEST(RobotHttpTest, UploadsOfOneCallAtOnceKeepReceiptOrder) {
  TestRobot robot;
  constexpr int kUploads = 12;
  std::vector<std::string> receipts(kUploads);
  std::vector<std::thread> threads;
  // Twelve threads upload logs of UA3A at once, with 1 to 12 QSOs, so each stored log can be told
  // apart.
  for (int i = 0; i < kUploads; ++i) {
    threads.emplace_back([&, i] {
      auto r = robot.Send(TestLog("UA3A", 1 + i));
      if (r && r->status == 200) receipts[i] = JsonField(r->body, "receipt");
    });
  }
  for (std::thread& t : threads) t.join();
  // The receipts all have the same width, so the largest string is the latest receipt; "ZT-0000"
  // plus "12" gives ZT-000012.
  const auto last = std::max_element(receipts.begin(), receipts.end());
  EXPECT_EQ(std::set<std::string>(receipts.begin(), receipts.end()).size(),
            size_t{kUploads});
  EXPECT_EQ(*last, "ZT-0000" + std::to_string(kUploads));
  // The stored log must be the one with the highest receipt, and thread i sent 1 + i QSOs.
  EXPECT_EQ(robot.Committee("GET", "/committee/logs/UA3A")->body,
            TestLog("UA3A", 1 + int(last - receipts.begin())));
}

// A client that sends a byte now and then holds one worker until its
// request's deadline, and nobody else waits for it.
TEST(RobotHttpTest, ASlowClientHoldsNobodyUp) {
  ConnectionLimits limits;
  // Four workers, and a 2-second deadline for a request to arrive.
  limits.workers = 4;
  limits.request_seconds = 2;
  TestRobot robot({}, limits);
  const int slow = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(robot.port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(
      connect(slow, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The request is 1039 bytes, and sent one byte per 50 ms it would take about 52 s. That is far
  // past the 2 s deadline, so the loop should end only by being cut off.
  const std::string request = "POST /submit HTTP/1.1\r\nHost: x\r\n" +
                              std::string(1000, 'X') + ": y\r\n\r\n";
  bool cut = false;
  for (size_t i = 0; i < request.size() && !cut; ++i) {
    if (send(slow, &request[i], 1, MSG_NOSIGNAL) != 1) cut = true;
    // After the fourth byte, while the slow request holds a worker, a whole upload on its own
    // connection must still be accepted.
    if (i == 3) {
      // Meanwhile a whole upload goes through.
      auto fast = robot.Send(TestLog("UA3A"));
      ASSERT_TRUE(fast);
      EXPECT_EQ(fast->status, 200);
    }
    char byte;
    // A read of 0 bytes means the robot closed the connection; a failed send counts as cut off
    // too.
    if (recv(slow, &byte, 1, MSG_DONTWAIT) == 0) cut = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  close(slow);
  EXPECT_TRUE(cut) << "the slow client was never cut off";
}

// The deadline is on the request's arrival and the answer's departure, not
// on the work between them.
TEST(RobotHttpTest, AnAnswerLeavesHoweverLongTheWorkTook) {
  ConnectionLimits limits;
  limits.request_seconds = 1;
  TestRobot robot({}, limits);
  // With clock_delay_ms at 1500, this upload's work outlasts the 1 s deadline, yet the answer is
  // still 200.
  robot.clock_delay_ms = 1500;
  auto r = robot.Send(TestLog("UA3A"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
}

TEST(RobotHttpTest, TheRequestLogHasALinePerRequest) {
  TestRobot robot;
  robot.Send(TestLog("UA3A"));
  robot.Client().Get("/logs");
  robot.Client().Get("/nowhere");
  robot.Committee("POST", "/committee/check", "wrong");
  robot.Stop();
  const std::string log = robot.RequestLog();
  // The first line starts with the clock's time in UTC, then the method, the path and the status,
  // and ends with the call. Each of the four requests gives exactly one line.
  const std::string first = log.substr(0, log.find('\n'));
  EXPECT_EQ(first.rfind("2026-05-03T03:09:37Z POST /submit 200 ", 0), 0u)
      << first;
  EXPECT_EQ(first.substr(first.size() - 5), " UA3A");
  EXPECT_EQ(CountOf(log, "\n"), 4u);
  EXPECT_NE(log.find("GET /logs 200 "), std::string::npos);
  EXPECT_NE(log.find("GET /nowhere 404 "), std::string::npos);
  EXPECT_NE(log.find("POST /committee/check 401 "), std::string::npos);
}

// A stop signal may come before the serving has begun.
TEST(RobotHttpTest, AStopBeforeServingIsNotLost) {
  std::unique_ptr<SubmissionStore> store;
  stats::testing::ScopedWorkDir dir;
  ASSERT_TRUE(SubmissionStore::Open("r.db", &store).ok());
  Robot robot(*store, *stats::DefaultEnv(), {});
  std::ostringstream log;
  HttpSettings settings;
  settings.token = kTestToken;
  settings.now = [] { return int64_t{0}; };
  RobotHttp http(robot, settings, log);
  ASSERT_TRUE(http.Bind("127.0.0.1", 0));
  // Stop comes before Serve, so Serve must return at once rather than wait for a Stop that has
  // already come.
  http.Stop();
  http.Serve();  // returns
}

TEST(RobotHttpTest, TokenComparisonAndLoggedPaths) {
  const std::string token(64, 'c');
  EXPECT_TRUE(TokenMatches("Bearer " + token, token));
  for (const std::string& given :
       {std::string(), std::string("Bearer"), "Bearer " + token + " ",
        " Bearer " + token, "Bearer " + std::string(63, 'c'),
        "Basic " + token}) {
    EXPECT_FALSE(TokenMatches(given, token)) << given;
  }
  // An empty token never matches, not even "Bearer ".
  EXPECT_FALSE(TokenMatches("Bearer ", ""));
  // A report secret is logged as "-", and a newline is written as \x0A so a path cannot start a
  // false log line. A 501-character path is logged as 203 characters.
  EXPECT_EQ(LoggedPath("/report/0123456789abcdef0123456789abcdef"),
            "/report/-");
  EXPECT_EQ(LoggedPath("/logs\n2026 GET /x"), "/logs\\x0A2026 GET /x");
  EXPECT_EQ(LoggedPath("/" + std::string(500, 'a')).size(), 203u);
}

}  // namespace
}  // namespace zelmar
