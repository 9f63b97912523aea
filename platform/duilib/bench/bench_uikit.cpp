// The kit on a 1,000-row list: building the rows from their skin beside
// pugixml's parse of the same text, and the time of one scroll step (layout
// and paint of the visible page), each measured on its own.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {

constexpr int kRows = 1000;

const std::wstring& SkinText() {
  static const std::wstring skin = [] {
    std::wstring s =
        L"<?xml version=\"1.0\" encoding=\"utf-8\"?><Window size=\"800,600\">"
        L"<Font id=\"4\" name=\"ui\" size=\"12\"/>"
        L"<VerticalLayout name=\"list\" vscrollbar=\"true\" bkcolor=\"#FFFFFFFF\">";
    for (int i = 0; i < kRows; ++i) {
      s += L"<HorizontalLayout height=\"32\" childpadding=\"4\" childvalign=\"vcenter\" bkcolor=\"#FFF5F5F6\">"
           L"<Option name=\"opt_sel\" width=\"20\" height=\"20\" group=\"rows\" bordersize=\"1\" "
           L"bordercolor=\"#FF939399\"/>"
           L"<Label name=\"lab_name\" width=\"200\" font=\"4\" textcolor=\"#FF14141A\" text=\"设备 Pad " +
           std::to_wstring(i) +
           L"\"/>"
           L"<Label name=\"lab_time\" font=\"4\" textcolor=\"#FF606066\" text=\"2026-12-31 08:00\"/>"
           L"<Button name=\"btn_del\" width=\"60\" height=\"24\" text=\"删除\" bkcolor=\"#FFFF015B\" "
           L"textcolor=\"#FFFFFFFF\"/>"
           L"</HorizontalLayout>";
    }
    s += L"</VerticalLayout></Window>";
    return s;
  }();
  return skin;
}

// The skin as the program reads it: a UTF-8 file.
const std::string& SkinFile() {
  static const std::string path = [] {
    std::string p =
        (std::filesystem::temp_directory_path() / ("zu_bench_uikit_" + std::to_string(::getpid()) + ".xml")).string();
    std::ofstream(p, std::ios::binary) << WideToUtf8(SkinText());
    return p;
  }();
  return path;
}

std::unique_ptr<CPaintManagerUI> BuildList(CControlUI** root) {
  auto pm = std::make_unique<CPaintManagerUI>();
  CDialogBuilder builder;
  *root = builder.Create(Utf8ToWide(SkinFile()).c_str(), nullptr, nullptr, pm.get());
  if (*root) pm->AttachDialog(*root);
  return pm;
}

void BM_BuildRows(benchmark::State& state) {
  for (auto _ : state) {
    CControlUI* root = nullptr;
    auto pm = BuildList(&root);
    if (!root) {
      state.SkipWithError("skin did not build");
      return;
    }
  }
  state.counters["time_per_row"] =
      benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PugixmlParseOnly(benchmark::State& state) {
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_file(SkinFile().c_str()));
  }
  state.counters["time_per_row"] =
      benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <typename Fn>
double Seconds(Fn&& fn) {
  const auto t0 = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void ReportBuild() {
  std::vector<double> build, parse;
  // Best of 15 each: on a shared machine the fastest run is the one least disturbed.
  for (int i = 0; i < 15; ++i) {
    std::unique_ptr<CPaintManagerUI> pm;  // freed after the clock stops: building is measured, not freeing
    build.push_back(Seconds([&] {
      CControlUI* root = nullptr;
      pm = BuildList(&root);
      benchmark::DoNotOptimize(root);
    }));
  }
  for (int i = 0; i < 15; ++i) {
    parse.push_back(Seconds([&] {
      pugi::xml_document doc;
      benchmark::DoNotOptimize(doc.load_file(SkinFile().c_str()));
    }));
  }
  std::sort(build.begin(), build.end());
  std::sort(parse.begin(), parse.end());
  const double b = build[0], x = parse[0];
  std::printf(
      "building %d rows from their skin file %.2f ms, pugixml parse of the file %.2f ms (best of 15): ratio %.1f (goal "
      "<= 20)\n",
      kRows, b * 1e3, x * 1e3, b / x);
}

// One scroll step (a wheel notch) of the laid-out list, then layout and paint
// of the page now visible, as the window does on the next paint.
void ReportScroll() {
  CControlUI* root = nullptr;
  auto pm = BuildList(&root);
  if (!root) return;
  pm->Render();
  auto* list = static_cast<CContainerUI*>(root);
  const int range = list->GetScrollRange().cy;
  std::vector<double> steps;
  bool down = true;
  for (int i = 0; i < 2000; ++i) {
    if (down && list->GetScrollPos().cy >= range) down = false;
    if (!down && list->GetScrollPos().cy <= 0) down = true;
    steps.push_back(Seconds([&] {
      TEventUI wheel{};
      wheel.Type = UIEVENT_SCROLLWHEEL;
      wheel.wParam = MAKEWPARAM(down ? 1 : 0, WHEEL_DELTA);
      list->DoEvent(wheel);
      benchmark::DoNotOptimize(pm->Render());
    }));
  }
  std::sort(steps.begin(), steps.end());
  std::printf("scroll step of a %d-row list, layout and paint of the page: median %.3f ms, p99 %.3f ms (goal <= 2)\n",
              kRows, steps[steps.size() / 2] * 1e3, steps[steps.size() * 99 / 100] * 1e3);
}

}  // namespace

BENCHMARK(BM_BuildRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParseOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ReportBuild();
  ReportScroll();
  std::remove(SkinFile().c_str());
  return 0;
}
