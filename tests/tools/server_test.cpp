// The stand-in server, run in-process on a free loopback port with a fresh data folder. Its pages
// are read with the client's own extraction service, so a page that the client would misread
// fails here.
#include "server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "account/flight_type.h"
#include "airports.h"
#include "simdata/extraction.h"
#include "test_platform.h"

namespace fs = std::filesystem;
using namespace fw::standin;

namespace {

// What came back on a raw connection: the bytes, and whether the server closed it.
struct RawReply {
    std::string bytes;
    bool closed = false;
};

// Opens a blocking TCP socket to the loopback address on the given port and returns its
// descriptor. When connect fails, the socket is closed first and -1 comes back.
int Connect(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The port comes from StandinServer::start, so it fits in 16 bits. htons puts it in network
    // byte order.
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(s);
        // RawExchange turns -1 into an empty reply with closed false, so a failed connect shows up
        // as a failed expectation rather than a crash.
        return -1;
    }
    return s;
}

// Reads until the peer closes, or until no byte has come for quietMs.
RawReply ReadAll(int s, int quietMs) {
    // Starts empty and not closed. Each return path below fills in only what it saw.
    RawReply r;
    while (true) {
        // Each round polls afresh, so quietMs bounds the gap between chunks, not the whole read. A
        // reply that keeps trickling in keeps the loop going.
        pollfd p{s, POLLIN, 0};
        // A timeout (0) or a poll error (negative) ends the read with closed still false. This is
        // how a held connection reads: no bytes, still open.
        if (::poll(&p, 1, quietMs) <= 0) return r;
        char buf[4096];
        // Takes whatever has arrived, up to 4096 bytes per round. A larger reply, such as the
        // oversize one, is gathered over many rounds.
        const ssize_t n = ::recv(s, buf, sizeof buf, 0);
        // Zero is an orderly close. A negative result, for example from a connection reset, also
        // counts as closed. So the reset switch reads as closed with no bytes.
        if (n <= 0) {
            r.closed = true;
            return r;
        }
        // The size is cast to size_t only after the n <= 0 case has returned.
        r.bytes.append(buf, static_cast<size_t>(n));
    }
}

// One request on a fresh connection: the whole request goes out in a single send, the reply is
// read with ReadAll, and the socket is closed. MSG_NOSIGNAL keeps a send to a peer that already
// closed from raising SIGPIPE in the test process. The 10 s default quiet gap leaves room for the
// delay switch.
RawReply RawExchange(int port, const std::string& request, int quietMs = 10000) {
    const int s = Connect(port);
    // A failed connect gives bytes "" and closed false.
    if (s < 0) return {};
    ::send(s, request.data(), request.size(), MSG_NOSIGNAL);
    RawReply r = ReadAll(s, quietMs);
    ::close(s);
    return r;
}

