#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "Module/WndBase/PageManage.h"
#include "Module/WndBase/shell_open.h"
#include "MsgBox/MsgBox.h"
#include "MsgBox/MsgBoxWnds.h"
#include "MsgBox/MsgTip.h"
#include "duilib/Control/UIButton.h"
#include "duilib/testing/Driver.h"
#include "win/clock.h"
#include "win/surface.h"
#include "wait_until.h"
#include "loopback_http_server.h"

using namespace DuiLib;
using DuiLib::testing::AnswerNextModal;
using DuiLib::testing::AnswerNextModalWithCode;

namespace {

bool WaitForTips(int count) {
  return zu::testkit::WaitUntil([count] { return OpenMsgTipCount() == count; });
}

// Advances the manual clock in 100 ms steps, waiting for the open tips to handle each tick.
void TipTicks(int ticks) {
  for (int i = 0; i < ticks; ++i) {
    int before = MsgTipTicksHandled();
    int open = OpenMsgTipCount();
    zu::win::clock::Advance(100);
    zu::testkit::WaitUntil([&] { return MsgTipTicksHandled() >= before + open; });
  }
}

struct Parent {
  Parent() {
    box.Create(nullptr, L"parent", WS_POPUP, 0, 100, 100, 400, 300);
    ShowWindow(box.GetHWND(), SW_SHOW);
  }
  ~Parent() {
    if (IsWindow(box.GetHWND())) DestroyWindow(box.GetHWND());
  }
  CMsgBox box;
};

}  // namespace

TEST(MessageBoxes, ModalBoxesAndTheirResults) {
  MsgBoxParams p;
  p.text = L"确认删除？";
  p.kind = 1;  // only the confirm button
  p.yesText = L"删除";
  AnswerNextModal(_T("cancel_button"));  // hidden: the answer cannot be given
  AnswerNextModalWithCode(0);
  EXPECT_FALSE(ShowMsgBox(p));
  EXPECT_FALSE(DuiLib::testing::TakeModalErrors().empty());
  DuiLib::testing::ClearModalAnswers();

  bool keep = false;
  AnswerNextModal(_T("yes_button"));
  EXPECT_TRUE(ConfirmReplacePhone(nullptr, keep));
  EXPECT_TRUE(keep);  // the option starts selected

  MsgBoxParams d;
  d.text = L"云手机即将到期";
  d.kind = 4;
  AnswerNextModal(_T("yes_button"));
  EXPECT_TRUE(ShowDeviceNotice(d));
  AnswerNextModal(_T("cancel_button"));
  EXPECT_FALSE(ShowDeviceNotice(d));

  AnswerNextModal(_T("btn_yes"));
  EXPECT_TRUE(ShowUpdateTip(nullptr, "V2.1.0", "修复若干问题"));
  AnswerNextModal(_T("cancel_button"));
  EXPECT_FALSE(ShowUpdateTip(nullptr, "V2.1.0", ""));
  AnswerNextModal(_T("btn_close"));
  EXPECT_FALSE(ShowUpdateTip(nullptr, "V2.1.0", ""));
  AnswerNextModalWithCode(0);  // closed another way: counts as yes
  EXPECT_TRUE(ShowUpdateTip(nullptr, "V2.1.0", ""));
  {
    // A prompt whose skin is missing cannot be created and so accepts nothing.
    const CDuiString skins = CPaintManagerUI::GetResourcePath();
    const auto empty = std::filesystem::temp_directory_path() / ("zu-noskin-" + std::to_string(getpid()));
    std::filesystem::create_directories(empty);
    CPaintManagerUI::SetResourcePath(empty.wstring().c_str());
    const bool accepted = ShowUpdateTip(nullptr, "V2.1.0", "");
    CPaintManagerUI::SetResourcePath(skins.GetData());
    std::filesystem::remove_all(empty);
    EXPECT_FALSE(accepted);
    DuiLib::testing::TakeModalErrors();
  }

  MaintenanceNotice n;
  n.hasLink = "0";
  n.message = "系统维护中";
  n.linkText = "知道了";
  AnswerNextModal(_T("download"));
  ShowMaintenanceNotice(n);
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
}

