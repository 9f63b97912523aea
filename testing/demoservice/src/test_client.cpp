#include "test_client.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <chrono>
#include <memory>

namespace zu::demo::test {
namespace {

size_t Collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

std::string CompactJson(const Json::Value& v) {
  Json::StreamWriterBuilder b;
  b["indentation"] = "";
  return Json::writeString(b, v);
}

std::string Pem(const std::string& body, bool isPrivate) {
  const std::string name = isPrivate ? "PRIVATE KEY" : "PUBLIC KEY";
  std::string pem = "-----BEGIN " + name + "-----\n";
  for (size_t i = 0; i < body.size(); i += 64) pem += body.substr(i, 64) + "\n";
  return pem + "-----END " + name + "-----\n";
}

}  // namespace

std::optional<Json::Value> HttpResult::Json() const {
  Json::Value v;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string err;
  if (body.empty() || !r->parse(body.data(), body.data() + body.size(), &v, &err)) return std::nullopt;
  return v;
}

HttpResult Http(const std::string& method, const std::string& url, const std::vector<std::string>& headers,
                const std::string& body, const std::string& caFile, curl_mime* (*mime)(CURL*)) {
  HttpResult result;
  CURL* curl = curl_easy_init();
  curl_slist* list = nullptr;
  for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
  curl_mime* form = mime ? mime(curl) : nullptr;
  if (form) {
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
  } else if (method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  }
  result.curl = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  curl_mime_free(form);
  curl_slist_free_all(list);
  curl_easy_cleanup(curl);
  return result;
}

std::string Md5(const std::string& text) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(text.data(), text.size(), out, &n, EVP_md5(), nullptr);
  std::string hex;
  char buf[3];
  for (unsigned int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", out[i]);
    hex += buf;
  }
  return hex;
}

std::string B64(const std::string& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  out.resize(static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                                 reinterpret_cast<const unsigned char*>(bytes.data()),
                                                 static_cast<int>(bytes.size()))));
  return out;
}

std::string UnB64(const std::string& text) {
  if (text.empty() || text.size() % 4) return {};
  std::string out(text.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return {};
  size_t pad = text.back() == '=' ? (text[text.size() - 2] == '=' ? 2 : 1) : 0;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

std::string Aes(const std::string& key, const std::string& iv, const std::string& data, bool encrypt) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                    reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0);
  std::string out(data.size() + 32, '\0');
  int n1 = 0, n2 = 0;
  const bool ok =
      EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n1,
                       reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) == 1 &&
      EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n1, &n2) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return {};
  out.resize(static_cast<size_t>(n1 + n2));
  return out;
}

std::string Rsa(const std::string& keyBody, const std::string& data, bool publicEncrypt) {
  const std::string pem = Pem(keyBody, !publicEncrypt);
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  EVP_PKEY* key = publicEncrypt ? PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr)
                                : PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (!key) return {};
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
  std::string out(static_cast<size_t>(EVP_PKEY_get_size(key)), '\0');
  size_t n = out.size();
  bool ok = (publicEncrypt ? EVP_PKEY_encrypt_init(ctx) : EVP_PKEY_decrypt_init(ctx)) == 1 &&
            EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1;
  if (ok) {
    const auto* in = reinterpret_cast<const unsigned char*>(data.data());
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    ok = (publicEncrypt ? EVP_PKEY_encrypt(ctx, o, &n, in, data.size())
                        : EVP_PKEY_decrypt(ctx, o, &n, in, data.size())) == 1;
  }
  EVP_PKEY_CTX_free(ctx);
  EVP_PKEY_free(key);
  ERR_clear_error();
  if (!ok) return {};
  out.resize(n);
  return out;
}

std::string PercentEncode(const std::string& text) {
  std::string out;
  char buf[4];
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

std::optional<Json::Value> DecryptReply(const Json::Value& root, const std::string& privateBody,
                                        const std::string& iv) {
  if (!root["response"].isString() || !root["secretKey"].isString()) return std::nullopt;
  const std::string key = Rsa(privateBody, UnB64(root["secretKey"].asString()), false);
  if (key.size() != 16) return std::nullopt;
  HttpResult plain;
  plain.body = Aes(key, iv, UnB64(root["response"].asString()), false);
  return plain.Json();
}

HttpResult GatewayCall::Send(const DemoService& svc, bool https) const {
  const auto now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  std::map<std::string, std::string> query = {
      {"clientType", "win"},         {"versionName", "1.00.004"}, {"versionNo", "1000004"},      {"cuid", cuid},
      {"channelCode", "googleplay"}, {"userSource", "origin"},    {"time", std::to_string(now)}, {"lang", "en"}};
  std::string bodyText, bodyConcat;
  if (post) {
    Json::Value body(Json::objectValue);
    for (const auto& [k, v] : params) {
      body[k] = v;
      bodyConcat += k + v;
    }
    bodyText = CompactJson(body) + "\n";
  } else {
    for (const auto& [k, v] : params) query[k] = v;
  }
  std::string queryText, queryConcat;
  for (const auto& [k, v] : query) {
    queryText += (queryText.empty() ? "" : "&") + PercentEncode(k) + "=" + PercentEncode(v);
    queryConcat += k + v;
  }
  const std::string sign = signOverride.empty() ? Md5(queryConcat + secret + bodyConcat) : signOverride;
  const std::vector<std::string> headers = {"Expect:",
                                            "Content-Type:application/json",
                                            "Accept-Charset: utf-8",
                                            "Content-Type: application/x-www-form-urlencoded; charset=utf-8",
                                            "sessionId:" + sessionId,
                                            "x-sign:" + sign};
  const std::string base = https ? svc.HttpsBaseUrl() : svc.HttpBaseUrl();
  return Http(post ? "POST" : "GET", base + path + "?" + queryText, headers, bodyText,
              https ? svc.CertificateFile() : "");
}

HttpResult SendPart(const std::string& url, const std::string& caFile, const std::string& sessionId,
                    const PartForm& form) {
  HttpResult result;
  CURL* curl = curl_easy_init();
  curl_mime* mime = curl_mime_init(curl);
  for (const auto& [k, v] : form.fields) {
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, k.c_str());
    curl_mime_data(part, v.c_str(), CURL_ZERO_TERMINATED);
  }
  curl_mimepart* file = curl_mime_addpart(mime);
  curl_mime_name(file, "fileData");
  curl_mime_filename(file, "part.bin");
  curl_mime_type(file, "application/octet-stream");
  curl_mime_data(file, form.data.data(), form.data.size());
  curl_slist* headers = curl_slist_append(nullptr, "Expect:");
  headers = curl_slist_append(headers, ("sessionId:" + sessionId).c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
  curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  curl_easy_setopt(
      curl, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* out) {
        static_cast<std::string*>(out)->append(p, s * n);
        return s * n;
      });
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
  result.curl = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  curl_slist_free_all(headers);
  curl_mime_free(mime);
  curl_easy_cleanup(curl);
  return result;
}

std::string HexDigest(const EVP_MD* md, const std::string& data, bool upper) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  EVP_Digest(data.data(), data.size(), out, &length, md, nullptr);
  std::string hex;
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  for (unsigned i = 0; i < length; ++i) hex += {digits[out[i] >> 4], digits[out[i] & 15]};
  return hex;
}

}  // namespace zu::demo::test
