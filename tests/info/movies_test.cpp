// The in-flight movie: the box-office list, the pick, the trailer address, the box-office page.
#include "info/movies.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "info/info.h"
#include "test_platform.h"

namespace fw::info {
namespace {

// The box-office list address; the double-click test expects the shell to open this same page.
const std::string kList = "http://movies.test/boxoffice/latest/rank.html";

struct Movie {
    std::string id;
    std::string title;
};

// Ten entries; the tests bear out that a random value r picks index floor(r × 10).
const std::vector<Movie> kTen = {
    {"1808411001", "The Last Lighthouse"}, {"1808411138", "Midnight Runway"},    {"1808411275", "Harbor of Glass"},
    {"1808411412", "Copper Canyon"},       {"1808411549", "A Winter in Lisbon"}, {"1808411686", "Starfall Academy"},
    {"1808411823", "The Quiet Engineer"},  {"1808411960", "Dust and Thunder"},   {"1808412097", "Paper Kingdoms"},
    {"1808412234", "Ocean Between Us"},
};

// A box-office page: some dressing that also holds an "id=", then one link per movie.
std::string ListPage(const std::vector<Movie>& movies) {
    // The div's id= must not be taken for a movie, and the mixed-case HRef checks that links are
    // matched whatever their case.
    std::string page = "<html><body><div id=\"top\">Weekend Box Office</div>\r\n<table>\r\n";
    for (const auto& m : movies)
        page += "<tr><td><A HRef=\"/shop?d=hv&cf=info&id=" + m.id + "\">" + m.title + "</A></td></tr>\r\n";
    return page + "</table></body></html>\r\n";
}

std::string MoviePage(const std::string& trailer) {
    // The trailer address sits inside a script call; what follows it, from "&.spid", is not part
    // of the expected address.
    return "<h2>The Last Lighthouse</h2>\r\n<p><a href='javascript: rs(\"videoWin\",\"" + trailer +
           "&.spid=7421\",\"width=440,height=380\")'>Play the trailer</a></p>\r\n";
}

struct MoviesTest : ::testing::Test {
    test::TestApp t;
    App& app = t.app;
    std::string title = "old", id = "old";

