#include "platform/net/tcp_server.h"

#include "platform/os/program_library.h"

namespace tb::net {

using CreateServer = TcpServer*();

std::unique_ptr<TcpServer> CreateTcpServer(std::string* error) {
  // Called on the UI thread only. A mapped library stays mapped; a missing one is looked for
  // again at the next server.
  static std::unique_ptr<os::SharedLibrary> library;
  static CreateServer* create = nullptr;
  if (!create) {
    library = os::OpenProgramLibrary(kNetworkLibraryFile);
    if (!library->Find(create, kNetworkLibraryEntry)) {
      if (error) *error = "The network library cannot be loaded: " + library->Error();
      return nullptr;
    }
  }
  return std::unique_ptr<TcpServer>(create());
}

}  // namespace tb::net
