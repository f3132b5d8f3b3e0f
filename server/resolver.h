#pragma once
// The download-link resolver: "/v/down.php?u=KEY.undefined.abc" answers with a redirect to the
// image that the catalogue key stands for.

#include <httplib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "key_table.h"
#include "root_folder.h"

namespace starsail::server {

// The catalogue key of a request target: the "u" parameter, percent-decoded, cut before its
// last ".undefined." (the client appends that and three random letters to defeat caches).
// Nothing when there is no "u" parameter, it has no ".undefined." or its escapes are broken.
std::optional<std::string> catalogueKeyOf(std::string_view target);

// The public URL ("http://mirror.example:8080", see public_url.h), "/", the percent-encoded image
// path, then "?fname=" the percent-encoded file name followed by "&": the client reads the file
// name between "fname=" and the next "&".
std::string imageLocation(std::string_view publicUrl, std::string_view imagePath, std::uint64_t size);

// Redirects to the image of the request's key, under publicUrl: never under the request's Host
// header, which is the client's to write.
void answerResolver(const httplib::Request& request, httplib::Response& response, const KeyTable& keys,
                    const RootFolder& root, std::string_view publicUrl);

}  // namespace starsail::server
