// The skin of each kind of native control: a subclass that paints it in the renderer's flat
// style while the control keeps its own behaviour, window text and accessible role.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace starsail::kit::win32r {

// How a button is drawn; fromModel reads it from the control's kind and place.
enum class ButtonLook { fromModel, push, primary, status, toolbar, caption, radio, boxClose, brand };

void skinLabel(HWND label);
void skinButton(HWND button, ButtonLook look = ButtonLook::fromModel);
void skinProgress(HWND bar);
void skinCombo(HWND combo);
void skinEdit(HWND edit);
void skinReportList(HWND list);
// A report list column's width in device pixels: the layout's, widened to fit its caption.
int reportColumnWidth(HWND list, int layoutWidth, const std::wstring& caption);
// Widens the report list's columns to their widest texts, taking the room from columns that
// have it to spare, so a cell reads whole while the list does not scroll sideways.
void fitReportColumns(HWND list, const std::vector<std::vector<std::string>>& rows);

// A label's text is laid out again (its caption, place or neighbours changed): the rectangle
// its text takes is kept on the window for whoever checks the layout.
void refreshLabel(HWND label);

// Names of the window properties that hold a label's drawn text rectangle, in its client
// coordinates: left and top, right and bottom, each pair packed as MAKELONG.
inline constexpr const wchar_t* textTopLeftProperty = L"StarSailTextLT";
inline constexpr const wchar_t* textBottomRightProperty = L"StarSailTextRB";

// The window property of a report list's header that holds the width, in device pixels, that
// the caption of column `index` (from 0) needs with its margins.
inline std::wstring headerCaptionWidthProperty(int index) { return L"StarSailCaptionWidth" + std::to_wstring(index); }

// Owner-drawn items of combo boxes (WM_MEASUREITEM, WM_DRAWITEM sent to their parent).
bool measureComboItem(MEASUREITEMSTRUCT& item, int dpi);
bool drawComboItem(const DRAWITEMSTRUCT& item);

// NM_CUSTOMDRAW of a report list, answered by its parent.
LRESULT customDrawReportList(NMLVCUSTOMDRAW& draw);

}  // namespace starsail::kit::win32r