TEST(MessageBoxes, PopupBoxesOverTheWindowBase) {
  struct Case {
    const wchar_t* button;
    bool confirmed;
    UINT code;
  };
  for (Case c : {Case{L"btn_ok", true, 0}, Case{L"btn_cancer", false, 0}, Case{L"btn_close", false, 0}}) {
    auto* box = new MsgBoxWnd(nullptr);
    box->ShowCancel();
    box->SetContent(L"同步操作将覆盖目标云手机");
    AnswerNextModal(c.button);
    EXPECT_EQ(box->ShowModal(), c.code) << c.button;
    EXPECT_EQ(box->IsConfirmed(), c.confirmed) << c.button;
    delete box;
  }
  auto* kt = new KtSelMsgBoxWnd(nullptr);
  kt->SetContent(L"开启同步");
  AnswerNextModal(L"btn_ok");
  EXPECT_EQ(kt->ShowModal(), 1u);
  EXPECT_TRUE(kt->IsConfirmed());
  EXPECT_FALSE(kt->IsNoAskSelected());
  delete kt;

  auto* sel = new SelectMsgBoxWnd(nullptr, true);
  sel->SetContent("内容", true, 0);
  EXPECT_TRUE(sel->IsOptionSelected());
  AnswerNextModal(L"btn_cancer");
  EXPECT_EQ(sel->ShowModal(), 0u);
  EXPECT_FALSE(sel->IsConfirmed());
  delete sel;

  auto* just = new CJustShowMsgBox(nullptr);
  AnswerNextModal(L"btn_close1");
  EXPECT_EQ(just->ShowModal(), 0u);
  delete just;
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());

  EXPECT_EQ(MsgBoxWnd::LinesFor(300, 300), 1);
  EXPECT_EQ(MsgBoxWnd::LinesFor(301, 300), 2);
}

TEST(Toasts, CloseAfterTenTicksAndPlaceAsAsked) {
  HWND centred = ShowToast(nullptr, false, 2, L"网络异常", 0, 0, 1000, -1, -1);
  ASSERT_NE(centred, nullptr);
  RECT rc{};
  GetWindowRect(centred, &rc);
  EXPECT_EQ(rc.bottom - rc.top, 48);
  HWND placed = ShowToast(nullptr, true, 2, L"已复制", 0, 0, 1000, -1, 100);
  GetWindowRect(placed, &rc);
  EXPECT_EQ(rc.left, -1);  // only both -1 centre the toast
  EXPECT_EQ(rc.top, 100);
  HWND image = ShowImageToast(nullptr, L"MsgBox/img/toast-bk.png", 120, 60, 500, -1, -1);
  ASSERT_NE(image, nullptr);
  DuiLib::testing::AdvanceClock(400, 50);
  EXPECT_TRUE(IsWindow(centred));
  EXPECT_TRUE(IsWindow(image));
  DuiLib::testing::AdvanceClock(200, 50);
  EXPECT_FALSE(IsWindow(image));
  DuiLib::testing::AdvanceClock(500, 50);
  EXPECT_FALSE(IsWindow(centred));
  EXPECT_FALSE(IsWindow(placed));
}

struct Pixel {
  int r, g, b, a;
};

// A copy of the pixels the layer keeps for a window.
struct Image {
  int width = 0, height = 0, stride = 0;
  std::vector<std::uint8_t> bytes;
  int GetWidth() const { return width; }
  int GetHeight() const { return height; }
};

