// A language file, as start-up reads it into the interface texts. A file that reads must
// read the same again once written line by line with FormatLanguageLine.
#include <iostream>
#include <string>
#include <string_view>

#include "core/interface_texts.h"
#include "fuzz/fuzz_support.h"
#include "texts/language_file.h"
#include "texts/language_loading.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::cerr.rdbuf(nullptr);  // the reason a file is refused, written for every input
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const tb::LanguageFile file = tb::ParseLanguageFile(content);
  if (file.ok()) {
    std::string written;
    for (const auto& [slot, text] : file.texts) written += tb::FormatLanguageLine(slot, text) + "\r\n";
    const tb::LanguageFile again = tb::ParseLanguageFile(written);
    TB_FUZZ_CHECK(again.ok());
    TB_FUZZ_CHECK(again.texts == file.texts);
  }
  static const std::string path = tb::fuzz::ScratchPath("xx.lang");
  tb::fuzz::WriteFile(path, data, size);
  tb::InterfaceTexts().reset();
  TB_FUZZ_CHECK(tb::WriteLanguageFileToTable(path) == file.ok());
  return 0;
}
