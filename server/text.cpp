/*
 * Converts text for the places where the server writes it: HTML, addresses, JSON and dates. Each
 * function builds a new string and keeps no state. None of them can tell whether its input was
 * converted before, so each should be applied once, at the point of output.
 */
#include "server/text.h"

#include <cstdio>
#include <ctime>

std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Both kinds of quote are replaced too, so the result can also stand inside an attribute
    // value.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string UrlEncode(const std::string& text) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // char may be signed, and a negative value would index outside Hex. Each byte is encoded
    // alone, so the two UTF-8 bytes C3 A9 become "%C3%A9".
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.' ||
        u == '_' || u == '~') {
      out += c;
    } else {
      out += '%';
      out += Hex[u >> 4];
      out += Hex[u & 15];
    }
  }
  return out;
}

std::string JsonForWeb(const std::string& json) {
  std::string out;
  out.reserve(json.size());
  for (const char c : json) {
    switch (c) {
      case '<': out += "\\u003c"; break;
      case '>': out += "\\u003e"; break;
      case '&': out += "\\u0026"; break;
      default: out += c;
    }
  }
  return out;
}

std::string IsoDate(int64_t ms) {
  // 0 stands for no time and gives an empty text, not the start of 1970.
  if (ms == 0) return "";
  const std::time_t seconds = std::time_t(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  // strftime has no milliseconds, so they are appended where it stopped: 1500 gives
  // "1970-01-01T00:00:01.500Z".
  std::snprintf(text + n, sizeof text - n, ".%03dZ", int(ms % 1000));
  return text;
}
