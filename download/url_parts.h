// Cutting a URL into what a request needs, and the percent escapes of its texts.
#pragma once
#include <string>
#include <string_view>

namespace starsail {

// The lower-cased host of a URL ("HTTP://Example.COM:8080/x" -> "example.com"), with its
// ":port" when keepPort. A URL without a scheme is taken as plain http.
std::string urlHost(std::string_view url, bool keepPort = false);

// The port of a URL: the number after the host's last ":", else 443 for https and 80 otherwise.
int urlPort(std::string_view url);

// Path and query for the request line, letter case unchanged; "/" when the URL has no path.
std::string urlPath(std::string_view url);

// Decodes "%XX" escapes (hex digits in either case); a "%" without two hex digits behind it
// stays as it is. The decoded bytes come back unchanged; with fromUtf8 they are taken as UTF-8
// text and every malformed byte becomes U+FFFD.
std::string urlDecode(std::string_view text, bool fromUtf8 = false);

// Every byte outside the letters, digits and "-._~" as "%XX": a text made safe to stand as one
// query value.
std::string percentEncode(std::string_view text);

// The address of a file's companion: `suffix` appended to the path, before any query or
// fragment ("http://h/a.gho?x=1" + ".sha256" -> "http://h/a.gho.sha256").
std::string urlWithPathSuffix(std::string_view url, std::string_view suffix);

}  // namespace starsail
