#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/query.h"
#include "common/rounding.h"
#include "common/shared_bytes.h"
#include "common/text.h"
#include "common/working_text.h"

using namespace fw::text;

TEST(Val, ReadsTheLongestLeadingNumber) {
    struct Case {
        const char* in;
        double out;
    } cases[] = {
        {"", 0},         {"abc", 0},     {"  12.5xyz", 12.5}, {"-3.25", -3.25},  {"+7", 7},
        {"1.2.3", 1.2},  {".5", 0.5},    {"-", 0},            {"12 34", 12},     {"\t5", 0},
        {"0035", 35},    {"-.5e3", -0.5}, {"1187500", 1187500}, {"047.25", 47.25},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.in), c.out) << c.in;
}

TEST(Val, ReadsEveryNumberToTheSameDoubleAsStrtod) {
    // Signs, points anywhere, up to 40 digits, and numbers past the range of a double (infinity) or
    // below its smallest normal value: bit for bit what strtod makes of the same characters.
    std::mt19937 rng(3);
    for (int i = 0; i < 20000; ++i) {
        std::string s = i % 3 == 0 ? "-" : (i % 3 == 1 ? "+" : "");
        const std::size_t digits = 1 + rng() % (i % 50 == 0 ? 400 : 40);
        const std::size_t point = rng() % (digits + 2);
        if (i % 100 == 0) s += "0." + std::string(330, '0');
        for (std::size_t d = 0; d < digits; ++d) {
            if (d == point) s += '.';
            s += static_cast<char>('0' + rng() % 10);
        }
        const double expected = std::strtod(s.c_str(), nullptr);
        const double got = Val(s + "x");
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << s << " " << got << " " << expected;
    }
    // Up to twenty digits, where a whole number of the digits and a power of ten can give the answer,
    // and the edges of that: 2^53 and its neighbours, halves between two doubles, leading zeros.
    std::vector<std::string> shortOnes = {"9007199254740991",
                                          "9007199254740992",
                                          "9007199254740993",
                                          "900719925474099.3",
                                          "9007199254740993.0",
                                          "0.9007199254740993",
                                          "18446744073709551615",
                                          "18446744073709551616",
                                          "99999999999999999999",
                                          "0000000000000000001.5",
                                          "1.000000000000000000",
                                          "0.1",
                                          "-0",
                                          "-0.0",
                                          ".000000000000001",
                                          ".0000000000000001",
                                          "123456789.123456789"};
    for (int i = 0; i < 20000; ++i) {
        std::string s = i % 2 == 0 ? "-" : "";
        const std::size_t digits = 1 + rng() % 20;
        const std::size_t point = rng() % (digits + 2);
        for (std::size_t d = 0; d < digits; ++d) {
            if (d == point) s += '.';
            s += static_cast<char>('0' + (d == 0 && i % 4 == 0 ? 0 : rng() % 10));
        }
        shortOnes.push_back(s);
    }
    for (const std::string& s : shortOnes) {
        const double expected = std::strtod(s.c_str(), nullptr);
        const double got = Val(s);
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << s << " " << got << " " << expected;
    }
}

TEST(Rounding, HalvesGoToEvenForConversionsAndAwayForFormats) {
    EXPECT_EQ(CInt(2.5), 2);
    EXPECT_EQ(CInt(3.5), 4);
    EXPECT_EQ(CInt(-2.5), -2);
    EXPECT_EQ(CInt(2.51), 3);
    EXPECT_EQ(CLng(100000.5), 100000);
    EXPECT_EQ(CInt("12.5abc"), 12);
    EXPECT_THROW(CInt(32767.5), fw::ConversionError);
    EXPECT_THROW(CInt(-32769.0), fw::ConversionError);
    EXPECT_EQ(CInt(-32768.0), -32768);
    EXPECT_THROW(CLng(3e9), fw::ConversionError);
    EXPECT_DOUBLE_EQ(RoundDecimals(19.5500005, 6), 19.55);  // half to even
    EXPECT_DOUBLE_EQ(RoundDecimals(0.1234565, 6), 0.123456);  // half to even
    EXPECT_DOUBLE_EQ(RoundDecimals(0.1234575, 6), 0.123458);
}