bool ReadImage(HWND hwnd, Image* out) {
  return zu::win::ReadWindowSurface(hwnd, [&](const zu::win::WindowPixels& px) {
    out->width = px.width;
    out->height = px.height;
    out->stride = px.stride;
    const auto* data = static_cast<const std::uint8_t*>(px.data);
    out->bytes.assign(data, data + static_cast<size_t>(px.stride) * px.height);
  });
}

bool SavePng(const Image& image, const std::string& path) {
  CCanvas canvas(image.width, image.height);
  cairo_surface_flush(canvas.GetSurface());
  std::uint8_t* dst = cairo_image_surface_get_data(canvas.GetSurface());
  for (int y = 0; y < image.height; ++y)
    std::memcpy(dst + y * canvas.GetStride(), image.bytes.data() + y * image.stride, image.width * 4);
  cairo_surface_mark_dirty(canvas.GetSurface());
  return canvas.SavePng(path);
}

Pixel At(const Image& c, int x, int y) {
  const std::uint8_t* p = c.bytes.data() + y * c.stride + x * 4;  // premultiplied B, G, R, A
  return Pixel{p[2], p[1], p[0], p[3]};
}

// Rows of the bubble holding white text.
std::vector<int> TextRows(const Image& c) {
  std::vector<int> rows;
  for (int y = 0; y < c.GetHeight(); ++y)
    for (int x = 0; x < c.GetWidth(); ++x) {
      Pixel p = At(c, x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200) {
        rows.push_back(y);
        break;
      }
    }
  return rows;
}

TEST(Tips, DrawWhiteTextOnAGreyRoundedBubble) {
  Parent parent;
  HWND hwnd = parent.box.GetHWND();
  for (const std::wstring& text : {std::wstring(L"密码错误"), std::wstring(60, L'长')}) {
    ShowMsgTip(hwnd, nullptr, text, 2);
    ASSERT_TRUE(WaitForTips(1));
    HWND tip = FindWindowW(L"MsgTip", nullptr);
    ASSERT_NE(tip, nullptr);
    Image shown;
    ASSERT_TRUE(ReadImage(tip, &shown));
    const Image* canvas = &shown;
    RECT rc{};
    GetClientRect(tip, &rc);
    ASSERT_EQ(canvas->GetWidth(), rc.right);
    ASSERT_EQ(canvas->GetHeight(), rc.bottom);
    EXPECT_TRUE(SavePng(shown, std::string(ZU_PNG_DIR) + "/tip.png"));
    const Pixel corner = At(*canvas, 0, 0);
    const Pixel edge = At(*canvas, 2, rc.bottom / 2);
    EXPECT_LT(corner.a, 255);  // rounded
    EXPECT_EQ(edge.a, 255);
    EXPECT_EQ(edge.r, 88);
    EXPECT_EQ(edge.g, 88);
    EXPECT_EQ(edge.b, 88);
    // The text lies inside the margin and fills every line of the bubble.
    const std::vector<int> rows = TextRows(*canvas);
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.front(), 5);
    EXPECT_LT(rows.back(), rc.bottom - 5);
    const MsgTipGeometry g = MeasureMsgTip(nullptr, text);
    EXPECT_EQ(rc.bottom, g.height + 10);
    EXPECT_GT(rows.back() - rows.front(), g.height / 2);
    ShowWindow(hwnd, SW_HIDE);
    TipTicks(1);
    ASSERT_TRUE(WaitForTips(0));
    EXPECT_FALSE(IsWindow(tip));
    ShowWindow(hwnd, SW_SHOW);
  }
}

