/*
 * Keeps the state of one window and its controls, and hands every change the screen must show to
 * the backend. The setters change the fields under the model lock, release it and then call the
 * backend, which reads them back through the locking getters. Loading ends with the backend
 * calling created(), and destruction with destroyed(); a modal load waits on loaded(), which those
 * two switch.
 */
#include "platform/kit/window.h"

#include <stdexcept>

#include "platform/kit/backend.h"
#include "platform/kit/model_lock.h"

namespace starsail::kit {

namespace {

// Null or empty text gives no items, but empty pieces between or after bars are kept, so positions
// hold: "a||b" gives "a", "", "b", and "a|" gives "a", "".
std::vector<std::string> splitItems(const char* text) {
  std::vector<std::string> out;
  std::string all = text ? text : "";
  if (all.empty()) return out;
  size_t start = 0;
  for (;;) {
    size_t bar = all.find('|', start);
    out.push_back(all.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return out;
    start = bar + 1;
  }
}

bool hasNamedItems(Kind kind) { return kind == Kind::pageControl || kind == Kind::toolbar; }

}  // namespace

WindowModel::WindowModel(const WindowSpec& spec, std::span<const ControlSpec> controls)
    : name_(spec.name), caption_(spec.caption), rect_{spec.left, spec.top, spec.width, spec.height} {
  for (const ControlSpec& c : controls) {
    ControlState& s = controls_.emplace_back();
    s.name = c.name;
    s.kind = c.kind;
    s.parent = c.parent ? c.parent : "";
    s.page = c.page;
    s.rect = {c.left, c.top, c.width, c.height};
    s.disabled = c.disabled;
    s.checked = c.checked;
    s.window = this;
    if (hasNamedItems(c.kind)) {
      s.items = splitItems(c.text);
      if (c.kind == Kind::pageControl) s.value = 1;
    } else {
      s.caption = c.text ? c.text : "";
    }
  }
}

// The first control of that name wins. The returned Control points into controls_, so it is usable
// only while this model lives.
Control WindowModel::control(std::string_view name) {
  for (ControlState& s : controls_)
    if (s.name == name) return Control(&s);
  throw std::out_of_range("no control named " + std::string(name) + " in " + name_);
}

std::string WindowModel::caption() const {
  ModelGuard guard(modelLock());
  return caption_;
}

Rect WindowModel::rect() const {
  ModelGuard guard(modelLock());
  return rect_;
}

void WindowModel::movedTo(int left, int top) {
  ModelGuard guard(modelLock());
  rect_.left = left;
  rect_.top = top;
}

bool WindowModel::visible() const {
  ModelGuard guard(modelLock());
  return visible_;
}

void WindowModel::setVisible(bool visible) {
  {
    ModelGuard guard(modelLock());
    // Asking to show a window already visible still goes on when it is minimised, since that call
    // has to restore it.
    if (visible_ == visible && !(visible && minimised_)) return;
    visible_ = visible;
    if (visible) minimised_ = false;
  }
  backend::windowVisibilityChanged(*this);
}

bool WindowModel::minimised() const {
  ModelGuard guard(modelLock());
  return minimised_;
}

void WindowModel::minimise() {
  {
    ModelGuard guard(modelLock());
    if (minimised_ && visible_) return;
    minimised_ = true;
    visible_ = true;
  }
  backend::windowVisibilityChanged(*this);
}

void WindowModel::minimisedChanged(bool minimised) {
  ModelGuard guard(modelLock());
  minimised_ = minimised;
}

bool WindowModel::loaded() const {
  ModelGuard guard(modelLock());
  return loaded_;
}

void WindowModel::onCreated(std::function<void()> handler) {
  ModelGuard guard(modelLock());
  createdHandler_ = std::move(handler);
}

void WindowModel::load(bool modal, WindowModel* parentWindow) {
  if (backend::interactionEnded()) return;  // the program is ending
  parent = parentWindow;
  {
    ModelGuard guard(modelLock());
    visible_ = true;
    minimised_ = false;
  }
  // A window already loaded is not built twice: the backend then only applies the visible and
  // restored state set above.
  backend::runOnUiThread([&] { backend::loadWindow(*this, modal); });
}

void WindowModel::destroy() {
  if (!loaded()) return;
  backend::runOnUiThread([&] { backend::destroyWindow(*this); });
}

std::uintptr_t WindowModel::handle() const {
  ModelGuard guard(modelLock());
  // The backend fills native before it creates the controls, so loaded_ keeps the handle at 0
  // until created() has run.
  return loaded_ ? reinterpret_cast<std::uintptr_t>(native) : 0;
}

void WindowModel::created() {
  std::function<void()> handler;
  {
    ModelGuard guard(modelLock());
    loaded_ = true;
    // Copied so that it runs after the lock is released; the handler may then use this model or
    // replace itself through onCreated.
    handler = createdHandler_;
  }
  if (handler) handler();
}

void WindowModel::destroyed() {
  ModelGuard guard(modelLock());
  loaded_ = false;
}

}  // namespace starsail::kit
