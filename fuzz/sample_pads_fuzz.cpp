// The sample pads' banks as the sampler reads them from the SAMPLES table of the working
// database: rows of any stored types (the bank to read, then rows of Bank, Chan, Vol and
// Perc, each its storage class and its bytes). A bank read gives pads of a volume the byte
// can hold, and its pads saved and read again are the same pads.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sampler/sample_pads.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/settings_support.h"
#include "platform/dao/database.h"
#include "songdb/database_path.h"

namespace {

tb::dao::Value TakeValue(std::string_view& input) {
  switch (tb::fuzz::Take<uint8_t>(input) % 5) {
    case 0: return {};
    case 1: return int64_t{tb::fuzz::Take<int16_t>(input)};
    case 2: return tb::fuzz::Take<double>(input);
    case 3: return tb::fuzz::TakeUntilNul(input);
    default: return tb::dao::Value::Blob(tb::fuzz::TakeUntilNul(input));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tb::fuzz::UseScratchFolders();
  const std::string path = tb::GetDatabasePath(true);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  tb::dao::Database::Create(path)->Execute("CREATE TABLE SAMPLES (Bank INTEGER, Chan INTEGER, Vol INTEGER, Perc TEXT(255))");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::shared_ptr<tb::dao::Database> db = tb::dao::Database::Open(tb::GetDatabasePath(true));
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto bank = static_cast<uint8_t>(tb::fuzz::Take<uint8_t>(input) % 12);
  // The rows go in as one transaction: a journal made and removed for every row would cost
  // more than the reading.
  db->ExecuteScript("BEGIN");
  db->Execute("DELETE FROM SAMPLES");
  for (int row = 0; row < 24 && !input.empty(); ++row) {
    std::vector<tb::dao::Value> values;
    for (int column = 0; column < 4; ++column) values.push_back(TakeValue(input));
    db->Execute("INSERT INTO SAMPLES (Bank, Chan, Vol, Perc) VALUES (?1, ?2, ?3, ?4)", values);
  }
  db->ExecuteScript("COMMIT");
  if (!tb::LoadSampleBank(bank)) return 0;
  const auto once = tb::SamplePads();
  for (int pad = 1; pad <= tb::kSamplePads; ++pad) {
    TB_FUZZ_CHECK(once[size_t(pad)].Volume <= 255 - 101);
    TB_FUZZ_CHECK(tb::SaveSamplePad(bank, uint8_t(pad)));
  }
  TB_FUZZ_CHECK(tb::LoadSampleBank(bank));
  TB_FUZZ_CHECK(tb::SamplePads() == once);
  return 0;
}
