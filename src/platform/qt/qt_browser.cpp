#include "platform/qt/qt_browser.h"

#include <QUrl>

#include "common/text.h"

namespace fw::platform {

void QtBrowserView::attach(QWidget* holder) {
    holder_ = holder;
    if (view_) view_->setParent(holder);
}

QWebEngineView* QtBrowserView::view() {
    if (!view_ && holder_) {
        view_ = new QWebEngineView(holder_);
        if (placed_)
            view_->setGeometry(left_, top_, width_, height_);
        else
            view_->setGeometry(holder_->rect());
        view_->setVisible(shown_);
    }
    return view_;
}

void QtBrowserView::navigate(const std::string& url) {
    url_ = url;
    if (QWebEngineView* v = view()) v->setUrl(QUrl(QString::fromStdString(text::ToUtf8(url))));
}

void QtBrowserView::show() {
    shown_ = true;
    if (QWebEngineView* v = view()) v->show();
}

void QtBrowserView::hide() {
    shown_ = false;
    if (view_) view_->hide();
}

void QtBrowserView::place(int left, int top, int width, int height) {
    placed_ = true;
    left_ = left, top_ = top, width_ = width, height_ = height;
    if (view_) view_->setGeometry(left, top, width, height);
}

}  // namespace fw::platform