// The target is put in byte for byte, so tests can send raw spaces, "../" or odd escapes for the
// server to judge. With Connection: close, a normal reply ends with the server closing, and
// ReadAll returns without waiting out quietMs.
std::string RawGet(const std::string& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

// Percent-encodes every byte except letters, digits and - . _ ~. For example, "Ground Time"
// becomes "Ground%20Time" and the byte 0xB0 becomes "%B0".
std::string Encode(const std::string& v) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Iterating as unsigned char keeps bytes above 127 non-negative. That makes them valid for
    // isalnum and for the shifts below.
    for (unsigned char c : v) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High nibble first, then low. For 0xB0, c >> 4 is 11 ('B') and c & 15 is 0 ('0').
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A report as the client builds it: every key in order, then the credentials.
Pairs GoodReport() {
    // Each call builds a fresh list, so With and Without can edit one case's copy without touching
    // another's. Values are raw bytes here and are encoded only by ReportTarget.
    return {{"AA", "1234"},
            {"AB", "BID"},
            {"AC", "35000"},
            {"AD", "090"},
            {"AE", "450"},
            {"AF", "KJFK"},
            {"AG", "EGLL"},
            {"AH", "1"},
            {"BA", "False"},
            {"BB", "2.5"},
            {"BC", "True"},
            {"BD", "1"},
            {"BE", "2"},
            {"BF", "N40\xB0 38. 23.20"},  // Windows-1252 degree sign; apostrophes became full stops
            {"BG", "W73\xB0 46. 43.30"},
            {"BH", "Boeing 747-400 Skyvale"},
            {"CA", "True"},
            {"CB", "True"},
            {"CC", "12.4"},
            {"CD", "SKYVALE 101"},
            {"CE", "35000"},
            {"CF", "Center"},
            {"CG", "132.45"},
            {"CH", "Cleared to EGLL"},
            {"DA", "CRUISE"},
            {"DB", "NANTU"},
            {"DC", "IFR"},
            {"DD", "ON"},
            {"DE", "OFF"},
            {"DF", "2.00"},
            {"DG", "14:22"},
            {"DH", "101"},
            {"EA", "Skyvale"},
            {"EB", "None"},
            {"EC", "None"},
            {"ED", "Ground Time Remaining: 27.8 mins"},
            {"USERNAME", "demo"},
            {"PSWRD", "demo"}};
}

// Builds "/applet/dr.asp", putting '?' before the first pair and '&' before each later one. For
// example, {{"AA","1234"},{"AB","BID"}} gives "/applet/dr.asp?AA=1234&AB=BID". Keys are never
// encoded. With encode false, values go out raw, spaces and the 0xB0 byte included.
std::string ReportTarget(const Pairs& pairs, bool encode = true) {
    std::string t = "/applet/dr.asp";
    for (size_t i = 0; i < pairs.size(); ++i) {
        t += (i == 0 ? "?" : "&") + pairs[i].first + "=" + (encode ? Encode(pairs[i].second) : pairs[i].second);
    }
    return t;
}

// Takes the list by value, so the caller's copy stays as it was. Every pair with that key is
// removed; an absent key changes nothing.
Pairs Without(Pairs p, const std::string& key) {
    std::erase_if(p, [&](const auto& kv) { return kv.first == key; });
    return p;
}

// Replaces the value of every pair with that key. An absent key is not added, so this can only
// change values, never add keys.
Pairs With(Pairs p, const std::string& key, const std::string& value) {
    for (auto& kv : p) {
        if (kv.first == key) kv.second = value;
    }
    return p;
}

// Rows of the reports table as text, one map per row.
std::vector<std::map<std::string, std::string>> DbRows(const fs::path& db) {
    // Opens the database read-only, so reading it cannot change what the server filed. If the open
    // fails, the result is empty.
    std::vector<std::map<std::string, std::string>> rows;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.string().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
    sqlite3_stmt* st = nullptr;
    // Ordering by id makes rows[0] the first report filed. If preparation fails, st stays null and
    // the loop below is skipped.
    sqlite3_prepare_v2(h, "SELECT * FROM reports ORDER BY id", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::map<std::string, std::string> row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const auto* v = sqlite3_column_text(st, c);
            // An SQL NULL becomes the text "<null>". This is how a key the client left out, such
            // as CD, is told apart from an empty value.
            row[sqlite3_column_name(st, c)] = v ? reinterpret_cast<const char*>(v) : "<null>";
        }
        rows.push_back(row);
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return rows;
}

class StandinServerTest : public ::testing::Test {
protected:
    // Each test gets its own folder under the system temp folder. Its name joins a random number
    // and the process id, so concurrent runs do not share data.
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("fw-standin-" + std::to_string(rd()) + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    // The server object is destroyed before its data folder is removed.
    void TearDown() override {
        server.reset();
        fs::remove_all(dir);
    }
    // Port 0 asks the system for a free port, and start returns the one actually bound, which get
    // and RawExchange then use. dataDir is always overwritten with the test's folder. A test may
    // reset server and call start again to restart on the same data.
    void start(SiteOptions site = {}) {
        ServerOptions o;
        o.port = 0;
        o.site = std::move(site);
        o.site.dataDir = dir;
        server = std::make_unique<StandinServer>(o);
        port = server->start();
    }

    // Uses a new httplib client per call with a 20 s read timeout. The Result converts to false
    // when no reply came.
    httplib::Result get(const std::string& target) {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(20);
        return c.Get(target.c_str());
    }
    // Records a failure naming the target when there is no reply or the status is not 200, but
    // does not stop the test. With no reply at all it returns "".
    std::string body(const std::string& target) {
        auto r = get(target);
        EXPECT_TRUE(r) << target;
        if (!r) return {};
        EXPECT_EQ(r->status, 200) << target;
        return r->body;
    }
    // Returns the control page's text. After a change it lists every switch, as the reset case at
    // the end shows.
    std::string control(const std::string& query) { return body("/control?" + query); }

    // Reads requests.log fresh on each call. A missing file gives an empty list. Binary mode keeps
    // the bytes exactly as the server wrote them.
    std::vector<std::string> logLines() {
        std::ifstream in(dir / "requests.log", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // Waits for the log to show a line holding `needle` (the server logs before it replies,
    // but a held connection never replies).
    bool logShows(const std::string& needle) {
        // Up to 500 rounds 10 ms apart, roughly five seconds plus read time, before giving up.
        for (int i = 0; i < 500; ++i) {
            for (const auto& l : logLines()) {
                if (l.find(needle) != std::string::npos) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The client's own reading of a page: its extraction service over the working texts.
    std::string extract(const std::string& page, const std::string& s1, const std::string& s2, const std::string& s3) {
        // The same page goes into all three working texts, so the extraction finds it whichever of
        // them it reads. The result is what ExtractBetween returns; in these tests, an empty
        // string means the client found nothing.
        t.app.wt.txtResults = t.app.wt.txtTop10Movies = t.app.wt.txtWeatherInfo = page;
        return fw::simdata::ExtractBetween(t.app, s1, s2, s3);
    }

    // A fresh folder per test, created in SetUp and removed in TearDown.
    fs::path dir;
    std::unique_ptr<StandinServer> server;
    // Zero until start returns the bound port.
    int port = 0;
    fw::test::TestApp t;
};

// ---------------------------------------------------------------------------------------------
// The airline's pages

TEST_F(StandinServerTest, LoginPageShowsThePilotNumberOnlyForAGoodLogin) {
    start();
    struct Case {
        const char* query;
        // Username case does not matter but password case does. "demo"/"DEMO" is refused while
        // "DEMO"/"demo" is accepted.
        const char* number;  // "" : no pilot number on the page
    } cases[] = {
        {"username=demo&pswrd=demo", "1234"},       {"username=DEMO&pswrd=demo", "1234"},
        {"username=demo&pswrd=DEMO", ""},           {"username=demo&pswrd=wrong", ""},
        {"username=nobody&pswrd=demo", ""},         {"username=demo", ""},
        {"username=svadmin&pswrd=svadmin", "1000"},
    };
    for (const auto& c : cases) {
        const std::string page = body(std::string("/Operations/flightwire/main.asp?") + c.query);
        // The pilot number sits between this marker and the next "</b>". Only an accepted login
        // shows the marker.
        const auto pos = page.find(">Pilot Number: <b>");
        if (*c.number == 0) {
            EXPECT_EQ(pos, std::string::npos) << c.query;
        } else {
            ASSERT_NE(pos, std::string::npos) << c.query;
            // Skips past the marker; for "1234", the substring runs from here up to the following
            // "</b>".
            const auto start = pos + std::string(">Pilot Number: <b>").size();
            EXPECT_EQ(page.substr(start, page.find("</b>", start) - start), c.number) << c.query;
        }
    }
}

TEST_F(StandinServerTest, OpenBidsAreReadByTheClientsBidParser) {
    start();
    // Replies registered here stand in for fetches by address, so FetchOpenBids reads the page the
    // standin server just produced.
    auto& http = t.p.webPages;
    t.app.ctl("txtUSERNAME").text = "demo";
    t.app.ctl("txtPSWRD").text = "demo";

    // The canned reply is the standin's real login page for demo, so the client's own bid parser
    // is what reads it.
    http.reply("http://sv.test/Operations/flightwire/main.asp",
               {body("/Operations/flightwire/main.asp?username=demo&pswrd=demo")});
    fw::account::FetchOpenBids(t.app);
    ASSERT_EQ(t.app.bids.count, 3);
    EXPECT_EQ(t.app.bids.entries[0].substr(0, 25), "SV0101 KJFK-EGLL=Expires ");
    EXPECT_EQ(t.app.bids.entries[1].substr(0, 25), "SV0233 EGLL-LFPG=Expires ");
    EXPECT_EQ(t.app.bids.entries[2].substr(0, 25), "SV0415 LFPG-KJFK=Expires ");
    // The length check shows each entry ends right after a ten-character date: 25 characters of
    // prefix plus "12/31/2026".
    EXPECT_EQ(t.app.bids.entries[0].size(), std::string("SV0101 KJFK-EGLL=Expires 12/31/2026").size());

    // A pilot without bids: the block is there, without rows.
    http.reply("http://sv.test/Operations/flightwire/main.asp",
               {body("/Operations/flightwire/main.asp?username=nobids&pswrd=nobids")});
    // The second reply replaces the first for the same address, so this fetch sees the pilot
    // without bids.
    fw::account::FetchOpenBids(t.app);
    EXPECT_EQ(t.app.bids.count, 0);
    EXPECT_EQ(t.app.ctl("txtSelOpenBid").text,
              "You currently don't have any open bids. So only non BID flts are allowed.");
}

TEST_F(StandinServerTest, SeedFileGivesPilotsAndBids) {
    // Seed lines read name|password|number|bids. Bids are separated by ';', and each is split at
    // its last '=' with spaces trimmed. "R=1=07/04/2026" gives route "R=1" expiring "07/04/2026",
    // and " R2 = Sunday" gives "R2" and "Sunday". The comment line and the line without fields add
    // no pilot.
    std::ofstream(dir / "pilots.txt") << "# comment\n"
                                         "ann|pw 1|0077|R=1=07/04/2026; R2 = Sunday\n"
                                         "broken line\n";
    start();
    // The password holds a space, so the login query sends it as %20.
    const std::string page = body("/Operations/flightwire/main.asp?username=ann&pswrd=pw%201");
    EXPECT_NE(page.find(">Pilot Number: <b>0077</b>"), std::string::npos);
    EXPECT_NE(page.find("Route ID:</b> R=1 <b>Expires</b> 07/04/2026</td></tr>"), std::string::npos);
    EXPECT_NE(page.find("Route ID:</b> R2 <b>Expires</b> Sunday</td></tr>"), std::string::npos);
    // One pilot, so a seed file that already exists is used as it is and no default pilots are
    // added.
    EXPECT_EQ(server->site().roster().pilots().size(), 1u);
}

TEST_F(StandinServerTest, DefaultSeedIsWrittenWithTheDemoPilotAndAnAdministrator) {
    start();
    ASSERT_TRUE(fs::exists(dir / "pilots.txt"));
    ASSERT_TRUE(fs::is_directory(dir / "downloads"));
    const Pilot* demo = server->site().roster().check("demo", "demo");
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->number, "1234");
    EXPECT_EQ(demo->bids.size(), 3u);
    // One of the client's administrator user names.
    EXPECT_NE(server->site().roster().find("SVADMIN"), nullptr);
}

TEST_F(StandinServerTest, SendIntervalAndVersionComeFromTheCommandLineAndTheControlPage) {
    SiteOptions o;
    o.sendIntervalMinutes = 3;
    o.version = "2.05";
    start(o);
    // Reads both values back through the client's own extraction: the send interval between
    // "SENDINT" ":" and "</font>", and the version between "VERSION" ":" and "</td>".
    const auto read = [&] {
        const std::string page = body("/Admin/flw.asp");
        return std::pair{extract(page, "SENDINT", ":", "</font>"), extract(page, "VERSION", ":", "</td>")};
    };
    EXPECT_EQ(read(), (std::pair<std::string, std::string>{"3", "2.05"}));
    // Both values change on the running server without a restart.
    control("send_interval=7&version=2.10");
    EXPECT_EQ(read(), (std::pair<std::string, std::string>{"7", "2.10"}));
    auto r = get("/admin/FLW.ASP");  // the airline's server ignores case in paths
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
}

// ---------------------------------------------------------------------------------------------
// Position reports

TEST_F(StandinServerTest, GoodReportIsFiledWithEveryKeyTheTimeAndTheRawQuery) {
    start();
    const std::string target = ReportTarget(GoodReport());
    // An accepted report is one whose page holds kReportAccepted. Every report test below judges
    // acceptance by this marker alone.
    EXPECT_NE(body(target).find(kReportAccepted), std::string::npos);

    const auto rows = DbRows(dir / "flightwire.db");
    ASSERT_EQ(rows.size(), 1u);
    const auto& row = rows[0];
    for (const auto& [k, v] : GoodReport()) {
        // The credentials are not compared column by column with the report keys.
        if (k == "USERNAME" || k == "PSWRD") continue;
        // BF and BG were sent as Windows-1252 bytes, so they are checked below in their stored
        // UTF-8 form.
        if (k == "BF" || k == "BG") continue;
        EXPECT_EQ(row.at(k), v) << k;
    }
    // The single byte 0xB0 is stored as U+00B0, the two bytes C2 B0.
    EXPECT_EQ(row.at("BF"), "N40\u00B0 38. 23.20");  // held as UTF-8
    EXPECT_EQ(row.at("username"), "demo");
    EXPECT_EQ(row.at("pilot_number"), "1234");
    // raw_query holds the query exactly as encoded by ReportTarget, without the path and the '?'.
    EXPECT_EQ(row.at("raw_query"), target.substr(target.find('?') + 1));
    EXPECT_EQ(row.at("received_utc").size(), 19u);
    // received_epoch must lie within 120 s of the test's own clock.
    EXPECT_NEAR(std::stod(row.at("received_epoch")), static_cast<double>(std::time(nullptr)), 120);
}

TEST_F(StandinServerTest, RawUnencodedReportOfAnOlderClientIsFiled) {
    start();
    const Pairs report = Without(GoodReport(), "CD");  // no callsign: the client leaves the key out
    // Sent on a raw connection so the unencoded spaces, ':' and 0xB0 bytes reach the server
    // exactly as built.
    const RawReply r = RawExchange(port, RawGet(ReportTarget(report, false)));
    EXPECT_EQ(r.bytes.substr(0, 15), "HTTP/1.1 200 OK");
    EXPECT_NE(r.bytes.find(kReportAccepted), std::string::npos);
    const auto rows = DbRows(dir / "flightwire.db");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("ED"), "Ground Time Remaining: 27.8 mins");
    EXPECT_EQ(rows[0].at("BH"), "Boeing 747-400 Skyvale");
    EXPECT_EQ(rows[0].at("BG"), "W73\u00B0 46. 43.30");
    // The left-out callsign is stored as SQL NULL, not as an empty string.
    EXPECT_EQ(rows[0].at("CD"), "<null>");
}

TEST_F(StandinServerTest, BadReportsAreRefusedWithoutTheMarkerAndFiledNowhere) {
    start();
    struct Case {
        const char* what;
        Pairs report;
        const char* reason;
    } cases[] = {
        {"wrong password", With(GoodReport(), "PSWRD", "nope"), "password"},
        {"unknown user", With(GoodReport(), "USERNAME", "ghost"), "password"},
        {"no credentials", Without(Without(GoodReport(), "USERNAME"), "PSWRD"), "password"},
        {"missing key", Without(GoodReport(), "AB"), "missing report keys: AB"},
        {"missing last key", Without(GoodReport(), "ED"), "missing report keys: ED"},
        {"another pilot's number", With(GoodReport(), "AA", "4321"), "pilot number 4321"},
    };
    // Each refused report still answers 200, since body checks the status. The refusal shows only
    // as a missing marker plus a reason text in the page.
    for (const auto& c : cases) {
        const std::string page = body(ReportTarget(c.report));
        EXPECT_EQ(page.find(kReportAccepted), std::string::npos) << c.what;
        EXPECT_NE(page.find(c.reason), std::string::npos) << c.what << "\n" << page;
    }
    // None of the six cases left a row behind.
    EXPECT_EQ(server->site().reports().count(), 0);
}

TEST_F(StandinServerTest, FailReportsRefusesTheNextNReportsThenFilesAgain) {
    SiteOptions o;
    // The value given at start is replaced, not added to, by the control page. After
    // fail_reports=2, exactly two reports are refused and the third is filed, not the fourth.
    o.faults.failReports = 1;
    start(o);
    control("fail_reports=2");
    const std::string target = ReportTarget(GoodReport());
    for (int i = 0; i < 2; ++i) {
        auto r = get(target);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->body.find(kReportAccepted), std::string::npos);
    }
    EXPECT_EQ(server->site().reports().count(), 0);
    EXPECT_NE(body(target).find(kReportAccepted), std::string::npos);
    EXPECT_EQ(server->site().reports().count(), 1);
}

TEST_F(StandinServerTest, AnAddressFiledBeforeIsAcceptedAgainAndNotFiledTwice) {
    start();
    const std::string target = ReportTarget(GoodReport());
    EXPECT_NE(body(target).find(kReportAccepted), std::string::npos);
    // The reply was lost: the client sends the same address again, also after a server restart.
    EXPECT_NE(body(target).find(kReportAccepted), std::string::npos);
    server.reset();
    // Same folder, so the new server reads the database the first one wrote, and still knows the
    // address.
    start();
    const std::string again = body(target);
    EXPECT_NE(again.find(kReportAccepted), std::string::npos);
    // The reply names the earlier report's number.
    EXPECT_NE(again.find("Report 1 was filed before"), std::string::npos) << again;
    EXPECT_EQ(server->site().reports().count(), 1);
    // The next report differs (its valid minutes at least) and is filed.
    EXPECT_NE(body(ReportTarget(With(GoodReport(), "CC", "5.0"))).find(kReportAccepted), std::string::npos);
    EXPECT_EQ(server->site().reports().count(), 2);
    // A refused report leaves nothing on file, so its retry is filed once it is accepted.
    control("fail_reports=1");
    const std::string third = ReportTarget(With(GoodReport(), "CC", "6.0"));
    // The refused attempt stores nothing. The count moves from 2 to 3 only when the retry is
    // accepted.
    EXPECT_EQ(body(third).find(kReportAccepted), std::string::npos);
    EXPECT_NE(body(third).find(kReportAccepted), std::string::npos);
    EXPECT_EQ(server->site().reports().count(), 3);
}

TEST_F(StandinServerTest, ReportsOfAPilotWithApostrophesCarryFullStopsAndAreFiled) {
    std::ofstream(dir / "pilots.txt") << "o'hara|it's|0042|\n"
                                         "o.hara|plain|0043|\n";
    start();
    // The login sends the credentials as typed.
    EXPECT_NE(body("/Operations/flightwire/main.asp?username=o%27hara&pswrd=it%27s").find(">Pilot Number: <b>0042"),
              std::string::npos);
    struct Case {
        const char* user;
        const char* password;
        const char* number;
        bool filed;
    } cases[] = {
        {"o.hara", "it.s", "0042", true},   // both apostrophes turned into full stops
        {"O.HARA", "it.s", "0042", true},   // user names without regard to case
        {"o'hara", "it's", "0042", true},   // as typed, from a client that sends them
        {"o.hara", "plain", "0043", true},  // the pilot whose name holds a real full stop
        {"o.hara", "it,s", "0042", false},  // a wrong password stays wrong
        {"o.hara", "its", "0042", false},
    };
    // Each case gets a different CC value through this counter, even refused cases, so no accepted
    // report counts as a repeat of an earlier one.
    int filed = 0;
    for (const auto& c : cases) {
        const Pairs report =
            With(With(With(With(GoodReport(), "USERNAME", c.user), "PSWRD", c.password), "AA", c.number), "CC",
                 std::to_string(++filed));
        const bool accepted = body(ReportTarget(report)).find(kReportAccepted) != std::string::npos;
        EXPECT_EQ(accepted, c.filed) << c.user << " " << c.password;
    }
    const auto rows = DbRows(dir / "flightwire.db");
    // Four of the six cases were accepted.
    ASSERT_EQ(rows.size(), 4u);
    // The stored username is the roster's spelling, "o'hara", even though the report sent
    // "o.hara".
    EXPECT_EQ(rows[0].at("username"), "o'hara");
    EXPECT_EQ(rows[0].at("pilot_number"), "0042");
    // The fourth accepted case is the pilot whose name really holds a full stop.
    EXPECT_EQ(rows[3].at("username"), "o.hara");
}

// ---------------------------------------------------------------------------------------------
// Downloads and the flight board

TEST_F(StandinServerTest, DownloadFolderServesItsFilesAnd404sTheRest) {
    start();
    // Nineteen bytes with NULs and 0xFF inside. The length is given explicitly so the string is
    // not cut at the first NUL.
    const std::string bytes("RIFF\0\0\0\0WAVEfmt \x10\x00\xff", 19);
    std::ofstream(dir / "downloads" / "Beep.wav", std::ios::binary) << bytes;
    std::ofstream(dir / "secret.txt") << "no";

    auto r = get("/Operations/Flightwire/Downloads/Beep.wav");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, bytes);
    // The Content-Type follows the file's extension.
    EXPECT_EQ(r->get_header_value("Content-Type"), "audio/wav");
    r = get("/Operations/Flightwire/Downloads/beep.wav");  // names without regard to case
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, bytes);

    // Missing files, and names that would reach past the folder or be cut short when opened.
    for (const char* missing :
         {"/Operations/Flightwire/Downloads/startup_01.mp3", "/Operations/Flightwire/Downloads/..%2Fsecret.txt",
          "/Operations/Flightwire/Downloads/../secret.txt", "/Operations/Flightwire/Downloads/..%5Csecret.txt",
          "/Operations/Flightwire/Downloads/Beep.wav%00.txt", "/Operations/Flightwire/Downloads/Beep.wav%00",
          "/Operations/Flightwire/Downloads/%2E%2E", "/Operations/Flightwire/Downloads/%2E",
          "/Operations/Flightwire/Downloads/Beep.wav%0A", "/Operations/Flightwire/Downloads/C:Beep.wav",
          "/no/such/page.asp"}) {
        // The raw connection sends each target byte for byte, escapes and "../" included, so the
        // server itself must refuse it with 404.
        const RawReply raw = RawExchange(port, RawGet(missing));
        EXPECT_EQ(raw.bytes.substr(0, 12), "HTTP/1.1 404") << missing;
    }
}

TEST_F(StandinServerTest, FlightBoardShowsTheLastReportOfEachPilotFlying) {
    start();
    body(ReportTarget(GoodReport()));
    // The second report comes later with a lower altitude and a new phase. The board must show it
    // in place of the first.
    body(ReportTarget(With(With(GoodReport(), "AC", "12000"), "DA", "DESCENT")));
    // The root path and two paths in mixed case all lead to the same board.
    for (const char* path : {"/", "/APPLET/flw.asp", "/Applet/LASTDAY.asp"}) {
        const std::string page = body(path);
        EXPECT_NE(page.find("http-equiv=\"refresh\""), std::string::npos) << path;
        EXPECT_NE(page.find("demo #1234"), std::string::npos) << path;
        EXPECT_NE(page.find("KJFK -&gt; EGLL"), std::string::npos) << path;
        EXPECT_NE(page.find("12000 ft"), std::string::npos) << path;
        EXPECT_NE(page.find("DESCENT"), std::string::npos) << path;
        EXPECT_EQ(page.find("35000 ft"), std::string::npos) << path;  // only the last report
    }
    const std::string json = body("/board.json");
    EXPECT_NE(json.find("\"username\":\"demo\""), std::string::npos);
    // Both reports count toward the window, even though the board shows only the last one.
    EXPECT_NE(json.find("\"reportsInWindow\":2"), std::string::npos);
    // Both reports carry CC 12.4, and 12.4 + 12.4 gives 24.80, written with two decimals.
    EXPECT_NE(json.find("\"validMinutesInWindow\":24.80"), std::string::npos);
    EXPECT_NE(json.find("\"DA\":\"DESCENT\""), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Public services, read as the client reads them

TEST_F(StandinServerTest, TimeAndDistanceGivesTheTripTimeTheClientReads) {
    start();
    // Reads the text between "Trip Time" ":</b>" and "(includes", as the client does. An empty
    // result means the page has no trip time.
    const auto trip = [&](const std::string& q) {
        return extract(body("/public/timedistance/Time-Distance.asp?" + q), "Trip Time", ":</b>", "(includes");
    };
    // New York to London, about 2991 nm: 6 h 39 min at 450 kt, 7 h 40 min at 390 kt.
    EXPECT_EQ(trip("DepartureCode=KJFK&ArrivalCode=EGLL&AirSpeed=450"), "6:39");
    // Lower-case three-letter codes are accepted; 2991 / 390 = 7.669 h, which is 7 h 40.1 min,
    // shown as 7:40.
    EXPECT_EQ(trip("DepartureCode=jfk&ArrivalCode=lhr&AirSpeed=390"), "7:40");
    EXPECT_EQ(trip("DepartureCode=KJFK&ArrivalCode=KJFK&AirSpeed=390"), "0:00");
    EXPECT_EQ(trip("DepartureCode=KJFK&ArrivalCode=ZZZZ&AirSpeed=390"), "");
    EXPECT_EQ(trip("DepartureCode=&ArrivalCode=EGLL&AirSpeed=390"), "");
    // An unknown airport, an empty code, or a speed of zero each give a page without a trip time.
    EXPECT_EQ(trip("DepartureCode=KJFK&ArrivalCode=EGLL&AirSpeed=000"), "");

    const auto jfk = FindAirport("KJFK");
    // Lookup ignores case and surrounding spaces.
    const auto lhr = FindAirport(" egll ");
    ASSERT_TRUE(jfk && lhr);
    EXPECT_NEAR(GreatCircleNm(jfk->lat, jfk->lon, lhr->lat, lhr->lon), 2991, 10);
    EXPECT_GE(Airports().size(), 60u);
}

TEST_F(StandinServerTest, WeatherPageGivesEveryPieceOfTheClientsWeatherLine) {
    start();
    // "XY12" is included alongside known stations and must still give a page the client can read.
    for (const char* station : {"KJFK", "egll", "YSSY", "XY12"}) {
        const std::string page = body(std::string("/public/weather/weather/current/") + station + ".html");
        const std::string time = extract(page, "WEATHER", "</SELECT><BR>", "</FORM>");
        // The time read after the station list is four characters, the last two being "53" for
        // every station.
        EXPECT_EQ(time.size(), 4u) << station << ": " << time;
        EXPECT_EQ(time.substr(2), "53") << station;
        const std::string wind = extract(page, "WEATHER", "Wind", "</FONT>");
        // Wind is either "Calm" or a text holding " KT)".
        EXPECT_TRUE(wind == "Calm" || wind.find(" KT)") != std::string::npos) << station << ": " << wind;
        EXPECT_NE(extract(page, "WEATHER", "Visibility", "</FONT>").find("mile(s)"), std::string::npos) << station;
        EXPECT_FALSE(extract(page, "WEATHER", "Sky conditions", "</FONT>").empty()) << station;
        const std::string present = extract(page, "WEATHER", "Helvetica\"> Weather", "</FONT>");
        // Present weather is read only when the page holds a weather line. Its absence must give
        // an empty extraction, not stray text.
        EXPECT_EQ(present.empty(), page.find("> Weather </FONT>") == std::string::npos) << station;
    }
    // A station name holding '<' (%3C) is refused with 404 rather than served.
    const RawReply bad = RawExchange(port, RawGet("/public/weather/weather/current/K%3CX.html"));
    EXPECT_EQ(bad.bytes.substr(0, 12), "HTTP/1.1 404");
}

TEST_F(StandinServerTest, BoxOfficeListsTenMoviesEachWithItsTrailer) {
    start();
    const std::string list = body("/public/boxoffice/boxoffice/latest/rank.html");
    std::vector<std::string> entries;
    std::string from;
    // Each pass starts from the previous entry's title, the text after its ten-character id, so
    // the next extraction lands on the following movie. The first pass starts from an empty text.
    for (int pass = 0; pass < 10; ++pass) {
        const std::string e = extract(list, "TopMovies", from, "</A>");
        if (!e.empty()) entries.push_back(e);
        from = e.size() > 10 ? e.substr(10) : std::string();
    }
    ASSERT_EQ(entries.size(), 10u);
    for (size_t i = 0; i < entries.size(); ++i) {
        // Each entry is a ten-character id followed by the title, in the order of Movies().
        EXPECT_EQ(entries[i].substr(0, 10), Movies()[i].id);
        EXPECT_EQ(entries[i].substr(10), Movies()[i].title);
    }

    const std::string movie = body("/public/boxoffice/shop?d=hv&id=" + entries[3].substr(0, 10) + "&cf=trailer");
    const std::string trailer = extract(movie, "MovieTrailer", "", "");
    // The trailer link is absolute and points back at this server's own port.
    const std::string prefix = "http://127.0.0.1:" + std::to_string(port) + "/public/boxoffice/trailer/";
    ASSERT_EQ(trailer.substr(0, prefix.size()), prefix);
    // Only the path part of the link is fetched, through the fixture's own client.
    EXPECT_NE(body(trailer.substr(trailer.find("/public/"))).find(Movies()[3].title), std::string::npos);

    // An id that matches no movie gives a page without a trailer link.
    EXPECT_EQ(extract(body("/public/boxoffice/shop?d=hv&id=0000000000&cf=trailer"), "MovieTrailer", "", ""), "");
}

TEST_F(StandinServerTest, MapPageCentresTheMapWhereTheMapWindowCropsAndShowsTheZoom) {
    start();
    const std::string page =
        body("/public/map/maps/map.adp?latlongtype=decimal&latitude=51.4775&longitude=-0.4614&zoom=3");
    // The map image is placed at a fixed offset for this centre and zoom.
    EXPECT_NE(page.find("position:absolute;left:173px;top:240px"), std::string::npos);
    EXPECT_NE(page.find("<svg"), std::string::npos);
    EXPECT_NE(page.find("Zoom 3 (40mi)"), std::string::npos);
    EXPECT_NE(page.find("51.4775, -0.4614"), std::string::npos);
    EXPECT_NE(page.find(">EGLL</text>"), std::string::npos);  // Heathrow lies in view

    const std::string unzoomed =
        body("/public/map/maps/map.adp?latlongtype=decimal&latitude=40.6413&longitude=-73.7781");
    // Without a zoom parameter, zoom 0 is shown, with its range written as "&gt;300mi".
    EXPECT_NE(unzoomed.find("Zoom 0 (&gt;300mi)"), std::string::npos);
    EXPECT_NE(unzoomed.find(">KJFK</text>"), std::string::npos);
    // Without coordinates, the page draws no map.
    EXPECT_EQ(body("/public/map/maps/map.adp").find("<svg"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Fault switches, seen on raw connections

TEST_F(StandinServerTest, Http10SwitchRewritesTheStatusLineOnly) {
    start();
    // The switch takes effect at once for later requests.
    control("http10=1");
    RawReply r = RawExchange(port, RawGet("/Admin/flw.asp"));
    EXPECT_EQ(r.bytes.substr(0, 15), "HTTP/1.0 200 OK");
    EXPECT_NE(r.bytes.find("SENDINT: 5</font>"), std::string::npos);
    // The HTTP/1.0 reply ends with the server closing the connection.
    EXPECT_TRUE(r.closed);
    // Kept-alive requests get the old status line too, and the connection ends after the reply.
    r = RawExchange(port, "GET /Admin/flw.asp HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(r.bytes.substr(0, 15), "HTTP/1.0 200 OK");
    EXPECT_TRUE(r.closed);
    // The control page stays as it is, so a test can always switch back.
    EXPECT_EQ(RawExchange(port, RawGet("/control?http10=0")).bytes.substr(0, 15), "HTTP/1.1 200 OK");
    EXPECT_EQ(RawExchange(port, RawGet("/Admin/flw.asp")).bytes.substr(0, 15), "HTTP/1.1 200 OK");
}

TEST_F(StandinServerTest, DropSwitchClosesWithoutAReply) {
    SiteOptions o;
    o.faults.drop = true;
    start(o);
    // The raw connection shows that no bytes at all came before the close.
    const RawReply r = RawExchange(port, RawGet(ReportTarget(GoodReport())));
    EXPECT_TRUE(r.closed);
    EXPECT_EQ(r.bytes, "");
    EXPECT_EQ(server->site().reports().count(), 0);
    // The request is still logged, with DROP as its status.
    EXPECT_TRUE(logShows("\tDROP"));
}

TEST_F(StandinServerTest, HangSwitchHoldsTheConnectionUntilTheServerStops) {
    start();
    control("hang=1");
    const int s = Connect(port);
    ASSERT_GE(s, 0);
    const std::string req = RawGet("/Admin/flw.asp");
    ::send(s, req.data(), req.size(), MSG_NOSIGNAL);
    // No reply ever comes, so the log line is the only sign the request arrived.
    ASSERT_TRUE(logShows("/Admin/flw.asp\tHANG"));
    // A 200 ms quiet read shows the connection open with nothing sent.
    const RawReply held = ReadAll(s, 200);
    EXPECT_FALSE(held.closed);
    EXPECT_EQ(held.bytes, "");
    server->stop();  // must not wait for the client
    // Once stop has run, the held socket reads as closed with no bytes.
    const RawReply after = ReadAll(s, 10000);
    EXPECT_TRUE(after.closed);
    EXPECT_EQ(after.bytes, "");
    ::close(s);
}

TEST_F(StandinServerTest, HeldConnectionEndsWhenTheClientGivesUp) {
    start();
    control("hang=1");
    // Each client closes its own socket. The final normal reply after hang=0 shows the held
    // requests ended and did not keep the server from answering.
    for (int i = 0; i < 40; ++i) {  // more than the worker pool: each ends when its client leaves
        const int s = Connect(port);
        ASSERT_GE(s, 0);
        const std::string req = RawGet("/x" + std::to_string(i));
        ::send(s, req.data(), req.size(), MSG_NOSIGNAL);
        ASSERT_TRUE(logShows("/x" + std::to_string(i) + "\tHANG"));
        ::close(s);
    }
    control("hang=0");
    EXPECT_EQ(RawExchange(port, RawGet("/Admin/flw.asp")).bytes.substr(0, 15), "HTTP/1.1 200 OK");
}

TEST_F(StandinServerTest, LostReplyResetAndOversizeSwitchesOnAReport) {
    start();
    struct Case {
        const char* switches;
        const char* logged;  // the status in the request log
        bool filed;
        size_t minBytes;  // of the reply; 0: nothing came back
    } cases[] = {
        {"lose_reply=1", "\tLOST", true, 0},
        {"reset_connection=1", "\tRESET", false, 0},
        {"oversize_kb=300", "\t200", true, 300 * 1024},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.switches);
        // reset=1 clears the previous case's switch before this one is set. The scope limits the
        // switch to paths under /applet/, so the control page and /Admin/flw.asp are left alone.
        control(std::string("reset=1&scope=/applet/&") + c.switches);
        const auto before = server->site().reports().count();
        // A different CC per case keeps each report from counting as a repeat.
        const std::string target = ReportTarget(With(GoodReport(), "CC", std::to_string(++n)));
        const RawReply r = RawExchange(port, RawGet(target));
        EXPECT_TRUE(r.closed);
        // lose_reply files the report but sends nothing. reset_connection files nothing and sends
        // nothing. oversize_kb sends at least 300 KiB along with the marker.
        if (c.minBytes == 0) {
            EXPECT_EQ(r.bytes, "");
        } else {
            EXPECT_GE(r.bytes.size(), c.minBytes);
            EXPECT_NE(r.bytes.find(kReportAccepted), std::string::npos);
        }
        EXPECT_EQ(server->site().reports().count(), before + (c.filed ? 1 : 0));
        // Waits for the request to reach the log, matching on its first 40 characters.
        EXPECT_TRUE(logShows(target.substr(0, 40)));
        // The report's own line is the last one in the log when this check runs.
        EXPECT_NE(logLines().back().find(c.logged), std::string::npos) << logLines().back();
        // Outside the scope every page answers as usual.
        EXPECT_NE(body("/Admin/flw.asp").find("SENDINT"), std::string::npos);
    }
}

TEST_F(StandinServerTest, DelayAndEmptySwitchesWithAScope) {
    start();
    // The scope is written "/Applet/" yet matches the report path "/applet/dr.asp", so scope
    // matching ignores case.
    control("empty=1&scope=/Applet/");
    auto r = get(ReportTarget(GoodReport()));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "");
    // The empty reply still carries a Content-Length of 0.
    EXPECT_EQ(r->get_header_value("Content-Length"), "0");
    EXPECT_NE(body("/Admin/flw.asp").find("SENDINT"), std::string::npos);  // outside the scope

    // reset=1 also clears the scope, so the delay applies to every page that follows.
    control("reset=1&delay=1");
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_NE(body("/Admin/flw.asp").find("SENDINT"), std::string::npos);
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
    // The reply lists every switch as key=value lines. Here all faults are off and the send
    // interval (5) and version (2.00) are at their defaults.
    EXPECT_EQ(
        control("reset=1"),
        "fail_reports=0\ndelay=0\nhang=0\nhttp10=0\ndrop=0\nempty=0\nlose_reply=0\nreset_connection=0\noversize_kb=0\n"
        "scope=\nsend_interval=5\nversion=2.00\n");
    auto bad = get("/control?explode=1");
    ASSERT_TRUE(bad);
    // An unknown switch name is refused with 400.
    EXPECT_EQ(bad->status, 400);
}

TEST_F(StandinServerTest, RequestLogHoldsEachRequestLineAsItArrived) {
    start();
    body("/Admin/flw.asp");
    // The raw path with unencoded spaces must be logged as it arrived.
    RawExchange(port, RawGet("/applet/dr.asp?ED=Ground Time Remaining: 1.0 mins&USERNAME=demo"));
    RawExchange(port, RawGet("/nothing/here"));
    const auto lines = logLines();
    // One line per request, so the three requests give three lines.
    ASSERT_EQ(lines.size(), 3u);
    const auto fields = [](const std::string& l) {
        std::vector<std::string> f;
        std::stringstream ss(l);
        for (std::string x; std::getline(ss, x, '\t');) f.push_back(x);
        return f;
    };
    // Fields are tab-separated: a first field whose value is not checked, then the method, the
    // target and the status.
    EXPECT_EQ(fields(lines[0]), (std::vector<std::string>{fields(lines[0])[0], "GET", "/Admin/flw.asp", "200"}));
    EXPECT_EQ(fields(lines[1])[2], "/applet/dr.asp?ED=Ground Time Remaining: 1.0 mins&USERNAME=demo");
    EXPECT_EQ(fields(lines[1])[3], "200");
    EXPECT_EQ(fields(lines[2])[3], "404");
}

// ---------------------------------------------------------------------------------------------
// Command line and query text

TEST(StandinCommandLine, ReadsOptionsAndRefusesBadOnes) {
    auto cl = ParseCommandLine({"--port", "0", "--data", "/tmp/x", "--send-interval", "2", "--version", "2.01",
                                "--fail-reports", "3", "--delay", "4", "--hang", "--http10", "--drop", "--empty",
                                "--fault-scope", "/applet/"});
    ASSERT_EQ(cl.error, "");
    EXPECT_EQ(cl.options.port, 0);
    EXPECT_EQ(cl.options.site.dataDir, fs::path("/tmp/x"));
    EXPECT_EQ(cl.options.site.sendIntervalMinutes, 2);
    EXPECT_EQ(cl.options.site.version, "2.01");
    const Faults& f = cl.options.site.faults;
    EXPECT_EQ(f.failReports, 3);
    EXPECT_EQ(f.delaySeconds, 4);
    EXPECT_TRUE(f.hang && f.http10 && f.drop && f.empty);
    EXPECT_EQ(f.scope, "/applet/");
    // With no arguments, the port is 8610.
    EXPECT_EQ(ParseCommandLine({}).options.port, 8610);

    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"--port"}, {"--port", "x1"}, {"--port", "70000"}, {"--delay", "-1"}, {"--frobnicate"}}) {
        EXPECT_NE(ParseCommandLine(bad).error, "") << bad[0];
    }
}

TEST(StandinQueryText, DecodesEscapesKeepsRawTextAndConvertsTheClientsCodePage) {
    // One query covering every case below. "A=second" repeats key a under another case, and "g"
    // has no '='.
    const Query q = ParseQuery("a=1%202&B=x+y&c=50%&d=%zz&e=N40%B0&f=N40\xC2\xB0&g&h=a=b&A=second");
    EXPECT_EQ(q.at("a"), "1 2");
    // Keys fold case, and '+' in a value reads as a space.
    EXPECT_EQ(q.at("b"), "x y");  // keys without regard to case
    EXPECT_EQ(q.at("c"), "50%");  // a stray "%" stays
    EXPECT_EQ(q.at("d"), "%zz");
    EXPECT_EQ(q.at("e"), "N40\u00B0");  // Windows-1252 byte, held as UTF-8
    EXPECT_EQ(q.at("f"), "N40\u00B0");  // already UTF-8
    // A key with no '=' maps to an empty value.
    EXPECT_EQ(q.at("g"), "");
    // Only the first '=' splits key from value.
    EXPECT_EQ(q.at("h"), "a=b");
    EXPECT_EQ(q.at("A"), "1 2");  // the first of a key given twice

    // Spaces become %20, a '?' after the first becomes %3F, and '"' becomes %22. The valid escape
    // %41 is kept, while the cut-short "%4" has its '%' escaped to give "%254".
    EXPECT_EQ(CanonicalTarget("/a b?x=1 2?&y=\"%41%4"), "/a%20b?x=1%202%3F&y=%22%41%254");
    // The path has %20 decoded, keeps '+' as it is, and drops the query.
    EXPECT_EQ(TargetPath("/Operations/Flightwire/Downloads/a%20b+c.wav?x"),
              "/Operations/Flightwire/Downloads/a b+c.wav");
}

}  // namespace
