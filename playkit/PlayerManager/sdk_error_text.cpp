#include "playkit/PlayerManager/sdk_error_text.h"

#include <map>

namespace {

const char kGeneric[] = "连接云手机失败，请重连或联系客服。错误码:";

std::string Module3(int entry, int code) {
  static const std::map<int, const char*> texts = {
      {5, "云手机被其他客户端控制，若非本人操作，请及时修改密码"},
      {6, "长时间无操作自动为您切换到后台运行"},
      {8, "云手机已被禁用。错误码:196616"},
      {9, "连接云手机失败，请刷新当前界面重试或联系客服。错误码:196617"},
      {10, "无法控制不属于你的云手机。错误码:196618"},
      {11, "控制失败，云手机已过期，请刷新当前界面。错误码:196619"},
      {12, "云手机出现故障，请联系客服。错误码:196620"},
      {13, "会话超时，请重新登录"},
      {14, "云手机正在维护中，请关注维护通知。"},
      {15, "控制失败，云手机授权已结束。错误码:196623"},
      {18, "云手机的剩余控制时间不足,请联系客服"},
      {100, "文本复制到云手机失败，错误码:196708"},
  };
  if (auto it = texts.find(entry); it != texts.end()) return it->second;
  if ((entry >= 1 && entry <= 31) || entry == 100) return kGeneric + std::to_string(code);
  return "播放失败 错误码:" + std::to_string(code);
}

}  // namespace

std::string GetSdkErrorText(int code) {
  const unsigned value = static_cast<unsigned>(code);
  const int module = static_cast<int>(value >> 16);
  const int entry = static_cast<int>(value & 0xFFFF);
  const std::string generic = kGeneric + std::to_string(code);
  switch (module) {
    case 1:
      if (entry >= 1 && entry <= 5) return generic;
      return entry == 6 ? "正在重新连接云手机" : "未知错误";
    case 2:
      if (entry == 10) return "版本过低";
      if (entry >= 1 && entry <= 18) return generic;
      return "连接云手机失败，请重连或联系客服。";
    case 3: return Module3(entry, code);
    case 4:
      if (entry == 149) return "接收握手包超时";
      if (entry == 150) return "接收到的握手包为空";
      if (entry == 10445) return "连接设备失败，请检查本地网络情况，并使用网络代理进行连接";
      return "System call error";
    default: return "连接云手机失败，请重连或联系客服。错误码: " + std::to_string(code);
  }
}