// Format and RoundDecimals settle most values by arithmetic and round on the 15-digit text only near a
// half: both ways give the same digits, for every number of places the program's patterns and the
// heading grid use, over random values of many magnitudes, halves and their neighbours, values that
// round to zero, whole numbers, and huge and tiny ones.
TEST(Rounding, ArithmeticGivesTheDigitsOfTheTextWhereverItAnswers) {
    std::mt19937_64 rng(2002);
    std::vector<double> values = {0,
                                  -0.0,
                                  0.125,
                                  2.5,
                                  -0.5,
                                  0.05,
                                  1.005,
                                  0.95,
                                  9.995,
                                  99.95,
                                  -0.04,
                                  -1e-9,
                                  -0.0049,
                                  4.5e15,
                                  9e15,
                                  1e15 + 0.5,
                                  1e20,
                                  1e300,
                                  1e-300,
                                  5e-324,
                                  1e-5,
                                  5e-5,
                                  2.675,
                                  1.0 / 3,
                                  359.99,
                                  4503599627370495.5,
                                  0.4999999999999999,
                                  8191.9999999999991};
    for (int k = -400; k <= 400; ++k) values.push_back(k / 8.0), values.push_back(k + 0.5);
    for (int e = -12; e <= 16; ++e)
        for (int i = 0; i < 400; ++i) {
            const double v = std::uniform_real_distribution<double>(1, 10)(rng) * std::pow(10.0, e);
            values.push_back(i % 2 == 0 ? v : -v);
        }
    // Halves at every number of places and their neighbours, a few units of the last place and a few
    // parts in 10^15 away.
    for (int d = 0; d <= 6; ++d)
        for (int i = 0; i < 300; ++i) {
            const double half = (static_cast<double>(rng() % 2000000) + 0.5) / std::pow(10.0, d);
            for (double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300), half * (1 + 4e-15),
                             half * (1 - 4e-15), half * (1 + 6e-15), half * (1 - 6e-15), half * (1 + 2e-14)})
                values.push_back(i % 3 == 0 ? -v : v);
        }
    const std::size_t plainValues = values.size();
    auto byText = [](double v, int d) {  // the rounded value read back from the text's digits
        const std::string digits = fw::text::RoundedDigitsByText(v, d, true);
        const std::size_t n = digits.size() - static_cast<std::size_t>(d);
        const double r = std::strtod((digits.substr(0, n) + "." + digits.substr(n)).c_str(), nullptr);
        return v < 0 ? -r : r;
    };
    std::size_t settled = 0;
    for (const double v : values)
        for (int d = 0; d <= 6; ++d) {
            for (const bool halfEven : {false, true})
                ASSERT_EQ(fw::text::RoundedDigits(v, d, halfEven), fw::text::RoundedDigitsByText(v, d, halfEven))
                    << std::setprecision(17) << v << " at " << d << (halfEven ? " halves to even" : "");
            const double got = RoundDecimals(v, d), want = byText(v, d);
            ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << std::setprecision(17) << v << " at " << d;
            if (fw::text::RoundedScaled(std::fabs(v), d)) ++settled;
        }
    // The arithmetic answers for most values (not a path that always falls back to the text).
    EXPECT_GT(settled, plainValues * 7 * 3 / 4);
    EXPECT_FALSE(fw::text::RoundedScaled(0.125, 2));
    EXPECT_FALSE(fw::text::RoundedScaled(2.5, 0));
}

