/*
 * Packs a process message and the frame it concerns into one WebKit user message, and unpacks it
 * at the other end. Both directions share the name prefix and the tuple shape, which also serve to
 * tell foreign messages apart. Arguments travel as variants in list order, so their index is their
 * position in the array.
 */
#include "messages.h"

#include <webkit2/webkit2.h>

namespace zu::cef {
namespace {

constexpr char kPrefix[] = "zu.";
// Building, checking and reading all go by this string. The variadic GVariant calls trust it, so a
// changed letter needs the matching C type at both calls.
constexpr char kShape[] = "(ixbsav)";

GVariant* ToVariant(const CefListValue& list, size_t i) {
  switch (list.GetType(i)) {
    case VTYPE_BOOL: return g_variant_new_boolean(list.GetBool(i));
    case VTYPE_INT: return g_variant_new_int32(list.GetInt(i));
    case VTYPE_DOUBLE: return g_variant_new_double(list.GetDouble(i));
    case VTYPE_STRING: return g_variant_new_string(list.GetString(i).ToString().c_str());
    // An empty maybe is none of the four types FromVariant tests, so it arrives as null. Lists,
    // dictionaries and other kinds without a case become null too.
    default: return g_variant_new_maybe(G_VARIANT_TYPE_BOOLEAN, nullptr);
  }
}

void FromVariant(GVariant* v, CefListValue& list, size_t i) {
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_BOOLEAN))
    list.SetBool(i, g_variant_get_boolean(v));
  else if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT32))
    list.SetInt(i, g_variant_get_int32(v));
  else if (g_variant_is_of_type(v, G_VARIANT_TYPE_DOUBLE))
    list.SetDouble(i, g_variant_get_double(v));
  else if (g_variant_is_of_type(v, G_VARIANT_TYPE_STRING))
    list.SetString(i, g_variant_get_string(v, nullptr));
  else
    list.SetNull(i);
}

}  // namespace

WebKitUserMessage* ToUserMessage(const FrameRef& frame, const CefProcessMessage& message) {
  auto args = message.GetArgumentList();
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("av"));
  for (size_t i = 0; i < args->GetSize(); ++i) g_variant_builder_add(&builder, "v", ToVariant(*args, i));
  // The tuple takes over the builder and its floating children, so nothing is freed here.
  GVariant* params = g_variant_new(kShape, frame.browserId, static_cast<gint64>(frame.frameId), frame.isMain,
                                   frame.url.c_str(), &builder);
  const std::string name = kPrefix + message.GetName().ToString();
  return webkit_user_message_new(name.c_str(), params);
}

std::optional<Envelope> FromUserMessage(WebKitUserMessage* message) {
  const char* name = webkit_user_message_get_name(message);
  GVariant* params = webkit_user_message_get_parameters(message);
  if (!name || std::string_view(name).rfind(kPrefix, 0) != 0 || !params ||
      !g_variant_is_of_type(params, G_VARIANT_TYPE(kShape)))
    return std::nullopt;
  Envelope out;
  gint32 browserId = 0;
  gint64 frameId = 0;
  gboolean isMain = FALSE;
  const char* url = nullptr;
  GVariantIter* iter = nullptr;
  // The address is copied out and the iterator newly made; both are freed below.
  g_variant_get(params, kShape, &browserId, &frameId, &isMain, &url, &iter);
  out.frame = {browserId, frameId, isMain != FALSE, url ? url : ""};
  // sizeof counts the closing NUL, hence the minus one: 4 - 1 skips three characters, and
  // "zu.ping" becomes "ping".
  out.message = CefProcessMessage::Create(name + sizeof(kPrefix) - 1);
  auto args = out.message->GetArgumentList();
  GVariant* item = nullptr;
  size_t i = 0;
  while (g_variant_iter_next(iter, "v", &item)) {
    FromVariant(item, *args, i++);
    g_variant_unref(item);
  }
  g_variant_iter_free(iter);
  g_free(const_cast<char*>(url));
  return out;
}

}  // namespace zu::cef
