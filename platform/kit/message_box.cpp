#include "platform/kit/message_box.h"

#include "platform/kit/backend.h"

namespace starsail::kit {

int messageBox(const MessageBoxRequest& request) {
  int result = 0;
  backend::runOnUiThread([&] { result = backend::messageBox(request); });
  return result;
}

}  // namespace starsail::kit
