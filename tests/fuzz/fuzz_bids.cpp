// The login and open-bids page as the server may send it: at most ten bids are listed, each with
// its expiry, whatever the page holds.
#include <cstdlib>

#include "account/flight_type.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fw::fuzz::FuzzApp f;
    f.app.ctl("txtUSERNAME").text = "demo";
    f.app.ctl("txtPSWRD").text = "demo";
    f.t.p.webPages.reply("http://sv.test/Operations/flightwire/main.asp",
                         {std::string(reinterpret_cast<const char*>(data), size)});
    fw::account::FetchOpenBids(f.app);
    if (f.app.bids.count < 0 || f.app.bids.count > 10) std::abort();
    fw::account::cmbOpenBids_Click(f.app);
    return 0;
}
