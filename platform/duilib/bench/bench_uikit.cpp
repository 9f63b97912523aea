// Cost of the kit per list row: build from a skin, lay out and paint every
// row (page by page, as a user scrolling would see them), beside parsing the
// same skin with pugixml alone.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <string>

#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {

constexpr int kRows = 1000;

const std::wstring& SkinText() {
  static const std::wstring skin = [] {
    std::wstring s = L"<?xml version=\"1.0\" encoding=\"utf-8\"?><Window size=\"800,600\">"
                     L"<Font id=\"4\" name=\"ui\" size=\"12\"/>"
                     L"<VerticalLayout name=\"list\" vscrollbar=\"true\" bkcolor=\"#FFFFFFFF\">";
    for (int i = 0; i < kRows; ++i) {
      s += L"<HorizontalLayout height=\"32\" childpadding=\"4\" childvalign=\"vcenter\" bkcolor=\"#FFF5F5F6\">"
           L"<Option name=\"opt_sel\" width=\"20\" height=\"20\" group=\"rows\" bordersize=\"1\" bordercolor=\"#FF939399\"/>"
           L"<Label name=\"lab_name\" width=\"200\" font=\"4\" textcolor=\"#FF14141A\" text=\"设备 Pad " +
           std::to_wstring(i) +
           L"\"/>"
           L"<Label name=\"lab_time\" font=\"4\" textcolor=\"#FF606066\" text=\"2026-12-31 08:00\"/>"
           L"<Button name=\"btn_del\" width=\"60\" height=\"24\" text=\"删除\" bkcolor=\"#FFFF015B\" textcolor=\"#FFFFFFFF\"/>"
           L"</HorizontalLayout>";
    }
    s += L"</VerticalLayout></Window>";
    return s;
  }();
  return skin;
}

void BM_BuildLayoutPaint(benchmark::State& state) {
  const std::wstring& skin = SkinText();
  for (auto _ : state) {
    CPaintManagerUI pm;
    CDialogBuilder builder;
    CControlUI* root = builder.Create(skin.c_str(), nullptr, nullptr, &pm);
    if (!root) {
      state.SkipWithError("skin did not build");
      return;
    }
    pm.AttachDialog(root);
    pm.UpdateLayout();
    auto* list = static_cast<CContainerUI*>(root);
    int range = list->GetScrollRange().cy;
    int page = pm.GetClientSize().cy;
    for (int y = 0;; y += page) {
      list->SetScrollPos(SIZE{0, std::min(y, range)}, false);
      benchmark::DoNotOptimize(pm.Render());
      if (y >= range) break;
    }
  }
  state.counters["time_per_row"] = benchmark::Counter(
      kRows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PugixmlParseOnly(benchmark::State& state) {
  std::string utf8 = WideToUtf8(SkinText());
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(utf8.data(), utf8.size()));
  }
  state.counters["time_per_row"] = benchmark::Counter(
      kRows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_BuildLayoutPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
