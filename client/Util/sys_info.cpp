#include "sys_info.h"

#include <cstdlib>

#include <cpuid.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "../Log/yx_log.h"
#include "os_seam.h"
#include "report.h"
#include "win/display.h"
#include "win/error.h"
#include "win/files.h"
#include "win/sysinfo.h"

namespace util {

namespace {

std::string ReadFirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The outbound adapter: the interface of the default route with the lowest metric.
std::string DefaultRouteMac() {
  std::ifstream routes("/proc/net/route");
  std::string line, best;
  long bestMetric = -1;
  std::getline(routes, line);
  while (std::getline(routes, line)) {
    std::istringstream ss(line);
    std::string iface, dest, gw, flags, refcnt, use, metric, mask;
    ss >> iface >> dest >> gw >> flags >> refcnt >> use >> metric >> mask;
    if (dest != "00000000" || mask != "00000000") continue;
    long m = std::strtol(metric.c_str(), nullptr, 10);
    if (bestMetric < 0 || m < bestMetric) {
      bestMetric = m;
      best = iface;
    }
  }
  if (best.empty()) return {};
  std::string mac = ReadFirstLine("/sys/class/net/" + best + "/address");
  for (auto& c : mac) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return mac;
}

std::string DefaultBoardSerial() {
  std::string serial = ReadFirstLine("/sys/class/dmi/id/board_serial");
  return serial.empty() ? std::string() : "SerialNumber  \r\n" + serial + "  \r\n";
}

std::pair<int, int> DefaultWorkArea() {
  RECT rc{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0)) return {0, 0};
  return {rc.right - rc.left, rc.bottom - rc.top};
}

}  // namespace

CSysInfo::CSysInfo() {
  facts_.boardSerial = DefaultBoardSerial;
  facts_.outboundMac = DefaultRouteMac;
  facts_.workArea = DefaultWorkArea;
  chinese_ = LocaleName() == "zh-CN" || GetACP() == CP_UTF8;
}

void CSysInfo::SetFacts(SysFacts facts) {
  std::lock_guard<std::mutex> lock(lock_);
  facts_ = std::move(facts);
}

void CSysInfo::ResetCachesForTest() {
  std::lock_guard<std::mutex> idLock(idLock_);
  std::lock_guard<std::mutex> lock(lock_);
  osName_.clear();
  cpuDesc_.clear();
  machineId_.clear();
  cpuName_.clear();
  mac_.clear();
  bios_.clear();
  macDone_ = false;
}

std::string CSysInfo::CpuIdText() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  __get_cpuid(1, &a, &b, &c, &d);
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%08X%08X", d, a);
  return buf;
}

std::string CSysInfo::MachineIdCachePath() {
  char folder[1024] = {0};
  if (!SHGetSpecialFolderPathA(nullptr, folder, CSIDL_LOCAL_APPDATA, TRUE)) return {};
  return std::string(folder) + "\\Comms\\sys1238.sys";
}

std::pair<int, int> CSysInfo::ScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

std::string CSysInfo::SerialFromOutput(const std::string& output) {
  const size_t p = output.find("SerialNumber");
  if (p == std::string::npos) return {};
  std::string serial;
  for (size_t i = p + 12; i < output.size() && serial.size() < 255; ++i) {
    const char c = output[i];
    if (c != ' ' && c != '\n' && c != '\r') serial += c;
  }
  return serial;
}

void CSysInfo::InitCPUID() {
  const std::string path = os::NativePath(MachineIdCachePath());
  if (!path.empty()) os::CreateDir(path.substr(0, path.rfind('/')));
  std::string cached;
  if (FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "r")) {
    char buf[101] = {0};
    size_t n = std::fread(buf, 1, 100, f);
    std::fclose(f);
    cached.assign(buf, strnlen(buf, n));
  }
  const std::string cpuid = CpuIdText();
  if (!cached.empty() && cached.find(cpuid) != std::string::npos) {
    machineId_ = cached;
    return;
  }
  const std::string mac = GetMac();
  std::function<std::string()> serialFn;
  {
    std::lock_guard<std::mutex> lock(lock_);
    serialFn = facts_.boardSerial;
  }
  auto task = std::make_shared<std::packaged_task<std::string()>>([serialFn] { return serialFn ? serialFn() : ""; });
  auto fut = task->get_future();
  std::thread([task] { (*task)(); }).detach();
  std::string serial;
  if (fut.wait_for(std::chrono::milliseconds(1000)) == std::future_status::ready) {
    serial = SerialFromOutput(fut.get());
  } else {
    YXLOG_I("get BoardId time out");
  }
  machineId_ = serial + cpuid + mac;
  if (!path.empty()) {
    std::string record(100, '\0');
    record.replace(0, std::min(machineId_.size(), record.size() - 1), machineId_, 0, record.size() - 1);
    os::WriteFileAtomic(MachineIdCachePath(), record);
  }
}

