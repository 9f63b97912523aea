#include "MsgBox/MsgTip.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Util/report.h"
#include "Util/text_convert.h"
#include "duilib/Control/UILabel.h"
#include "duilib/Core/UIRender.h"
#include "win/clock.h"
#include "win/display.h"
#include "win/presenter.h"
#include "win/surface.h"

using namespace DuiLib;

namespace {

constexpr UINT kTipTimer = 10080;
std::atomic<int> g_openTips{0};
std::atomic<int> g_shownTips{0};
std::atomic<int> g_tipTicks{0};

double MonitorScale() {
  double f = GetDeviceCaps(nullptr, LOGPIXELSX) / 96.0;
  return f < 0.1 ? 1.0 : f;
}

constexpr DWORD kTipBackground = 0xFF585858;
constexpr DWORD kTipText = 0xFFFFFFFF;
constexpr UINT kTipTextStyle = DT_EDITCONTROL | DT_NOPREFIX | DT_WORDBREAK;
constexpr int kTipMargin = 5;

// What a tip's thread needs: the bubble is drawn before the thread starts, by the caller, so that no two
// threads draw at once (the drawing library shares its pooled objects between them without telling).
struct MsgTipState {
  int remainingMs = 0;
  SIZE size{};
  int stride = 0;
  std::vector<unsigned char> pixels;  // premultiplied ARGB rows of the bubble
  HWND parentWnd = nullptr;
  int pad = 10;
};

// The bubble: grey with rounded corners, the text white, centred and wrapped inside the margin.
void DrawBubble(MsgTipState& state, const TFontInfo* font, const std::wstring& text) {
  if (state.size.cx <= 0 || state.size.cy <= 0) return;
  CCanvas canvas(state.size.cx, state.size.cy);
  canvas.Clear(0);
  const RECT client{0, 0, state.size.cx, state.size.cy};
  CRenderEngine::FillRoundRect(canvas.GetHDC(), client, state.pad / 2, state.pad / 2, kTipBackground);
  RECT box{client.left + kTipMargin, client.top + kTipMargin, client.right - kTipMargin, client.bottom - kTipMargin};
  CRenderEngine::DrawText(canvas.GetHDC(), const_cast<TFontInfo*>(font), box, text.c_str(), kTipText,
                          kTipTextStyle | DT_CENTER);
  state.stride = canvas.GetStride();
  const auto* data = static_cast<const unsigned char*>(canvas.GetPixels());
  state.pixels.assign(data, data + static_cast<std::size_t>(state.stride) * static_cast<std::size_t>(state.size.cy));
}

// The layer keeps the window's pixels; a display shows them from there.
void PaintTip(HWND hwnd, const MsgTipState& state) {
  if (state.pixels.empty()) return;
  zu::win::SetWindowSurface(hwnd, {state.pixels.data(), static_cast<int>(state.size.cx),
                                   static_cast<int>(state.size.cy), state.stride, false});
}

LRESULT CALLBACK TipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<MsgTipState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == WM_TIMER && wParam == kTipTimer && state) {
    ++g_tipTicks;
    if (!IsWindow(state->parentWnd) || !IsWindowVisible(state->parentWnd)) {
      KillTimer(hwnd, kTipTimer);
      DestroyWindow(hwnd);
      return 0;
    }
    state->remainingMs -= 100;
    if (state->remainingMs <= 0) {
      KillTimer(hwnd, kTipTimer);
      DestroyWindow(hwnd);
    }
    return 0;
  }
  if (msg == WM_PAINT && state) {
    PaintTip(hwnd, *state);
    ValidateRect(hwnd, nullptr);
    return 0;
  }
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void RunTip(MsgTipState* state, bool anchored, int anchorBottom) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = TipProc;
  wc.lpszClassName = L"MsgTip";
  RegisterClassExW(&wc);  // an existing class is reused
  const int pad = state->pad;
  RECT client{};
  GetClientRect(state->parentWnd, &client);
  POINT origin{0, 0};
  ClientToScreen(state->parentWnd, &origin);
  int x = origin.x + (client.right - client.left) / 2 - state->size.cx / 2;
  int y;
  if (anchored) {
    RECT wr{};
    GetWindowRect(state->parentWnd, &wr);
    y = wr.top + anchorBottom + pad / 2;
  } else {
    y = origin.y + (client.bottom - client.top) / 2 - state->size.cy / 2 + pad;
  }
  HWND hwnd = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"MsgTip", L"",
                              WS_POPUP, x, y, state->size.cx, state->size.cy, nullptr, nullptr, nullptr, nullptr);
  if (hwnd) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    PaintTip(hwnd, *state);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    SetTimer(hwnd, kTipTimer, 100, nullptr);
    ++g_openTips;
    ++g_shownTips;
    BringWindowToTop(hwnd);
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    --g_openTips;
  }
  delete state;
}

