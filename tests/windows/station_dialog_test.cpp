// The real station dialog inside ResetStats0 of the built Stats.dll, driven
// as an operator would: the boxes filled (a two-line address typed with
// Enter), a category picked, then OK, CANCEL, Esc or the close box. The
// settings file, the Cabrillo log and the results show what was kept.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "stats/station/station_dialog_ids.h"
#include "stats/stats.h"
#include "stats/test_support/temp_dir.h"
#include "tests/windows/window_tools.h"

namespace {

namespace fs = std::filesystem;
using zelmar_test::WaitForWindow;
using zelmar_test::WindowText;

using stats::testing::ReadBytes;

class StationDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings file is read later as Plugins/LUMKA.ini, so its folder must exist before the
    // reset runs.
    fs::create_directories("Plugins");
    dll_ = LoadLibraryA(STATS_DLL);
    ASSERT_NE(dll_, nullptr);
    // decltype takes the pointer type from the declaration in stats.h. The detour through void*
    // keeps the FARPROC conversion from being flagged as a cast between unrelated function types.
    reset_ = reinterpret_cast<decltype(&ResetStats0)>(
        reinterpret_cast<void*>(GetProcAddress(dll_, "ResetStats0")));
    result_ = reinterpret_cast<decltype(&GetResult0)>(
        reinterpret_cast<void*>(GetProcAddress(dll_, "GetResult0")));
  }
  void TearDown() override {
    if (dll_ != nullptr) FreeLibrary(dll_);
  }

  // Runs ResetStats0 with the log flag on the host's thread while `operate`
  // works the dialog; returns the reset's result.
  int ResetWithDialog(const std::function<void(HWND)>& operate) {
    int result = 0;
    // The dialog is modal and blocks ResetStats0 until it closes, so the reset gets its own thread
    // and this one stays free to work the window.
    std::thread host([&] {
      COleDateTime none{0.0, 0};
      // The dialog shows "UA3A/P" in both its call and operator boxes, and the Cabrillo log is
      // named UA3A_P.cbr after it, with the slash as an underscore.
      result = reset_("", 1, "UA3A/P", &none, &none, "", "", "", "", "", "", "",
                      "", "", "", 0, 0, 0, 0.0, 0.0, "", "", "");
    });
    // "#32770" is the dialog window class; the title is the contest name. The wait is up to 20 s.
    HWND dialog = WaitForWindow("#32770", "ZELMAR TEST", 20000);
    if (dialog == nullptr) {
      ADD_FAILURE() << "the station dialog did not appear";
      // The host may still be blocked inside the reset, so joining it could hang. -100 is a value
      // no test expects, so the test fails plainly.
      host.detach();
      return -100;
    }
    operate(dialog);
    if (!zelmar_test::WaitUntilGone(dialog, 10000)) {
      ADD_FAILURE() << "the dialog did not close";
      // EndDialog with IDCANCEL's value is meant to end the modal loop, so the join below can
      // return.
      EndDialog(dialog, 2);
    }
    host.join();
    return result;
  }

  stats::testing::ScopedWorkDir dir_;  // freed after the library
  HMODULE dll_ = nullptr;
  decltype(&ResetStats0) reset_ = nullptr;
  decltype(&GetResult0) result_ = nullptr;
};

// Each character goes through WM_CHAR as if typed, so "\r" acts as Enter. The BYTE cast keeps
// characters above 127 from turning into negative values.
void Type(HWND edit, const std::string& keys) {
  for (char c : keys) SendMessageA(edit, WM_CHAR, static_cast<BYTE>(c), 0);
}