TEST(Tips, CloseOnTimeOrWhenTheParentHides) {
  Parent parent;
  HWND hwnd = parent.box.GetHWND();
  ShowMsgTip(hwnd, nullptr, L"已保存", 2);
  ASSERT_TRUE(WaitForTips(1));
  TipTicks(19);
  EXPECT_EQ(OpenMsgTipCount(), 1);
  TipTicks(1);
  EXPECT_TRUE(WaitForTips(0));

  auto* anchor = parent.box.GetPaintManager().FindControl(_T("yes_button"));
  ShowMsgTipAt(hwnd, nullptr, L"请输入名称", anchor, 10, 0xFFFF0000);
  EXPECT_EQ(anchor->GetBorderColor(), 0xFFFF0000u);
  ASSERT_TRUE(WaitForTips(1));
  ShowWindow(hwnd, SW_HIDE);
  TipTicks(1);
  EXPECT_TRUE(WaitForTips(0));

  MsgTipGeometry one = MeasureMsgTip(nullptr, L"短");
  MsgTipGeometry many = MeasureMsgTip(nullptr, std::wstring(80, L'长'));
  EXPECT_LE(many.width, 240);
  EXPECT_GT(many.height, one.height);
}

TEST(Tips, KeepTheirFontWhenTheWindowThatLentItCloses) {
  Parent parent;
  auto lender = std::make_unique<Parent>();
  HFONT big = lender->box.GetPaintManager().AddFont(100, L"default", 30, true, false, false);
  const std::wstring text = L"绑定成功";
  const MsgTipGeometry expected = MeasureMsgTip(big, text);
  ShowMsgTip(parent.box.GetHWND(), big, text, 2);
  lender.reset();  // its manager frees the font while the tip is still starting
  ASSERT_TRUE(WaitForTips(1));
  HWND tip = FindWindowW(L"MsgTip", nullptr);
  ASSERT_NE(tip, nullptr);
  RECT rc{};
  GetClientRect(tip, &rc);
  EXPECT_EQ(rc.bottom, expected.height + 10);
  Image shown;
  ASSERT_TRUE(ReadImage(tip, &shown));
  EXPECT_FALSE(TextRows(shown).empty());
  TipTicks(20);
  EXPECT_TRUE(WaitForTips(0));
}

TEST(MessageBoxes, AltF4ClosesWithoutConfirming) {
  CMsgBox box;
  box.Create(nullptr, L"", WS_POPUP, 0, 0, 0, 360, 168);
  HWND hwnd = box.GetHWND();
  ASSERT_TRUE(IsWindow(hwnd));
  SendMessageW(hwnd, WM_SYSKEYDOWN, VK_F4, 1 << 29);
  DuiLib::testing::RunUntilIdle();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(box.IsConfirmed());
}

TEST(MessageBoxes, MinimisedParentIsRestoredAfterTheBox) {
  Parent parent;
  HWND hwnd = parent.box.GetHWND();
  ShowWindow(hwnd, SW_MINIMIZE);
  MsgBoxParams p;
  p.parent = hwnd;
  p.text = L"提示";
  AnswerNextModal(_T("yes_button"));
  EXPECT_TRUE(ShowMsgBox(p));
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_TRUE(CPageManage::Instance()->ModalWindows().empty());  // the box left the modal list
}

TEST(MessageBoxes, MaintenanceNoticeShowsItsPictureAndOpensOnlyWebLinks) {
  std::ifstream in(std::string(ZU_SKIN_SOURCE_DIR_NARROW) + "/MsgBox/err-16.png", std::ios::binary);
  std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  zu::testkit::LoopbackHttpServer server;
  server.Route("/pic", [&](const zu::testkit::RecordedRequest&) {
    return zu::testkit::HttpReply{200, png, "image/png"};
  });

  std::vector<std::wstring> opened;
  wndbase::SetShellOpener([&](const std::wstring& url) {
    opened.push_back(url);
    return true;
  });
  MaintenanceNotice n;
  n.hasLink = "1";
  n.imageUrl = server.Url("/pic");
  n.linkUrl = "https://example.invalid/download";
  n.message = "维护中";
  n.linkText = "去下载";
  {
    CUpMsgBox box(n);
    box.Create(nullptr, L"维护提示", WS_POPUP, 0);
    ASSERT_TRUE(IsWindow(box.GetHWND()));
    EXPECT_TRUE(zu::testkit::PumpUntil([&] { return box.PictureShown(); }));
    DuiLib::testing::Driver(box.GetHWND()).Click(L"download");
    EXPECT_FALSE(IsWindow(box.GetHWND()));
  }
  EXPECT_EQ(opened, std::vector<std::wstring>{L"https://example.invalid/download"});

  n.linkUrl = "file:///etc/passwd";
  {
    CUpMsgBox box(n);
    box.Create(nullptr, L"维护提示", WS_POPUP, 0);
    DuiLib::testing::Driver(box.GetHWND()).Click(L"download");
    EXPECT_FALSE(IsWindow(box.GetHWND()));  // closes all the same
  }
  EXPECT_EQ(opened.size(), 1u);  // other schemes never reach the shell
  wndbase::SetShellOpener(nullptr);
}

