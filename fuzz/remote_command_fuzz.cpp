// What a remote control client sends, cut into lines and read as commands. A line never
// outgrows its bound, a chat text is plain UTF-8 within its length, and a number is in range.
#include <string>
#include <string_view>
#include <vector>

#include "core/cp1252.h"
#include "fuzz/fuzz_support.h"
#include "remote/remote_command.h"

namespace {

using tb::remote::RemoteCommandKind;

void Check(const std::string& line) {
  TB_FUZZ_CHECK(line.size() <= tb::remote::RemoteLineReader::kMaxLineBytes);
  const tb::remote::RemoteCommand command = tb::remote::ParseRemoteCommand(line);
  switch (command.kind) {
    case RemoteCommandKind::Chat:
      TB_FUZZ_CHECK(tb::IsValidUtf8(command.text));
      TB_FUZZ_CHECK(tb::Utf8Length(command.text) <= tb::remote::kMaxChatChars);
      for (char c : command.text) TB_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
      break;
    case RemoteCommandKind::SendListPages:
      TB_FUZZ_CHECK((command.number >= 1 && command.number <= 43) || command.number == 99);
      break;
    case RemoteCommandKind::OpenList:
      TB_FUZZ_CHECK(command.number >= 1 && command.number <= 43);
      break;
    default:
      TB_FUZZ_CHECK(command.number >= 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first byte cuts the input into two arrivals.
  const size_t cut = size ? static_cast<uint8_t>(input[0]) % (size + 1) : 0;
  tb::remote::RemoteLineReader reader;
  std::vector<std::string> lines;
  bool open = reader.Feed(input.substr(0, cut), lines);
  if (open) open = reader.Feed(input.substr(cut), lines);
  for (const std::string& line : lines) Check(line);
  if (open && reader.HasPartial()) Check(reader.TakePartial());
  return 0;
}
