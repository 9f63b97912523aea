// Password encryption with the service client's time.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "Util/algorithm.h"
#include "login/accounts/login_util.h"

TEST(LoginUtil, PasswordEncryptionDecryptsWithThePrivateKey) {
  EVP_PKEY* key = EVP_RSA_gen(1024);
  ASSERT_NE(key, nullptr);
  unsigned char* der = nullptr;
  int len = i2d_PUBKEY(key, &der);
  std::string body = util::algorithm::Instance()->Base64Encode(der, static_cast<size_t>(len));
  OPENSSL_free(der);
  std::string out;
  EXPECT_FALSE(LoginUtil::GetNewEncryptPassword(out, "", body));
  ASSERT_TRUE(LoginUtil::GetNewEncryptPassword(out, "pw\"1", body));
  std::string cipher = util::algorithm::Instance()->Base64Decode(out);
  EXPECT_EQ(cipher.size(), 128u);
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
  EVP_PKEY_decrypt_init(ctx);
  EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
  std::string plain(256, '\0');
  size_t plainLen = plain.size();
  ASSERT_EQ(EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(plain.data()), &plainLen,
                             reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size()),
            1);
  plain.resize(plainLen);
  EXPECT_EQ(plain.rfind(R"({"timestamp":")", 0), 0u) << plain;
  EXPECT_NE(plain.find(R"("userPwd":"pw\"1")"), std::string::npos) << plain;
  EVP_PKEY_CTX_free(ctx);
  EVP_PKEY_free(key);
  EXPECT_EQ(LoginUtil::RsaEncryptWithPublicKey(out, "x", "not a key"), -1);
}
