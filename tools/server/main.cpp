// flightwire-server: the stand-in for the airline's web server and the public web services.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <exception>
#include <iostream>

#include "server.h"

int main(int argc, char** argv) {
    const auto cl = fw::standin::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (cl.help) {
        std::cout << fw::standin::Usage();
        return 0;
    }
    if (!cl.error.empty()) {
        std::cerr << "flightwire-server: " << cl.error << "\n" << fw::standin::Usage();
        return 2;
    }
    // The serving threads inherit the blocked signals; the main thread waits for them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    try {
        fw::standin::StandinServer server(cl.options);
        const int port = server.start();
        std::cout << "listening on 127.0.0.1:" << port << std::endl;
        int sig = 0;
        sigwait(&signals, &sig);
        server.stop();
    } catch (const std::exception& e) {
        std::cerr << "flightwire-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
