// File digests beside the system's md5sum/sha1sum on one 256 MiB file, and
// the caller's cost of a log line from 8 threads beside a bare vsnprintf of
// its message in alternating rounds; ratios and their spread printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../Log/yx_log.h"
#include "algorithm.h"
#include "os_seam.h"
#include "paired_rounds.h"
#include "text_convert.h"

namespace {

std::string gRoot;
std::string gFile;

void MakeFile() {
  gFile = gRoot + "/digest_256MiB.bin";
  std::ofstream out(gFile, std::ios::binary);
  std::vector<char> block(1 << 20);
  std::mt19937 gen(42);
  for (auto& c : block) c = static_cast<char>(gen());
  for (int i = 0; i < 256; ++i) {
    block[0] = static_cast<char>(i);
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
}

void BM_CalcFileMD5(benchmark::State& state) {
  const std::wstring path = Utf8ToWide(gFile);
  for (auto _ : state) benchmark::DoNotOptimize(util::algorithm::Instance()->CalcFileMD5(path));
  state.SetBytesProcessed(state.iterations() * (256LL << 20));
}

void BM_CalcFileSHA1(benchmark::State& state) {
  const std::wstring path = Utf8ToWide(gFile);
  for (auto _ : state) benchmark::DoNotOptimize(util::algorithm::Instance()->CalcFileSHA1(path));
  state.SetBytesProcessed(state.iterations() * (256LL << 20));
}

void RunTool(benchmark::State& state, const char* tool) {
  const std::string cmd = std::string(tool) + " '" + gFile + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("tool failed");
  }
  state.SetBytesProcessed(state.iterations() * (256LL << 20));
}
void BM_md5sum(benchmark::State& state) { RunTool(state, "md5sum"); }
void BM_sha1sum(benchmark::State& state) { RunTool(state, "sha1sum"); }

template <typename Fn>
double Seconds(Fn&& fn) {
  const auto t0 = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

template <typename Fn>
double Median(int runs, Fn&& fn) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) t.push_back(Seconds(fn));
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

void ReportDigest(const char* name, const std::function<void()>& ours, const char* tool) {
  const std::string cmd = std::string(tool) + " '" + gFile + "' > /dev/null";
  const double a = Median(3, ours);
  const double b = Median(3, [&] {
    if (std::system(cmd.c_str()) != 0) std::printf("%s failed\n", tool);
  });
  const double mib = 256.0;
  std::printf("%s %.0f MiB/s, %s %.0f MiB/s: throughput ratio %.2f (goal >= 0.90)\n", name, mib / a, tool, mib / b,
              b / a);
}

void FormatBare(char* buf, size_t n, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, n, format, args);
  va_end(args);
}

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Mean CPU time a caller spends per line, with kThreads callers at once. The
// calling thread's own CPU time: a caller taken off its core by other work on
// the machine does not count, its contention with the other callers does.
// wall: the mean wall-clock time per line, for comparison.
template <typename Fn>
double CallerCost(int kLines, Fn&& line, double* wall = nullptr) {
  constexpr int kThreads = 8;
  std::vector<double> perThread(kThreads), wallPerThread(kThreads);
  std::vector<std::thread> threads;
  std::atomic<int> ready{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ++ready;
      while (ready.load() < kThreads) {
      }
      const double t0 = ThreadCpuSeconds();
      const double w = Seconds([&] {
        for (int i = 0; i < kLines; ++i) line(i);
      });
      perThread[static_cast<size_t>(t)] = (ThreadCpuSeconds() - t0) / kLines;
      wallPerThread[static_cast<size_t>(t)] = w / kLines;
    });
  }
  for (auto& th : threads) th.join();
  double sum = 0, wallSum = 0;
  for (int t = 0; t < kThreads; ++t) {
    sum += perThread[static_cast<size_t>(t)];
    wallSum += wallPerThread[static_cast<size_t>(t)];
  }
  if (wall) *wall = wallSum / kThreads;
  return sum / kThreads;
}