TEST(Format, Patterns) {
    struct Case {
        double v;
        const char* pattern;
        const char* out;
    } cases[] = {
        {5, "000", "005"},          {355.6, "000", "356"},     {0, "000", "000"},       {7, "00", "07"},
        {0, "###0", "0"},           {245, "###0", "245"},      {12345.4, "####0", "12345"},
        {27.8333, "##0.0", "27.8"}, {0.05, "##0.0", "0.1"},    {0.25, "#0.0", "0.3"},   {3.456, "#0.00", "3.46"},
        {118.75, "000.00", "118.75"}, {3.3, "000.00", "003.30"}, {47.43144, "000.0000", "047.4314"},
        {1234, "00000", "01234"},   {12.44, "####0.0", "12.4"}, {0.4166, ".00", ".42"},  {2.5, "000", "003"},
        {-3.5, "##0.0", "-3.5"},    {-0.01, "##0.0", "-0.0"},   {1.005, "#0.00", "1.01"}, {800, "000", "800"},
        {0.125, "#0.00", "0.13"},   {-15, "000", "-015"},      {3, "#0.####", "3"},     {1.23456, "#0.####", "1.2346"},
        {-0.00004, "#0.####", "-0"}, {99.96, "##0.0", "100.0"}, {-999.95, "000.0", "-1000.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.v, c.pattern), c.out) << c.v << " " << c.pattern;
}

TEST(SingleText, ShortestDecimalOfASingle) {
    EXPECT_EQ(SingleText(12.4f), "12.4");
    EXPECT_EQ(SingleText(0.0f), "0");
    EXPECT_EQ(SingleText(5.0f), "5");
    EXPECT_EQ(SingleText(-0.5f), "-0.5");
    EXPECT_EQ(SingleText(0.2f), "0.2");
    EXPECT_EQ(SingleText(123456.7f), "123456.7");
}

TEST(TextOps, TrimFindSliceAndCase) {
    EXPECT_EQ(Trim("  a b \t "), "a b \t");
    EXPECT_EQ(Trim("\r\n x \r\n"), "\r\n x \r\n");
    EXPECT_EQ(InStr("abcabc", "c"), 3);
    EXPECT_EQ(InStr("abcabc", "c", 4), 6);
    EXPECT_EQ(InStr("abc", "x"), 0);
    EXPECT_EQ(InStr("abc", "", 2), 2);
    EXPECT_EQ(InStr("abc", "a", 9), 0);
    EXPECT_THROW(InStr("abc", "a", 0), fw::ConversionError);
    EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Mid("abcdef", 5, 10), "ef");
    EXPECT_EQ(Mid("abcdef", 9, 1), "");
    EXPECT_THROW(Mid("abc", 1, -1), fw::ConversionError);
    EXPECT_THROW(Mid("abc", 0, 1), fw::ConversionError);
    EXPECT_EQ(Replace("a'b'c", "'", "."), "a.b.c");
    EXPECT_EQ(UCase("at gate \xe9\xff"), "AT GATE \xc9\x9f");
    EXPECT_EQ(LCase("N\xc9"), "n\xe9");
}

TEST(CodePage, DegreeSignRoundTripsThroughUtf8) {
    const std::string cp = "N047\xb0 25' \x80";
    const std::string utf = ToUtf8(cp);
    EXPECT_EQ(utf, "N047\xc2\xb0 25' \xe2\x82\xac");
    EXPECT_EQ(FromUtf8(utf), cp);
}

TEST(CodePage, EveryByteRoundTripsThroughUtf8) {
    // The five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) included: they
    // came back as "?" (found by the text fuzz target).
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(FromUtf8(ToUtf8(all)), all);
    EXPECT_EQ(FromUtf8("\xc2\x80"), "?");  // U+0080 has no place in the code page
}

TEST(TextOps, InStrAgreesWithAPlainSearchEverywhere) {
    // Short texts over a small alphabet, so that near-misses of every kind occur.
    std::mt19937 rng(7);
    const std::string alphabet = "ab=\r\n";
    auto random = [&](std::size_t maxLen) {
        std::string s(rng() % (maxLen + 1), ' ');
        for (char& c : s) c = alphabet[rng() % alphabet.size()];
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::string text = random(24);
        const std::string needle = random(5);
        const long start = 1 + static_cast<long>(rng() % (text.size() + 2));
        const auto plain = static_cast<std::size_t>(start - 1) > text.size()
                               ? std::string::npos
                               : text.find(needle, static_cast<std::size_t>(start - 1));
        const long expected = plain == std::string::npos ? 0 : static_cast<long>(plain) + 1;
        ASSERT_EQ(InStr(text, needle, start), expected) << "[" << text << "] [" << needle << "] " << start;
    }
}

TEST(TextOps, BulkSearchesAgreeWithPlainOnesAcrossBlocks) {
    // Texts long enough for several 16- and 64-byte blocks, needles and line ends on every side of a
    // block boundary, needles whose ends match often but whose middle never does; a working text
    // switched between two texts and back, as the flight file and its plan.
    std::mt19937 rng(11);
    const std::string alphabet = "[a]=\r\n";
    auto random = [&](std::size_t minLen, std::size_t maxLen) {
        std::string s(minLen + rng() % (maxLen - minLen + 1), ' ');
        for (char& c : s) c = alphabet[rng() % alphabet.size()];
        return s;
    };
    auto plainCrWithoutLf = [](const std::string& s) {
        for (std::size_t i = 0; i + 1 < s.size(); ++i)
            if (s[i] == '\r' && s[i + 1] != '\n') return true;
        return false;
    };
    fw::WorkingText wt;
    for (int i = 0; i < 20000; ++i) {
        const std::string text = random(0, i % 4 == 0 ? 300 : 70);
        std::string needle = random(1, 6);
        if (i % 5 == 0 && needle.size() >= 3) needle[needle.size() / 2] = 'z';
        const std::size_t from = rng() % (text.size() + 1);
        ASSERT_EQ(Find(text, needle, from), text.find(needle, from)) << "[" << text << "] [" << needle << "]";
        ASSERT_EQ(AnyCrWithoutLf(text), plainCrWithoutLf(text)) << "[" << text << "]";
        std::vector<std::size_t> places, plainPlaces;
        AppendPlacesOf(text, '[', places);
        for (std::size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1))
            plainPlaces.push_back(at);
        ASSERT_EQ(places, plainPlaces) << "[" << text << "]";
        const std::string other = random(0, 40);
        wt.copyFrom(text);
        ASSERT_EQ(wt.firstOf(needle), text.find(needle));
        ASSERT_EQ(wt.firstOf("[" + needle), text.find("[" + needle));
        ASSERT_EQ(wt.firstOf("[" + needle + needle), text.find("[" + needle + needle));  // past eight bytes
        wt = other;
        ASSERT_EQ(wt.firstOf(needle), other.find(needle));
        wt.copyFrom(text);  // back to the first text: what was remembered of it still holds
        ASSERT_EQ(wt.firstOf(needle), text.find(needle)) << "[" << text << "] [" << needle << "]";
        ASSERT_EQ(wt.firstOf("[" + needle), text.find("[" + needle));
        ASSERT_EQ(wt.str(), text);
    }
}

