// The program's messages: a ring of the last lines, and standard error taken over so that the
// libraries' chatter is kept for the support bundle but reaches the terminal only when asked.
#include "app/message_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "temp_dir.h"

namespace fw::app {
namespace {

TEST(MessageLogTest, KeepsTheLastLines) {
    MessageLog log(3);
    for (const char* line : {"one", "two", "three", "four"}) log.add(line);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"two", "three", "four"}));
}

// What is written to descriptor 2 while captured: the lines, whole, in the log; on the terminal
// only when forwarded. Descriptor 2 is the same as before afterwards.
TEST(MessageLogTest, StandardErrorGoesIntoTheLogAndOnlyWhenAskedToTheTerminal) {
    for (const bool forward : {false, true}) {
        test::TempDir dir;
        const std::string terminalFile = dir.str() + "/terminal";
        std::fflush(stderr);
        const int saved = dup(2);
        FILE* terminal = std::fopen(terminalFile.c_str(), "w");
        ASSERT_NE(terminal, nullptr);
        dup2(fileno(terminal), 2);

        MessageLog log;
        {
            StderrCapture capture(log, forward);
            ASSERT_TRUE(capture.start());
            const std::string chatter = "ALSA lib pcm.c:2666: Unknown PCM default\r\nhalf a ";
            [[maybe_unused]] auto w = write(2, chatter.data(), chatter.size());
            std::fprintf(stderr, "line\nlast words without an end");
            capture.stop();
        }
        std::fprintf(stderr, "after\n");
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        std::fclose(terminal);

        EXPECT_EQ(log.lines(), (std::vector<std::string>{"ALSA lib pcm.c:2666: Unknown PCM default", "half a line",
                                                         "last words without an end"}));
        std::string shown(4096, '\0');
        FILE* in = std::fopen(terminalFile.c_str(), "r");
        shown.resize(std::fread(shown.data(), 1, shown.size(), in));
        std::fclose(in);
        EXPECT_EQ(shown,
                  forward ? "ALSA lib pcm.c:2666: Unknown PCM default\r\nhalf a line\nlast words without an endafter\n"
                          : "after\n");
    }
}

}  // namespace
}  // namespace fw::app
