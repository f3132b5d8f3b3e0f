/*
 * Checks how command-line arguments become a ServerOptions or an error text, without starting a
 * server. Each parsing test passes its arguments through parse(), which starts from the fixed
 * values of defaults(), so a field that no argument sets must come back with its starting value.
 * The tables hold accepted spellings in one test and refused ones in another, with the exact
 * message for each refusal. The help text is checked against the same defaults.
 */
#include "command_line.h"

#include <gtest/gtest.h>

namespace starsail::server {
namespace {

ServerOptions defaults() {
  ServerOptions options;
  options.root = "/default/root";
  options.keys = "/default/keys.txt";
  return options;
}

CommandLine parse(std::vector<std::string_view> args) { return parseCommandLine(args, defaults()); }

TEST(CommandLine, ReadsEveryOptionInBothSpellings) {
  // The rows also fix some finer rules: a repeated option takes its last value (--root a --root b
  // gives b), the brackets around an IPv6 address are removed, the slash that ends a public URL is
  // dropped, and both ends of the port range, 0 and 65535, are accepted.
  const struct {
    std::vector<std::string_view> args;
    const char* root;
    const char* keys;
    const char* host;
    int port;
    const char* publicUrl;
    bool verbose;
  } cases[] = {
      {{}, "/default/root", "/default/keys.txt", "127.0.0.1", 8080, "", false},
      {{"--root", "/srv/cat", "--keys", "/srv/keys", "--listen", "0.0.0.0:80", "--public-url",
        "http://mirror.example", "--verbose"},
       "/srv/cat", "/srv/keys", "0.0.0.0", 80, "http://mirror.example", true},
      {{"--root=/srv/cat", "--keys=k.txt", "--listen=localhost:0", "--public-url=https://cdn.example:8443/starsail/"},
       "/srv/cat", "k.txt", "localhost", 0, "https://cdn.example:8443/starsail", false},
      {{"--listen", "[::1]:65535"}, "/default/root", "/default/keys.txt", "::1", 65535, "", false},
      {{"--root", "a", "--root", "b"}, "b", "/default/keys.txt", "127.0.0.1", 8080, "", false},
  };
  for (const auto& c : cases) {
    const CommandLine line = parse(c.args);
    SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args.front());
    // The options mean something only when the action is Run, so a refused line ends the test here
    // and prints the parser's own message.
    ASSERT_EQ(line.action, CommandLine::Action::Run) << line.error;
    EXPECT_EQ(line.options.root, c.root);
    EXPECT_EQ(line.options.keys, c.keys);
    EXPECT_EQ(line.options.host, c.host);
    EXPECT_EQ(line.options.port, c.port);
    EXPECT_EQ(line.options.publicUrl, c.publicUrl);
    EXPECT_EQ(line.options.verbose, c.verbose);
  }
}

// Without these options the rate is 0 and the drop offset is empty. Since --rate 0 is refused, the
// default rate can only be had by leaving the option out.
TEST(CommandLine, ReadsTheSlowAndBrokenLinkOptions) {
  const CommandLine line = parse({"--rate", "65536", "--drop-once-at=1048576"});
  ASSERT_EQ(line.action, CommandLine::Action::Run) << line.error;
  EXPECT_EQ(line.options.rateBytesPerSecond, 65536u);
  EXPECT_EQ(line.options.dropOnceAt, 1048576u);
  const CommandLine plain = parse({});
  EXPECT_EQ(plain.options.rateBytesPerSecond, 0u);
  EXPECT_FALSE(plain.options.dropOnceAt.has_value());
}

// In the last case --root is complete and correct, yet the action is ShowHelp and not Run.
TEST(CommandLine, HelpWinsOverEverythingBeforeIt) {
  EXPECT_EQ(parse({"--help"}).action, CommandLine::Action::ShowHelp);
  EXPECT_EQ(parse({"-h"}).action, CommandLine::Action::ShowHelp);
  EXPECT_EQ(parse({"--root", "/x", "--help"}).action, CommandLine::Action::ShowHelp);
}

// The message quotes the offending text as it was typed. A flag given a value, such as
// --verbose=yes, is reported whole as an unknown option, while an option with a missing or empty
// value is named without the equals sign. Port 65536 is the first one past the accepted range.
TEST(CommandLine, RefusesBadOptionsWithAMessageNamingThem) {
  const struct {
    std::vector<std::string_view> args;
    const char* message;
  } cases[] = {
      {{"--bogus"}, "unknown option: --bogus"},
      {{"serve"}, "unknown option: serve"},
      {{"--verbose=yes"}, "unknown option: --verbose=yes"},
      {{"--root"}, "--root needs a value"},
      {{"--keys="}, "--keys needs a value"},
      {{"--listen", "8080"}, "--listen expects ADDRESS:PORT, not 8080"},
      {{"--listen", ":8080"}, "--listen expects ADDRESS:PORT, not :8080"},
      {{"--listen", "host:"}, "--listen expects ADDRESS:PORT, not host:"},
      {{"--listen", "host:65536"}, "--listen expects ADDRESS:PORT, not host:65536"},
      {{"--listen", "host:-1"}, "--listen expects ADDRESS:PORT, not host:-1"},
      {{"--listen", "host:80x"}, "--listen expects ADDRESS:PORT, not host:80x"},
      {{"--public-url", "mirror.example"}, "--public-url expects http://HOST[:PORT][/PATH], not mirror.example"},
      {{"--public-url", "ftp://mirror.example"}, "--public-url expects http://HOST[:PORT][/PATH], not ftp://mirror.example"},
      {{"--public-url", "http://"}, "--public-url expects http://HOST[:PORT][/PATH], not http://"},
      {{"--public-url", "http:///images"}, "--public-url expects http://HOST[:PORT][/PATH], not http:///images"},
      {{"--public-url", "http://:8080"}, "--public-url expects http://HOST[:PORT][/PATH], not http://:8080"},
      {{"--public-url", "http://a b"}, "--public-url expects http://HOST[:PORT][/PATH], not http://a b"},
      {{"--public-url", "http://a/?x=1"}, "--public-url expects http://HOST[:PORT][/PATH], not http://a/?x=1"},
      {{"--public-url", "http://a/#x"}, "--public-url expects http://HOST[:PORT][/PATH], not http://a/#x"},
      {{"--public-url", "http://镜像.example"}, "--public-url expects http://HOST[:PORT][/PATH], not http://镜像.example"},
      {{"--rate", "0"}, "--rate expects a positive number of bytes, not 0"},
      {{"--rate", "1M"}, "--rate expects a positive number of bytes, not 1M"},
      {{"--drop-once-at", "-5"}, "--drop-once-at expects a positive number of bytes, not -5"},
  };
  for (const auto& c : cases) {
    const CommandLine line = parse(c.args);
    EXPECT_EQ(line.action, CommandLine::Action::Fail) << c.message;
    EXPECT_EQ(line.error, c.message);
  }
}

// The two default paths exist only in defaults(), so finding them in the text shows that usageText
// prints the options it is handed and not fixed words.
TEST(CommandLine, HelpTextShowsTheDefaults) {
  const std::string text = usageText(defaults());
  for (const char* part : {"--root DIR", "--keys FILE", "--listen ADDRESS:PORT", "--public-url URL", "--verbose", "--help",
                           "/default/root", "/default/keys.txt", "127.0.0.1:8080"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace starsail::server
