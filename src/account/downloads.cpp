#include "account/downloads.h"

namespace fw::account {

// Not built yet: no file is fetched and no start-up sound candidate is listed.
void GetAllFiles(App&) {}

}  // namespace fw::account
