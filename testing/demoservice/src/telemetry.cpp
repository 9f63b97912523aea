// The metrics gateway and the crash collector: both keep what arrives for tests to read.
#include <httplib.h>

#include "crypto.h"
#include "state.h"
#include "wire.h"

namespace zu::demo {

void ServeTelemetry(ServiceState& state, const httplib::Request& req, httplib::Response& res, RecordedRequest& rec) {
  if (req.method != "POST") {
    Reply(res, rec, wire::Envelope(405, "POST only"), 405);
    return;
  }
  // The path picks the form: the metrics path takes a JSON document, and any other path that gets
  // here is handled as a crash upload.
  if (req.path == kPathMetrics) {
    // The parse is only a check. The body is kept as it came, so tests can compare it byte for
    // byte.
    if (!wire::Parse(req.body)) {
      Reply(res, rec, wire::Envelope(kCodeBadParameter, "metric document is not JSON"), 400);
      return;
    }
    state.model.RecordMetric(MetricPush{req.body});
    Reply(res, rec, wire::Envelope(kCodeOk, "success"));
    return;
  }

  if (!req.is_multipart_form_data() || !req.has_file("fact") || !req.has_file("body")) {
    Reply(res, rec, wire::Envelope(kCodeBadParameter, "fact and body parts are required"), 400);
    return;
  }
  CrashUpload upload;
  upload.fact = req.get_file_value("fact").content;
  upload.body = req.get_file_value("body").content;
  // The file part is optional; an upload without it is recorded all the same.
  if (req.has_file("file")) {
    const auto file = req.get_file_value("file");
    upload.fileName = file.filename;
    upload.fileContent = file.content;
  }
  // The body part is Base64 over AES. If either step fails, eventText is left unset, but the
  // upload is still recorded with its raw body and answered with success.
  if (auto bytes = crypto::Base64Decode(upload.body))
    if (auto plain = crypto::AesDecrypt(state.options.reportKey, state.options.aesIv, *bytes))
      upload.eventText = *plain;
  state.model.RecordCrash(std::move(upload));
  Reply(res, rec, wire::Envelope(kCodeOk, "success"));
}

}  // namespace zu::demo
