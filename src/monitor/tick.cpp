#include "monitor/tick.h"

#include "account/send_interval.h"

namespace fw::monitor {

void Timer1_Timer(App&) {}

void ChkStatusChg(App&, const std::string&) {}

void WireTimers(App& app) {
    app.svc.timer1.setHandler([&app] { Timer1_Timer(app); });
    app.svc.timer2.setHandler([&app] { account::Timer2_Timer(app); });
}

}  // namespace fw::monitor
