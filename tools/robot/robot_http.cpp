/*
 * Puts the robot behind HTTP. RobotHttp configures a RobotHttpServer with the limits, security
 * headers, error and exception handlers and a request logger. It then registers the public routes
 * (the form, submission, log listings, results and reports reached by a secret link) and the
 * committee routes, which are guarded by a bearer token. Each answer goes out as HTML or as JSON,
 * as the client asks, and JSON has its angle brackets escaped. A handler that knows the call
 * involved stores it in request_call, and the logger writes it into that request's line.
 */
#include "tools/robot/robot_http.h"

#include <algorithm>

#include "stats/core/text.h"
#include "tools/common/json_text.h"
#include "tools/common/shown_text.h"
#include "tools/robot/robot_options.h"
#include "tools/robot/robot_pages.h"

namespace zelmar {
namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJson = "application/json; charset=utf-8";

// The pages need their own style sheet and the form's post, nothing else.
constexpr const char* kPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; "
    "base-uri 'none'; frame-ancestors 'none'";

// The call a request was about, for its line of the request log; set by
// the handler on the worker's thread, read and cleared by the logger there.
thread_local std::string request_call;

// JSON is chosen when the Accept header mentions application/json anywhere. A missing header reads
// as empty, which gives HTML.
bool WantsJson(const httplib::Request& request) {
  return request.get_header_value("Accept").find("application/json") !=
         std::string::npos;
}

void Answer(httplib::Response& response, int status, const std::string& body,
            const char* type) {
  response.status = status;
  // The type is compared by pointer, so only the kJson constant itself, not an equal string, takes
  // the escaping path.
  if (type != kJson) return response.set_content(body, type);
  // No markup from a log appears even in JSON: '<' and '>' only stand in
  // its strings, where \u003c and \u003e mean the same.
  std::string json;
  for (char c : body) {
    json += c == '<' ? "\\u003c" : c == '>' ? "\\u003e" : std::string(1, c);
  }
  response.set_content(json, type);
}

// The answer to an error, as a page or JSON as the client asked.
void AnswerError(const httplib::Request& request, httplib::Response& response,
                 int status, const std::string& message) {
  if (WantsJson(request)) {
    Answer(response, status, "{\"error\": " + JsonString(message) + "}\n",
           kJson);
  } else {
    Answer(response, status, ErrorPage(status, message), kHtml);
  }
}

// What an error the library answers by itself means.
std::string ErrorMessage(int status, size_t max_body) {
  switch (status) {
    case 400:
      return "The request is malformed.";
    case 404:
      return "There is nothing here.";
    case 405:
      return "That method is not taken here.";
    case 413:
      // The shift rounds down to whole MiB, so a limit of 1.5 MiB is shown as 1.
      return "The upload is larger than " + std::to_string(max_body >> 20) +
             " MiB; a log of this contest is far smaller.";
    default:
      return "The request cannot be answered (status " +
             std::to_string(status) + ").";
  }
}

// A form field's text, or "" when the form has no such field.
std::string Field(const httplib::Request& request, const char* name) {
  return request.has_file(name) ? request.get_file_value(name).content : "";
}

// Refused logs fall out of the switch to 422, as would any value the switch does not name.
int StatusOf(SubmitOutcome outcome) {
  switch (outcome) {
    case SubmitOutcome::kAccepted:
      return 200;
    case SubmitOutcome::kTooMany:
      return 429;
    case SubmitOutcome::kNotStored:
      return 503;
    case SubmitOutcome::kRefused:
      break;
  }
  return 422;
}

}  // namespace

// The loop runs expected.size() times whatever arrives. A length difference sets diff, and
// positions past the given text are compared against 0. An empty token matches nothing, not even a
// header of "Bearer ".
bool TokenMatches(const std::string& given, const std::string& token) {
  const std::string expected = "Bearer " + token;
  // Every byte of the expected text is looked at, whatever is given.
  unsigned diff = given.size() == expected.size() ? 0 : 1;
  for (size_t i = 0; i < expected.size(); ++i) {
    const char g = i < given.size() ? given[i] : 0;
    diff |= static_cast<unsigned char>(g ^ expected[i]);
  }
  return diff == 0 && !token.empty();
}

// A report path holds its secret, so it is logged as "/report/-". Other paths go through Shown,
// and a result over 200 characters is cut to its first 200 plus "...".
std::string LoggedPath(const std::string& path) {
  constexpr std::string_view kReport = "/report/";
  std::string shown = path.compare(0, kReport.size(), kReport) == 0
                          ? std::string(kReport) + "-"
                          : Shown(path);
  if (shown.size() > 200) shown = shown.substr(0, 200) + "...";
  return shown;
}

