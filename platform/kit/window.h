// A skinned window built from its layout table. The model lives as long as the program; loading
// creates the native window, destroying removes it, and the window can be loaded again.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/kit/control.h"
#include "platform/kit/layout.h"

namespace starsail::kit {

class WindowModel {
 public:
  WindowModel(const WindowSpec& spec, std::span<const ControlSpec> controls);
  WindowModel(const WindowModel&) = delete;
  WindowModel& operator=(const WindowModel&) = delete;

  const std::string& name() const { return name_; }
  Control control(std::string_view name);
  std::deque<ControlState>& controls() { return controls_; }

  std::string caption() const;
  Rect rect() const;
  bool visible() const;
  // Showing also restores a minimised window and brings it to the front.
  void setVisible(bool visible);
  // Minimised: the window stays visible, as a button of the taskbar.
  bool minimised() const;
  void minimise();
  bool loaded() const;

  // Runs once each time the window has been created, on the user-interface thread.
  void onCreated(std::function<void()> handler);
  // Creates the native window and shows it. Modal: returns when the window is destroyed
  // (from a worker thread the user-interface thread shows it and the worker waits). Nothing
  // happens once the program is ending (endInteraction).
  void load(bool modal, WindowModel* parent = nullptr);
  // Destroys the native window; the model keeps its last properties.
  void destroy();
  // The system handle of the loaded window; 0 when not loaded.
  std::uintptr_t handle() const;

  // Backend side.
  void created();
  // The user moved the window: its place in layout pixels, so menus pop up beside it.
  void movedTo(int left, int top);
  void destroyed();
  // The user minimised or restored the window.
  void minimisedChanged(bool minimised);
  void* native = nullptr;
  WindowModel* parent = nullptr;

 private:
  std::string name_;
  std::string caption_;
  Rect rect_;
  bool visible_ = true;
  bool minimised_ = false;
  bool loaded_ = false;
  std::deque<ControlState> controls_;  // stable addresses for Control handles
  std::function<void()> createdHandler_;
};

}  // namespace starsail::kit
