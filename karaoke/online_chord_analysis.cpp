/*
 * Sends a song to an online analysis service as a multipart form and takes the text answer apart.
 * The address and the parameter text are built from the program settings, CurlExec posts them with
 * the file, and the two answer readers pick single fields or the chord block out of the reply.
 * Failures show as empty strings throughout, and both readers give nothing unless the reply holds
 * the "OK:" marker.
 */
#include "karaoke/online_chord_analysis.h"

#include <iterator>
#include <random>

#include "platform/net/http_client.h"
#include "platform/os/input_file.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr std::string_view kOk = "OK:";
constexpr std::string_view kChordBlockTag = "<TB5CHORD>";
// Songs of up to ten minutes are sent: this is far more than any of them.
constexpr int64_t kMaxUpload = 256LL * 1024 * 1024;

// The song's bytes are not searched for the boundary; a random 64-bit number makes a chance match
// very unlikely.
std::string Boundary() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  return "----tbanalysis" + std::to_string(random());
}

// A form field's name or file name cannot close its quotes or its line.
std::string Quoted(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '"' && c != '\r' && c != '\n') out += c;
  }
  return out;
}

}  // namespace

// Fields count from 0 and each must be closed by a semicolon: "OK:120;Am;" gives "120" for 0, "Am"
// for 1 and nothing for 2. An empty field ends the walk, so fields behind it also read as empty.
std::string GetAnswerField(std::string_view answer, int n) {
  const size_t ok = answer.find(kOk);
  if (ok == std::string_view::npos || n < 0) return {};
  size_t start = ok + kOk.size();
  size_t semicolon = std::string_view::npos;
  std::string field;
  for (int pass = 0; pass <= n; ++pass) {
    semicolon = answer.find(';', semicolon == std::string_view::npos ? 0 : semicolon + 1);
    if (semicolon == std::string_view::npos || semicolon <= start) return {};
    field = std::string(answer.substr(start, semicolon - start));
    start = semicolon + 1;
  }
  return field;
}

// The block keeps its tag and runs to the end of the answer, whatever follows it.
std::string ExtractChordBlockFromAnswer(std::string_view answer) {
  if (answer.find(kOk) == std::string_view::npos) return {};
  const size_t tag = answer.find(kChordBlockTag);
  return tag == std::string_view::npos ? std::string() : std::string(answer.substr(tag));
}

// Chords are always requested, tempo and key only on demand. The text travels as the single form
// field "params", with its entries parted by bars.
std::string AnalysisParameters(const std::string& customerCode, bool tempo, bool key) {
  std::string text = "codice_cliente:" + customerCode + "|password:" + Settings().ChordAnalysisPassword + "|chords:1";
  if (tempo) text += "|bpm:1";
  if (key) text += "|key:1";
  return text;
}

// With no service configured the result is empty, which CurlExec answers with an empty string
// before it reads the file.
std::string AnalysisUrl() {
  const std::string& service = Settings().OnlineAddresses.ChordAnalysis;
  return service.empty() ? std::string() : service + "/mt050.php?go";
}

// filePart has the form "name=path" and is split at the first equals sign, so a path may contain
// more of them: "file=/a=b.mp3" gives the path "/a=b.mp3".
std::string CurlExec(const std::string& filePart, const std::string& parameters, const std::string& url) {
  const size_t equals = filePart.find('=');
  // The parameters carry the account code and the service's password: https only.
  if (url.empty() || equals == std::string::npos || !net::SecureOrLoopback(url)) return {};
  const std::string name = filePart.substr(0, equals), path = filePart.substr(equals + 1);
  const auto read = os::ReadInputFile(path, size_t(kMaxUpload));
  if (!read) return {};
  const std::string& content = *read;
  const std::string boundary = Boundary();
  // Only the last part of the path is sent as the file name, not the folders.
  const size_t slash = path.find_last_of('/');
  const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
  net::Request request;
  request.method = "POST";
  request.url = url;
  request.headers = {"Content-Type: multipart/form-data; boundary=" + boundary};
  // In each part an empty line separates the headers from the content, and the two dashes after
  // the last boundary end the form. The song is copied whole into the body, so both copies are in
  // memory during the request.
  request.body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"params\"\r\n\r\n" + parameters +
                 "\r\n--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + Quoted(name) +
                 "\"; filename=\"" + Quoted(fileName) + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" +
                 content + "\r\n--" + boundary + "--\r\n";
  request.maxBodyBytes = 16 * 1024 * 1024;
  const net::Response response = net::Perform(request);
  return response.ok ? response.body : std::string();
}

}  // namespace tb