std::string CSysInfo::GetMachineId() {
  // Pool threads ask at once: one of them works the id out, the others wait for it.
  std::lock_guard<std::mutex> lock(idLock_);
  if (machineId_.empty()) InitCPUID();
  return machineId_;
}

std::string CSysInfo::GetMac() {
  std::function<std::string()> macFn;
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (macDone_) return mac_;
    macFn = facts_.outboundMac;
  }
  auto fut = std::async(std::launch::async, [macFn] { return macFn ? macFn() : std::string(); });
  if (fut.wait_for(std::chrono::milliseconds(1000)) != std::future_status::ready) YXLOG_E("get Mac time out");
  std::string mac = fut.get();
  std::lock_guard<std::mutex> lock(lock_);
  mac_ = mac;
  macDone_ = true;
  return mac_;
}

std::string CSysInfo::OsNameFor(int major, int minor, int build, bool x64) {
  std::string name;
  if (major == 5 && minor == 0)
    name = "Windows2000";
  else if (major == 5 && minor == 1)
    name = "WindowsXP";
  else if (major == 5 && minor == 2)
    name = "Windows2003";
  else if (major == 6 && minor == 0)
    name = "windowsVista";
  else if (major == 6 && minor == 1)
    name = "windows7";
  // 6.2 is what an unmanifested program sees on Windows 8 and later; the
  // layer reports the true 10.0, which takes the same build-number test.
  else if ((major == 6 && minor == 2) || major == 10)
    name = build < 22000 ? "windows10" : "windows11";
  return name + (x64 ? "-x64" : "-x86");
}

std::string CSysInfo::GetSystemName() {
  std::lock_guard<std::mutex> lock(lock_);
  if (osName_.empty()) {
    OSVERSIONINFOW v{};
    GetVersionExW(&v);
    RTL_OSVERSIONINFOW rtl{};
    const DWORD build = RtlGetVersion(&rtl) == 0 ? rtl.dwBuildNumber : v.dwBuildNumber;
    osName_ = OsNameFor(static_cast<int>(v.dwMajorVersion), static_cast<int>(v.dwMinorVersion), static_cast<int>(build),
                        Is64BitSystem());
  }
  return osName_;
}

bool CSysInfo::Is64BitSystem() {
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
         info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
}

std::string CSysInfo::GetCpuName() {
  if (!cpuName_.empty()) return cpuName_;
  if (auto v = os::RegGetString(os::Hive::LocalMachine, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                                "ProcessorNameString");
      v && !v->empty()) {
    cpuName_ = v->substr(0, 255);
    return cpuName_;
  }
  // The stand-in registry has no hardware description; the kernel's text stands in.
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) == 0 && line.find(':') != std::string::npos) {
      cpuName_ = line.substr(line.find(':') + 2).substr(0, 255);
      break;
    }
  }
  return cpuName_;
}

std::string CSysInfo::GetCpuDescription() {
  if (!cpuDesc_.empty()) return cpuDesc_;
  unsigned regs[12] = {0};
  for (unsigned i = 0; i < 3; ++i)
    __get_cpuid(0x80000002 + i, &regs[i * 4], &regs[i * 4 + 1], &regs[i * 4 + 2], &regs[i * 4 + 3]);
  char brand[49] = {0};
  std::memcpy(brand, regs, 48);
  char buf[128];
  std::snprintf(buf, sizeof(buf), "%s  %lu Cores.", brand,
                static_cast<unsigned long>(std::thread::hardware_concurrency()));
  cpuDesc_ = buf;
  return cpuDesc_;
}

std::string CSysInfo::GetBiosFamily() {
  if (!bios_.empty()) return bios_;
  std::string family =
      os::RegGetString(os::Hive::LocalMachine, "HARDWARE\\DESCRIPTION\\System\\BIOS", "SystemFamily").value_or("");
  if (family.empty()) family = ReadFirstLine("/sys/class/dmi/id/product_family");
  if (family.empty()) return "未知设备";
  bios_ = family;
  return bios_;
}

