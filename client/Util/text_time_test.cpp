#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "language.h"
#include "string_util.h"
#include "text_convert.h"
#include "time_util.h"

namespace {

TEST(TextTest, ConversionsRoundTripAndRejectBadInput) {
  const std::string utf8 = "Pad 中文 😀";
  EXPECT_EQ(W2U(Utf8ToWide(utf8)), utf8);
  EXPECT_EQ(Utf16Length(Utf8ToWide(utf8)), 9u);  // the emoji takes two UTF-16 units
  EXPECT_EQ(Utf8ToWide("\xC3\x28"), L"");
  EXPECT_EQ(Utf8ToAnsi("\xFF"), "");
  EXPECT_EQ(AnsiToUtf8("abc"), "abc");
  EXPECT_EQ(W2U(std::wstring(1, static_cast<wchar_t>(0x110000))), "");
  const std::wstring pair = {static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)};
  EXPECT_EQ(W2U(pair), "😀");
  EXPECT_EQ(UrlEncode("a b&c=é"), "a%20b%26c%3D%C3%A9");
  EXPECT_EQ(Int64ToWString(-9000000000LL), L"-9000000000");
}

TEST(TextTest, StringHelpers) {
  using util::StringU;
  EXPECT_EQ(StringU::Trim("  a\tb\r\n "), "ab");
  EXPECT_TRUE(StringU::IsAllDigits("0123"));
  EXPECT_FALSE(StringU::IsAllDigits("12a"));
  EXPECT_FALSE(StringU::IsAllDigits(""));
  EXPECT_EQ(StringU::Replace("a.b.c", ".", "::"), "a::b::c");
  EXPECT_EQ(StringU::GetUrlFileName("https://h/x/file.apk?"), "file.apk");
  EXPECT_EQ(StringU::GetUrlFileName("C:\\d\\n.txt"), "n.txt");
  EXPECT_EQ(StringU::GetFileName(L"a/b\\c.txt"), L"c.txt");
  EXPECT_EQ(StringU::FormatSize(512), "512 B");
  EXPECT_EQ(StringU::FormatSize(2048), "2.00 KB");
  EXPECT_EQ(StringU::FormatSize(3 * 1048576), "3.00 MB");
  std::string name = "a/b:c*d e";
  EXPECT_TRUE(StringU::ReplaceInvalidFileNameChars(name));
  EXPECT_EQ(name, "a_b_c_d_e");
  std::string removed = "x?y";
  EXPECT_TRUE(StringU::ReplaceInvalidFileNameChars(removed, ""));
  EXPECT_EQ(removed, "xy");
  std::string clean = "ok";
  EXPECT_FALSE(StringU::ReplaceInvalidFileNameChars(clean));
  const std::string digits = StringU::Instance()->RandomDigits(16);
  EXPECT_NE(StringU::Instance()->RandomDigits(16), digits);
  EXPECT_EQ(digits.size(), 16u);
  EXPECT_TRUE(StringU::IsAllDigits(digits));
  const std::string sign = StringU::Instance()->MakeSign({{"b", "2"}, {"a", "1"}});
  EXPECT_EQ(sign.size(), 16u);
  EXPECT_EQ(sign, StringU::Instance()->MakeSign({{"a", "1"}, {"b", "2"}}));
}

