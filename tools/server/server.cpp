#include "server.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "common/text.h"

namespace fw::standin {

// Declaration order matters here: options is built first so site can be made from options.site,
// and front is destroyed before the site its callbacks call into.
struct StandinServer::Impl {
    explicit Impl(ServerOptions o)
        : options(std::move(o)),
          site(options.site),
          front([this](const RawRequest& r) { return site.decide(r); },
                [this](const RawRequest& r, const std::string& status) { site.logRequest(r, status); }) {}

    ServerOptions options;
    Site site;
    HttpFront front;
    // Runs listen_after_bind; it is joinable only between start and stop, which is how stop knows
    // whether there is anything to shut down.
    std::thread thread;
    // The bound port, 0 until start succeeds; when options.port is 0 it holds the port the system
    // chose.
    int port = 0;
};

namespace {

// Copies a page's status, body and content type into the httplib reply; used for real pages and
// for the 405 and 404 fallbacks alike.
void Answer(const PageReply& page, httplib::Response& res) {
    res.status = page.status;
    res.set_content(page.body, page.contentType.c_str());
}

}  // namespace

StandinServer::StandinServer(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
    auto& site = impl_->site;
    // Every request is answered here, before httplib's own routing, and Handled is returned on
    // each path, so no routes need registering. The target is read from the header named
    // HttpFront::kRawTargetHeader and split into path, lowercase path and parsed query.
    impl_->front.set_pre_routing_handler([&site](const httplib::Request& req, httplib::Response& res) {
        PageRequest page;
        page.method = req.method;
        page.rawTarget = req.get_header_value(HttpFront::kRawTargetHeader);
        page.path = TargetPath(page.rawTarget);
        page.lowerPath = LowerAscii(page.path);
        page.query = ParseQuery(TargetQuery(page.rawTarget));
        page.host = req.get_header_value("Host");
        if (page.host.empty()) page.host = "127.0.0.1";
        // Only GET and HEAD reach the site; a POST, for example, gets 405 without touching Site.
        if (req.method != "GET" && req.method != "HEAD") {
            Answer({405, "text/plain", "Only GET is served here.\n"}, res);
            return httplib::Server::HandlerResponse::Handled;
        }
        const auto reply = site.handle(page);
        // Site::handle returns nothing for a path it does not know, and a plain 404 page is sent
        // instead.
        Answer(reply ? *reply : PageReply{404, "text/html", "<html><body><h2>404 Not Found</h2></body></html>\r\n"},
               res);
        return httplib::Server::HandlerResponse::Handled;
    });
}

StandinServer::~StandinServer() {
    stop();
}

int StandinServer::start() {
    auto& front = impl_->front;
    if (impl_->options.port == 0) {
        // bind_to_any_port returns the chosen port, or a value at or below zero when nothing could
        // be bound.
        impl_->port = front.bind_to_any_port("127.0.0.1");
        if (impl_->port <= 0) throw std::runtime_error("cannot bind 127.0.0.1 to a free port");
    } else {
        if (!front.bind_to_port("127.0.0.1", impl_->options.port)) {
            throw std::runtime_error("cannot bind 127.0.0.1:" + std::to_string(impl_->options.port));
        }
        impl_->port = impl_->options.port;
    }
    // The thread captures front by reference; that is sound because stop joins the thread before
    // Impl is destroyed.
    impl_->thread = std::thread([&front] { front.listen_after_bind(); });
    // A stop right after start must find the server running, or it would be missed.
    while (!front.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return impl_->port;
}

void StandinServer::stop() {
    // With no running thread (never started, or already stopped) there is nothing to shut down, so
    // stop may be called any number of times, including from the destructor.
    if (!impl_->thread.joinable()) return;
    // shutdown makes listen_after_bind return, so the join that follows can finish.
    impl_->front.shutdown();
    impl_->thread.join();
}

int StandinServer::port() const {
    return impl_->port;
}

Site& StandinServer::site() {
    return impl_->site;
}

// ---------------------------------------------------------------------------------------------

std::string Usage() {
    // The defaults printed for --port and --data match ServerOptions::port and the folder
    // ParseCommandLine sets.
    return "Usage: flightwire-server [options]\n"
           "Stand-in for the airline's web server and the public web services, on 127.0.0.1.\n"
           "  --port N            port to listen on (default 8610; 0 picks a free one and prints it)\n"
           "  --data DIR          data folder: flightwire.db, downloads/, pilots.txt, requests.log\n"
           "                      (default ./standin-data)\n"
           "  --send-interval MIN report interval the server announces (default 5)\n"
           "  --version X.YY      minimum client version the server announces (default 2.00)\n"
           "Fault switches (also on the control page /control?name=value):\n"
           "  --fail-reports N    the next N reports answer without the success marker, filed nowhere\n"
           "  --delay SECONDS     every reply waits this long\n"
           "  --hang              requests get no reply; connections are held open\n"
           "  --http10            replies carry an HTTP/1.0 status line\n"
           "  --drop              connections close without a reply\n"
           "  --empty             replies keep their status but lose their body\n"
           "  --lose-reply        requests are served (reports filed) but the reply never leaves\n"
           "  --reset-connection  connections are reset (TCP RST) without a reply\n"
           "  --oversize-kb N     replies are padded to at least N kB\n"
           "  --fault-scope PATH  faults apply only below this path (default: every page but /control)\n";
}

// Reads the options in order and stops at the first error, leaving it in cl.error along with the
// options parsed so far. --help only sets a flag and parsing goes on. A repeated option overwrites
// its earlier value.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    cl.options.site.dataDir = "standin-data";
    auto& o = cl.options;
    // Accepts only 1 to 6 decimal digits, so stoi cannot overflow and signs or spaces are refused:
    // "8610" passes, while "-1", " 5" and "1234567" do not. On refusal out keeps its default.
    const auto number = [&](const std::string& name, const std::string& v, int& out) {
        if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos || v.size() > 6) {
            cl.error = name + " needs a whole number, not \"" + v + "\"";
            return;
        }
        out = std::stoi(v);
    };
    for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
        const std::string& a = args[i];
        // Consumes the next argument as this option's value. At the end of the list it records
        // "<option> needs a value" and returns an empty string, so callers check error before
        // parsing it.
        const auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                cl.error = a + " needs a value";
                return {};
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--port") {
            const auto v = value();
            if (cl.error.empty()) number(a, v, o.port);
            // Six digits allow up to 999999, so the port range is checked separately: "--port
            // 70000" parses and is then refused.
            if (cl.error.empty() && o.port > 65535) cl.error = "--port must be at most 65535";
        } else if (a == "--data") {
            o.site.dataDir = value();
        } else if (a == "--send-interval") {
            const auto v = value();
            if (cl.error.empty()) number(a, v, o.site.sendIntervalMinutes);
        } else if (a == "--version") {
            o.site.version = value();
        } else if (a == "--fail-reports") {
            const auto v = value();
            if (cl.error.empty()) number(a, v, o.site.faults.failReports);
        } else if (a == "--delay") {
            const auto v = value();
            if (cl.error.empty()) number(a, v, o.site.faults.delaySeconds);
        } else if (a == "--fault-scope") {
            o.site.faults.scope = value();
        } else if (a == "--hang") {
            o.site.faults.hang = true;
        } else if (a == "--http10") {
            o.site.faults.http10 = true;
        } else if (a == "--drop") {
            o.site.faults.drop = true;
        } else if (a == "--empty") {
            o.site.faults.empty = true;
        } else if (a == "--lose-reply") {
            o.site.faults.loseReply = true;
        } else if (a == "--reset-connection") {
            o.site.faults.resetConnection = true;
        } else if (a == "--oversize-kb") {
            const auto v = value();
            if (cl.error.empty()) number(a, v, o.site.faults.oversizeKb);
        } else {
            // Any other argument is refused, including a stray value such as "8610" given without
            // its option.
            cl.error = "unknown option " + a;
        }
    }
    return cl;
}

}  // namespace fw::standin