void StartTip(HWND parent, HFONT font, const std::wstring& text, int seconds, bool anchored, int anchorBottom) {
  auto* state = new MsgTipState;
  state->remainingMs = seconds * 1000;
  state->parentWnd = parent;
  state->pad = static_cast<int>(10 * MonitorScale());
  const MsgTipGeometry g = MeasureMsgTip(font, text);
  state->size = SIZE{g.width + state->pad, g.height + state->pad};
  DrawBubble(*state, font ? TFontInfo::FromHFONT(font) : CPaintManagerUI::GetGlobalDefaultFontInfo(), text);
  std::thread(RunTip, state, anchored, anchorBottom).detach();
}

}  // namespace

MsgTipGeometry MeasureMsgTip(HFONT font, const std::wstring& text) {
  RECT rc{0, 0, static_cast<int>(240 * MonitorScale()), 0};
  CRenderEngine::DrawText(nullptr, TFontInfo::FromHFONT(font), rc, text.c_str(), kTipText, kTipTextStyle | DT_CALCRECT);
  return MsgTipGeometry{rc.right - rc.left, rc.bottom - rc.top};
}

int OpenMsgTipCount() { return g_openTips.load(); }
int ShownMsgTipCount() { return g_shownTips.load(); }
int MsgTipTicksHandled() { return g_tipTicks.load(); }

void ShowMsgTip(HWND parent, HFONT font, const std::wstring& text, int seconds) {
  StartTip(parent, font, text, seconds, false, 0);
}

void ShowMsgTipAt(HWND parent, HFONT font, const std::wstring& text, CControlUI* anchor, int seconds,
                  DWORD borderColour) {
  int bottom = 0;
  if (anchor) {
    const RECT& rc = anchor->GetPos();
    bottom = rc.top + (rc.bottom - rc.top);
    if (borderColour > 0) anchor->SetBorderColor(borderColour);
  }
  StartTip(parent, font, text, seconds, true, bottom);
}

void CToastWnd::Start(int lifetimeMs) {
  lifetimeMs_ = lifetimeMs;
  ticks_ = 0;
  ::SetTimer(m_hWnd, kTimer, static_cast<UINT>(std::max(lifetimeMs_ / 10, 0)), nullptr);
}

LRESULT CToastWnd::MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  if (msg == WM_TIMER) {
    handled = true;
    if (wParam == kTimer && ++ticks_ > 9) {
      ::KillTimer(m_hWnd, kTimer);
      Close(1);
    }
    return 0;
  }
  return WindowImplBase::MessageHandler(msg, wParam, lParam, handled);
}

void CToastWnd::OnFinalMessage(HWND hwnd) {
  WindowImplBase::OnFinalMessage(hwnd);
  delete this;
}

