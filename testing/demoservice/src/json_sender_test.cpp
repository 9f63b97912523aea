// The JSON sender's form against a hand-built encrypted request.
#include "test_client.h"
#include "wire.h"

namespace zu::demo::test {
namespace {

class JsonSenderTest : public ServiceTest {
 protected:
  // Builds the request as the client does: query and body percent-encoded, AES-encrypted under a
  // 16-digit session key and Base64-encoded; the key RSA-wrapped with the service's "publicKey".
  HttpResult Send(const std::string& json, bool announceKey = true, bool encryptedReply = true,
                  const std::string& badSign = "", const std::string& extraQuery = "") {
    const std::string key = "1234567890123456";
    const std::string iv = svc.Options().aesIv;
    std::string joined =
        "accessToken=&channelCode=com.corvane.business&client=win_zupro&cuid=m&sessionId=" + session.sessionId +
        "&userId=" + std::to_string(user) + "&v=1.00.004" + extraQuery;
    const std::string sign = badSign.empty() ? Md5(joined + json + svc.Options().clientSalt).substr(8, 16) : badSign;
    const std::string query = B64(Aes(key, iv, PercentEncode(joined + "&cliSign=" + sign), true));
    const std::string body = "encryptData=" + B64(Aes(key, iv, PercentEncode(json), true));
    std::vector<std::string> headers = {"Expect:", "Content-Type:application/json;"};
    if (announceKey) {
      headers.push_back("QTX-ENCRYPT-KEY:" + B64(Rsa(svc.PublicKeyForClients(), key, true)));
      headers.push_back("QTX-ENCRYPT-TYPE:AES");
      if (encryptedReply) headers.push_back("QTX-ENCRYPT-RESPONSE:true");
    }
    // The Base64 text goes into the URL as it is, "+" and "/" included.
    return Http("POST", svc.HttpBaseUrl() + kPathSaveKeyMapping + "?encryptData=" + query, headers, body);
  }
};

TEST_F(JsonSenderTest, DecryptsChecksAndAnswersEncrypted) {
  const std::string json = "{\"keys\":[{\"code\":29,\"x\":0.5}],\"name\":\"a b+c\"}";
  const std::string pad = "&padId=" + std::to_string(svc.Model().AddPads(user, 0, 1).at(0));
  auto root = Send(json, true, true, "", pad).Json();
  ASSERT_TRUE(root);
  ASSERT_EQ((*root)["code"].asInt(), 0) << (*root)["msg"].asString();
  auto data = DecryptReply(*root, svc.PrivateKeyForClients(), svc.Options().aesIv);
  ASSERT_TRUE(data);
  EXPECT_TRUE((*data)["success"].asBool());
  const auto rec = svc.Requests(kPathSaveKeyMapping).at(0);
  EXPECT_TRUE(rec.signatureOk);
  EXPECT_EQ(rec.jsonBody, json);
  EXPECT_EQ(rec.query.at("client"), "win_zupro");

  auto plain = Send(json, true, false, "", pad).Json().value();
  EXPECT_TRUE(plain["response"]["success"].asBool());
}

TEST_F(JsonSenderTest, RefusesBadSignatureAndUnannouncedKey) {
  EXPECT_EQ(Send("{}", true, true, "0000000000000000").Json().value()["code"].asInt(), kCodeBadSignature);
  EXPECT_EQ(Send("{}", false).Json().value()["code"].asInt(), kCodeUndecryptable);
}

// Type 188 saves a mapping for the pad it names and the pads of "userPadIds"; 186 serves each pad the
// mapping it uses, 187 chooses another of the caller's mappings.
TEST_F(JsonSenderTest, KeyMappingsAreSavedServedAndChosenPerPad) {
  const auto pads = svc.Model().AddPads(user, 0, 3);
  const int64_t other = svc.Model().AddUser("other@example.com", "pw");
  const auto theirs = svc.Model().AddPads(other, 0, 1);
  const std::string a = std::to_string(pads[0]), b = std::to_string(pads[1]), c = std::to_string(pads[2]);
  auto call = [&](const char* path, std::map<std::string, std::string> params) {
    GatewayCall g = Call(path, std::move(params));
    return g.Send(svc).Json().value_or(Json::Value());
  };
  auto keysOf = [&](const std::string& pad) { return call(kPathListKeyMapping, {{"padId", pad}})["data"]; };
  auto save = [&](const std::string& body, const std::string& pad) {
    auto root = Send(body, true, false, "", pad.empty() ? "" : "&padId=" + pad).Json().value_or(Json::Value());
    return root["code"].asInt() == 0 ? root["response"]["mappingId"].asInt64() : -1;
  };
  const std::string k1 = R"([{"key":"87","type":2,"coordinates":[{"x":53,"y":160},{"x":200,"y":700},{"x":1,"y":3}]}])";
  const std::string k2 = R"([{"key":"81","type":1,"coordinates":[{"x":900,"y":500}]}])";

  EXPECT_TRUE(keysOf(a)["keys"].empty());
  const int64_t first = save(R"({"keys":)" + k1 + R"(,"userPadIds":null})", a);
  ASSERT_GT(first, 0);
  // The mapping object of the play window is taken as well as the bare array.
  const int64_t second = save(R"({"keys":{"keys":)" + k2 + R"(},"userPadIds":[)" + c + "]}", b);
  ASSERT_GT(second, first);
  EXPECT_EQ(wire::Compact(keysOf(a)["keys"]), wire::Compact(*wire::Parse(k1)));
  for (const std::string& pad : {b, c}) EXPECT_EQ(wire::Compact(keysOf(pad)["keys"]), wire::Compact(*wire::Parse(k2)));

  EXPECT_EQ(call(kPathSwitchKeyMapping, {{"padId", a}, {"mappingId", std::to_string(second)}})["code"].asInt(), 0);
  EXPECT_EQ(keysOf(a)["mappingId"].asInt64(), second);
  EXPECT_EQ(keysOf(a)["mappingIds"].size(), 2u);

  // Saved for no pad: kept for the caller until 187 chooses it.
  const int64_t spare = save(R"({"keys":[],"userPadIds":null})", "");
  ASSERT_GT(spare, second);
  EXPECT_EQ(keysOf(a)["mappingId"].asInt64(), second);
  EXPECT_EQ(call(kPathSwitchKeyMapping, {{"padId", c}, {"mappingId", std::to_string(spare)}})["code"].asInt(), 0);
  EXPECT_TRUE(keysOf(c)["keys"].empty());

  // Refused: another user's pad, keys that are no array, an unknown mapping.
  EXPECT_EQ(save(R"({"keys":[],"userPadIds":[)" + std::to_string(theirs[0]) + "]}", a), -1);
  EXPECT_EQ(save(R"({"keys":"x","userPadIds":null})", a), -1);
  EXPECT_NE(call(kPathSwitchKeyMapping, {{"padId", a}, {"mappingId", "999"}})["code"].asInt(), 0);
  EXPECT_NE(call(kPathListKeyMapping, {{"padId", std::to_string(theirs[0])}})["code"].asInt(), 0);
  EXPECT_EQ(keysOf(a)["mappingId"].asInt64(), second);
}

}  // namespace
}  // namespace zu::demo::test
