// The JSON sender's form against a hand-built encrypted request.
#include "test_client.h"

namespace zu::demo::test {
namespace {

class JsonSenderTest : public ServiceTest {
 protected:
  // Builds the request as the client does: query and body percent-encoded, AES-encrypted under a
  // 16-digit session key and Base64-encoded; the key RSA-wrapped with the service's "publicKey".
  HttpResult Send(const std::string& json, bool announceKey = true, bool encryptedReply = true,
                  const std::string& badSign = "") {
    const std::string key = "1234567890123456";
    const std::string iv = svc.Options().aesIv;
    std::string joined =
        "accessToken=&channelCode=com.corvane.business&client=win_zupro&cuid=m&sessionId=" + session.sessionId +
        "&userId=" + std::to_string(user) + "&v=1.00.004";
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
  auto root = Send(json).Json();
  ASSERT_TRUE(root);
  ASSERT_EQ((*root)["code"].asInt(), 0) << (*root)["msg"].asString();
  auto data = DecryptReply(*root, svc.PrivateKeyForClients(), svc.Options().aesIv);
  ASSERT_TRUE(data);
  EXPECT_TRUE((*data)["success"].asBool());
  const auto rec = svc.Requests(kPathSaveKeyMapping).at(0);
  EXPECT_TRUE(rec.signatureOk);
  EXPECT_EQ(rec.jsonBody, json);
  EXPECT_EQ(rec.query.at("client"), "win_zupro");

  auto plain = Send(json, true, false).Json().value();
  EXPECT_TRUE(plain["response"]["success"].asBool());
}

TEST_F(JsonSenderTest, RefusesBadSignatureAndUnannouncedKey) {
  EXPECT_EQ(Send("{}", true, true, "0000000000000000").Json().value()["code"].asInt(), kCodeBadSignature);
  EXPECT_EQ(Send("{}", false).Json().value()["code"].asInt(), kCodeUndecryptable);
}

}  // namespace
}  // namespace zu::demo::test
