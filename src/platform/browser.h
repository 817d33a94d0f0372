#pragma once
#include <string>

namespace fw::platform {

// The embedded browser view of the map window.
class BrowserView {
public:
    virtual ~BrowserView() = default;
    virtual void navigate(const std::string& url) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void place(int left, int top, int width, int height) = 0;  // pixels inside its window
    virtual std::string currentUrl() const = 0;
};

}  // namespace fw::platform
