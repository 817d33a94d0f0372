#pragma once
// The map window's browser view: a web view inside a holder widget that crops it. The browser
// engine is a module loaded when a page is first shown, so the program carries neither the web
// engine nor OpenGL until then. When the map window is closed the view goes (and with it the
// engine's page process); showing the window again makes a new one with the same address.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/browser.h"
#include "platform/qt/deferred_start.h"

namespace fw::platform {

struct BrowserModule;

class QtBrowserView : public QObject, public BrowserView {
public:
    explicit QtBrowserView(DeferredStart* start = nullptr) : start_(start) {}
    // The widget that holds (and crops) the view; until one is given, calls are remembered.
    void attach(QWidget* holder);
    void navigate(const std::string& url) override;
    void show() override;
    void hide() override;
    void place(int left, int top, int width, int height) override;
    std::string currentUrl() const override { return url_; }

    // Whether the browser engine has been loaded into the program (once loaded it stays).
    static bool EngineLoaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* view();
    void dropView();
    void applyPlace();
    QPointer<QWidget> holder_;
    QPointer<QWidget> view_;
    std::string url_;
    bool shown_ = true;
    bool placed_ = false;
    DeferredStart* start_;
    bool waiting_ = false;  // a view waits for the start-up's release
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace fw::platform
