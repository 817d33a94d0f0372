/*
 * Passes each HttpClient call to a client made by the web module, building that client at the
 * first fetch and handing it the timeout set before it existed. The module is looked up once per
 * program: the first fetch of any ModuleHttpClient triggers the lookup, and later ones reuse its
 * result.
 */
#include "platform/qt/module_http.h"

#include "platform/qt/http_module.h"
#include "platform/qt/module_loader.h"
#include "platform/qt/qt_notice.h"

namespace fw::platform {
namespace {

const HttpModule* LoadedModule = nullptr;

const HttpModule* Module() {
    // A function-local static runs its initializer once, so the search and the notice happen at
    // most once even when the module is missing.
    static const HttpModule* const module = [] {
        using Entry = const HttpModule* (*)();
        auto entry = reinterpret_cast<Entry>(LoadModuleEntry("flightwire-http", "flightwire_http_module"));
        LoadedModule = entry ? entry() : nullptr;
        if (LoadedModule == nullptr)
            Notice("the web module (flightwire-http) was not found: nothing can be sent or fetched.");
        return LoadedModule;
    }();
    return module;
}

}  // namespace

ModuleHttpClient::~ModuleHttpClient() = default;

bool ModuleHttpClient::Loaded() {
    return LoadedModule != nullptr;
}

void ModuleHttpClient::cancel() {
    if (client_) client_->cancel();
}

void ModuleHttpClient::setTimeoutSeconds(int seconds) {
    // A negative timeout is kept as 0 for a client made later.
    timeout_ = seconds < 0 ? 0 : seconds;
    if (client_) client_->setTimeoutSeconds(seconds);
}

int ModuleHttpClient::timeoutSeconds() const {
    return client_ ? client_->timeoutSeconds() : timeout_;
}

std::string ModuleHttpClient::fetch(const std::string& url) {
    if (!client_) {
        const HttpModule* module = Module();
        if (module == nullptr) return {};
        client_.reset(module->create(yield_));
        client_->setTimeoutSeconds(timeout_);
    }
    return client_->fetch(url);
}

std::string ModuleHttpClient::responseHeaders() const {
    return client_ ? client_->responseHeaders() : std::string();
}

bool ModuleHttpClient::stillExecuting() const {
    return client_ && client_->stillExecuting();
}

}  // namespace fw::platform
