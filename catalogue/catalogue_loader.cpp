#include "catalogue/catalogue_loader.h"

#include <atomic>

#include "catalogue/catalogue_format.h"
#include "catalogue/picture_prefetch.h"
#include "catalogue/server_link.h"
#include "catalogue/server_text.h"
#include "platform/kit/image_group.h"
#include "platform/kit/message_box.h"
#include "platform/kit/model_lock.h"
#include "platform/kit/ui_thread.h"

namespace starsail {

namespace {

inline constexpr int pictureElement = 1;
inline constexpr int smallPictureElement = 6;
inline constexpr int buttonElement = 7;
inline constexpr int keyElement = 8;

// One load per list at a time: two quick clicks on a toolbar button must not fill it twice.
class LoadGuard {
 public:
  explicit LoadGuard(CatalogueKind kind) : flag_(flags()[static_cast<int>(kind)]) {
    owner_ = !flag_.exchange(true);
  }
  ~LoadGuard() {
    if (owner_) flag_ = false;
  }
  LoadGuard(const LoadGuard&) = delete;
  LoadGuard& operator=(const LoadGuard&) = delete;
  bool owner() const { return owner_; }

 private:
  static std::atomic<bool>* flags() {
    static std::atomic<bool> loading[3] = {false, false, false};
    return loading;
  }
  std::atomic<bool>& flag_;
  bool owner_ = false;
};

void defineElements(kit::Control list, const CatalogueList& catalogue) {
  kit::ModelGuard guard(kit::modelLock());
  if (list.elementCount() > 0) return;  // an earlier load of this list defined them
  for (const ItemElement& e : catalogue.elements) list.defineElement(e.kind, e.left, e.top, e.width, e.height, e.flag, e.align);
}

// Adds the whole item at once, so the list never shows it half filled.
void addItem(kit::Control list, kit::ImageGroup& pictures, const CatalogueEntry& entry, std::string picture,
             std::string smallPicture) {
  {
    kit::ModelGuard guard(kit::modelLock());
    const int item = list.appendIconItem();
    list.setElementPicture(item, pictureElement, pictures, pictures.add(std::move(picture)));
    for (int element = 2; element <= 5; ++element) list.setElementText(item, element, entry.field(element));
    list.setElementPicture(item, smallPictureElement, pictures, pictures.add(std::move(smallPicture)));
    list.setElementText(item, buttonElement, entry.field(buttonElement));
    list.setElementText(item, keyElement, entry.field(keyElement));
  }
  list.updateList();
  kit::pumpPendingInput();
}

}  // namespace

bool loadCatalogue(CatalogueKind kind, CatalogueView view, int pictureFetches) {
  LoadGuard guard(kind);
  if (!guard.owner()) return false;
  const CatalogueList& catalogue = catalogueList(kind);
  kit::ImageGroup pictures;
  view.status.setCaption(catalogue.loadingText);
  const std::vector<std::string> records = catalogueRecords(fetchServerText(catalogue.path));
  defineElements(view.list, catalogue);

  // The records up to the first malformed one are shown; only their pictures are fetched.
  std::vector<CatalogueEntry> entries;
  bool malformed = false;
  for (const std::string& record : records) {
    auto entry = catalogueEntry(record);
    if (!entry) {
      malformed = true;
      break;
    }
    entries.push_back(std::move(*entry));
  }
  std::vector<std::string> urls;
  for (const CatalogueEntry& entry : entries) {
    urls.push_back(entry.field(pictureElement));
    urls.push_back(entry.field(smallPictureElement));
  }
  PicturePrefetch prefetch(std::move(urls), pictureFetches);
  for (std::size_t i = 0; i < entries.size(); ++i)
    addItem(view.list, pictures, entries[i], prefetch.take(2 * i), prefetch.take(2 * i + 1));

  if (malformed) {
    kit::showNotice(catalogue.failureText);
    return true;
  }
  view.status.setCaption(catalogueReadyText);
  return true;
}

void openCatalogueItemLink(kit::Control list, int item, int element) {
  if (element != buttonElement) return;
  openServerLink(list.elementText(item, keyElement));
}

}  // namespace starsail
