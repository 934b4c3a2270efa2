/*
 * Builds the robot's HTML pages and JSON answers as plain strings, and keeps no state between
 * calls. Each page goes through Page, which puts the shared head and foot around a body, escapes
 * the title and adds the same navigation links under the heading. Shown text from logs, stored
 * records and messages goes through HtmlEscaped before it enters HTML, and through JsonString or
 * JsonStringList before it enters JSON. Numbers are written with std::to_string.
 */
#include "tools/robot/robot_pages.h"

#include "tools/common/json_text.h"
#include "tools/common/page_style.h"

namespace zelmar {
namespace {

// The same three links appear on every page built through Page, so every page leads back to the
// form, the list of logs and the results.
constexpr const char* kNav =
    "<p><a href=\"/\">Send a log</a> &middot; <a href=\"/logs\">Logs "
    "received</a> &middot; <a href=\"/results\">Results</a></p>\n";

// The title is escaped separately for the head and for the h1, but kNav and the body go in as
// given, so every caller must escape whatever it puts into the body.
std::string Page(const std::string& title, const std::string& body) {
  return PageHead(HtmlEscaped(title)) + "<h1>" + HtmlEscaped(title) +
         "</h1>\n" + kNav + body + PageFoot("ZELMAR TEST log robot");
}

// Each item is escaped here. An empty vector gives an empty list, which is why ReceiptBody checks
// for no warnings before calling this.
std::string ItemList(const std::vector<std::string>& texts) {
  std::string list = "<ul>\n";
  for (const std::string& text : texts) {
    list += "<li>" + HtmlEscaped(text) + "</li>\n";
  }
  return list + "</ul>\n";
}

// Reads stored and secret, which Submit fills only for an accepted log. The report link is built
// from the secret without escaping; RandomHex writes only the characters 0-9 and a-f. A log that
// states no claimed score is shown as "none".
std::string ReceiptBody(const SubmitAnswer& answer) {
  const Acceptance& a = answer.acceptance;
  const std::string report = "/report/" + answer.secret;
  std::string body =
      "<p class=\"score\">Receipt <strong id=\"receipt\">" +
      HtmlEscaped(answer.stored.receipt) +
      "</strong> for <strong id=\"call\">" + HtmlEscaped(a.call) +
      "</strong></p>\n<table>\n<tr><th>Category</th><td>" +
      HtmlEscaped(a.category) + "</td></tr>\n<tr><th>Received</th><td>" +
      HtmlEscaped(answer.stored.received) +
      "</td></tr>\n<tr><th>QSO lines</th>"
      "<td>" +
      std::to_string(a.lines) +
      "</td></tr>\n<tr><th>Claimed score</th>"
      "<td>" +
      (a.claimed ? std::to_string(*a.claimed) : "none") +
      "</td></tr>\n<tr><th>Recount</th><td>" +
      HtmlEscaped(RecountText(a.recount)) + "</td></tr>\n</table>\n";
  // The heading counts the warnings, for example "Warnings (3)". With none it reads "Warnings
  // (0)", followed by "None." in place of a list.
  body += "<h2>Warnings (" + std::to_string(a.warnings.size()) + ")</h2>\n";
  body += a.warnings.empty() ? "<p>None.</p>\n" : ItemList(a.warnings);
  body +=
      "<h2>Your report</h2>\n<p>After the committee's check your report, "
      "with the final score and every QSO removed and why, is at <a "
      "id=\"report\" href=\"" +
      report + "\">" + report +
      "</a>.</p>\n<p class=\"note\"><strong>Keep this link:</strong> it is "
      "yours alone, and nobody can send it to you again. A corrected log "
      "of the same call may be sent at any time in the window; the "
      "latest one counts.</p>\n";
  return body;
}

// One escaped table cell, used for the text columns of the logs table.
std::string Cell(const std::string& text) {
  return "<td>" + HtmlEscaped(text) + "</td>";
}

}  // namespace

// The form posts to /submit as multipart/form-data with three fields: log (a file), text (the
// pasted log) and email. window_text is escaped before it is shown.
std::string SubmissionPage(const std::string& window_text) {
  return Page(
      "ZELMAR TEST: send your log",
      "<p class=\"note\">" + HtmlEscaped(window_text) +
          " Send your Cabrillo log as a file, or paste it below. It is "
          "checked at once: you get a receipt and every warning, or the "
          "reason it cannot be taken.</p>\n"
          "<form method=\"post\" action=\"/submit\" "
          "enctype=\"multipart/form-data\">\n"
          "<p><label>Log file<br><input type=\"file\" name=\"log\" "
          "id=\"log\"></label></p>\n"
          "<p><label>or the log pasted<br><textarea name=\"text\" id=\"text\" "
          "rows=\"10\" "
          "style=\"width:100%;max-width:40em;font-family:monospace\">"
          "</textarea></label></p>\n"
          "<p><label>E-mail (optional, never shown)<br><input type=\"email\" "
          "name=\"email\" id=\"email\" maxlength=\"254\"></label></p>\n"
          "<p><button type=\"submit\" id=\"send\">Send the log</button></p>\n"
          "</form>\n");
}

// Every outcome other than kAccepted (refused, too many, not stored) gets the reasons page. That
// page says nothing more than the reasons vector holds.
std::string SubmitAnswerPage(const SubmitAnswer& answer) {
  if (answer.outcome == SubmitOutcome::kAccepted) {
    return Page("Log received", ReceiptBody(answer));
  }
  return Page("Log not accepted",
              "<p>Nothing was kept. The reasons:</p>\n" +
                  ItemList(answer.reasons) +
                  "<p><a href=\"/\">Send it again</a> once it is put "
                  "right.</p>\n");
}

// Refused answers carry only accepted:false and the reasons. Accepted ones add the receipt, the
// report path and the counts. A missing claimed score becomes null, and recount gives only the
// recount's score, whereas the HTML page shows RecountText.
std::string SubmitAnswerJson(const SubmitAnswer& answer) {
  if (answer.outcome != SubmitOutcome::kAccepted) {
    return "{\"accepted\": false, \"reasons\": " +
           JsonStringList(answer.reasons) + "}\n";
  }
  const Acceptance& a = answer.acceptance;
  return "{\"accepted\": true, \"receipt\": " +
         JsonString(answer.stored.receipt) +
         ", \"call\": " + JsonString(a.call) +
         ", \"warnings\": " + JsonStringList(a.warnings) +
         ", \"report\": " + JsonString("/report/" + answer.secret) +
         ", \"category\": " + JsonString(a.category) +
         ", \"received\": " + JsonString(answer.stored.received) +
         ", \"qsos\": " + std::to_string(a.lines) +
         ", \"claimed\": " + (a.claimed ? std::to_string(*a.claimed) : "null") +
         ", \"recount\": " + std::to_string(a.recount.score) + "}\n";
}

// Rows follow the order of logs as passed in. The sentence counts them, for example "3 in all".
std::string LogsPage(const std::vector<StoredLog>& logs) {
  std::string body = "<p>The latest log of each call, " +
                     std::to_string(logs.size()) +
                     " in all.</p>\n<div class=\"wide\"><table id=\"logs\">\n"
                     "<tr><th>Call</th><th>Category</th><th>Received "
                     "(UTC)</th><th>QSO lines</th></tr>\n";
  for (const StoredLog& log : logs) {
    body += "<tr>" + Cell(log.call) + Cell(log.category) + Cell(log.received) +
            "<td>" + std::to_string(log.qsos) + "</td></tr>\n";
  }
  return Page("Logs received", body + "</table></div>\n");
}

// The separator goes before the second and every later item only. An empty vector gives "[]\n",
// and two logs give "[{...},\n {...}]\n".
std::string LogsJson(const std::vector<StoredLog>& logs) {
  std::string json = "[";
  for (size_t i = 0; i < logs.size(); ++i) {
    const StoredLog& log = logs[i];
    json += std::string(i ? ",\n " : "") +
            "{\"call\": " + JsonString(log.call) +
            ", \"category\": " + JsonString(log.category) +
            ", \"received\": " + JsonString(log.received) +
            ", \"qsos\": " + std::to_string(log.qsos) + "}";
  }
  return json + "]\n";
}

std::string NoResultsPage() {
  return Page("Results",
              "<p>There are no results yet: the committee has not run its "
              "check.</p>\n");
}

// Chooses at most one note. If the report belongs to a receipt other than this submission's (for
// example, the secret is of ZT-000004 but report_of is ZT-000007), it names that receipt.
// Otherwise, if this is no longer the call's latest log, it says a later one came in.
std::string ReportPage(const SecretOwner& owner) {
  const std::string title = "Report for " + owner.stored.call;
  std::string body = "<p>Log " + HtmlEscaped(owner.stored.receipt) +
                     ", received " + HtmlEscaped(owner.stored.received) +
                     ".</p>\n";
  if (!owner.report_of.empty() && owner.report_of != owner.stored.receipt) {
    body += "<p class=\"note\">This report is of log " +
            HtmlEscaped(owner.report_of) +
            ", the latest of this call when the committee checked.</p>\n";
  } else if (!owner.latest) {
    body +=
        "<p class=\"note\">A later log of this call has come in since; "
        "the latest log is the one the committee checks.</p>\n";
  }
  // An empty report with checked set means a check has run but stored no report for this call.
  if (owner.report.empty()) {
    body += owner.checked
                ? "<p>The last check took no log of this call.</p>\n"
                : "<p>The committee has not run its check yet; your report "
                  "will be here once it has.</p>\n";
  } else {
    body += "<div class=\"wide\"><pre id=\"report-text\">" +
            HtmlEscaped(owner.report) + "</pre></div>\n";
  }
  return Page(title, body);
}

// The status goes only into the title; the message is escaped.
std::string ErrorPage(int status, const std::string& message) {
  return Page("Error " + std::to_string(status),
              "<p>" + HtmlEscaped(message) + "</p>\n");
}

// Only the two counts of the summary, as one JSON object.
std::string CheckJson(const CheckSummary& summary) {
  return "{\"logs\": " + std::to_string(summary.logs) +
         ", \"qsos\": " + std::to_string(summary.qsos) + "}\n";
}

}  // namespace zelmar
