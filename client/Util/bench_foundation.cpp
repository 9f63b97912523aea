// File digests beside the system's md5sum/sha1sum on one 256 MiB file, and
// the caller's cost of a log line from 8 threads beside a bare vsnprintf.
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../Log/yx_log.h"
#include "algorithm.h"
#include "os_seam.h"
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

void BM_YxLogWriteLog(benchmark::State& state) {
  auto* log = YxLog::Instance();
  int i = 0;
  for (auto _ : state) log->WriteLog(1, __FILE__, __LINE__, __func__, "request %d done in %d ms: %s", ++i, 42, "ok");
}

void FormatBare(char* buf, size_t n, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, n, format, args);
  va_end(args);
}

void BM_BareVsnprintf(benchmark::State& state) {
  std::vector<char> buf(zu::log::kMaxLine);
  int i = 0;
  for (auto _ : state) {
    FormatBare(buf.data(), buf.size(), "request %d done in %d ms: %s", ++i, 42, "ok");
    benchmark::DoNotOptimize(buf.data());
  }
}

}  // namespace

BENCHMARK(BM_CalcFileMD5)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_md5sum)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_CalcFileSHA1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_sha1sum)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// The writer keeps every queued line in memory, so the run is bounded.
BENCHMARK(BM_YxLogWriteLog)->Threads(8)->Iterations(50000)->UseRealTime();
BENCHMARK(BM_BareVsnprintf)->Threads(8)->Iterations(50000)->UseRealTime();

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/zu_bench_foundation_XXXXXX";
  gRoot = mkdtemp(tmpl);
  setenv("ZU_ROOT", gRoot.c_str(), 1);
  std::filesystem::create_directories(gRoot + "/program");
  util::os::SetProgramFilePath(gRoot + "/program/ZuCorvanePro.exe");
  MakeFile();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(gRoot, ec);
  std::_Exit(0);  // the logger's backlog is not worth writing out
}
