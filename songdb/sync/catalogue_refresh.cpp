#include "songdb/sync/catalogue_refresh.h"

#include <filesystem>

#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/transfer_limits.h"
#include "core/waiting_view.h"
#include "platform/dao/dao_value.h"
#include "platform/net/http_client.h"
#include "platform/os/input_file.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "songdb/sync/catalogue_data.h"

namespace tb {
namespace {

constexpr long kCatalogueDeadlineMs = 10L * 60 * 1000;

bool DownloadCatalogueFile(const CatalogueRefreshHooks& hooks) {
  const std::string path = CatalogueFilePath(), partial = path + ".part";
  net::Request request;
  request.url = Settings().OnlineAddresses.VendorInfoHost + "/admin/temp/catalogue.csv";
  request.stop = hooks.stop;
  request.pump = hooks.pump;
  // Bounded in size and time on the file as in memory: a server that sends too much or
  // trickles is given up, and what it sent goes.
  request.maxBodyBytes = int64_t{kMaxCatalogueBytes};
  request.totalTimeoutMs = kCatalogueDeadlineMs;
  const TransferLimits& limits = CurrentTransferLimits();
  request.lowSpeedBytesPerSec = limits.HttpLowSpeedLimit;
  request.lowSpeedSeconds = limits.HttpLowSpeedTime;
  request.progress = [](int64_t received, int64_t total) {
    if (total > 0)
      ShowWaiting("Download song catalogue " + std::to_string(received * 100 / total) + " %",
                  Tx("please_wait", "Please wait..."), 0, false);
    return true;
  };
  const net::Response r = net::PerformToFile(request, partial);
  std::error_code ec;
  if (!r.ok) {
    std::filesystem::remove(partial, ec);
    if (!r.stopped)
      DialogBox().QueryEx(nullptr,
                          "Download Failed Error / NO INTERNET ACTIVE CONNECTION :" +
                              std::to_string(r.status ? r.status : -1),
                          "", DialogBox().OKOnly(), 0, false);
    return false;
  }
  std::filesystem::rename(partial, path, ec);
  return !ec;
}

}  // namespace

std::string CatalogueFilePath() { return os::ProgramDataFolder() + "/catalogue.csv"; }
std::string CatalogueDatabasePath() { return os::ProgramDataFolder() + "/catalog.mdb"; }

bool Leggi_catalogo(const CatalogueRefreshHooks& hooks) {
  if (!DownloadCatalogueFile(hooks)) return false;
  const std::string wait = Tx("database_opening", "Database opening in progress. Wait for the operation to complete");
  ShowWaiting("Creating database indexs 100%", wait, 0, false);
  int error = 0;
  const std::optional<std::string> bytes = os::ReadInputFile(CatalogueFilePath(), kMaxCatalogueBytes);
  const auto rows = bytes ? ParseCatalogueFile(*bytes) : std::nullopt;
  if (!rows) {
    error = bytes ? 13 : 53;  // a type mismatch; a missing file
  } else {
    try {
      RebuildCatalogue(CatalogueDatabasePath(), *rows);
    } catch (const dao::DaoError& e) {
      error = e.number;
    } catch (const std::filesystem::filesystem_error&) {
      error = 75;  // a path or file access error
    }
  }
  if (error != 0) {
    DialogBox().QueryEx(nullptr, Tx("catalogue_not_found", "Catalogue not found"), "Error #" + std::to_string(error),
                        DialogBox().OKOnly(), 0, false);
    return false;
  }
  ShowWaiting("Download online catalogue 100 %", wait, 0, false);
  return true;
}

}  // namespace tb
