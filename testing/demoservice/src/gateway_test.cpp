// The gateway form against hand-built requests: signature, session, key fetch, encrypted replies, expiry.
#include "test_client.h"

namespace zu::demo::test {
namespace {

class GatewayTest : public ServiceTest {};

TEST_F(GatewayTest, SignedPostOverHttpsTrustingTheServiceCertificate) {
  svc.Model().AddPads(user, svc.Model().AddGroup(user, "Work"), 3);
  HttpResult r = Call(kPathGroups).Send(svc, true);
  ASSERT_EQ(r.curl, CURLE_OK) << curl_easy_strerror(r.curl);
  auto root = r.Json();
  ASSERT_TRUE(root);
  EXPECT_EQ((*root)["code"].asInt(), 0);
  EXPECT_TRUE((*root)["ts"].isInt64());
  ASSERT_EQ((*root)["data"].size(), 2u);  // the default group and "Work"
  EXPECT_EQ((*root)["data"][1]["groupName"].asString(), "Work");
  EXPECT_EQ((*root)["data"][1]["padCount"].asInt(), 3);
  EXPECT_TRUE(svc.Requests(kPathGroups).at(0).signatureOk);
}

TEST_F(GatewayTest, HttpsWithoutTrustingTheCertificateFails) {
  HttpResult r = Http("POST", svc.HttpsBaseUrl() + kPathGroups, {}, "{}", "/nonexistent-ca.pem");
  EXPECT_NE(r.curl, CURLE_OK);
}

TEST_F(GatewayTest, WrongSignaturesGetTheErrorEnvelope) {
  struct Case {
    const char* what;
    GatewayCall call;
  };
  GatewayCall wrongSecret = Call(kPathGroups);
  wrongSecret.secret = "not-the-secret";
  GatewayCall noSign = Call(kPathGroups);
  noSign.signOverride = "0";
  for (const Case& c : {Case{"wrong secret", wrongSecret}, Case{"no signature", noSign}}) {
    HttpResult r = c.call.Send(svc);
    EXPECT_EQ(r.status, 200) << c.what;
    auto root = r.Json();
    ASSERT_TRUE(root) << c.what;
    EXPECT_EQ((*root)["code"].asInt(), kCodeBadSignature) << c.what;
    EXPECT_FALSE(root->isMember("data")) << c.what;
  }
}

TEST_F(GatewayTest, BodyChangedAfterSigningIsRefused) {
  // Sign {"groupId":"1"} but send {"groupId":"2"}: the service recomputes over what arrived.
  const auto now = std::to_string(0);
  const std::string query = "channelCode=googleplay&clientType=win&cuid=m&lang=en&time=" + now +
                            "&userSource=origin&versionName=1.00.004&versionNo=1000004";
  const std::string concat =
      "channelCodegoogleplayclientTypewincuidmlangentime" + now + "userSourceoriginversionName1.00.004versionNo1000004";
  const std::string sign = Md5(concat + session.secret + "groupId1");
  const std::vector<std::string> headers = {"Content-Type:application/json", "sessionId:" + session.sessionId,
                                            "x-sign:" + sign};
  HttpResult good = Http("POST", svc.HttpBaseUrl() + kPathPadList + "?" + query, headers, "{\"groupId\":\"1\"}\n");
  EXPECT_EQ(good.Json().value()["code"].asInt(), 0);
  HttpResult bad = Http("POST", svc.HttpBaseUrl() + kPathPadList + "?" + query, headers, "{\"groupId\":\"2\"}\n");
  EXPECT_EQ(bad.Json().value()["code"].asInt(), kCodeBadSignature);
}

TEST_F(GatewayTest, GetCarriesItsParametersInTheSignedQuery) {
  GatewayCall call = Call(kPathUserInfo, {{"extra", "a b+c&d"}});
  call.post = false;
  auto root = call.Send(svc).Json();
  ASSERT_TRUE(root);
  ASSERT_EQ((*root)["code"].asInt(), 0);
  EXPECT_EQ((*root)["data"]["userId"].asInt64(), user);
  EXPECT_EQ((*root)["data"]["email"].asString(), "tester@example.com");
  EXPECT_EQ(svc.Requests(kPathUserInfo).at(0).params.at("extra"), "a b+c&d");
}

TEST_F(GatewayTest, UnknownOrMissingSessionIsInvalid) {
  GatewayCall unknown = Call(kPathGroups);
  unknown.sessionId = "no-such-session";
  unknown.secret = "";
  EXPECT_EQ(unknown.Send(svc).Json().value()["code"].asInt(), kCodeSessionInvalid);
  svc.Model().CloseSession(session.sessionId);
  GatewayCall closed = Call(kPathGroups);
  closed.secret = "";
  EXPECT_EQ(closed.Send(svc).Json().value()["code"].asInt(), kCodeSessionInvalid);
}

TEST_F(GatewayTest, ConfigIssuesTheSecretThatSignsLaterCalls) {
  svc.Model().SetConfig("config_enable_h265", "1");
  GatewayCall config;
  config.path = kPathConfig;
  auto root = config.Send(svc).Json().value();
  ASSERT_EQ(root["code"].asInt(), 0);
  EXPECT_EQ(root["data"]["config_enable_h265"].asString(), "1");
  EXPECT_TRUE(root["serviceTime"].isInt64());
  const std::string secret = root["secret"].asString();
  ASSERT_FALSE(secret.empty());
  EXPECT_EQ(config.Send(svc).Json().value()["secret"].asString(), secret);  // the same on every call

  GatewayCall value;
  value.path = kPathConfigValue;
  value.params = {{"configCode", "config_enable_h265"}};
  value.secret = secret;
  auto answer = value.Send(svc).Json().value();
  EXPECT_EQ(answer["code"].asInt(), 0);
  EXPECT_EQ(answer["data"]["configValue"].asString(), "1");
  value.secret = "not-the-secret";
  EXPECT_EQ(value.Send(svc).Json().value()["code"].asInt(), kCodeBadSignature);
}

TEST_F(GatewayTest, ConfigIsEncryptedOnceTheKeyWasFetched) {
  svc.Model().SetConfig("config_enable_h265", "1");
  ASSERT_EQ(Call(kPathAuthKey).Send(svc).Json().value()["code"].asInt(), 0);
  auto root = Call(kPathConfig).Send(svc).Json().value();
  ASSERT_EQ(root["code"].asInt(), 0);
  EXPECT_FALSE(root.isMember("data"));
  EXPECT_TRUE(root["serviceTime"].isInt64());
  EXPECT_EQ(root["secret"].asString(), session.secret);
  auto data = DecryptReply(root, svc.PrivateKeyForClients(), svc.Options().aesIv);
  ASSERT_TRUE(data);
  EXPECT_EQ((*data)["config_enable_h265"].asString(), "1");
}

// A client keeps its secret and keys in memory only: started again on the same machine, it signs
// with no secret and holds no reply key, and must still get through to a sign-in.
TEST_F(GatewayTest, ClientStartedAgainOnTheSameMachineSignsIn) {
  GatewayCall config;
  config.path = kPathConfig;
  const std::string secret = config.Send(svc).Json().value()["secret"].asString();
  GatewayCall key = config;
  key.path = kPathAuthKey;
  key.secret = secret;
  ASSERT_EQ(key.Send(svc).Json().value()["code"].asInt(), 0);

  // The second start: no session, no secret, no key.
  GatewayCall version;
  version.path = kPathCheckVersion;
  auto checked = version.Send(svc).Json().value();
  ASSERT_EQ(checked["code"].asInt(), 0) << checked["msg"].asString();
  EXPECT_TRUE(checked["data"]["versionCode"].isString());  // plain: this start has no key
  auto configured = config.Send(svc).Json().value();
  ASSERT_EQ(configured["code"].asInt(), 0);
  EXPECT_EQ(configured["secret"].asString(), secret);

  const std::string password = Rsa(svc.PublicKeyForClients(), "{\"userPwd\":\"pw\"}", true);
  GatewayCall signIn;
  signIn.path = kPathLogins;
  signIn.secret = secret;
  signIn.params = {{"userEmail", "tester@example.com"}, {"pwd", B64(password)}};
  auto signedIn = signIn.Send(svc).Json().value();
  ASSERT_EQ(signedIn["code"].asInt(), 0) << signedIn["msg"].asString();
  EXPECT_EQ(signedIn["data"]["userId"].asInt64(), user);
}

TEST_F(GatewayTest, RepliesAreEncryptedOnceTheKeyWasFetched) {
  svc.Model().AddPads(user, 0, 2);
  auto plain = Call(kPathGroups).Send(svc).Json().value();
  EXPECT_TRUE(plain.isMember("data"));

  auto key = Call(kPathAuthKey).Send(svc).Json().value();
  ASSERT_EQ(key["code"].asInt(), 0);
  const std::string privateKey = key["data"]["privateKey"].asString();
  EXPECT_EQ(privateKey, svc.PrivateKeyForClients());
  EXPECT_EQ(key["data"]["publicKey"].asString(), svc.PublicKeyForClients());

  auto encrypted = Call(kPathGroups).Send(svc).Json().value();
  ASSERT_EQ(encrypted["code"].asInt(), 0);
  EXPECT_FALSE(encrypted.isMember("data"));
  auto data = DecryptReply(encrypted, privateKey, svc.Options().aesIv);
  ASSERT_TRUE(data);
  EXPECT_EQ(*data, plain["data"]);
}

TEST_F(GatewayTest, KeyExpiryAnswers1100013UntilTheKeyIsFetchedAgain) {
  ASSERT_EQ(Call(kPathAuthKey).Send(svc).Json().value()["code"].asInt(), 0);
  const std::string oldKey = svc.PrivateKeyForClients();
  svc.ExpireKeyOnNextCall();
  EXPECT_EQ(Call(kPathGroups).Send(svc).Json().value()["code"].asInt(), kCodeKeyExpired);
  EXPECT_EQ(Call(kPathGroups).Send(svc).Json().value()["code"].asInt(), kCodeKeyExpired);  // still stale

  auto key = Call(kPathAuthKey).Send(svc).Json().value();
  const std::string newKey = key["data"]["privateKey"].asString();
  EXPECT_NE(newKey, oldKey);
  auto reply = Call(kPathGroups).Send(svc).Json().value();
  ASSERT_EQ(reply["code"].asInt(), 0);
  EXPECT_FALSE(DecryptReply(reply, oldKey, svc.Options().aesIv));
  EXPECT_TRUE(DecryptReply(reply, newKey, svc.Options().aesIv));
}

TEST_F(GatewayTest, ClockSkewAnswers1100014WithTheServerTime) {
  DemoOptions options = KeylessCallsServed();
  options.httpsPort = -1;
  options.maxClockSkewMs = 60000;
  DemoService strict(options);
  ASSERT_TRUE(strict.Start());
  const std::string query = "cuid=m&time=1000";
  const std::string sign = Md5("cuidmtime1000");
  auto root = Http("POST", strict.HttpBaseUrl() + kPathConfig + "?" + query, {"x-sign:" + sign}, "").Json().value();
  EXPECT_EQ(root["code"].asInt(), kCodeClockSkew);
  EXPECT_GT(root["serverTime"].asInt64(), 1000);
}

}  // namespace
}  // namespace zu::demo::test

