#include "account/send_interval.h"

namespace fw::account {

void GetSendDataInterval(App&) {}

void Timer2_Timer(App&) {}

}  // namespace fw::account
