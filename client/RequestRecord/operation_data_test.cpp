// The request record.
#include <gtest/gtest.h>

#include <cstdint>
#include <typeinfo>
#include <vector>

#include <memory>

#include "RequestRecord/operation_data.h"
#include "Util/window_messages.h"
#include "win/window.h"

TEST(OperationData, FreshRecordDefaultsAndParams) {
  OPERATION_DATA r(nullptr);
  EXPECT_TRUE(r.newApi && r.encrypt && r.post && r.parse && r.useEncryptKey && r.keepFlag);
  EXPECT_FALSE(r.noParse || r.retried || r.altEndpoint);
  EXPECT_EQ(r.timeoutSeconds, 60);
  EXPECT_EQ(r.paramCount, 0);
  EXPECT_TRUE(r.result.IsNull());
  r.timeoutSeconds = 0;
  EXPECT_EQ(r.EffectiveTimeout(), 30);
  r.timeoutSeconds = -4;
  EXPECT_EQ(r.EffectiveTimeout(), 30);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(r.AddParam("k" + std::to_string(i), "v"));
  EXPECT_FALSE(r.AddParam("k16", "v"));  // nothing past the array
  EXPECT_EQ(r.paramCount, 32);
  r.result = std::vector<int64_t>{1, 2};
  EXPECT_THROW(r.result.AnyCast<int>(), std::bad_cast);
}

// Frees what is queued for it in its last message, as the framework's windows do.
LRESULT CALLBACK RecordSinkProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCDESTROY) FreeQueuedResults(hwnd);
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST(OperationData, ResultsQueuedForAWindowThatGoesAreFreed) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = RecordSinkProc;
  wc.lpszClassName = L"ZuRecordSink";
  RegisterClassExW(&wc);
  HWND gone = CreateWindowExW(0, L"ZuRecordSink", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND stays = CreateWindowExW(0, L"ZuRecordSink", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(gone && stays);
  auto token = std::make_shared<int>(1);
  std::weak_ptr<int> watch = token;
  auto* lost = new OPERATION_DATA(gone);
  lost->result = token;
  token.reset();
  auto* kept = new OPERATION_DATA(stays);
  ASSERT_TRUE(PostMessageW(gone, kMsgRequestResult, reinterpret_cast<WPARAM>(lost), 0));
  ASSERT_TRUE(PostMessageW(stays, kMsgRequestResult, reinterpret_cast<WPARAM>(kept), 0));
  DestroyWindow(gone);
  EXPECT_TRUE(watch.expired());
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, stays, kMsgRequestResult, kMsgRequestResult, PM_REMOVE));
  EXPECT_EQ(reinterpret_cast<OPERATION_DATA*>(msg.wParam), kept);
  delete kept;
  DestroyWindow(stays);
}