namespace zu::demo::test {
namespace {

// The service as the demo runs it: a client that holds no keys is sent to fetch them first.
TEST(GatewayKeys, ACallWithoutTheKeysIsSentToFetchThemWithAServiceText) {
  DemoOptions options;
  options.httpsPort = -1;
  DemoService svc(options);
  ASSERT_TRUE(svc.Start());
  const Session session = svc.Model().OpenSession(svc.Model().AddUser("tester@example.com", "pw"));
  auto call = [&](const std::string& path, const std::string& cuid) {
    GatewayCall c;
    c.path = path;
    c.sessionId = session.sessionId;
    c.secret = session.secret;
    c.cuid = cuid;
    return c.Send(svc).Json().value();
  };
  const Json::Value refused = call(kPathGroups, "m1");
  EXPECT_EQ(refused["code"].asInt(), kCodeKeyExpired);
  EXPECT_EQ(refused["msg"].asString(), "加密密钥未获取，请重试");
  EXPECT_EQ(call(kPathAuthKey, "m1")["code"].asInt(), kCodeOk);
  EXPECT_EQ(call(kPathGroups, "m1")["code"].asInt(), kCodeOk);
  EXPECT_EQ(call(kPathGroups, "m2")["code"].asInt(), kCodeKeyExpired);  // the keys are the machine's
}

}  // namespace
}  // namespace zu::demo::test