// Section names looked up through the working text's index of "[" give what a plain search gives:
// names that share their first four or eight bytes, names too short for the index's key, a "[" in the
// last bytes of the text, a name at the very end, zero bytes (the index pads short tails with them),
// long runs of one key, and more keys than the index's first table holds.
TEST(WorkingText, SectionNamesAreFoundWhereAPlainSearchFindsThem) {
    using namespace std::string_literals;
    std::string many, runs;
    for (int i = 0; i < 300; ++i)
        many += "[Key" + std::to_string(i * 7919 % 1000) + "]\r\nv=" + std::to_string(i) + "\r\n";
    for (int i = 0; i < 120; ++i) runs += "[Wind." + std::to_string(i) + "]\r\n";
    runs += "[Winter]\r\n[Wind.7]\r\n";
    const std::string flight =
        "[Main]\r\n[SimVars.10]\r\nx=1\r\n[SimVars.1]\r\n[SimVars.0]\r\nLat=[N]\r\n[Slew]\r\n[Gauges]";
    struct Case {
        std::string text;
        std::vector<std::string> needles;
    } cases[] = {
        {flight,
         {"[SimVars.0]", "[SimVars.1]", "[SimVars.1", "[SimVars.", "[Slew]", "[Gauges]", "[Gauges]x", "[N]", "[S",
          "[Sl", "[Main]", "[Mainx]", "[SimVars.2]", "[]", "[Gaug"}},
        {"abc[", {"[a", "[abcd", "[\0"s}},
        {"abc[Si", {"[S", "[Si", "[Sim", "[Si\0"s, "[Si\0\0\0"s}},
        {"x[ab\0\0\0c"s, {"[ab\0\0\0"s, "[ab\0\0\0c"s, "[ab\0\0\0c\0"s, "[ab"}},
        {"x[ab", {"[ab\0\0"s, "[ab\0"s, "[ab"}},
        {"", {"[a", "[abcdefghij"}},
        {many, {"[Key0]", "[Key1]", "[Key999]", "[Key7919]", "[Key438]", "[Key43]", "[Key4]", "[Key", "[Ke"}},
        {runs, {"[Wind.7]", "[Wind.119]", "[Wind.120]", "[Winter]", "[Wind.", "[Wint", "[Win"}},
    };
    for (const Case& c : cases) {
        fw::WorkingText wt = c.text;
        for (const std::string& needle : c.needles)
            EXPECT_EQ(wt.firstOf(needle), c.text.find(needle)) << "[" << needle << "] in " << c.text.substr(0, 60);
    }
}

