/*
 * Extracts text, title and iframe addresses from HTML by scanning the source directly, without
 * building a tree. Text extraction strips markup first, then tidies lines and decodes entities
 * last; the title and frame lookups match a pattern and decode what it captured. Calls share no
 * changing state.
 */
#include "document.h"

#include <cstring>
#include <regex>

#include "cef/base.h"
#include "utf.h"

namespace zu::cef {
namespace {

std::string Lower(std::string s) {
  // The cast matters because tolower is undefined for negative values. Length never changes, so
  // offsets in the lowered copy fit the original.
  for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string CodePointToUtf8(unsigned long cp) {
  // Zero and out-of-range numbers, including those strtoul caps on overflow, become the
  // replacement character.
  if (cp == 0 || cp > 0x10FFFF) cp = 0xFFFD;
  return WideToUtf8(std::wstring(1, static_cast<wchar_t>(cp)));
}

bool IsBlock(const std::string& tag) {
  static const char* kBlocks[] = {"p",  "div",   "br", "h1", "h2",   "h3",      "h4",      "h5",     "h6",     "li",
                                  "tr", "table", "ul", "ol", "body", "section", "article", "header", "footer", "title"};
  for (const char* b : kBlocks)
    if (tag == b) return true;
  return false;
}

}  // namespace

std::string DecodeEntities(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    const size_t semi = text.find(';', i);
    // A name has at most nine characters; a farther semicolon belongs to other text, so the
    // ampersand stays literal.
    if (semi == std::string::npos || semi - i > 10) {
      out += '&';
      continue;
    }
    const std::string name = text.substr(i + 1, semi - i - 1);
    std::string decoded;
    if (name == "lt")
      decoded = "<";
    else if (name == "gt")
      decoded = ">";
    else if (name == "amp")
      decoded = "&";
    else if (name == "quot")
      decoded = "\"";
    else if (name == "apos")
      decoded = "'";
    else if (name == "nbsp")
      decoded = " ";
    else if (name.size() > 1 && name[0] == '#') {
      char* end = nullptr;
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const unsigned long cp = std::strtoul(name.c_str() + (hex ? 2 : 1), &end, hex ? 16 : 10);
      if (end && *end == '\0') decoded = CodePointToUtf8(cp);
    }
    // Only the ampersand is written here; later passes copy the rest, so "&foo;" comes out
    // unchanged.
    if (decoded.empty()) {
      out += '&';
      continue;
    }
    out += decoded;
    // Decoded output is not scanned again: "&amp;lt;" becomes "&lt;", not "<".
    i = semi;
  }
  return out;
}

std::string HtmlToText(const std::string& html) {
  const std::string lower = Lower(html);
  std::string raw;
  size_t i = 0;
  while (i < html.size()) {
    if (html[i] != '<') {
      raw += html[i++];
      continue;
    }
    if (html.compare(i, 4, "<!--") == 0) {
      const size_t end = html.find("-->", i + 4);
      // An unterminated comment swallows the rest of the document.
      i = end == std::string::npos ? html.size() : end + 3;
      continue;
    }
    const size_t close = html.find('>', i);
    if (close == std::string::npos) break;
    std::string tag = Lower(html.substr(i + 1, close - i - 1));
    const bool ending = !tag.empty() && tag[0] == '/';
    if (ending) tag.erase(0, 1);
    // Cuts attributes and a closing slash, so "br/" compares as "br".
    tag = tag.substr(0, tag.find_first_of(" \t\r\n/"));
    i = close + 1;
    // Content is skipped up to the matching end tag, found in the lowered copy; without one, the
    // rest is dropped.
    if (!ending && (tag == "script" || tag == "style" || tag == "title" || tag == "head")) {
      const size_t end = lower.find("</" + tag, i);
      const size_t endClose = end == std::string::npos ? end : html.find('>', end);
      i = endClose == std::string::npos ? html.size() : endClose + 1;
      continue;
    }
    // Opening and closing tags both break the line; the surplus breaks vanish in flush.
    if (IsBlock(tag)) raw += '\n';
  }
  // Collapse whitespace within lines, drop empty lines.
  std::string text;
  std::string line;
  auto flush = [&] {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) {
      // The separator goes before a line, so the result never ends in an added newline.
      if (!text.empty()) text += '\n';
      text += line;
    }
    line.clear();
  };
  for (char c : raw) {
    if (c == '\n') {
      flush();
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else {
      line += c;
    }
  }
  flush();
  // Decoding last keeps "&lt;b&gt;" from being stripped as a tag.
  return DecodeEntities(text);
}

std::string HtmlTitle(const std::string& html) {
  // The [\s\S] class lets a title span lines, which a dot would not.
  static const std::regex kTitle("<title[^>]*>([\\s\\S]*?)</title>", std::regex::icase);
  std::smatch m;
  return std::regex_search(html, m, kTitle) ? DecodeEntities(m[1].str()) : std::string();
}

std::vector<std::string> HtmlFrameSources(const std::string& html) {
  static const std::regex kFrame("<iframe\\b[^>]*?\\bsrc\\s*=\\s*(\"([^\"]*)\"|'([^']*)')", std::regex::icase);
  std::vector<std::string> out;
  // Group 2 holds a double-quoted value, group 3 a single-quoted one; testing matched keeps src=""
  // as an empty entry.
  for (auto it = std::sregex_iterator(html.begin(), html.end(), kFrame); it != std::sregex_iterator(); ++it)
    out.push_back(DecodeEntities((*it)[2].matched ? (*it)[2].str() : (*it)[3].str()));
  return out;
}

}  // namespace zu::cef
