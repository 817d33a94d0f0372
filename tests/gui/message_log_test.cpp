// The program's messages: a ring of the last lines, and standard error taken over so that the
// libraries' chatter is kept for the support bundle but reaches the terminal only when asked.
#include "gui/message_log.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLoggingCategory>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

Q_LOGGING_CATEGORY(lcOwnNotices, "flightwire", QtInfoMsg)

// What the terminal shows of a run: a child process sets up the program's message handling with
// its standard error on a file, then prints as the program and its libraries do.
std::string Terminal(bool verbose) {
    test::TempDir dir;
    const std::string file = dir.str() + "/terminal";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        FILE* f = std::fopen(file.c_str(), "w");
        dup2(fileno(f), 2);
        InstallMessageHandling(verbose);
        for (int i = 0; i < 3; ++i) qCInfo(lcOwnNotices).noquote() << "no sound device: the cabin sounds stay silent.";
        qWarning("QStandardPaths: XDG_RUNTIME_DIR not set");
        const char alsa[] = "ALSA lib pcm.c:2666: Unknown PCM default\n";
        [[maybe_unused]] auto w = write(2, alsa, sizeof alsa - 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the capture passes it on
        std::_Exit(ProgramLog().lines().size() == 5 ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "every line in the program's log";
    std::ostringstream s;
    s << std::ifstream(file).rdbuf();
    return s.str();
}

TEST(MessageLogTest, QuietByDefaultEachNoticeOnceAndTheChatterOnlyWhenVerbose) {
    EXPECT_EQ(Terminal(false), "flightwire: no sound device: the cabin sounds stay silent.\n");
    const std::string verbose = Terminal(true);
    EXPECT_EQ(verbose.find("flightwire: no sound device"), verbose.rfind("flightwire: no sound device"));
    EXPECT_NE(verbose.find("XDG_RUNTIME_DIR not set"), std::string::npos) << verbose;
    EXPECT_NE(verbose.find("ALSA lib pcm.c:2666: Unknown PCM default"), std::string::npos) << verbose;
}

}  // namespace
}  // namespace fw::app
