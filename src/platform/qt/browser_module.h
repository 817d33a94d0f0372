#pragma once
// The browser engine as a module of its own (flightwire-browser), loaded the first time a page is
// shown: until then neither the web engine nor OpenGL is part of the running program.
class QString;
class QWidget;

namespace fw::platform {

struct BrowserModule {
    QWidget* (*create)(QWidget* parent);  // a browser view inside parent
    void (*navigate)(QWidget* view, const QString& url);
    void (*setZoom)(QWidget* view, double factor);
};

}  // namespace fw::platform

// The module's one entry point.
extern "C" const fw::platform::BrowserModule* flightwire_browser_module();
