#pragma once
// A web client whose transfers run in the module flightwire-http, loaded at the first fetch: until
// then the program maps no web library. Settings made before that are kept and handed on. Without
// the module every fetch comes back empty, with a notice.
#include <functional>
#include <memory>
#include <string>

#include "platform/http.h"

namespace fw::platform {

class ModuleHttpClient : public HttpClient {
public:
    // yield runs while a request waits (the event loop's yield); it may be empty.
    explicit ModuleHttpClient(std::function<void()> yield = {}) : yield_(std::move(yield)) {}
    ~ModuleHttpClient() override;

    void cancel() override;
    void setTimeoutSeconds(int seconds) override;
    int timeoutSeconds() const override;
    std::string fetch(const std::string& url) override;
    std::string responseHeaders() const override;
    bool stillExecuting() const override;

    // Whether the web module has been loaded into the program (once loaded it stays).
    static bool Loaded();

private:
    std::function<void()> yield_;
    std::unique_ptr<GatedHttpClient> client_;  // made at the first fetch
    int timeout_ = 0;
};

}  // namespace fw::platform
