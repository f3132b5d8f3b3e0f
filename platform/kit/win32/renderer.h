// Shared parts of the Win32 renderer of the control kit.
#pragma once
#include <windows.h>

#include <string>

#include "platform/kit/control_state.h"
#include "platform/kit/window.h"

namespace starsail::kit::win32r {

// Window classes of the renderer.
inline constexpr const wchar_t* topWindowClass = L"StarSailWindow";
inline constexpr const wchar_t* containerClass = L"StarSailContainer";
inline constexpr const wchar_t* pictureClass = L"StarSailPicture";
inline constexpr const wchar_t* iconItemClass = L"StarSailIconItem";
inline constexpr const wchar_t* messageBoxClass = L"StarSailMessageBox";
inline constexpr const wchar_t* dispatcherClass = L"StarSailDispatcher";

// Window properties every control carries: its layout name (a global atom, readable from
// another process) and its model.
inline constexpr const wchar_t* nameProperty = L"StarSailName";
inline constexpr const wchar_t* stateProperty = L"StarSailState";
// Top-level windows also carry the face their text is drawn in (a global atom), so a checker
// can tell whether the face has every glyph shown.
inline constexpr const wchar_t* faceProperty = L"StarSailFace";

inline constexpr UINT runRoutineMessage = WM_APP + 1;    // wParam: std::function<void()>*
inline constexpr UINT applyPropertyMessage = WM_APP + 2; // wParam: ControlState*, lParam: Property
inline constexpr UINT recheckHoverMessage = WM_APP + 5;  // a child button lost the mouse

HINSTANCE instance();
HWND dispatcher();

// Gives a window its layout name and its model.
void tagWindow(HWND window, const std::string& name, ControlState* state);
void tagTopWindow(HWND window, const std::string& name);
void untagWindow(HWND window);
// Untags a window and all its descendants (before they are destroyed).
void untagTree(HWND window);
ControlState* stateOf(HWND window);

// Parts of a control (pages, toolbar buttons, caption buttons, icon list items and their
// buttons): named "control#number", carrying their number.
std::string partName(const ControlState& control, int number);
void tagPart(HWND window, ControlState& owner, int number, const std::string& name = {});
int partNumberOf(HWND window);

// Builds the native controls of a loaded top-level window.
void createControls(WindowModel& model, HWND top);
// Places every control of a loaded window again at the window's density (it moved to a
// monitor of another density).
void placeControls(WindowModel& model);
// Brings one native control up to date with its model (user-interface thread).
void applyProperty(ControlState& control, Property property);
// The child window of a page control that holds a page, or of a toolbar that is a button.
HWND partOf(const ControlState& control, int number);

// Icon lists (icon_list.cpp).
void applyIconItems(ControlState& control);
bool iconListMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Handles the messages shared by the top-level window and every container.
bool handleCommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

LRESULT CALLBACK topWindowProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK containerProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK pictureProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK iconItemProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK messageBoxProc(HWND, UINT, WPARAM, LPARAM);

}  // namespace starsail::kit::win32r