// Bytes shown beside a working text (its shared buffer) stay the holder's through every change of the
// working text: two assignments, a return to the text before (taken again), a take.
TEST(WorkingText, SharedBytesStayTheHoldersWhateverTheTextDoes) {
    const std::string flight(5000, 'f'), plan = "[flightplan]\r\n", reply = "OK\r\n";
    fw::WorkingText wt;
    wt.take(fw::SharedBytes(flight));
    fw::SharedBytes held = wt.shared();
    EXPECT_EQ(held, flight);
    EXPECT_TRUE(held == wt);
    EXPECT_TRUE(held.sameBuffer(wt.shared()));  // shown, not copied

    wt = plan;                           // the shown text becomes the text before
    EXPECT_EQ(held, flight);
    EXPECT_TRUE(wt.restore(flight));     // and the text again
    EXPECT_EQ(held, flight);
    wt = plan;
    wt = reply;                          // given up by the working text: the holder keeps it
    EXPECT_EQ(held, flight);
    EXPECT_EQ(wt, reply);
    EXPECT_FALSE(wt.restore(flight));

    wt.take(fw::SharedBytes(plan));
    held = wt.shared();
    EXPECT_EQ(held, plan);
    held = "mine";                       // the holder's own bytes again; the text is untouched
    EXPECT_EQ(held, "mine");
    EXPECT_EQ(wt, plan);

    fw::SharedBytes outlives;
    {
        fw::WorkingText gone = flight;
        outlives = gone.shared();
        gone = reply;
    }
    EXPECT_EQ(outlives, flight);
    const fw::SharedBytes copy = outlives;
    EXPECT_EQ(copy, flight);
}

// A pool's reads: the same bytes again come back as the buffer already held, other bytes as a buffer
// that whoever holds both tells from the other without comparing; a buffer is filled again only once
// nothing but the pool holds it, whatever thread let go of it last.
TEST(SharedBytes, APoolHandsBackTheSameBufferForTheSameBytesAndFillsOnlyFreeOnes) {
    fw::SharedBytesPool pool(2);
    std::string file = "version 1";
    auto read = [&](const fw::SharedBytes& before) {
        return *pool.fill(
            [&](std::string& into) {
                into = file;
                return true;
            },
            before);
    };
    fw::SharedBytes first = read({});
    fw::SharedBytes again = read(first);
    EXPECT_TRUE(again.sameBuffer(first));
    file = "version 2";
    const fw::SharedBytes second = read(again);
    EXPECT_FALSE(second.sameBuffer(first));
    EXPECT_FALSE(SameBytes(second, first));
    EXPECT_EQ(first, "version 1");  // held: not filled again
    EXPECT_EQ(second, "version 2");

    // Equal bytes from elsewhere (no reader compared them) are compared; other bytes of the same size too.
    EXPECT_TRUE(SameBytes(fw::SharedBytes(std::string("version 2")), second));
    EXPECT_FALSE(SameBytes(fw::SharedBytes(std::string("version 3")), second));
    EXPECT_TRUE(SameBytes(fw::SharedBytes(), fw::SharedBytes(std::string())));

    // Both pool buffers held: a third read gets one of its own, which lives as long as its holders.
    file = "version 3";
    fw::SharedBytes third = read(second);
    EXPECT_EQ(third, "version 3");
    EXPECT_EQ(first, "version 1");
    EXPECT_EQ(second, "version 2");

    // Let go of by its last holder on another thread, a buffer is filled again.
    const std::string* storage = &first.str();
    again = fw::SharedBytes();
    std::thread([held = std::move(first)]() mutable { held = fw::SharedBytes(); }).join();
    file = "version 4";
    const fw::SharedBytes fourth = read(third);
    EXPECT_EQ(&fourth.str(), storage);
    EXPECT_EQ(fourth, "version 4");
    EXPECT_EQ(second, "version 2");
    EXPECT_EQ(third, "version 3");

    // A failed read gives nothing and leaves the buffers as they were.
    EXPECT_FALSE(pool.fill([](std::string&) { return false; }, fourth));
    EXPECT_EQ(fourth, "version 4");
}

TEST(Query, WireAddressPercentEncodesEveryValue) {
    EXPECT_EQ(PercentEncode("A-z_0.9~"), "A-z_0.9~");
    EXPECT_EQ(PercentEncode("a&b#c%d+e f"), "a%26b%23c%25d%2Be%20f");
    EXPECT_EQ(PercentEncode("=?/:[]"), "%3D%3F%2F%3A%5B%5D");
    EXPECT_EQ(PercentEncode("Caf\xE9 \x80"), "Caf%E9%20%80");  // Windows-1252 bytes as they are

    const fw::QueryAddress a{"http://h/p.asp", {{"?u=", "a b"}, {"&p=", "x#y"}}};
    EXPECT_EQ(a.address(), "http://h/p.asp?u=a b&p=x#y");
    EXPECT_EQ(a.wireAddress(), "http://h/p.asp?u=a%20b&p=x%23y");
}
