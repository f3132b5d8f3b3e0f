// The GET every catalogue text and picture goes through: one deadline for the whole chain of
// redirects, a cap on their number, and web addresses only, whatever the transport would do.
#include <chrono>

#include "platform/http.h"

namespace starsail {
namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] + 32) : text[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

std::string lowerCopy(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
  return lower;
}

// "http://host:port" of an http or https URL.
std::string_view originOf(std::string_view url) {
  const std::size_t hostStart = url.find("://") + 3;
  return url.substr(0, url.find_first_of("/?#", hostStart));
}

}  // namespace

bool isHttpRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string_view httpFailureName(HttpFailure failure) {
  switch (failure) {
    case HttpFailure::none: return "answered";
    case HttpFailure::unreachable: return "no answer";
    case HttpFailure::timedOut: return "timed out";
    case HttpFailure::tooLarge: return "too large";
    case HttpFailure::tooManyRedirects: return "too many redirects";
    case HttpFailure::notWebAddress: return "not a web address";
  }
  return "unknown";
}

bool isHttpUrl(std::string_view url) {
  return startsWithIgnoringCase(url, "http://") || startsWithIgnoringCase(url, "https://");
}

// Gives 404 for "HTTP/1.1 404 Not Found", and 0 when the line has no such form.
int httpStatusOf(std::string_view headerBlock) {
  const std::string_view line = headerBlock.substr(0, headerBlock.find("\r\n"));
  if (!line.starts_with("HTTP/")) return 0;
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return 0;
  int status = 0;
  // The bound of 1000 stops the number after a fourth significant digit, so a long run of digits
  // cannot overflow the int.
  for (std::size_t i = space + 1; i < line.size() && line[i] >= '0' && line[i] <= '9' && status < 1000; ++i)
    status = status * 10 + (line[i] - '0');
  return status;
}

// Starts at the first line break, which skips the status line, and returns the first match without
// the blanks around it. A missing header and an empty one both give an empty string.
std::string httpHeaderValue(std::string_view headerBlock, std::string_view name) {
  std::size_t from = headerBlock.find("\r\n");
  while (from != std::string_view::npos && from + 2 < headerBlock.size()) {
    const std::size_t start = from + 2;
    const std::size_t end = headerBlock.find("\r\n", start);
    const std::string_view line = headerBlock.substr(start, end == std::string_view::npos ? end : end - start);
    // The colon must stand right behind the name, so a longer header name that merely begins with
    // it does not match.
    if (line.size() > name.size() && line[name.size()] == ':' && startsWithIgnoringCase(line, lowerCopy(name))) {
      std::string_view value = line.substr(name.size() + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
      return std::string(value);
    }
    from = end;
  }
  return {};
}

HttpAnswer answerOfExchange(std::optional<HttpExchangeResponse> response) {
  if (!response) return {HttpFailure::unreachable};
  HttpAnswer answer;
  answer.status = httpStatusOf(response->headers);
  answer.failure = response->failure;
  // An exchange without a readable status line counts as no answer, even when the transport
  // reported no failure.
  if (answer.failure == HttpFailure::none && answer.status == 0) answer.failure = HttpFailure::unreachable;
  if (answer.failure != HttpFailure::none) return answer;
  answer.location = httpHeaderValue(response->headers, "Location");
  // A body shorter or longer than announced is a broken transfer, not an answer.
  const std::string announced = httpHeaderValue(response->headers, "Content-Length");
  // The length is compared as text, and only when announced: "5" with a body of 4 bytes fails, and
  // the status is kept but the body dropped.
  if (!announced.empty() && announced != std::to_string(response->body.size())) return {HttpFailure::unreachable, answer.status};
  answer.body = std::move(response->body);
  return answer;
}

// Resolves a Location value against the URL that sent it, and gives nothing for an empty value or
// one with a scheme other than http and https.
std::optional<std::string> redirectTarget(std::string_view from, std::string_view location) {
  while (!location.empty() && (location.front() == ' ' || location.front() == '\t')) location.remove_prefix(1);
  while (!location.empty() && (location.back() == ' ' || location.back() == '\t')) location.remove_suffix(1);
  if (location.empty() || !isHttpUrl(from)) return std::nullopt;
  if (isHttpUrl(location)) return std::string(location);
  if (location.starts_with("//")) return std::string(from.substr(0, from.find(':') + 1)) + std::string(location);
  // Any other scheme (file:, ftp:, a drive letter...) is no web address.
  const std::size_t colon = location.find(':');
  // A colon marks a scheme only ahead of the first "/", "?" or "#": "ftp:x" is refused, while
  // "a/b:c" goes on as a relative path.
  if (colon != std::string_view::npos && colon < location.find_first_of("/?#")) return std::nullopt;
  const std::string_view origin = originOf(from);
  if (location.front() == '/') return std::string(origin) + std::string(location);
  std::string_view path = from.substr(origin.size());
  // The query goes first, because a slash inside it would be mistaken for the end of the folder.
  path = path.substr(0, path.find_first_of("?#"));
  path = path.substr(0, path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
  return std::string(origin) + (path.empty() ? "/" : std::string(path)) + std::string(location);
}

HttpAnswer httpGet(std::string_view url, const HttpBounds& bounds) {
  using Clock = std::chrono::steady_clock;
  // Fixed once, so each hop gets only what the earlier ones left: with 10000 ms allowed and 4000
  // used, the next request has at most 6000.
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(bounds.deadlineMs);
  std::string current(url);
  for (int redirects = 0;; ++redirects) {
    // Checked on every pass, so the first address and each redirect target meet the same rule
    // before a request is sent.
    if (!isHttpUrl(current)) return {HttpFailure::notWebAddress};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    // The cast above drops fractions, so less than a whole millisecond left already counts as
    // timed out.
    if (left <= 0) return {HttpFailure::timedOut};
    HttpAnswer answer = httpGetOnce(current, {int(left), bounds.maxBodyBytes});
    if (answer.failure != HttpFailure::none || !isHttpRedirect(answer.status)) return answer;
    // Tested after the answer arrives: httpRedirectLimit redirects are followed, and one more ends
    // the chain with the status of that last redirect.
    if (redirects == httpRedirectLimit) return {HttpFailure::tooManyRedirects, answer.status};
    const std::optional<std::string> next = redirectTarget(current, answer.location);
    if (!next) return {HttpFailure::notWebAddress, answer.status};
    current = *next;
  }
}

// An empty result may mean a failure or an empty body; a caller that must tell them apart needs
// httpGet.
std::string httpGetBytes(std::string_view url, const HttpBounds& bounds) {
  HttpAnswer answer = httpGet(url, bounds);
  return answer.ok() ? std::move(answer.body) : std::string();
}

}  // namespace starsail
