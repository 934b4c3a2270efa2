// The station details dialog as a real modal Windows dialog. The template
// (resource 101) and its category list live in the library's resources; the
// code only binds the ten texts to their controls.

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "stats/station/station_dialog.h"
#include "stats/station/station_dialog_ids.h"

namespace stats {
namespace {

// Pairs a control with the member it shows, so one loop fills the dialog and one reads it back.
struct Binding {
  int control;
  std::string StationTexts::*text;
};

// In the order the texts are read back.
const Binding kBindings[] = {
    {IDC_CALLSIGN, &StationTexts::call_sign},
    {IDC_CLAIMED, &StationTexts::claimed},
    {IDC_CLUB, &StationTexts::club},
    {IDC_CATEGORY, &StationTexts::category},
    {IDC_CONTEST, &StationTexts::contest},
    {IDC_EMAIL, &StationTexts::email},
    {IDC_NAME, &StationTexts::name},
    {IDC_OPERATORS, &StationTexts::operators},
    {IDC_SOAPBOX, &StationTexts::soap_box},
    {IDC_ADDRESS, &StationTexts::address},
};

// Passing this function's own address finds the module holding this code rather than the program;
// the unchanged reference count means nothing must be released.
HMODULE OwnModule() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&OwnModule), &module);
  return module;
}

// Sends the messages of the dialog's initialisation resource: for each
// record a control id, a message, the data length and the data.
void ApplyDialogInit(HWND dialog) {
  const HMODULE module = OwnModule();
  // The initialisation resource shares the dialog's id and holds the category list of the
  // drop-down box.
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDD_STATION),
                              MAKEINTRESOURCEA(RT_DIALOG_INIT));
  if (found == nullptr) return;
  const BYTE* data =
      static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  const DWORD size = SizeofResource(module, found);
  DWORD at = 0;
  // Each record is an 8-byte head followed by `length` data bytes; a zero control id or a record
  // running past the end stops the walk.
  while (data != nullptr && at + 8 <= size) {
    WORD control, message;
    DWORD length;
    std::memcpy(&control, data + at, 2);
    std::memcpy(&message, data + at + 2, 2);
    std::memcpy(&length, data + at + 4, 4);
    if (control == 0 || at + 8 + length > size) break;
    // The copy gives the item a terminating zero whatever the resource data holds.
    const std::string item(reinterpret_cast<const char*>(data + at + 8),
                           length);
    SendDlgItemMessageA(dialog, control, message, 0,
                        reinterpret_cast<LPARAM>(item.c_str()));
    at += 8 + length;
  }
}

std::string ControlText(HWND dialog, int control) {
  const HWND item = GetDlgItem(dialog, control);
  const int length = GetWindowTextLengthA(item);
  // One extra byte for the terminating zero; a failed read gives an empty string.
  std::vector<char> text(static_cast<size_t>(length) + 1);
  const int got = GetWindowTextA(item, text.data(), length + 1);
  return std::string(text.data(), got > 0 ? got : 0);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wparam,
                            LPARAM lparam) {
  // The texts pointer lives in DWLP_USER, which is zero until WM_INITDIALOG stores lparam there.
  StationTexts* texts =
      reinterpret_cast<StationTexts*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      texts = reinterpret_cast<StationTexts*>(lparam);
      ApplyDialogInit(dialog);
      for (const Binding& b : kBindings) {
        // The category is set below: by selection when FindCategory matches a list item, otherwise
        // as typed text.
        if (b.control == IDC_CATEGORY) continue;
        SetDlgItemTextA(dialog, b.control, (texts->*b.text).c_str());
      }
      const int category = FindCategory(texts->category);
      if (category >= 0) {
        SendDlgItemMessageA(dialog, IDC_CATEGORY, CB_SETCURSEL, category, 0);
      } else {
        SetDlgItemTextA(dialog, IDC_CATEGORY, texts->category.c_str());
      }
      return TRUE;  // the focus goes to the first tab stop
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        // All ten texts are read back, the category as the box's current text.
        for (const Binding& b : kBindings) {
          texts->*b.text = ControlText(dialog, b.control);
        }
        // 1 and 2 are the OK and CANCEL results RunStationForm documents.
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, 2);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

int ShowStationDialog(StationTexts& texts) {
  // The dialog edits a copy, so Cancel or DialogBoxParamA's failure result -1 leaves `texts`
  // unchanged.
  StationTexts form = texts;
  const INT_PTR result =
      DialogBoxParamA(OwnModule(), MAKEINTRESOURCEA(IDD_STATION), nullptr,
                      DialogProc, reinterpret_cast<LPARAM>(&form));
  if (result == 1) texts = form;
  return static_cast<int>(result);
}

}  // namespace stats
