// Cost of the device list: filling the list view with a page of 500 pads and
// re-sorting it, beside the UI kit building the same rows from their skin
// alone, and the memory 10,000 pads take in the store.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "controls/control_factory.h"
#include "devicelist/pad_row.h"
#include "PadStore/pad_data_manager.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {

constexpr int kPage = 500;
constexpr const wchar_t* kRowSkin = L"DeviceUI/ListDetailItemUI.xml";

std::vector<std::shared_ptr<PadInfo>> MakePads(int count) {
  std::vector<std::shared_ptr<PadInfo>> pads;
  for (int i = 0; i < count; ++i) {
    auto pad = std::make_shared<PadInfo>();
    pad->padId = 500000 + i;
    pad->groupId = i % 5;
    pad->padCode = "ZU" + std::to_string(9000000 + i);
    pad->padName = "Pad-" + std::to_string((i * 7919) % count);
    pad->padGrade = std::to_string(1 + i % 7);
    pad->romVersion = i % 2 ? "android12" : "android10";
    pad->expireTime = 1893456000000LL - static_cast<int64_t>(i % 40) * 86400000LL;
    pad->maintStatus = i % 23 == 7;
    pad->taskStatus = i % 23 == 17 ? 2 : 0;
    pads.push_back(pad);
  }
  return pads;
}

// A list in a manager, as the device area holds it.
struct ListHost {
  ListHost() {
    list = new CListUI();
    manager.AttachDialog(list);
  }
  CPaintManagerUI manager;
  CListUI* list;
};

void Setup() {
  static bool done = [] {
    CPaintManagerUI::SetResourceType(UILIB_FILE);
    CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
    RegisterCustomControls();
    RegisterPadRowControl();
    return true;
  }();
  (void)done;
}

// Ours: rows built from the skin and filled from the pads, then the pads re-sorted and the rows filled again.
double FillAndSortSeconds(const std::vector<std::shared_ptr<PadInfo>>& source, double* sortSeconds) {
  ListHost host;
  CDialogBuilder skin;
  skin.Load(kRowSkin);
  auto pads = source;
  const int64_t now = 1800000000000LL;
  const auto t0 = std::chrono::steady_clock::now();
  devlist::FillPadRows(host.list, skin, pads, 0, kPage, now);
  const auto t1 = std::chrono::steady_clock::now();
  devlist::SortPads(pads, 1);
  devlist::FillPadRows(host.list, skin, pads, 0, kPage, now);
  const auto t2 = std::chrono::steady_clock::now();
  *sortSeconds = std::chrono::duration<double>(t2 - t1).count();
  return std::chrono::duration<double>(t1 - t0).count();
}

// The kit alone: the same rows built from the same skin and added to the list.
double KitBuildSeconds() {
  ListHost host;
  CDialogBuilder skin;
  skin.Load(kRowSkin);
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kPage; ++i) host.list->Add(skin.Create(nullptr, &host.manager, nullptr));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

void BM_FillListPage(benchmark::State& state) {
  Setup();
  const auto pads = MakePads(kPage);
  for (auto _ : state) {
    double sort = 0;
    benchmark::DoNotOptimize(FillAndSortSeconds(pads, &sort));
  }
}

void BM_KitBuildRows(benchmark::State& state) {
  Setup();
  for (auto _ : state) benchmark::DoNotOptimize(KitBuildSeconds());
}

// Medians of a few runs of each, side by side in one run, and the store's memory.
void PrintSummary() {
  Setup();
  const auto pads = MakePads(kPage);
  std::vector<double> fill, sort, kit;
  for (int i = 0; i < 7; ++i) {
    double s = 0;
    fill.push_back(FillAndSortSeconds(pads, &s));
    sort.push_back(s);
    kit.push_back(KitBuildSeconds());
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double f = median(fill), r = median(sort), k = median(kit);
  std::printf(
      "page of %d pads: fill %.2f ms, re-sort and refill %.2f ms; kit building the rows alone %.2f ms; "
      "ratio fill/kit %.2f, re-sort/kit %.2f (goal <= 2)\n",
      kPage, f * 1e3, r * 1e3, k * 1e3, f / k, r / k);

  auto* store = PadDataManager::Instance();
  store->Clear();
  const long before = ResidentBytes();
  for (const auto& pad : MakePads(10000)) store->AddPad(pad->groupId, *pad);
  const long after = ResidentBytes();
  std::printf("10,000 pads in the store: %.2f MiB resident (%ld bytes a pad; the record itself is %zu bytes)\n",
              static_cast<double>(after - before) / (1024.0 * 1024.0), (after - before) / 10000, sizeof(PadInfo));
  store->Clear();
}

}  // namespace

BENCHMARK(BM_FillListPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitBuildRows)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  PrintSummary();
  benchmark::Shutdown();
  return 0;
}
