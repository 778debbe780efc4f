/*
 * Holds the program's one changeable address set, empty when first created.
 */
#include "settings/web_addresses.h"

namespace tb {

WebAddressSettings& WebAddresses() {
  static WebAddressSettings addresses;
  return addresses;
}

}  // namespace tb
