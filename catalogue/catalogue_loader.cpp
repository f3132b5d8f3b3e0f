#include "catalogue/catalogue_loader.h"

#include <atomic>
#include <chrono>
#include <optional>

#include "catalogue/catalogue_format.h"
#include "catalogue/picture_fetch.h"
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

// Adds the item's texts and button at once, so the list never shows it half filled; its
// pictures follow as they arrive.
void addItem(kit::Control list, const CatalogueEntry& entry) {
  kit::ModelGuard guard(kit::modelLock());
  const int item = list.appendIconItem();
  for (int element = 2; element <= 5; ++element) list.setElementText(item, element, entry.field(element));
  list.setElementText(item, buttonElement, entry.field(buttonElement));
  list.setElementText(item, keyElement, entry.field(keyElement));
}

void showChanges(kit::Control list) {
  list.updateList();
  kit::pumpPendingInput();
}

// Puts the pictures on their items as they arrive, showing them a batch at a time: a list of
// thousands is not redrawn thousands of times.
class PictureBatches {
 public:
  PictureBatches(kit::Control list, kit::ImageGroup& pictures) : list_(list), pictures_(pictures) {}

  void put(std::size_t index, std::string bytes) {
    const int item = int(index / 2) + 1;
    const int element = index % 2 == 0 ? pictureElement : smallPictureElement;
    bool show = false;
    {
      kit::ModelGuard guard(kit::modelLock());
      list_.setElementPicture(item, element, pictures_, pictures_.add(std::move(bytes)));
      const auto now = std::chrono::steady_clock::now();
      if (++unshown_ >= batch || now - shownAt_ >= interval) {
        unshown_ = 0;
        shownAt_ = now;
        show = true;
      }
    }
    if (show) showChanges(list_);
  }

 private:
  static constexpr int batch = 32;
  static constexpr std::chrono::milliseconds interval{250};
  kit::Control list_;
  kit::ImageGroup& pictures_;
  int unshown_ = 0;
  std::chrono::steady_clock::time_point shownAt_ = std::chrono::steady_clock::now();
};

// The list in its place again, for a load that starts.
void showList(CatalogueView view) {
  if (view.emptyNotice.valid()) view.emptyNotice.setVisible(false);
  if (view.retry.valid()) view.retry.setVisible(false);
  view.list.setVisible(true);
}

}  // namespace

std::string emptyListText(CatalogueKind kind, EmptyReason why) {
  const std::string name = catalogueList(kind).listName;
  if (why == EmptyReason::noServer) return "无法连接服务器，未能获取" + name + "。\r\n请检查网络后点击“重新加载”。";
  return "服务器暂未提供可用的" + name + "。\r\n请稍后点击“重新加载”。";
}

void showEmptyList(CatalogueKind kind, CatalogueView view, EmptyReason why) {
  if (!view.emptyNotice.valid()) return;
  view.emptyNotice.setCaption(emptyListText(kind, why));
  view.list.setVisible(false);
  view.emptyNotice.setVisible(true);
  if (view.retry.valid()) view.retry.setVisible(true);
}

bool loadCatalogue(CatalogueKind kind, CatalogueView view, int pictureFetches) {
  LoadGuard guard(kind);
  if (!guard.owner()) return false;
  const CatalogueList& catalogue = catalogueList(kind);
  showList(view);
  view.status.setCaption(catalogue.loadingText);
  const std::optional<std::string> file = fetchServerAnswer(catalogue.path);
  const std::vector<std::string> records = catalogueRecords(file.value_or(std::string()));
  defineElements(view.list, catalogue);

  // Items appear as their records are read, up to the first malformed one; the list is complete
  // before any picture is asked for.
  constexpr std::size_t itemBatch = 100;
  std::vector<std::string> urls;
  bool malformed = false;
  for (const std::string& record : records) {
    const std::optional<CatalogueEntry> entry = catalogueEntry(record);
    if (!entry) {
      malformed = true;
      break;
    }
    addItem(view.list, *entry);
    urls.push_back(entry->field(pictureElement));
    urls.push_back(entry->field(smallPictureElement));
    if (urls.size() / 2 % itemBatch == 0) showChanges(view.list);
  }
  showChanges(view.list);
  if (malformed) kit::showNotice(catalogue.failureText);
  else view.status.setCaption(catalogueReadyText);
  if (view.list.iconItemCount() == 0) showEmptyList(kind, view, file ? EmptyReason::nothingRead : EmptyReason::noServer);
  else showList(view);  // a page opened meanwhile may have put its notice up

  kit::ImageGroup pictures;
  PictureBatches batches(view.list, pictures);
  fetchPictures(urls, pictureFetches, [&](std::size_t index, std::string bytes) { batches.put(index, std::move(bytes)); });
  showChanges(view.list);
  return true;
}

void openCatalogueItemLink(kit::Control list, int item, int element) {
  if (element != buttonElement) return;
  openServerLink(list.elementText(item, keyElement));
}

}  // namespace starsail