HWND ShowToast(HWND parent, bool success, int font, const std::wstring& text, int width, int height, int lifetimeMs,
               int x, int y) {
  auto* toast = new CToastWnd();
  CDPI dpi;
  int w = width > 0 ? width : static_cast<int>(W2U(text).size()) * font + 36;
  int h = height > 0 ? height : 48;
  w = dpi.Scale(w);
  h = dpi.Scale(h);
  HWND hwnd = toast->Create(parent, _T("Toast"), WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, 0, 0, w, h);
  if (!hwnd) {
    delete toast;
    return nullptr;
  }
  CPaintManagerUI& pm = toast->GetPaintManager();
  auto* ico = pm.FindControl(_T("lab_ico"));
  auto* content = static_cast<CLabelUI*>(pm.FindControl(_T("lab_content")));
  auto* main = pm.FindControl(_T("hlay_main"));
  if (ico && content && main) {
    main->SetBkImage(_T("file='MsgBox/img/toast-bk.png' corner='8,8,8,8'"));
    content->SetAttribute(_T("align"), _T("left"));
    ico->SetBkImage(success ? _T("MsgBox/success_icon_16.png") : _T("MsgBox/err-16.png"));
    ico->SetVisible(true);
  }
  if (content && !text.empty()) {
    content->SetText(text.c_str());
    content->SetTextColor(0xFF000000);
    content->SetFont(font);
  }
  int finalWidth = w;
  if (content) {
    TFontInfo* info = content->GetFont() >= 0 ? pm.GetFontInfo(content->GetFont()) : pm.GetDefaultFontInfo();
    int textWidth = info ? CRenderEngine::MeasureTextWidth(info, content->GetText()) : 0;
    finalWidth = textWidth + dpi.Scale(56);
  }
  if (x == -1 && y == -1) {
    SetWindowPos(hwnd, nullptr, 0, 0, finalWidth, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    toast->CenterWindow();
  } else {
    SetWindowPos(hwnd, nullptr, dpi.Scale(x), dpi.Scale(y), finalWidth, h, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  toast->ShowWindow(true, false);
  toast->Start(lifetimeMs);
  return hwnd;
}

HWND ShowImageToast(HWND parent, const std::wstring& backgroundImage, int width, int height, int lifetimeMs, int x,
                    int y) {
  auto* toast = new CToastWnd();
  CDPI dpi;
  int w = dpi.Scale(width), h = dpi.Scale(height);
  HWND hwnd = toast->Create(parent, _T("Toast"), WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, 0, 0, w, h);
  if (!hwnd) {
    delete toast;
    return nullptr;
  }
  if (CControlUI* main = toast->GetPaintManager().FindControl(_T("hlay_main")); main && !backgroundImage.empty())
    main->SetBkImage(backgroundImage.c_str());
  if (x == -1 && y == -1) {
    toast->CenterWindow();
  } else {
    RECT pr{};
    GetWindowRect(parent, &pr);
    SetWindowPos(hwnd, nullptr, pr.left + x, pr.top + y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  toast->ShowWindow(true, false);
  toast->Start(lifetimeMs);
  return hwnd;
}

void CTipWnd::InitWindow() { ::SetFocus(m_hWnd); }

void CTipWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    CDuiString name = msg.pSender->GetName();
    if (name == _T("btn_close") || name == _T("cancel_button")) {
      confirmed_ = false;
      Close(1);
    } else if (name == _T("btn_yes")) {
      confirmed_ = true;
      Close(1);
    }
  }
  WindowImplBase::Notify(msg);
}

bool ShowUpdateTip(HWND parent, const std::string& versionText, const std::string& description) {
  auto start = zu::win::clock::NowMs();
  CTipWnd tip;
  tip.Create(parent, _T("提示"), WS_POPUP | WS_CLIPCHILDREN, 0);
  if (!tip.GetHWND()) return false;  // nobody was asked: nothing was accepted
  tip.CenterWindow();
  CPaintManagerUI& pm = tip.GetPaintManager();
  if (CControlUI* ver = pm.FindControl(_T("lab_ver"))) ver->SetText(::Utf8ToWide(versionText).c_str());
  if (CControlUI* desc = pm.FindControl(_T("redit_content"))) desc->SetText(::Utf8ToWide(description).c_str());
  tip.ShowModal();
  util::ReportHelper::Instance()->SetWaitTime(static_cast<std::int64_t>(zu::win::clock::NowMs() - start));
  return tip.IsConfirmed();
}
