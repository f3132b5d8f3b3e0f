#include "catalogue/server_text.h"

#include "platform/http.h"
#include "state/settings.h"
#include "util/codepage.h"

namespace starsail {

std::string fetchServerText(std::string_view path) {
  return fromCodePage936(httpGetBytes(settings().catalogueBaseUrl + std::string(path)));
}

}  // namespace starsail
