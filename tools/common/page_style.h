// The look shared by the tools' HTML pages: one offline page with its own
// style sheet, under a Content-Security-Policy that lets nothing be
// fetched, and the escaping of every text that comes from a log.

#ifndef TOOLS_COMMON_PAGE_STYLE_H_
#define TOOLS_COMMON_PAGE_STYLE_H_

#include <string>
#include <string_view>

namespace zelmar {

// Returns the page from its doctype to the opening <body>, with the style
// sheet and `title_html` (already HTML) as its title.
std::string PageHead(std::string_view title_html);

// Returns the page from its footer, which holds `footer_html` (already
// HTML), to the end.
std::string PageFoot(std::string_view footer_html);

// Ends a table in a box that scrolls sideways, and its section.
inline constexpr const char* kWideTableEnd = "</table></div></section>\n";

// Returns `text` (code page 1251, from a log) safe inside HTML text and
// attribute values.
std::string HtmlText(std::string_view text);

// Returns `text`, already UTF-8 as the screen shows it (ShownName), safe
// inside HTML text and attribute values.
std::string HtmlEscaped(std::string_view text);

}  // namespace zelmar

#endif  // TOOLS_COMMON_PAGE_STYLE_H_
