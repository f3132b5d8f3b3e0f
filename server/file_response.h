#pragma once
// Answers a GET or HEAD for one file: whole or one byte range, with ETag and Last-Modified,
// read from disk chunk by chunk while it is sent, so memory stays small whatever the file size.

#include <httplib.h>

#include <filesystem>
#include <memory>

namespace starsail::server {

class TransferPacing;

// pacing: nullptr for the full speed of the link.
void serveFile(const httplib::Request& request, httplib::Response& response,
               const std::filesystem::path& file, std::shared_ptr<TransferPacing> pacing);

// A short plain-text error answer.
void answerError(httplib::Response& response, int status, const std::string& message);

}  // namespace starsail::server
