/*
 * Keeps the server's two data sets: pilots parsed from a seed text file, which is written from
 * DefaultSeed when absent, and filed position reports in an SQLite database. ReportKeys fixes the
 * report table's key columns, the insert's bind order and the column order read back. Each
 * ReportStore method holds the store's mutex for its whole run and works through Statement, whose
 * calls turn any SQLite failure into std::runtime_error.
 */
#include "store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/text.h"
#include "web_text.h"

namespace fw::standin {

namespace {

// Gives "mm/dd/yyyy" of a UTC time, the form a bid expiry is shown in.
std::string MonthDayYear(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    return buf;
}

// Keeps empty fields and returns at least one element: "a||b" gives {"a", "", "b"}, and "" gives
// {""}.
std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const auto p = s.find(sep, start);
        out.emplace_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return out;
}

// Carriage returns are stripped too, because the seed file is read in binary mode and getline
// splits only at "\n", so CRLF lines would keep a trailing "\r".
std::string TrimAll(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return std::string(s);
}

// SQLITE_ROW and SQLITE_DONE are normal step results, so only other codes throw.
void Check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "sqlite error"));
    }
}

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr), db, "prepare");
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // Parameter indexes count from 1; SQLITE_TRANSIENT makes SQLite copy the text before the call
    // returns.
    void bind(int i, const std::string& v) {
        Check(sqlite3_bind_text(st_, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT), db_, "bind");
    }
    void bindNull(int i) { Check(sqlite3_bind_null(st_, i), db_, "bind"); }
    void bind(int i, std::int64_t v) { Check(sqlite3_bind_int64(st_, i, v), db_, "bind"); }
    bool step() {
        const int rc = sqlite3_step(st_);
        Check(rc, db_, "step");
        return rc == SQLITE_ROW;
    }
    // Column indexes count from 0; a NULL column, such as a report lacking "CD", reads back as an
    // empty string.
    std::string text(int col) {
        const auto* p = sqlite3_column_text(st_, col);
        return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(st_, col)))
                 : std::string();
    }
    std::int64_t int64(int col) { return sqlite3_column_int64(st_, col); }
    double real(int col) { return sqlite3_column_double(st_, col); }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Pilots

std::string PilotRoster::DefaultSeed() {
    return "# Pilots of the Flightwire stand-in server, one a line:\n"
           "#   user name|password|pilot number|open bids\n"
           "# Open bids: route id=expiry, separated by \";\". An expiry \"+N\" reads N days from today.\n"
           "# SVADMIN is one of the client's administrator user names.\n"
           "demo|demo|1234|SV0101 KJFK-EGLL=+3;SV0233 EGLL-LFPG=+7;SV0415 LFPG-KJFK=+14\n"
           "svadmin|svadmin|1000|SV0900 KATL-KORD=+5\n"
           "nobids|nobids|4321|\n";
}

// A line needs three "|" fields and a non-empty user name, or it is skipped; duplicate user names
// are all kept, though find returns only the first.
PilotRoster PilotRoster::Parse(std::string_view seedText, std::time_t now) {
    PilotRoster roster;
    std::istringstream in{std::string(seedText)};
    std::string line;
    while (std::getline(in, line)) {
        const std::string trimmed = TrimAll(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const auto fields = Split(trimmed, '|');
        if (fields.size() < 3) continue;
        Pilot p;
        p.user = TrimAll(fields[0]);
        p.password = TrimAll(fields[1]);
        p.number = TrimAll(fields[2]);
        if (p.user.empty()) continue;
        if (fields.size() > 3) {
            for (const auto& item : Split(fields[3], ';')) {
                // The last "=" splits, so "A=B=+3" gives route "A=B" and expiry "+3"; items
                // without "=" or with an empty route id are dropped.
                const auto eq = item.rfind('=');
                if (eq == std::string::npos) continue;
                Bid b{TrimAll(item.substr(0, eq)), TrimAll(item.substr(eq + 1))};
                if (b.routeId.empty()) continue;
                // A "+N" expiry is replaced by the date N days (N * 86400 seconds) after now, N
                // being text::Val of the text after "+"; any other expiry stays as written.
                if (!b.expires.empty() && b.expires[0] == '+') {
                    const auto days = static_cast<std::time_t>(text::Val(b.expires.substr(1)));
                    b.expires = MonthDayYear(now + days * 86400);
                }
                p.bids.push_back(std::move(b));
            }
        }
        roster.pilots_.push_back(std::move(p));
    }
    return roster;
}

// Only a missing file is seeded; an existing empty file is read as it is and yields an empty
// roster.
PilotRoster PilotRoster::LoadOrSeed(const std::filesystem::path& seedFile, std::time_t now) {
    if (!std::filesystem::exists(seedFile)) {
        std::ofstream out(seedFile, std::ios::binary);
        out << DefaultSeed();
    }
    std::ifstream in(seedFile, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), now);
}

