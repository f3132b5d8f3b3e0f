// Fetches the pictures of a list with a few parallel requests and hands each over as it
// arrives, in whatever order: a slow or missing picture holds back no other.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace starsail {

// Fetches every URL, at most `workers` requests at a time (at least one), and calls `arrived`
// with the URL's index and its bytes (empty when the fetch failed) on the fetching thread.
// Returns once every picture has been handed over.
void fetchPictures(const std::vector<std::string>& urls, int workers,
                   const std::function<void(std::size_t index, std::string bytes)>& arrived);

}  // namespace starsail