RobotHttp::RobotHttp(Robot& robot, HttpSettings settings,
                     std::ostream& request_log)
    : robot_(robot),
      settings_(std::move(settings)),
      request_log_(request_log),
      server_(settings_.connections) {
  const ConnectionLimits& c = settings_.connections;
  server_.set_payload_max_length(settings_.max_body);
  // The library's own timeouts are set from the same limits that the connection streams use.
  server_.set_read_timeout(c.read_seconds);
  server_.set_write_timeout(c.write_seconds);
  server_.set_keep_alive_timeout(c.idle_seconds);
  server_.set_default_headers({{"Content-Security-Policy", kPolicy},
                               {"X-Content-Type-Options", "nosniff"},
                               {"Referrer-Policy", "no-referrer"},
                               {"X-Frame-Options", "DENY"},
                               {"Cache-Control", "no-store"}});
  server_.set_error_handler(httplib::Server::HandlerWithResponse(
      [this](const httplib::Request& request, httplib::Response& response) {
        // A body already present means a handler wrote the answer, such as through AnswerError, so
        // it is left alone. Only the library's bare errors get a page or JSON here.
        if (!response.body.empty())
          return httplib::Server::HandlerResponse::Unhandled;
        AnswerError(request, response, response.status,
                    ErrorMessage(response.status, settings_.max_body));
        return httplib::Server::HandlerResponse::Handled;
      }));
  server_.set_pre_routing_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request& request, httplib::Response&) {
        // A request that gives neither a length nor chunks has no body
        // (RFC 9112, 6.3), as `curl -X POST` sends it; the library would
        // refuse it, so its length is said for it. The request is the
        // server's own, not a constant.
        if (!request.has_header("Content-Length") &&
            !request.has_header("Transfer-Encoding")) {
          const_cast<httplib::Request&>(request).set_header("Content-Length",
                                                            "0");
        }
        return httplib::Server::HandlerResponse::Unhandled;
      }));
  // At most 100 requests are served per connection. process_and_close_socket counts down from this
  // value and tells the last request to close.
  server_.set_keep_alive_max_count(100);
  server_.set_exception_handler([](const httplib::Request& request,
                                   httplib::Response& response,
                                   std::exception_ptr) {
    // An exception escaping any handler becomes a 500 in the format the client asked for.
    AnswerError(request, response, 500,
                "The robot failed to answer; nothing was stored.");
  });
  server_.set_logger([this](const httplib::Request& request,
                            const httplib::Response& response) {
    LogRequest(request, response);
  });
  AddRoutes();
  AddCommitteeRoutes();
}

bool RobotHttp::Bind(const std::string& host, int port) {
  if (port == 0) {
    port_ = server_.bind_to_any_port(host);
  } else if (server_.bind_to_port(host, port)) {
    port_ = port;
  }
  // The backlog is widened only once a socket is bound.
  if (port_ > 0) server_.WidenBacklog();
  return port_ > 0;
}

void RobotHttp::LogRequest(const httplib::Request& request,
                           const httplib::Response& response) {
  // If no handler set the call, the log shows "-". Clearing it keeps the next request on this
  // worker from inheriting it.
  const std::string call = request_call.empty() ? "-" : request_call;
  request_call.clear();
  const std::string line =
      UtcText(settings_.now()) + " " + Shown(request.method) + " " +
      LoggedPath(request.path) + " " + std::to_string(response.status) + " " +
      std::to_string(response.body.size()) + " " + call + "\n";
  // The line is built before the lock is taken. The mutex only keeps lines from different workers
  // from interleaving, and the flush makes each line appear at once.
  std::lock_guard<std::mutex> lock(log_mutex_);
  request_log_ << line << std::flush;
}

