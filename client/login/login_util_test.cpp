// The LoginUtil members of the login library (password encryption) and the
// data manager's trimmed saved lists.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "Log/yx_log.h"

#include "NetCore/data_manager.h"
#include "Util/algorithm.h"
#include "SavedAccounts/login_util.h"

namespace {

SavedAccount Entry(const std::string& account, int kind, int index) {
  SavedAccount e;
  e.account = account;
  e.loginKind = kind;
  e.index = index;
  e.mobilePhone = "138";
  return e;
}

}  // namespace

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

TEST(LoginUtil, LoginTypeAndTrimmedLists) {
  LoginUtil::WriteLoginType(true);
  EXPECT_TRUE(LoginUtil::ReadLoginType());
  LoginUtil::WriteLoginType(false);
  EXPECT_FALSE(LoginUtil::ReadLoginType());
  auto& a = CDataManager::Instance()->GetSavedLogins(true);
  a.clear();
  for (int i = 0; i < 12; ++i) a.push_back(Entry("t" + std::to_string(i), 1, i));
  CDataManager::Instance()->TrimSavedLogins();
  EXPECT_EQ(a.size(), 10u);
  EXPECT_EQ(a.back().account, "t9");
}
