// Hashes and ciphers against the openssl command line on the same input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "algorithm.h"
#include "deployment.h"
#include "os_seam.h"
#include "text_convert.h"

namespace {

std::string Shell(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

class AlgorithmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = util::os::RootDir() + "/alg";
    util::os::CreateDir(dir_);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string p = dir_ + "/" + name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::string Hex(const std::string& s) {
    static const char* h = "0123456789abcdef";
    std::string o;
    for (unsigned char c : s) o += {h[c >> 4], h[c & 15]};
    return o;
  }
  util::algorithm* alg_ = util::algorithm::Instance();
  std::string dir_;
};

TEST_F(AlgorithmTest, DigestsMatchOpenssl) {
  const std::string data = std::string("digest me \x01\x02", 12) + std::string(5000, 'x');
  const std::string file = Write("data.bin", data);
  const std::string md5 = Trim(Shell("openssl dgst -md5 -r " + file + " | cut -d' ' -f1"));
  const std::string sha1 = Trim(Shell("openssl dgst -sha1 -r " + file + " | cut -d' ' -f1"));
  ASSERT_EQ(md5.size(), 32u);
  EXPECT_EQ(alg_->Md5Hex(data), md5);
  EXPECT_EQ(alg_->Md5HexOfFile(file), md5);
  std::string upperMd5 = md5, upperSha = sha1;
  for (auto& c : upperMd5) c = static_cast<char>(toupper(c));
  for (auto& c : upperSha) c = static_cast<char>(toupper(c));
  EXPECT_EQ(alg_->CalcFileMD5(Utf8ToWide(file)), upperMd5);
  EXPECT_EQ(alg_->CalcFileSHA1(Utf8ToWide(file)), upperSha);
}

TEST_F(AlgorithmTest, MissingFilesGiveEmptyDigests) {
  EXPECT_EQ(alg_->Md5HexOfFile(dir_ + "/missing"), "");
  EXPECT_EQ(alg_->CalcFileMD5(Utf8ToWide(dir_ + "/missing")), "");
  EXPECT_EQ(alg_->CalcFileSHA1(Utf8ToWide(dir_ + "/missing")), "");
  EXPECT_EQ(alg_->CalcFileSHA1(L""), "");
}

TEST_F(AlgorithmTest, Base64MatchesOpensslAndRejectsBadInput) {
  const std::string data(100, '\xAB');
  const std::string file = Write("b64.bin", data);
  const std::string expected = Trim(Shell("openssl base64 -A -in " + file));
  EXPECT_EQ(alg_->Base64Encode(data), expected);
  EXPECT_EQ(alg_->Base64Decode(expected), data);
  // Broken into 64-character lines (as openssl writes it by default).
  const std::string lines = Shell("openssl base64 -in " + file);
  EXPECT_EQ(alg_->Base64Decode(lines), data);
  std::string crlf;
  for (char c : lines) crlf += c == '\n' ? std::string("  \r\n") : std::string(1, c);
  EXPECT_EQ(alg_->Base64Decode(crlf), data);
  EXPECT_EQ(alg_->Base64Decode("QUJD*A=="), "");
  EXPECT_EQ(alg_->Base64Decode("QU=JDA=="), "");
  EXPECT_EQ(alg_->Base64Decode("QQ==="), "");
  EXPECT_EQ(alg_->Base64Decode("QUJD"), "ABC");
}

TEST_F(AlgorithmTest, AesCbcMatchesOpensslForBlockEdges) {
  const std::string key = "0123456789abcdef", iv = "1029384756102938";
  for (size_t len : {0u, 1u, 15u, 16u, 17u, 100u}) {
    const std::string plain(len, 'p');
    std::vector<unsigned char> out(util::algorithm::PaddedLength(len));
    ASSERT_TRUE(alg_->AesCbcEncrypt(key, reinterpret_cast<const unsigned char*>(plain.data()), len, out.data(),
                                    reinterpret_cast<const unsigned char*>(iv.data())));
    EXPECT_EQ(out.size(), (len / 16 + 1) * 16);
    const std::string file = Write("aes.txt", plain);
    const std::string cli = Shell("openssl enc -aes-128-cbc -K " + Hex(key) + " -iv " + Hex(iv) + " -in " + file);
    EXPECT_EQ(std::string(out.begin(), out.end()), cli) << "length " << len;
    EXPECT_EQ(alg_->AesCbcDecrypt(key, out.data(), out.size(), iv.c_str()), plain);
  }
}

TEST_F(AlgorithmTest, AesDecryptRejectsBadInput) {
  const std::string key = "0123456789abcdef";
  unsigned char buf[32] = {0};
  EXPECT_EQ(alg_->AesCbcDecrypt(key, buf, 20, "1029384756102938"), "");
  EXPECT_EQ(alg_->AesCbcDecrypt(key, buf, 16, ""), "");
  EXPECT_EQ(alg_->AesCbcDecrypt("short", buf, 16, "1029384756102938"), "");
  EXPECT_EQ(alg_->AesCbcDecrypt(key, buf, 0, "1029384756102938"), "");
  EXPECT_FALSE(alg_->AesCbcEncrypt("short", buf, 1, buf, buf));
}

TEST_F(AlgorithmTest, RsaInteroperatesWithOpensslKeys) {
  const std::string priv = dir_ + "/k.pem";
  Shell("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out " + priv + " 2>/dev/null");
  const std::string pubBody = Trim(Shell("openssl pkey -in " + priv + " -pubout -outform DER | base64 -w0"));
  const std::string privBody = Trim(Shell("openssl pkcs8 -topk8 -nocrypt -in " + priv + " -outform DER | base64 -w0"));
  ASSERT_FALSE(pubBody.empty());
  // Our blocks decrypt with the openssl tool.
  const std::string secret = "sixteen digits!!";
  const std::string cipher = alg_->RsaPublicEncryptBlocks(pubBody, secret);
  ASSERT_EQ(cipher.size(), 128u);
  const std::string cfile = Write("rsa.bin", cipher);
  EXPECT_EQ(Shell("openssl pkeyutl -decrypt -inkey " + priv + " -pkeyopt rsa_padding_mode:pkcs1 -in " + cfile), secret);
  // Two blocks from the tool decrypt joined; a damaged block fails the whole text.
  const std::string pubPem = dir_ + "/pub.pem";
  Shell("openssl pkey -in " + priv + " -pubout -out " + pubPem);
  const std::string a = Shell("printf first | openssl pkeyutl -encrypt -pubin -inkey " + pubPem);
  const std::string b = Shell("printf second | openssl pkeyutl -encrypt -pubin -inkey " + pubPem);
  EXPECT_EQ(alg_->RsaPrivateDecrypt(privBody, a + b), "firstsecond");
  std::string damaged = a;
  damaged[5] ^= 0x5A;
  EXPECT_EQ(alg_->RsaPrivateDecrypt(privBody, damaged + b), "");
  EXPECT_EQ(alg_->RsaPrivateDecrypt(privBody, a + damaged), "");
  // Chunking: 117 bytes per 1024-bit block, an exact multiple adds an empty chunk.
  EXPECT_EQ(alg_->RsaPublicEncryptBlocks(pubBody, std::string(117, 'a')).size(), 256u);
  EXPECT_EQ(alg_->RsaPublicEncryptBlocks(pubBody, "").size(), 128u);
  EXPECT_EQ(alg_->RsaPublicEncryptBlocks("not a key", "x"), "");
  // Signature verifies with the openssl tool.
  const std::string sig = alg_->SignMd5WithPem(*util::os::ReadWholeFile(priv), std::string("message\0tail", 12));
  ASSERT_EQ(sig.size(), 172u);
  const std::string sfile = Write("sig.bin", alg_->Base64Decode(sig));
  const std::string mfile = Write("msg.txt", "message");
  EXPECT_NE(Shell("openssl dgst -md5 -verify " + pubPem + " -signature " + sfile + " " + mfile).find("Verified OK"),
            std::string::npos);
}

TEST_F(AlgorithmTest, SessionKeyWrapAndBodyRoundTrip) {
  const std::string priv = dir_ + "/s.pem";
  Shell("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out " + priv + " 2>/dev/null");
  const std::string pubBody = Trim(Shell("openssl pkey -in " + priv + " -pubout -outform DER | base64 -w0"));
  const std::string privBody = Trim(Shell("openssl pkcs8 -topk8 -nocrypt -in " + priv + " -outform DER | base64 -w0"));
  const std::string w1 = alg_->RsaPublicEncrypt(pubBody), w2 = alg_->RsaPublicEncrypt(pubBody);
  EXPECT_NE(w1, w2);
  const std::string key = alg_->SessionKey();
  ASSERT_EQ(key.size(), 16u);
  EXPECT_EQ(alg_->RsaPrivateDecrypt(privBody, alg_->Base64Decode(w1)), key);
  EXPECT_EQ(alg_->RsaPrivateDecrypt(privBody, alg_->Base64Decode(w2)), key);
  const std::string body = alg_->AesEncryptBase64("{\"a\":1}");
  EXPECT_EQ(alg_->AesDecryptBase64(body, w1, privBody), "{\"a\":1}");
  EXPECT_EQ(alg_->AesDecryptBase64(body, "", privBody), "");
  EXPECT_EQ(alg_->RsaPublicEncrypt(""), "");
}

TEST_F(AlgorithmTest, BuiltInKeysWork) {
  // The 512-bit switch-account key: 53 bytes per block.
  EXPECT_EQ(alg_->RsaEncryptSwitchAccount(std::string(16, 'a')).size(), 88u);
  EXPECT_EQ(alg_->Base64Decode(alg_->RsaEncryptSwitchAccount(std::string(53, 'a'))).size(), 128u);
  EXPECT_EQ(alg_->Base64Decode(alg_->RsaEncryptSwitchAccount("")).size(), 64u);
  EXPECT_EQ(alg_->SignMd5WithRsa("hello").size(), 172u);
  // A deployment may replace a built-in key through its setting.
  util::deployment::SetValue(util::deployment::kSwitchAccountPublicKey, "broken");
  EXPECT_EQ(alg_->RsaEncryptSwitchAccount("x"), "");
  util::deployment::ClearValue(util::deployment::kSwitchAccountPublicKey);
}

TEST_F(AlgorithmTest, PemLinesAndDiffLists) {
  const std::string body64(64, 'A');
  EXPECT_EQ(util::algorithm::ToPem(body64, true),
            "-----BEGIN PUBLIC KEY-----\n" + body64 + "\n-----END PUBLIC KEY-----\n");
  EXPECT_EQ(util::algorithm::ToPem(std::string(65, 'A'), false),
            "-----BEGIN PRIVATE KEY-----\n" + body64 + "\nA\n-----END PRIVATE KEY-----\n");
  std::vector<std::string> a{"b", "a", "c"}, b{"c", "d"};
  auto r = alg_->DiffLists(a, b);
  EXPECT_EQ(r.first, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(r.second, (std::vector<std::string>{"d"}));
  EXPECT_EQ(a, (std::vector<std::string>{"a", "b", "c"}));
  std::vector<std::string> e, x{"x"}, dup{"a", "a"}, one{"a"};
  EXPECT_TRUE(alg_->DiffLists(e, x).first.empty());
  EXPECT_EQ(alg_->DiffLists(dup, one).first, (std::vector<std::string>{"a"}));
}

}  // namespace