TEST(TextTest, SessionKeyDigitsDifferInAForkedChild) {
  using util::StringU;
  StringU::Instance()->RandomDigits(16);  // the generator is in use before the fork
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  if (child == 0) {
    const std::string d = StringU::Instance()->RandomDigits(16);
    _exit(write(pipeFds[1], d.data(), d.size()) == static_cast<ssize_t>(d.size()) ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  close(pipeFds[1]);
  const std::string mine = StringU::Instance()->RandomDigits(16);
  std::string theirs(16, '\0');
  size_t got = 0;
  while (got < theirs.size()) {
    const ssize_t n = read(pipeFds[0], theirs.data() + got, theirs.size() - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(pipeFds[0]);
  waitpid(child, nullptr, 0);
  ASSERT_EQ(got, 16u);
  EXPECT_NE(mine, theirs);  // a generator copied into the child would repeat the parent's key
}

TEST(TimeTest, DatesAreUtcPlusEightWhateverTheZone) {
  auto* t = util::time::Instance();
  EXPECT_EQ(t->FormatDateTime(0), "1970/01/01 08:00:00 ");
  EXPECT_EQ(t->FormatDay(16 * 3600 * 1000LL), "1970-01-02");
  EXPECT_EQ(t->FormatTimeMs(0, "%H"), "08");
  EXPECT_EQ(t->FormatTimeMs(0, std::string(100, 'x')), "");
  EXPECT_EQ(FormatDateUtc8("0"), "1970-01-01");
  EXPECT_EQ(t->FormatHms(90061), "25:01:01");
  const int day = t->FormatDate();
  EXPECT_GT(day, 2024 * 365);
}

TEST(TimeTest, DayNumbersCountRealDays) {
  auto* t = util::time::Instance();
  auto at = [](int y, int m, int d) {  // noon in UTC+8 of that day
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = 4;
    return static_cast<std::int64_t>(timegm(&tm)) * 1000;
  };
  struct {
    int y1, m1, d1, y2, m2, d2, apart;
  } cases[] = {
      {2027, 1, 13, 2027, 2, 1, 19},  // the old formula gave these one number
      {2027, 1, 31, 2027, 2, 1, 1},  {2028, 2, 28, 2028, 2, 29, 1},   {2028, 2, 29, 2028, 3, 1, 1},
      {2026, 12, 31, 2027, 1, 1, 1}, {1970, 1, 1, 2027, 1, 1, 20819},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(t->DayNumber(at(c.y2, c.m2, c.d2)) - t->DayNumber(at(c.y1, c.m1, c.d1)), c.apart)
        << c.y1 << "-" << c.m1 << "-" << c.d1;
  }
  // Any number the old formula stored this year reads as an earlier day.
  EXPECT_GT(t->DayNumber(at(2027, 1, 1)), 2027 * 365 + 12 * 12 + 31);
}

TEST(TimeTest, DurationUsesLanguageTexts) {
  util::SetTextLookup([](const char* id) {
    const std::string s = id;
    return s == "id_text_Day" ? "d" : s == "id_text_hour" ? "h" : s == "id_text_min" ? "m" : "s";
  });
  auto* t = util::time::Instance();
  struct {
    long long s;
    const char* text;
  } cases[] = {{59, "59s"}, {61, "1m1s"}, {3661, "1h1m"}, {90000, "1d1h"}, {864000, "10d"}};
  for (const auto& c : cases) EXPECT_EQ(t->FormatDuration(c.s), c.text);
  util::SetTextLookup(nullptr);
}

}  // namespace

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include "os_seam.h"
#include "sys_info.h"
#include "win/test.h"

namespace {

TEST(SysInfoTest, SystemNameFollowsTheReportedVersion) {
  EXPECT_EQ(util::CSysInfo::OsNameFor(6, 1, 7601, false), "windows7-x86");
  EXPECT_EQ(util::CSysInfo::OsNameFor(6, 2, 22000, true), "windows11-x64");
  EXPECT_EQ(util::CSysInfo::OsNameFor(6, 2, 19045, true), "windows10-x64");
  EXPECT_EQ(util::CSysInfo::OsNameFor(5, 1, 0, false), "WindowsXP-x86");
  auto facts = zu::win::test::GetSystemFacts();
  facts.build = 22631;
  zu::win::test::SetSystemFacts(facts);
  util::CSysInfo info;
  EXPECT_EQ(info.GetSystemName(), "windows11-x64");
  EXPECT_TRUE(info.Is64BitSystem());
  // The environment's locale decides; the UTF-8 code page no longer makes the prompt due.
  util::CSysInfo::SetLocaleVariables(std::map<std::string, std::string>{{"LC_ALL", "zh_CN.UTF-8"}});
  EXPECT_FALSE(info.NeedsAreaPrompt());
  util::CSysInfo::SetLocaleVariables(std::map<std::string, std::string>{{"LC_ALL", "en_US.UTF-8"}});
  EXPECT_TRUE(info.NeedsAreaPrompt());
  util::CSysInfo::SetLocaleVariables(std::nullopt);
  EXPECT_NE(info.GetMemoryText().find(" GB available)"), std::string::npos);
  facts.build = 19045;
  zu::win::test::SetSystemFacts(facts);
}

TEST(SysInfoTest, UuidErrorTextsAndSerial) {
  util::CSysInfo info;
  info.SetUuid("");
  EXPECT_EQ(info.GetUuid().size(), 36u);
  info.SetUuid("given");
  EXPECT_EQ(info.GetUuid(), "given");
  EXPECT_EQ(info.GetErrorText(123456), "{未定义错误描述(123456)}");
  EXPECT_EQ(util::CSysInfo::SerialFromOutput("SerialNumber  \r\nAB C12\r\n"), "ABC12");
  EXPECT_EQ(util::CSysInfo::SerialFromOutput("nothing"), "");
}

TEST(SysInfoTest, MachineIdCacheIsKeptOnlyForThisProcessor) {
  const std::string cache = util::os::NativePath(util::CSysInfo::MachineIdCachePath());
  const std::string cpuid = util::CSysInfo::CpuIdText();
  std::filesystem::create_directories(cache.substr(0, cache.rfind('/')));
  std::ofstream(cache) << "SERIAL" << cpuid << "anything";
  util::CSysInfo a;
  a.SetFacts({[] { return std::string("SerialNumber X1"); }, [] { return std::string(); }, nullptr});
  EXPECT_EQ(a.GetMachineId(), "SERIAL" + cpuid + "anything");
  std::ofstream(cache) << "OTHERCPU0000000000";
  util::CSysInfo b;
  b.SetFacts({[] { return std::string("SerialNumber X1"); }, [] { return std::string(); }, nullptr});
  EXPECT_EQ(b.GetMachineId(), "X1" + cpuid);  // no outbound adapter: ends with the CPUID text
  std::ifstream in(cache);
  std::string stored;
  std::getline(in, stored, '\0');
  EXPECT_EQ(stored, "X1" + cpuid);
}

TEST(SysInfoTest, MachineIdAskedByManyThreadsAtOnceIsWorkedOutOnce) {
  std::filesystem::remove(util::os::NativePath(util::CSysInfo::MachineIdCachePath()));
  util::CSysInfo info;
  std::atomic<int> serialCalls{0};
  info.SetFacts({[&] {
                   ++serialCalls;
                   std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a slow serial tool
                   return std::string("SerialNumber S9");
                 },
                 [] { return std::string(); }, nullptr});
  std::vector<std::string> ids(8);
  std::vector<std::thread> askers;
  for (auto& id : ids) askers.emplace_back([&info, &id] { id = info.GetMachineId(); });
  for (auto& t : askers) t.join();
  EXPECT_EQ(serialCalls, 1);
  for (const auto& id : ids) EXPECT_EQ(id, "S9" + util::CSysInfo::CpuIdText());
}

}  // namespace

#include "validators.h"

namespace {

TEST(ValidatorsTest, AccountKindsAndFormRules) {
  struct {
    const char* text;
    bool ok;
    int kind;
  } cases[] = {{"13812345678", true, 0},    {"+8613812345678", true, 0},  {"008613812345678", true, 0},
               {"+4915112345678", true, 1}, {"a.b@example.com", true, 2}, {"12345", false, -1},
               {"a@b", false, -1}};
  for (const auto& c : cases) {
    int kind = -1;
    EXPECT_EQ(ClassifyAccountText(c.text, kind), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(kind, c.kind) << c.text;
    }
  }
  EXPECT_TRUE(IsPhoneNumber("13812345678"));
  EXPECT_FALSE(IsPhoneNumber("a.b@example.com"));
  EXPECT_TRUE(IsAlnum4To6("ab12"));
  EXPECT_FALSE(IsAlnum4To6("ab1"));
  EXPECT_FALSE(IsAlnum4To6("ab12345"));
  EXPECT_TRUE(IsValidVerifyCode("12ab56"));
  EXPECT_FALSE(IsValidVerifyCode("12ab5!"));
  EXPECT_TRUE(IsValidPassword("abcd1234"));
  EXPECT_FALSE(IsValidPassword("abcdefgh"));
  EXPECT_FALSE(IsValidPassword("abc123"));
  EXPECT_FALSE(GetHostNameText().empty());
}

}  // namespace
