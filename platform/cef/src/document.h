// What the engine reads out of a loaded document. Scripts are not run, so a
// document is its source: its text, its title and its inline frames.
#pragma once

#include <string>
#include <vector>

namespace zu::cef {

// Tags removed (script and style with their content), entities decoded,
// whitespace collapsed, a line break for each block element.
std::string HtmlToText(const std::string& html);
std::string HtmlTitle(const std::string& html);
// The src of every iframe, entities decoded, in document order.
std::vector<std::string> HtmlFrameSources(const std::string& html);
std::string DecodeEntities(const std::string& text);

}  // namespace zu::cef