TEST(MessageBoxes, SavesAPictureOfEveryBox) {
  const std::string dir = std::string(ZU_PNG_DIR) + "/";
  auto save = [&](WindowImplBase& w, const char* name) {
    w.ShowWindow(true, false);
    DuiLib::testing::RunUntilIdle();
    EXPECT_TRUE(w.GetPaintManager().SaveToPng(dir + name)) << name;
    DestroyWindow(w.GetHWND());
  };
  {
    CMsgBoxUpdateDevice box;
    box.Create(nullptr, L"提示", WS_POPUP, 0, 0, 0, 360, 180);
    box.GetPaintManager().FindControl(L"Msg")->SetText(L"您有 3 台云手机将在 24 小时内到期，请及时续费。");
    save(box, "device_notice.png");
  }
  {
    CMsgBox box;
    box.Create(nullptr, L"", WS_POPUP, 0, 0, 0, 360, 168);
    box.GetPaintManager().FindControl(L"Msg")->SetText(L"确定要重启这台云手机吗？");
    box.GetPaintManager().FindControl(L"cancel_button")->SetVisible(true);
    save(box, "msgbox_confirm.png");
  }
  {
    CTipWnd tip;
    tip.Create(nullptr, L"提示", WS_POPUP, 0);
    tip.GetPaintManager().FindControl(L"lab_ver")->SetText(L"V2.1.0");
    tip.GetPaintManager().FindControl(L"redit_content")->SetText(L"1. 新增批量操作\n2. 修复已知问题");
    save(tip, "update_tip.png");
  }
  {
    MaintenanceNotice n;
    n.hasLink = "0";
    n.message = "服务器维护中，预计 30 分钟后恢复";
    n.linkText = "我知道了";
    CUpMsgBox box(n);
    box.Create(nullptr, L"维护提示", WS_POPUP, 0);
    save(box, "maintenance_notice.png");
  }
  auto* wnd = new MsgBoxWnd(nullptr);
  wnd->ShowCancel();
  wnd->SetContent(L"同步操作将覆盖目标云手机的数据");
  save(*wnd, "msgboxwnd.png");
  delete wnd;
  auto* kt = new KtSelMsgBoxWnd(nullptr);
  kt->SetContent(L"开启后，主控云手机的操作会同步到其他云手机");
  save(*kt, "ktsel_msgbox.png");
  delete kt;
  auto* sel = new SelectMsgBoxWnd(nullptr, false);
  sel->SetContent("确定重置所选云手机吗？", true, 0);
  save(*sel, "select_msgbox.png");
  delete sel;
  auto* just = new CJustShowMsgBox(nullptr);
  just->SetContent(L"录制的宏已保存");
  save(*just, "just_show_msgbox.png");
  delete just;
  HWND err = ShowToast(nullptr, false, 2, L"网络连接失败，请稍后重试", 0, 0, 1000, -1, -1);
  EXPECT_TRUE(CPaintManagerUI::FromWindow(err)->SaveToPng(dir + "toast_error.png"));
  DestroyWindow(err);
}
