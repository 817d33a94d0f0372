#pragma once
// The stand-in for the airline's web server and the public web services, on 127.0.0.1 only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "site.h"

namespace fw::standin {

struct ServerOptions {
    int port = 8610;  // 0 picks a free port
    SiteOptions site;
};

class StandinServer {
public:
    explicit StandinServer(ServerOptions options);
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // Binds 127.0.0.1 and serves on a thread of its own; returns the port. Throws when the port
    // cannot be bound.
    int start();
    // Ends held and delayed connections, stops listening and waits for the workers.
    void stop();
    int port() const;

    Site& site();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The command line of flightwire-server.
struct CommandLine {
    ServerOptions options;
    bool help = false;
    std::string error;  // not empty: the line was refused
};
CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace fw::standin