namespace {
bool MemInfo(double& totalGb, double& availGb) {
  MEMORYSTATUSEX m{};
  if (!GlobalMemoryStatusEx(&m)) return false;
  totalGb = static_cast<double>(m.ullTotalPhys) / (1ULL << 30);
  availGb = static_cast<double>(m.ullAvailPhys) / (1ULL << 30);
  return true;
}
}  // namespace

std::string CSysInfo::GetMemoryText() {
  double t = 0, a = 0;
  if (!MemInfo(t, a)) return {};
  char buf[96];
  std::snprintf(buf, sizeof(buf), "%.2f GB (%.2f GB available)", t, a);
  return buf;
}

double CSysInfo::GetAvailMemoryGb() {
  double t = 0, a = 0;
  return MemInfo(t, a) ? a : -1;
}

std::pair<int, int> CSysInfo::GetWorkAreaSize() {
  std::function<std::pair<int, int>()> f;
  {
    std::lock_guard<std::mutex> lock(lock_);
    f = facts_.workArea;
  }
  return f ? f() : std::pair<int, int>{0, 0};
}

std::string CSysInfo::MakeGuid() {
  GUID g{};
  if (CoCreateGuid(&g) != S_OK) return {};
  char buf[64];
  std::snprintf(buf, sizeof(buf), "%08X-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return buf;
}

std::string CSysInfo::GetUuid() {
  std::lock_guard<std::mutex> lock(lock_);
  return uuid_;
}

void CSysInfo::SetUuid(const std::string& text) {
  const std::string value = text.empty() ? MakeGuid() : text;
  std::lock_guard<std::mutex> lock(lock_);
  uuid_ = value;
}

std::string CSysInfo::LocaleName() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {0};
  if (GetSystemDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) <= 0) return {};
  std::string out;
  for (const wchar_t* p = name; *p; ++p) out += static_cast<char>(*p);
  return out;
}

namespace {
std::mutex g_localeLock;
std::optional<std::map<std::string, std::string>> g_localeVariables;
}  // namespace

void CSysInfo::SetLocaleVariables(std::optional<std::map<std::string, std::string>> variables) {
  std::lock_guard<std::mutex> lock(g_localeLock);
  g_localeVariables = std::move(variables);
}

std::string CSysInfo::EnvironmentLocaleName() {
  // The locale that programs get: LC_ALL wins over LC_CTYPE, which wins over LANG.
  std::string value;
  {
    std::lock_guard<std::mutex> lock(g_localeLock);
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      if (g_localeVariables) {
        auto it = g_localeVariables->find(name);
        if (it == g_localeVariables->end() || it->second.empty()) continue;
        value = it->second;
        break;
      }
      if (const char* v = std::getenv(name); v && *v) {
        value = v;
        break;
      }
    }
  }
  value = value.substr(0, value.find_first_of(".@"));
  for (char& c : value)
    if (c == '_') c = '-';
  return value;
}

bool CSysInfo::NeedsAreaPrompt() {
  // The code page is UTF-8 on every system here, so only the locale decides.
  return EnvironmentLocaleName() != "zh-CN";
}

std::string CSysInfo::GetErrorText(int code) {
  if (code == 0) code = static_cast<int>(::GetLastError());
  static const std::pair<int, const char*> kTexts[] = {
      {0, "操作成功完成。"},
      {2, "系统找不到指定的文件。"},
      {3, "系统找不到指定的路径。"},
      {5, "拒绝访问。"},
      {6, "句柄无效。"},
      {8, "存储空间不足，无法处理此命令。"},
      {87, "参数错误。"},
      {183, "当文件已存在时，无法创建该文件。"},
      {1409, "热键已被注册。"},
      {1460, "这个操作返回因为超时期限已过。"},
  };
  for (const auto& [c, t] : kTexts)
    if (c == code) return t;
  char buf[64];
  std::snprintf(buf, sizeof(buf), "{未定义错误描述(%d)}", code);
  return buf;
}

bool CSysInfo::IsWalletPayModeVisible() { return walletThreshold_ <= 0 || walletCount_ >= walletThreshold_; }

void CSysInfo::SetWalletCount(bool reset, int count) {
  if (reset) {
    walletCount_ = -1;
    return;
  }
  if (walletCount_ == -1 && count >= 0) {
    walletCount_ = count;
    if (IsWalletPayModeVisible()) Report::Instance()->ReportStatInfo("mywallet_report", "");
  }
}

}  // namespace util