// Rounds of a fresh logger and of the bare format in turn.
void ReportLogger() {
  constexpr size_t kQueueBound = 10000;  // the logger's own bound
  // ZU_BENCH_ROUNDS: fewer rounds for a run under callgrind.
  const int kRounds = std::getenv("ZU_BENCH_ROUNDS") ? std::max(1, std::atoi(std::getenv("ZU_BENCH_ROUNDS"))) : 31;
  std::vector<double> keptWall;
  auto logged = [](int linesPerThread, std::vector<double>* walls = nullptr) {
    zu::log::LoggerOptions options{"bench_log", "bench_", [] { return gRoot + "/"; }, false};
    options.maxQueuedLines = kQueueBound;
    zu::log::FileLogger logger(options);
    double wall = 0;
    const double cpu = CallerCost(
        linesPerThread,
        [&](int i) { logger.WriteLog(1, __FILE__, __LINE__, __func__, "request %d done in %d ms: %s", i, 42, "ok"); },
        &wall);
    if (walls) walls->push_back(wall);
    return cpu;
  };
  auto bare = [](int linesPerThread) {
    return CallerCost(linesPerThread, [](int i) {
      char buf[zu::log::kMaxLine];
      FormatBare(buf, sizeof buf, "request %d done in %d ms: %s", i, 42, "ok");
      benchmark::DoNotOptimize(buf);
    });
  };
  // Lines the throttled writer keeps (up to its bound), and lines past it, counted as dropped.
  constexpr int kKeptLines = static_cast<int>(kQueueBound / 8);
  constexpr int kPastLines = 50000;
  const auto kept = zu::bench::PairedRounds(
      kRounds, [&] { return logged(kKeptLines, &keptWall); }, [&] { return bare(kKeptLines); });
  const auto past = zu::bench::PairedRounds(
      kRounds, [&] { return logged(kPastLines); }, [&] { return bare(kPastLines); });
  std::printf(
      "log line from 8 threads, the caller's CPU time, median of %d rounds: WriteLog %.0f ns a line while queued "
      "(rounds %.0f..%.0f), %.0f ns past the queue's bound (rounds %.0f..%.0f), goal <= 300; bare vsnprintf of the "
      "message %.0f ns\n",
      kRounds, kept.Ours() * 1e9, *std::min_element(kept.ours.begin(), kept.ours.end()) * 1e9,
      *std::max_element(kept.ours.begin(), kept.ours.end()) * 1e9, past.Ours() * 1e9,
      *std::min_element(past.ours.begin(), past.ours.end()) * 1e9,
      *std::max_element(past.ours.begin(), past.ours.end()) * 1e9, kept.Base() * 1e9);
  std::printf("  wall-clock while queued: %.0f ns a line (rounds %.0f..%.0f)\n", zu::bench::Median(keptWall) * 1e9,
              *std::min_element(keptWall.begin(), keptWall.end()) * 1e9,
              *std::max_element(keptWall.begin(), keptWall.end()) * 1e9);
  kept.PrintRatio("WriteLog while queued / bare vsnprintf", "no goal");
  past.PrintRatio("WriteLog past the bound / bare vsnprintf", "no goal");
}

}  // namespace

BENCHMARK(BM_CalcFileMD5)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_md5sum)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_CalcFileSHA1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_sha1sum)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/zu_bench_foundation_XXXXXX";
  gRoot = mkdtemp(tmpl);
  setenv("ZU_ROOT", gRoot.c_str(), 1);
  std::filesystem::create_directories(gRoot + "/program");
  util::os::SetProgramFilePath(gRoot + "/program/ZuCorvanePro.exe");
  // "--logger-only": the log line alone (short enough to run under callgrind).
  const bool loggerOnly =
      std::any_of(argv + 1, argv + argc, [](const char* a) { return !std::strcmp(a, "--logger-only"); });
  if (!loggerOnly) {
    MakeFile();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::wstring path = Utf8ToWide(gFile);
    ReportDigest(
        "CalcFileMD5", [&] { benchmark::DoNotOptimize(util::algorithm::Instance()->CalcFileMD5(path)); }, "md5sum");
    ReportDigest(
        "CalcFileSHA1", [&] { benchmark::DoNotOptimize(util::algorithm::Instance()->CalcFileSHA1(path)); }, "sha1sum");
  }
  ReportLogger();
  std::error_code ec;
  std::filesystem::remove_all(gRoot, ec);
  std::fflush(stdout);
  std::_Exit(0);  // the loggers' backlog is not worth writing out
}
