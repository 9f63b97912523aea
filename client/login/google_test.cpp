// Google sign-in: the address opened in the system browser, the poll on the
// manual clock, the sign-in once the service reports the authorisation, and
// the end of polling at 300 s.
#include <vector>

#include "Module/WndBase/shell_open.h"
#include "wait_until.h"
#include "NetCore/data_manager.h"
#include "Util/text_convert.h"
#include "login/login_test_env.h"

namespace ui_test = DuiLib::testing;

namespace {

// Finds a key only after "&", so the first parameter, which follows "?", is not found. For
// "?a=1&state=xy&z=2" and "state" the value starts 7 characters after the "&", past "&state=", and
// gives "xy". For the last parameter the missing "&" makes the length huge, and substr cuts it at
// the end.
std::string QueryValue(const std::string& url, const std::string& key) {
  const size_t at = url.find("&" + key + "=");
  if (at == std::string::npos) return std::string();
  const size_t start = at + key.size() + 2;
  return url.substr(start, url.find('&', start) - start);
}

std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Two characters must follow the sign: "%2F" becomes "/", while a trailing "%2" is copied as
    // it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

class GoogleTest : public logintest::LoginWindowTest {
 protected:
  void SetUp() override {
    LoginWindowTest::SetUp();
    // Records the address in place of opening a browser and reports success to the page.
    wndbase::SetShellOpener([this](const std::wstring& url) {
      opened.push_back(::W2U(url));
      return true;
    });
  }
  void TearDown() override {
    // The opener captures this fixture, so it has to be taken out before the fixture is destroyed.
    wndbase::SetShellOpener(nullptr);
    LoginWindowTest::TearDown();
  }
  size_t Polls() { return peer.Service().Requests(zu::demo::kPathGooglePoll).size(); }
  // Ticks until the condition holds; false after the given number of ticks.
  bool TickUntil(const std::function<bool()>& done, int ticks) {
    for (int i = 0; i < ticks; ++i) {
      // Moves the manual clock on by one second; the pump after it gives requests and replies time
      // to arrive.
      ui_test::AdvanceClock(1000, 100);
      if (zu::testkit::PumpUntil(done, 0.3)) return true;
    }
    return false;
  }

  std::vector<std::string> opened;
};

TEST_F(GoogleTest, PollEndsInTheSignInOnceAuthorised) {
  ASSERT_TRUE(ui->Click(L"btn_google_login"));
  ASSERT_EQ(opened.size(), 1u);
  const std::string& url = opened[0];
  // rfind with position 0 can match only at the start, so a result of 0 means that the address
  // begins with this text.
  EXPECT_EQ(url.rfind("https://accounts.google.com/o/oauth2/v2/"
                      "auth?response_type=code&scope=email%20profile&redirect_uri=http%3A%2F%2F",
                      0),
            0u)
      << url;
  EXPECT_NE(url.find("google-code"), std::string::npos);
  EXPECT_NE(url.find("&prompt=select_account"), std::string::npos);
  const std::string state = QueryValue(url, "state");
  // These characters have to be percent-encoded in the address; decoded, the value must equal the
  // state the page polls with.
  EXPECT_EQ(state.find_first_of("+/="), std::string::npos) << state;
  EXPECT_EQ(PercentDecoded(state), Page()->Login().GoogleState());
  EXPECT_EQ(Polls(), 0u);

  // One poll outstanding at a time; a failing poll keeps polling.
  ASSERT_TRUE(TickUntil([&] { return Polls() >= 2; }, 5));
  EXPECT_EQ(peer.Service().Requests(zu::demo::kPathGooglePoll)[0].params.at("state"), Page()->Login().GoogleState());
  // Two polls without an authorisation must not have led to a sign-in request.
  EXPECT_TRUE(peer.Service().Requests("/api/v1/auth/user/logins").empty());

  peer.Service().Accounts().AuthoriseGoogleStates(peer.DemoUserId());
  ASSERT_TRUE(TickUntil([&] { return Page() == nullptr; }, 5));
  const auto logins = peer.Service().Requests("/api/v1/auth/user/logins");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].params.at("loginType"), "google");
  EXPECT_EQ(CDataManager::Instance()->CopyUserRecord().userId, peer.DemoUserId());
}

TEST_F(GoogleTest, GivesUpAfter300SecondsWithOneBox) {
  ASSERT_TRUE(ui->Click(L"btn_google_login"));
  // Queued before the clock moves, because the box opens while the clock is being advanced. The
  // pending count shows when it came: still 1 at 299 s, 0 at 300 s.
  ui_test::AnswerNextModal(L"yes_button");
  ui_test::AdvanceClock(299000, 1000);
  EXPECT_EQ(ui_test::PendingModalAnswers(), 1);
  EXPECT_TRUE(Page()->Login().GooglePolling());
  ui_test::AdvanceClock(1000, 100);
  EXPECT_EQ(ui_test::PendingModalAnswers(), 0);
  EXPECT_FALSE(Page()->Login().GooglePolling());
  // The condition is never true, so this simply pumps for the given time and lets a poll already
  // sent arrive before the count is taken.
  zu::testkit::PumpUntil([] { return false; }, 0.1);
  const size_t polls = Polls();
  EXPECT_GE(polls, 1u);
  // Ten more seconds would bring further polls if the timer were still running.
  ui_test::AdvanceClock(10000, 100);
  zu::testkit::PumpUntil([] { return false; }, 0.1);
  EXPECT_EQ(Polls(), polls);
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());
  EXPECT_NE(Page(), nullptr);
}

}  // namespace
