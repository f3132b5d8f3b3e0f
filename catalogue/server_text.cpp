/*
 * Fetches a path below the configured base URL and turns the code page 936 body into UTF-8. The
 * path picks the size bounds, and a failed fetch becomes nothing or an empty text.
 */
#include "catalogue/server_text.h"

#include "catalogue/catalogue_lists.h"
#include "platform/http.h"
#include "state/settings.h"
#include "util/codepage.h"

namespace starsail {

HttpBounds serverFileBounds(std::string_view path) {
  for (CatalogueKind kind : {CatalogueKind::systems, CatalogueKind::software, CatalogueKind::tools})
    if (path == catalogueList(kind).path) return listFileBounds;
  // A path that equals no list path exactly gets the smaller limit.
  return smallFileBounds;
}

std::optional<std::string> fetchServerAnswer(std::string_view path) {
  const HttpAnswer answer = httpGet(settings().catalogueBaseUrl + std::string(path), serverFileBounds(path));
  if (!answer.ok()) return std::nullopt;
  return fromCodePage936(answer.body);
}

std::string fetchServerText(std::string_view path) { return fetchServerAnswer(path).value_or(std::string()); }

}  // namespace starsail