const Pilot* PilotRoster::find(std::string_view user) const {
    // Compared ASCII-lowercased, so "DEMO" finds "demo".
    const std::string want = LowerAscii(user);
    for (const auto& p : pilots_) {
        if (LowerAscii(p.user) == want) return &p;
    }
    return nullptr;
}

const Pilot* PilotRoster::check(std::string_view user, std::string_view password) const {
    const Pilot* p = find(user);
    return p && p->password == password ? p : nullptr;
}

// The exact check runs first; only then is each stored user name and password compared with its
// apostrophes turned into ".", so a stored user "a'b" matches a reported "A.B".
const Pilot* PilotRoster::checkReported(std::string_view user, std::string_view password) const {
    if (const Pilot* p = check(user, password)) return p;
    const auto dotted = [](std::string s) {
        std::replace(s.begin(), s.end(), '\'', '.');
        return s;
    };
    const std::string want = LowerAscii(user);
    for (const auto& p : pilots_) {
        if (LowerAscii(dotted(p.user)) == want && dotted(p.password) == password) return &p;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Reports

const std::vector<std::string>& ReportKeys() {
    // Thirty-six keys, built once; their order sets the table's key columns, the insert's binds
    // and the columns latestPerPilot reads from index 8 on.
    static const std::vector<std::string> keys = {
        "AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH", "BA", "BB", "BC", "BD", "BE", "BF", "BG", "BH", "CA", "CB",
        "CC", "CD", "CE", "CF", "CG", "CH", "DA", "DB", "DC", "DD", "DE", "DF", "DG", "DH", "EA", "EB", "EC", "ED"};
    return keys;
}

std::string UtcText(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

ReportStore::ReportStore(const std::filesystem::path& dbFile) {
    // Opened in serialized mode and created when missing; sqlite3_open_v2 may hand back a handle
    // even on failure, so it is closed before throwing.
    if (sqlite3_open_v2(dbFile.string().c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        const std::string msg = db_ ? sqlite3_errmsg(db_) : "cannot open";
        sqlite3_close(db_);
        throw std::runtime_error("database " + dbFile.string() + ": " + msg);
    }
    // Waits up to five seconds for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(db_, 5000);
    std::string sql =
        "CREATE TABLE IF NOT EXISTS reports ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT, received_utc TEXT NOT NULL, received_epoch INTEGER NOT NULL, "
        "username TEXT NOT NULL, pilot_number TEXT NOT NULL";
    for (const auto& k : ReportKeys()) sql += ", " + k + " TEXT";
    // The raw_query index serves the duplicate lookup in add; the received_epoch index serves the
    // window of latestPerPilot.
    sql +=
        ", raw_query TEXT NOT NULL);"
        "CREATE INDEX IF NOT EXISTS reports_by_time ON reports(received_epoch);"
        "CREATE INDEX IF NOT EXISTS reports_by_query ON reports(raw_query);";
    char* err = nullptr;
    // IF NOT EXISTS leaves the table and rows of an existing database as they are.
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = err ? err : "schema";
        sqlite3_free(err);
        sqlite3_close(db_);
        throw std::runtime_error("database schema: " + msg);
    }
}

ReportStore::~ReportStore() {
    sqlite3_close(db_);
}

Filing ReportStore::add(const Pilot& pilot, const std::map<std::string, std::string>& keys, const std::string& rawQuery,
                        std::time_t received) {
    // Held across both lookup and insert, so two identical queries filed at once cannot both be
    // inserted through this store.
    std::lock_guard lock(mutex_);
    {
        // A raw query already on file returns its earliest row with repeated set and writes
        // nothing, whatever pilot or time this call carries; the block finalizes the lookup before
        // the insert is prepared.
        Statement filed(db_, "SELECT id FROM reports WHERE raw_query = ? ORDER BY id LIMIT 1");
        filed.bind(1, rawQuery);
        if (filed.step()) return {filed.int64(0), true};
    }
    std::string cols = "received_utc, received_epoch, username, pilot_number";
    std::string marks = "?, ?, ?, ?";
    for (const auto& k : ReportKeys()) {
        cols += ", " + k;
        marks += ", ?";
    }
    Statement st(db_, "INSERT INTO reports (" + cols + ", raw_query) VALUES (" + marks + ", ?)");
    // Binds run in column order: four fixed values at 1 to 4, the 36 keys at 5 to 40, the raw
    // query at 41; a key absent from the map binds NULL, and map entries that are not report keys
    // are ignored.
    int i = 1;
    st.bind(i++, UtcText(received));
    st.bind(i++, static_cast<std::int64_t>(received));
    st.bind(i++, pilot.user);
    st.bind(i++, pilot.number);
    for (const auto& k : ReportKeys()) {
        const auto it = keys.find(k);
        if (it == keys.end()) {
            st.bindNull(i++);
        } else {
            st.bind(i++, it->second);
        }
    }
    st.bind(i, rawQuery);
    st.step();
    // Read under the same lock, so the id is the row this insert made.
    return {sqlite3_last_insert_rowid(db_), false};
}

std::vector<Report> ReportStore::latestPerPilot(std::time_t since) {
    std::lock_guard lock(mutex_);
    std::string cols = "r.id, r.received_epoch, r.received_utc, r.username, r.pilot_number, r.raw_query, w.mins, w.n";
    for (const auto& k : ReportKeys()) cols += ", r." + k;
    // The inner query groups the window's reports by lowercased user name and takes MAX(id), the
    // most recently inserted row, which the join brings back whole. Three reports with CC "5", "5"
    // and "2.5" give mins 12.5 and n 3; CC text with no leading number casts to 0, and a group
    // whose CC values are all NULL sums to NULL, read back as 0.
    Statement st(db_, "SELECT " + cols +
                          " FROM reports r JOIN (SELECT MAX(id) AS last, SUM(CAST(CC AS REAL)) AS mins, COUNT(*) AS n"
                          " FROM reports WHERE received_epoch >= ? GROUP BY lower(username)) w ON r.id = w.last"
                          " ORDER BY r.received_epoch DESC, r.id DESC");
    st.bind(1, static_cast<std::int64_t>(since));
    std::vector<Report> out;
    while (st.step()) {
        Report r;
        r.id = st.int64(0);
        r.receivedEpoch = st.int64(1);
        r.received = st.text(2);
        r.username = st.text(3);
        r.pilotNumber = st.text(4);
        r.rawQuery = st.text(5);
        r.validMinutesInWindow = st.real(6);
        r.reportsInWindow = static_cast<int>(st.int64(7));
        // Columns 0 to 7 are the fixed ones, so the report keys start at 8.
        int col = 8;
        for (const auto& k : ReportKeys()) r.keys[k] = st.text(col++);
        out.push_back(std::move(r));
    }
    return out;
}

std::int64_t ReportStore::count() {
    std::lock_guard lock(mutex_);
    // COUNT(*) always yields exactly one row.
    Statement st(db_, "SELECT COUNT(*) FROM reports");
    st.step();
    return st.int64(0);
}

}  // namespace fw::standin
