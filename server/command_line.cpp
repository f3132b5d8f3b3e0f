/*
 * Turns the argument list into options to run with, a request for help, or an error message. One
 * pass from left to right writes into the defaults, so a repeated option overwrites its earlier
 * value, and the first error or help request ends the pass. Addresses and counts go through small
 * parsers that return nothing on bad input, which the loop turns into a message naming the option
 * and the rejected text.
 */
#include "command_line.h"

#include <charconv>
#include <optional>

#include "public_url.h"

namespace starsail::server {
namespace {

struct ListenAddress {
  std::string host;
  int port = 0;
};

// "ADDRESS:PORT"; an IPv6 address is written in brackets ("[::1]:8080").
std::optional<ListenAddress> parseListenAddress(std::string_view text) {
  // The last colon starts the port, because an IPv6 host contains colons itself: "[::1]:8080"
  // splits into "[::1]" and "8080".
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string_view host = text.substr(0, colon);
  const std::string_view portText = text.substr(colon + 1);
  // The brackets only delimit the address and are not kept in host. "[]" leaves an empty host,
  // which the check below refuses.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  int port = -1;
  const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
  // A signed conversion accepts "-1", and 99999 fits an int, so both ends of the range are checked
  // here. Port 0 passes.
  if (host.empty() || portText.empty() || error != std::errc() ||
      end != portText.data() + portText.size() || port < 0 || port > 65535) {
    return std::nullopt;
  }
  return ListenAddress{std::string(host), port};
}

// The whole text must be digits that fit 64 bits. Empty text fails too, since the conversion
// reports an error when it finds no digit.
std::optional<std::uint64_t> parseCount(std::string_view text) {
  std::uint64_t count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return count;
}

CommandLine failure(std::string message) {
  return {CommandLine::Action::Fail, {}, std::move(message)};
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& args, ServerOptions defaults) {
  CommandLine result{CommandLine::Action::Run, std::move(defaults), {}};
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view name = args[i];
    std::optional<std::string_view> inlineValue;
    // Only the first "=" splits, so "--root=a=b" has the value "a=b". Arguments without the two
    // dashes stay whole.
    if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != std::string_view::npos) {
      inlineValue = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    // Returns at once, so arguments after it are not checked, while an error before it has already
    // ended the pass.
    if (name == "--help" || name == "-h") return {CommandLine::Action::ShowHelp, result.options, {}};
    // With a value attached, as in "--verbose=1", this is passed over and the argument ends up
    // reported as an unknown option.
    if (name == "--verbose" && !inlineValue) {
      result.options.verbose = true;
      continue;
    }
    // Names are checked before a value is taken, so an unknown last argument is reported as
    // unknown and not as lacking a value. A new option that takes a value must be added here and
    // in the chain below, whose final branch relies on only --listen being left.
    if (name != "--root" && name != "--keys" && name != "--listen" && name != "--public-url" &&
        name != "--rate" && name != "--drop-once-at") {
      return failure("unknown option: " + std::string(args[i]));
    }
    if (!inlineValue && i + 1 == args.size()) return failure(std::string(name) + " needs a value");
    // Advancing i here keeps the loop from reading the value as an option. The value is taken
    // whatever it looks like: "--root --verbose" sets the root to "--verbose". The check above
    // guarantees that the next argument exists.
    const std::string_view value = inlineValue ? *inlineValue : args[++i];
    if (value.empty()) return failure(std::string(name) + " needs a value");
    if (name == "--root") {
      result.options.root = value;
    } else if (name == "--keys") {
      result.options.keys = value;
    } else if (name == "--rate" || name == "--drop-once-at") {
      const auto count = parseCount(value);
      // A rate of 0 is refused because 0 in the options means no limit. Offset 0 is accepted,
      // since there an empty optional stands for "not set".
      if (!count || (name == "--rate" && *count == 0)) {
        return failure(std::string(name) + " expects a positive number of bytes, not " + std::string(value));
      }
      if (name == "--rate") result.options.rateBytesPerSecond = *count;
      else result.options.dropOnceAt = *count;
    } else if (name == "--public-url") {
      const auto url = parsePublicUrl(value);
      if (!url) return failure("--public-url expects http://HOST[:PORT][/PATH], not " + std::string(value));
      result.options.publicUrl = *url;
    } else {
      const auto address = parseListenAddress(value);
      if (!address) return failure("--listen expects ADDRESS:PORT, not " + std::string(value));
      result.options.host = address->host;
      result.options.port = address->port;
    }
  }
  return result;
}

std::string usageText(const ServerOptions& defaults) {
  return "Usage: starsail-server [--root DIR] [--keys FILE] [--listen ADDRESS:PORT] [--public-url URL]\n"
         "                       [--verbose] [--rate BYTES] [--drop-once-at OFFSET]\n"
         "\n"
         "Serves a StarSail catalogue: the files below DIR (the catalogue under /Daruze/starsail/,\n"
         "its pictures, the system images), and the download-link resolver /v/down.php?u=KEY,\n"
         "which redirects to the image FILE lists for KEY; IMAGE.sha256, when no such file exists,\n"
         "answers with the SHA-256 of each image FILE lists.\n"
         "\n"
         "  --root DIR              folder to serve (default " + defaults.root.string() + ")\n"
         "  --keys FILE             catalogue keys and their images, one \"KEY<TAB>PATH\" a line,\n"
         "                          PATH below DIR (default " + defaults.keys.string() + ")\n"
         "  --listen ADDRESS:PORT   where to listen (default " + defaults.host + ":" +
         std::to_string(defaults.port) + "; port 0 picks a free one)\n"
         "  --public-url URL        what the resolver's image links begin with, as clients reach\n"
         "                          this server (default: http://ADDRESS:PORT of --listen)\n"
         "  --verbose               log every request to stderr\n"
         "  --rate BYTES            send at most BYTES a second, all responses together (to try\n"
         "                          clients on a slow link)\n"
         "  --drop-once-at OFFSET   end the first connection that reaches this offset of a file\n"
         "                          (a link that breaks half way)\n"
         "  --help                  show this text\n";
}

}  // namespace starsail::server