void RobotHttp::AddRoutes() {
  server_.Get("/", [this](const httplib::Request&, httplib::Response& res) {
    Answer(res, 200, SubmissionPage(robot_.WindowText()), kHtml);
  });
  server_.Post("/submit", [this](const httplib::Request& req,
                                 httplib::Response& res) { Submit(req, res); });
  // The logs received, as a page or as JSON.
  const auto listing = [this](
                           std::string (*render)(const std::vector<StoredLog>&),
                           const char* type) {
    // Each renderer gets its own handler. Both routes read the same latest logs from the store and
    // differ only in rendering and content type.
    return [this, render, type](const httplib::Request& req,
                                httplib::Response& res) {
      std::vector<StoredLog> logs;
      const stats::Status s = robot_.store().ListLatest(
          [&](const StoredLog& log) { logs.push_back(log); });
      if (!s.ok()) return AnswerError(req, res, 500, s.reason());
      Answer(res, 200, render(logs), type);
    };
  };
  server_.Get("/logs", listing(LogsPage, kHtml));
  server_.Get("/logs.json", listing(LogsJson, kJson));
  server_.Get("/results",
              [this](const httplib::Request& req, httplib::Response& res) {
                std::string page;
                const stats::Status s = robot_.store().ResultsPage(&page);
                // NotFound from the store means there are no results yet, which gets an ordinary
                // page rather than an error.
                if (s.IsNotFound())
                  return Answer(res, 200, NoResultsPage(), kHtml);
                if (!s.ok()) return AnswerError(req, res, 500, s.reason());
                Answer(res, 200, page, kHtml);
              });
  server_.Get("/report/(.*)", [this](const httplib::Request& req,
                                     httplib::Response& res) {
    SecretOwner owner;
    const std::string secret = req.matches[1];
    // Only a well-formed secret is looked up, and anything else counts as not found. Malformed and
    // unknown links therefore both get the same 404.
    const stats::Status s = IsRandomHex(secret, kSecretBytes)
                                ? robot_.store().FindSecret(secret, &owner)
                                : stats::Status::NotFound("");
    if (s.IsNotFound()) {
      return AnswerError(req, res, 404, "There is no report at this link.");
    }
    if (!s.ok()) return AnswerError(req, res, 500, s.reason());
    // The owner's call goes to the request log, while LoggedPath keeps the secret out of it.
    request_call = owner.stored.call;
    Answer(res, 200, ReportPage(owner), kHtml);
  });
}

void RobotHttp::AddCommitteeRoutes() {
  server_.Get("/committee/logs/(.+)", [this](const httplib::Request& req,
                                             httplib::Response& res) {
    if (!Authorized(req, res)) return;
    // The call is upper-cased before the lookup, so any casing in the path finds the same log.
    const std::string call = stats::AsciiUpper(req.matches[1].str());
    request_call = Shown(call);
    std::string bytes;
    const stats::Status s = robot_.store().LatestLogOf(call, &bytes);
    if (s.IsNotFound())
      return AnswerError(req, res, 404, "No log of that call.");
    if (!s.ok()) return AnswerError(req, res, 500, s.reason());
    // The stored bytes are sent unchanged, as a download with this declared charset.
    res.set_header("Content-Disposition",
                   "attachment; filename=\"" + LogFileName(call) + "\"");
    Answer(res, 200, bytes, "text/plain; charset=windows-1251");
  });
  server_.Post("/committee/check", [this](const httplib::Request& req,
                                          httplib::Response& res) {
    if (!Authorized(req, res)) return;
    CheckSummary summary;
    // The check runs inside the request. The stream's answer deadline starts at the first byte
    // written, so a long check can still send its answer.
    const stats::Status s = robot_.RunCheck(settings_.now(), &summary);
    if (!s.ok()) return AnswerError(req, res, 500, s.reason());
    Answer(res, 200, CheckJson(summary), kJson);
  });
}

bool RobotHttp::Authorized(const httplib::Request& request,
                           httplib::Response& response) {
  if (TokenMatches(request.get_header_value("Authorization"),
                   settings_.token)) {
    return true;
  }
  // The header names the scheme the client must use when it retries.
  response.set_header("WWW-Authenticate", "Bearer");
  AnswerError(request, response, 401,
              "The committee's pages need the committee's token.");
  return false;
}

void RobotHttp::Submit(const httplib::Request& request,
                       httplib::Response& response) {
  // Only a multipart form carries the named fields read below, so any other body gets a 400 before
  // any work is done.
  if (!request.is_multipart_form_data()) {
    return AnswerError(request, response, 400,
                       "Send the log as multipart/form-data, as the form "
                       "does.");
  }
  Upload upload;
  upload.log = Field(request, "log");
  // The "log" part comes first, and "text" is used when "log" is absent or empty.
  if (upload.log.empty()) upload.log = Field(request, "text");
  upload.email = std::string(stats::TrimBlanks(Field(request, "email")));
  upload.now = settings_.now();
  const SubmitAnswer answer = robot_.Submit(std::move(upload));
  // The call from the acceptance is logged whatever the outcome; when it is empty the log shows
  // "-".
  request_call = answer.acceptance.call;
  // Both formats carry the same status for each outcome.
  const int status = StatusOf(answer.outcome);
  if (WantsJson(request)) {
    Answer(response, status, SubmitAnswerJson(answer), kJson);
  } else {
    Answer(response, status, SubmitAnswerPage(answer), kHtml);
  }
}

}  // namespace zelmar
