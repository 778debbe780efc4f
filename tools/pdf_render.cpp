#include "tools/pdf_render.h"

#include <ghostscript/iapi.h>
#include <ghostscript/gserrors.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace tb::pdf {
namespace {

// The resolution of a rendered page: a page of A4 comes out about 800 x 1120 pixels.

int GSDLLCALL NoInput(void*, char*, int) { return 0; }

int GSDLLCALL CollectOutput(void* handle, const char* text, int length) {
  static_cast<std::string*>(handle)->append(text, static_cast<size_t>(length));
  return length;
}

int GSDLLCALL DropOutput(void*, const char*, int length) { return length; }

// Runs one Ghostscript with these arguments (the program name first); what it prints goes
// into output. 0 on success.
int RunGhostscript(const std::vector<std::string>& args, std::string& output) {
  void* instance = nullptr;
  if (gsapi_new_instance(&instance, &output) < 0) return -1;
  gsapi_set_stdio(instance, NoInput, CollectOutput, DropOutput);
  gsapi_set_arg_encoding(instance, GS_ARG_ENCODING_UTF8);
  std::vector<char*> argv;
  argv.reserve(args.size());
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  int code = gsapi_init_with_args(instance, static_cast<int>(argv.size()), argv.data());
  const int exitCode = gsapi_exit(instance);
  if (code == 0 || code == gs_error_Quit) code = exitCode;
  gsapi_delete_instance(instance);
  return code;
}

// A name Ghostscript takes as a file whatever its first character.
std::string FileArgument(const std::string& path) { return path.starts_with('-') ? "./" + path : path; }

// Ghostscript reads "%d" in an output name as the page number.
std::string LiteralOutputName(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%') out += '%';
    out += c;
  }
  return out;
}

}  // namespace

bool RenderPageToJpeg(const std::string& pdf, const std::string& picture, int32_t page, int32_t dpi) {
  if (page < 1) return false;
  std::error_code ec;
  std::filesystem::remove(picture, ec);
  const std::string number = std::to_string(page);
  std::string output;
  const int code = RunGhostscript({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET",
                                   "-sDEVICE=jpeg", "-dJPEGQ=92", "-r" + std::to_string(dpi),
                                   "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4",
                                   "-dFirstPage=" + number, "-dLastPage=" + number,
                                   "-sOutputFile=" + LiteralOutputName(picture), FileArgument(pdf)},
                                  output);
  return code == 0 && std::filesystem::is_regular_file(picture, ec) &&
         std::filesystem::file_size(picture, ec) > 0;
}

std::optional<std::string> PageCountOutput(const std::string& pdf) {
  // The name reaches PostScript as a string value of its own, never inside program text.
  std::string output;
  const int code = RunGhostscript({"gs", "-dSAFER", "-dQUIET", "-dNODISPLAY", "-dBATCH", "-dNOPAUSE",
                                   "--permit-file-read=" + pdf, "-sPDFFile=" + pdf, "-c",
                                   "PDFFile (r) file runpdfbegin pdfpagecount = quit"},
                                  output);
  if (code != 0) return std::nullopt;
  return output;
}

}  // namespace tb::pdf
