// One style sheet for every page, so the score report and the committee's
// results look alike.

#include "tools/common/page_style.h"

#include "tools/common/shown_text.h"

namespace zelmar {
namespace {

// The pages fit any window from 1,000 pixels wide without a column hidden
// or a sideways scroll: tables may take the whole width, headings and long
// texts wrap, and the chart scales down. In print every section stays and
// the KDA grid fits an A4 page.
constexpr const char* kStyle = R"(
body{font:15px/1.4 system-ui,-apple-system,"Segoe UI",Roboto,sans-serif;
 margin:0 auto;padding:1em;max-width:110em;color:#111;background:#fff}
h1{font-size:1.6em;margin:.2em 0}h2{font-size:1.2em;margin-top:1.6em;
 border-bottom:1px solid #ccc}h3{font-size:1em;margin:1em 0 .2em}
.score{font-size:1.3em}.note{color:#444;max-width:60em}.wide{overflow-x:auto}
table{border-collapse:collapse;margin:.5em 0;max-width:100%}
th,td{border:1px solid #ccc;padding:.2em .45em;text-align:right;
 overflow-wrap:break-word}td:last-child{overflow-wrap:anywhere}
@media (min-width:1100px){td:last-child{min-width:6em}}
th{background:#f2f2f2}caption{text-align:left;color:#444;padding:.3em 0}
tr.total{font-weight:bold}td:last-child{text-align:left}
table.numbers td:last-child,table.heat td,table.kda td{text-align:center}
table.kda td{min-width:1.8em}table.kda td.missing{background:#fff;
 color:#b00;font-weight:bold;outline:2px dashed #b00;outline-offset:-3px}
table.kda td.worked{background:hsl(210,70%,85%)}table.kda td.none{border:0}
table.results{font-size:.8em}table.results th{padding:.2em .25em}
table.results td{padding:.2em .3em}table.results td.final{font-weight:bold}
.key{display:inline-block;width:1em;height:1em;margin:0 .3em 0 .8em;
 vertical-align:middle}.key.line{height:3px;background:#CC79A7}
svg{max-width:100%;height:auto}svg text{font-size:11px;fill:#333}
@page{size:A4;margin:12mm}
@media print{body{max-width:none;font-size:9pt;padding:0}
 .wide{overflow:visible}table.kda{font-size:7pt}
 table.kda td,table.kda th{min-width:0;padding:0 .2em}
 h2,h3{break-after:avoid}table.kda,figure{break-inside:avoid}}
)";

}  // namespace

std::string PageHead(std::string_view title_html) {
  return std::string(
             "<!DOCTYPE html>\n<html lang=\"en\"><head><meta "
             "charset=\"utf-8\">\n"
             // Nothing may be fetched: no fonts, scripts, images or frames.
             "<meta http-equiv=\"Content-Security-Policy\" "
             "content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
             "<meta name=\"viewport\" "
             "content=\"width=device-width,initial-scale=1\">\n<title>") +
         std::string(title_html) + "</title>\n<style>" + kStyle +
         "</style></head>\n<body>\n";
}

std::string PageFoot(std::string_view footer_html) {
  return "<footer><p>" + std::string(footer_html) +
         "</p></footer>\n</body></html>\n";
}

std::string HtmlText(std::string_view text) { return HtmlEscaped(Shown(text)); }

std::string HtmlEscaped(std::string_view text) {
  std::string html;
  for (char c : text) {
    switch (c) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      case '\'':
        html += "&#39;";
        break;
      default:
        html.push_back(c);
    }
  }
  return html;
}

}  // namespace zelmar
