/*
 * Turns a failed load's GError into a network error code and its text. CodeOf picks the code,
 * first by error domain and then by the number within that domain, and ToLoadError pairs it with
 * the name from ErrorName. What has no match ends as ERR_FAILED, so a failure is never reported as
 * ERR_NONE.
 */
#include "load_errors.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

namespace zu::cef {

// Returns string literals, so the pointer stays good for the life of the process. A code without a
// case reads "ERR_FAILED"; a code newly returned by CodeOf needs its case here, or its text will
// not match it.
const char* ErrorName(CefErrorCode code) {
  switch (code) {
    case ERR_NONE: return "ERR_NONE";
    case ERR_ABORTED: return "ERR_ABORTED";
    case ERR_INVALID_ARGUMENT: return "ERR_INVALID_ARGUMENT";
    case ERR_TIMED_OUT: return "ERR_TIMED_OUT";
    case ERR_CONNECTION_CLOSED: return "ERR_CONNECTION_CLOSED";
    case ERR_CONNECTION_RESET: return "ERR_CONNECTION_RESET";
    case ERR_CONNECTION_REFUSED: return "ERR_CONNECTION_REFUSED";
    case ERR_NAME_NOT_RESOLVED: return "ERR_NAME_NOT_RESOLVED";
    case ERR_SSL_PROTOCOL_ERROR: return "ERR_SSL_PROTOCOL_ERROR";
    case ERR_ADDRESS_UNREACHABLE: return "ERR_ADDRESS_UNREACHABLE";
    case ERR_CERT_COMMON_NAME_INVALID: return "ERR_CERT_COMMON_NAME_INVALID";
    case ERR_CERT_AUTHORITY_INVALID: return "ERR_CERT_AUTHORITY_INVALID";
    case ERR_INVALID_URL: return "ERR_INVALID_URL";
    case ERR_UNKNOWN_URL_SCHEME: return "ERR_UNKNOWN_URL_SCHEME";
    case ERR_TOO_MANY_REDIRECTS: return "ERR_TOO_MANY_REDIRECTS";
    case ERR_EMPTY_RESPONSE: return "ERR_EMPTY_RESPONSE";
    default: return "ERR_FAILED";
  }
}

namespace {

// Error numbers mean something only within their domain, so the domain is compared before the
// number. A null error counts as a plain failure.
CefErrorCode CodeOf(const GError* error) {
  if (!error) return ERR_FAILED;
  if (error->domain == WEBKIT_NETWORK_ERROR) {
    switch (error->code) {
      case WEBKIT_NETWORK_ERROR_CANCELLED: return ERR_ABORTED;
      case WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL: return ERR_UNKNOWN_URL_SCHEME;
      case WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST: return ERR_INVALID_URL;
      default: return ERR_FAILED;
    }
  }
  if (error->domain == WEBKIT_POLICY_ERROR) {
    // A navigation turned down (by the request handler, or a download) ends as aborted.
    return ERR_ABORTED;
  }
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
      case G_IO_ERROR_CONNECTION_REFUSED: return ERR_CONNECTION_REFUSED;
      case G_IO_ERROR_TIMED_OUT: return ERR_TIMED_OUT;
      case G_IO_ERROR_CONNECTION_CLOSED: return ERR_CONNECTION_CLOSED;
      case G_IO_ERROR_HOST_UNREACHABLE:
      case G_IO_ERROR_NETWORK_UNREACHABLE: return ERR_ADDRESS_UNREACHABLE;
      case G_IO_ERROR_CANCELLED: return ERR_ABORTED;
      default: return ERR_FAILED;
    }
  }
  // All resolver errors share one code; the number is not looked at.
  if (error->domain == G_RESOLVER_ERROR) return ERR_NAME_NOT_RESOLVED;
  if (error->domain == G_TLS_ERROR) return ERR_SSL_PROTOCOL_ERROR;
  return ERR_FAILED;
}

}  // namespace

LoadError ToLoadError(const GError* error) {
  const CefErrorCode code = CodeOf(error);
  return {code, ErrorName(code)};
}

}  // namespace zu::cef
