#include "songs/pdf_pages.h"

#include <ghostscript/iapi.h>
#include <ghostscript/gserrors.h>

#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/os/shared_library.h"

namespace tb {
namespace {

// The resolution of a rendered page: a page of A4 comes out about 800 x 1120 pixels.
constexpr int kDotsPerInch = 96;

int GSDLLCALL NoInput(void*, char*, int) { return 0; }

int GSDLLCALL CollectOutput(void* handle, const char* text, int length) {
  static_cast<std::string*>(handle)->append(text, static_cast<size_t>(length));
  return length;
}

int GSDLLCALL DropOutput(void*, const char*, int length) { return length; }

// Ghostscript's library and the many under it are mapped at the first PDF page read, not
// at the program's start. Null when it cannot be loaded.
struct Ghostscript {
  decltype(&::gsapi_new_instance) new_instance = nullptr;
  decltype(&::gsapi_set_stdio) set_stdio = nullptr;
  decltype(&::gsapi_set_arg_encoding) set_arg_encoding = nullptr;
  decltype(&::gsapi_init_with_args) init_with_args = nullptr;
  decltype(&::gsapi_exit) exit = nullptr;
  decltype(&::gsapi_delete_instance) delete_instance = nullptr;
};

const Ghostscript* LoadGhostscript() {
  static const Ghostscript* loaded = [] () -> const Ghostscript* {
    static os::SharedLibrary gs(TB_GHOSTSCRIPT_SONAME);
    static Ghostscript api;
    const bool found = gs.Find(api.new_instance, "gsapi_new_instance") && gs.Find(api.set_stdio, "gsapi_set_stdio") &&
                       gs.Find(api.set_arg_encoding, "gsapi_set_arg_encoding") &&
                       gs.Find(api.init_with_args, "gsapi_init_with_args") && gs.Find(api.exit, "gsapi_exit") &&
                       gs.Find(api.delete_instance, "gsapi_delete_instance");
    return found ? &api : nullptr;
  }();
  return loaded;
}

// Runs one Ghostscript with these arguments (the program name first); what it prints goes
// into output. 0 on success.
int RunGhostscript(const std::vector<std::string>& args, std::string& output) {
  const Ghostscript* gs = LoadGhostscript();
  if (!gs) return -1;
  void* instance = nullptr;
  if (gs->new_instance(&instance, &output) < 0) return -1;
  gs->set_stdio(instance, NoInput, CollectOutput, DropOutput);
  gs->set_arg_encoding(instance, GS_ARG_ENCODING_UTF8);
  std::vector<char*> argv;
  argv.reserve(args.size());
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  int code = gs->init_with_args(instance, static_cast<int>(argv.size()), argv.data());
  const int exitCode = gs->exit(instance);
  if (code == 0 || code == gs_error_Quit) code = exitCode;
  gs->delete_instance(instance);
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

bool RenderPdfPageToJpeg(const std::string& pdf, const std::string& picture, int32_t page) {
  if (page < 1) return false;
  std::error_code ec;
  std::filesystem::remove(picture, ec);
  const std::string number = std::to_string(page);
  std::string output;
  const int code = RunGhostscript({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET",
                                   "-sDEVICE=jpeg", "-dJPEGQ=92", "-r" + std::to_string(kDotsPerInch),
                                   "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4",
                                   "-dFirstPage=" + number, "-dLastPage=" + number,
                                   "-sOutputFile=" + LiteralOutputName(picture), FileArgument(pdf)},
                                  output);
  return code == 0 && std::filesystem::is_regular_file(picture, ec) &&
         std::filesystem::file_size(picture, ec) > 0;
}

int32_t GetPdfPageCount(const std::string& pdf) {
  // The name reaches PostScript as a string value of its own, never inside program text.
  std::string output;
  const int code = RunGhostscript({"gs", "-dSAFER", "-dQUIET", "-dNODISPLAY", "-dBATCH", "-dNOPAUSE",
                                   "--permit-file-read=" + pdf, "-sPDFFile=" + pdf, "-c",
                                   "PDFFile (r) file runpdfbegin pdfpagecount = quit"},
                                  output);
  if (code != 0) return -1;
  const size_t start = output.find_first_of("0123456789");
  if (start == std::string::npos) return -1;
  int32_t count = -1;
  const auto [end, error] = std::from_chars(output.data() + start, output.data() + output.size(), count);
  (void)end;
  return error == std::errc{} && count > 0 ? count : -1;
}

}  // namespace tb