TEST_F(StationDialogTest, OkSavesWhatWasTyped) {
  const int result = ResetWithDialog([](HWND dialog) {
    auto item = [&](int id) { return GetDlgItem(dialog, id); };
    EXPECT_EQ(WindowText(item(IDC_CALLSIGN)), "UA3A/P");
    EXPECT_EQ(WindowText(item(IDC_OPERATORS)), "UA3A/P");
    EXPECT_EQ(WindowText(item(IDC_CONTEST)), "ZELMAR TEST");
    EXPECT_EQ(WindowText(item(IDC_CATEGORY)), "SOSB MIX-LP");
    EXPECT_EQ(SendMessageA(item(IDC_CATEGORY), CB_GETCOUNT, 0, 0), 5);
    // GetGUIThreadInfo needs cbSize set. Focus belongs to the dialog's thread, so it is asked of
    // that thread rather than of this one.
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &gui);
    EXPECT_EQ(gui.hwndFocus, item(IDC_SOAPBOX));  // the first tab stop

    SetWindowTextA(item(IDC_NAME), "Ivan Petrov");
    // Only the address is typed, since only it tests Enter; the other boxes are set directly.
    Type(item(IDC_ADDRESS), "Street 1\rTown");  // Enter breaks the line
    SetWindowTextA(item(IDC_CLUB), "Zelmar RC");
    SetWindowTextA(item(IDC_EMAIL), "ua3a@example.org");
    SetWindowTextA(item(IDC_SOAPBOX), "Thanks");
    // Index 3 is the entry saved below as SOSB-RTTY-LP.
    SendMessageA(item(IDC_CATEGORY), CB_SETCURSEL, 3, 0);
    EXPECT_EQ(WindowText(item(IDC_ADDRESS)), "Street 1\r\nTown");
    if (const char* shots = std::getenv("ZELMAR_SCREENSHOTS")) {
      // Gives the dialog time to paint the new text before the capture.
      Sleep(300);
      zelmar_test::SaveWindowBitmap(
          dialog, std::string(shots) + "\\station-dialog.bmp");
    }
    // Posted, so the lambda returns at once and ResetWithDialog waits for the window to go.
    PostMessageA(item(IDOK), BM_CLICK, 0, 0);
  });
  // The reset returns 1 whether the dialog was saved or closed.
  EXPECT_EQ(result, 1);
  // The line break is stored as a literal <CR><LF>, so the address stays on one ini line.
  // Operators keeps its prefill.
  EXPECT_EQ(ReadBytes("Plugins/LUMKA.ini"),
            "[Settings]\r\nOperators=UA3A/P\r\nName=Ivan Petrov\r\n"
            "Address=Street 1<CR><LF>Town\r\nCategory=SOSB-RTTY-LP\r\n"
            "Contest=ZELMAR TEST\r\nEmail=ua3a@example.org\r\n"
            "Club=Zelmar RC\r\nSoapBox=Thanks\r\n");
  int score = 0;
  result_(&score);
  EXPECT_EQ(score, -1);
  const std::string log = ReadBytes("UA3A_P.cbr");
  EXPECT_NE(log.find("CALLSIGN: UA3A/P\r\nCATEGORY: SOSB-RTTY-LP\r\n"),
            std::string::npos)
      << log;
  // The two-line address becomes two ADDRESS: header lines.
  EXPECT_NE(log.find("NAME: Ivan Petrov\r\nADDRESS: Street 1\r\n"
                     "ADDRESS: Town\r\nOPERATORS: UA3A/P\r\n"),
            std::string::npos)
      << log;
  // After GetResult0 the settings file also has Claimed=0, which the exact comparison above, made
  // before the call, did not contain.
  EXPECT_NE(ReadBytes("Plugins/LUMKA.ini").find("Claimed=0\r\n"),
            std::string::npos);
}

// One way of closing the dialog; name becomes the case suffix, e.g.
// Ways/StationDialogCloseTest.KeepsNothing/EscapeKey.
struct Closing {
  const char* name;
  void (*close)(HWND dialog);
};

class StationDialogCloseTest : public StationDialogTest,
                               public ::testing::WithParamInterface<Closing> {};

TEST_P(StationDialogCloseTest, KeepsNothing) {
  const int result = ResetWithDialog([](HWND dialog) {
    // A name typed before closing must reach neither file.
    SetWindowTextA(GetDlgItem(dialog, IDC_NAME), "dropped");
    GetParam().close(dialog);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ReadBytes("Plugins/LUMKA.ini"), "<missing>");
  int score = 0;
  result_(&score);
  EXPECT_EQ(score, -1);  // the log flag stays set after a cancel
  // The log is still written, with an empty NAME header.
  EXPECT_NE(ReadBytes("UA3A_P.cbr").find("NAME: \r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StationDialogCloseTest,
    ::testing::Values(Closing{"CancelButton",
                              [](HWND d) {
                                PostMessageA(GetDlgItem(d, IDCANCEL), BM_CLICK,
                                             0, 0);
                              }},
                      Closing{"EscapeKey",
                              [](HWND d) {
                                // Esc is sent to the soapbox box, where focus starts.
                                PostMessageA(GetDlgItem(d, IDC_SOAPBOX),
                                             WM_KEYDOWN, VK_ESCAPE, 0);
                              }},
                      Closing{"CloseBox",
                              [](HWND d) {
                                PostMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0);
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
