// The three catalogue lists the server publishes and how each is shown.
#pragma once
#include <array>

namespace starsail {

enum class CatalogueKind { systems, software, tools };

// One element of an icon list item: kind, place, flag and alignment, as the kit takes them.
struct ItemElement {
  int kind, left, top, width, height, flag, align;
};

struct CatalogueList {
  CatalogueKind kind;
  const char* path;         // below catalogueBaseUrl
  const char* loadingText;  // on the status button while loading
  const char* failureText;  // a record without eight fields
  const char* listName;     // how the page's notice names the list when it stays empty
  std::array<ItemElement, 8> elements;
};

const CatalogueList& catalogueList(CatalogueKind kind);

inline constexpr const char* catalogueReadyText = "状态：就绪";

}  // namespace starsail
