/*
 * Builds the program object, derives its version and caption texts from the configuration, and
 * ends it two ways, each setting closing before handing the request to the platform's process
 * service.
 */
#include "core/app.h"

#include "common/text.h"

namespace fw {

App::App(platform::Services& services, Config config) : svc(services), cfg(std::move(config)) {}

std::string VersionText(const Config& cfg) {
    return text::Str(cfg.versionMajor) + "." + text::Format(cfg.versionMinor, "00");
}

std::string App::versionText() const {
    return VersionText(cfg);
}

std::string App::mainCaption() const {
    return cfg.appTitle + "  v" + versionText();
}

void App::closeMainWindow() {
    closing = true;
    svc.process.closeMainWindow();
}

void App::endNow() {
    closing = true;
    svc.process.endNow(0);
}

}  // namespace fw