    // The random double returns r for the next draw; title and id start as "old" so a test sees
    // them overwritten or cleared.
    void Pick(double r) {
        t.p.random.values = {r};
        GetTop10Movies(app, title, id);
    }
};

TEST_F(MoviesTest, ListIsReadAndOneEntryPickedAtRandom) {
    t.p.inet1.reply(kList, {ListPage(kTen)});
    // 0.35 × 10 = 3.5 gives index 3, the fourth movie; the list is requested once and the
    // connection cancelled once.
    Pick(0.35);
    ASSERT_EQ(app.wt.lstTop10Movies.size(), 10u);
    for (std::size_t i = 0; i < kTen.size(); ++i) EXPECT_EQ(app.wt.lstTop10Movies[i], kTen[i].id + kTen[i].title);
    EXPECT_EQ(title, "Copper Canyon");
    EXPECT_EQ(id, "1808411412");
    EXPECT_EQ(t.p.inet1.requests, std::vector<std::string>{kList});
    EXPECT_EQ(t.p.inet1.cancels, 1);

    // 0 gives the first title and 0.999999 the last, index 9.
    Pick(0);
    EXPECT_EQ(title, "The Last Lighthouse");
    Pick(0.999999);
    EXPECT_EQ(title, "Ocean Between Us");
}

TEST_F(MoviesTest, TheLastMovieIsNeverPickedAgain) {
    t.p.inet1.reply(kList, {ListPage(kTen)});
    // With the stored last title left out nine remain; i/90 for i < 90 gives each index ten draws,
    // so all nine appear.
    t.p.settings.values["Flightwire/Last/MovieTitle"] = "Copper Canyon";
    std::set<std::string> picked;
    for (int i = 0; i < 90; ++i) {
        Pick(i / 90.0);
        picked.insert(title);
    }
    EXPECT_EQ(picked.count("Copper Canyon"), 0u);
    EXPECT_EQ(picked.size(), 9u);  // every other title can come up
}

TEST_F(MoviesTest, AShortListKeepsEachMovieOnce) {
    t.p.inet1.reply(kList, {ListPage({kTen[0], kTen[1], kTen[2]})});
    // 0.5 × 3 = 1.5 selects index 1.
    Pick(0.5);
    EXPECT_EQ(app.wt.lstTop10Movies, std::vector<std::string>({kTen[0].id + kTen[0].title, kTen[1].id + kTen[1].title,
                                                               kTen[2].id + kTen[2].title}));
    EXPECT_EQ(title, "Midnight Runway");
}

TEST_F(MoviesTest, NothingPickedWhenThereIsNothingToPick) {
    const struct {
        const char* name;
        test::HttpReply reply;
        std::string lastTitle;
        bool listReplaced;
    } cases[] = {
        {"status not 200", {ListPage(kTen), "HTTP/1.1 404 Not Found\r\n"}, "", false},
        {"HTTP/1.0", {ListPage(kTen), "HTTP/1.0 200 OK\r\n"}, "", false},
        {"empty body", {""}, "", false},
        {"no movie links", {"<html><body>closed for the season</body></html>"}, "", true},
        {"only the last movie", {ListPage({kTen[3]})}, "Copper Canyon", true},
    };
    // A status other than 200, an HTTP/1.0 status line or an empty body leave the earlier list in
    // place; a page read successfully replaces it even when it yields nothing to pick.
    for (const auto& c : cases) {
        test::TestApp fresh;
        fresh.p.inet1.reply(kList, c.reply);
        fresh.p.settings.values["Flightwire/Last/MovieTitle"] = c.lastTitle;
        fresh.app.wt.lstTop10Movies = {"0000000000Earlier"};
        std::string t1 = "x", i1 = "y";
        GetTop10Movies(fresh.app, t1, i1);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t1, "");
        EXPECT_EQ(i1, "");
        // The list counts as untouched only while it still holds just the earlier entry.
        EXPECT_EQ(fresh.app.wt.lstTop10Movies.size() == 1 && fresh.app.wt.lstTop10Movies[0] == "0000000000Earlier",
                  !c.listReplaced);
    }
}

// The address ends up "N/A" for no script call, a non-200 status, an empty body or an address that
// is not http or https; each case still requests once and cancels once.
TEST_F(MoviesTest, TrailerAddressFromTheMoviePage) {
    const std::string page = "http://movies.test/shop?d=hv&id=1808411001&cf=trailer";
    const struct {
        const char* name;
        test::HttpReply reply;
        std::string want;
    } cases[] = {
        {"video call",
         {MoviePage("http://movies.test/trailer/1808411001.html")},
         "http://movies.test/trailer/1808411001.html"},
        {"https", {MoviePage("https://movies.test/t/1.html")}, "https://movies.test/t/1.html"},
        {"no video call", {"<h2>The Last Lighthouse</h2>\r\n"}, "N/A"},
        {"status not 200", {MoviePage("http://movies.test/t/1.html"), "HTTP/1.1 500 Server Error\r\n"}, "N/A"},
        {"empty body", {""}, "N/A"},
        {"a script instead of a page", {MoviePage("javascript:alert(1)")}, "N/A"},
    };
    for (const auto& c : cases) {
        test::TestApp fresh;
        fresh.p.inet1.reply(page, c.reply);
        std::string trailer = "old";
        GetMovieTrailer(fresh.app, "1808411001", trailer);
        EXPECT_EQ(trailer, c.want) << c.name;
        EXPECT_EQ(fresh.p.inet1.requests, std::vector<std::string>{page}) << c.name;
        EXPECT_EQ(fresh.p.inet1.cancels, 1) << c.name;
    }
}

TEST_F(MoviesTest, DoubleClickOnTheFilmOpensTheBoxOfficePage) {
    WireInfo(app);
    // A double click on the film picture opens the box-office list in the shell.
    app.frmFlightwire.fire(app.mainWindow.picMovie, "DblClick");
    EXPECT_EQ(t.p.shell.opened, std::vector<std::string>{kList});
}

}  // namespace
}  // namespace fw::info
