// Text that leaves the server: everything a stranger sent is escaped for
// the place it goes.
#pragma once
#include <cstdint>
#include <string>

// For HTML text and attribute values: & < > " ' as character references.
std::string HtmlEscape(const std::string& text);

// For a query-string value: everything but letters, digits and -._~ as %XX.
std::string UrlEncode(const std::string& text);

// A JSON text made safe to embed anywhere: < > & as \u escapes (they can
// only stand inside strings there, so the value is unchanged).
std::string JsonForWeb(const std::string& json);

// Milliseconds since 1970 as "2026-12-25T13:05:00.250Z" (UTC); "" for 0.
std::string IsoDate(int64_t ms);
