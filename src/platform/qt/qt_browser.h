#pragma once
// The map window's browser view: a QWebEngineView inside a holder widget that crops it. The view
// is made on first use, so the browser engine starts only when a page is shown.
#include <QPointer>
#include <QWebEngineView>

#include "platform/browser.h"

namespace fw::platform {

class QtBrowserView : public BrowserView {
public:
    // The widget that holds (and crops) the view; until one is given, calls are remembered.
    void attach(QWidget* holder);
    void navigate(const std::string& url) override;
    void show() override;
    void hide() override;
    void place(int left, int top, int width, int height) override;
    std::string currentUrl() const override { return url_; }

private:
    QWebEngineView* view();
    void applyPlace();
    QPointer<QWidget> holder_;
    QPointer<QWebEngineView> view_;
    std::string url_;
    bool shown_ = true;
    bool placed_ = false;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace fw::platform
