#include "platform/qt/qt_browser.h"

#include <QUrl>

#include "common/text.h"

namespace fw::platform {

namespace {

// The holder's window is drawn at one layout scale (its "layoutScale"): the view's place, in the
// window's design pixels, and the page itself grow with it, so the crop shows the same part.
double LayoutScale(const QWidget* holder) {
    const QVariant scale = holder ? holder->window()->property("layoutScale") : QVariant();
    return scale.isValid() ? scale.toDouble() : 1.0;
}

}  // namespace

void QtBrowserView::applyPlace() {
    if (!view_) return;
    if (!placed_) {
        view_->setGeometry(holder_->rect());
        return;
    }
    const double s = LayoutScale(holder_);
    auto px = [s](int designPx) { return static_cast<int>(designPx * s + (designPx < 0 ? -0.5 : 0.5)); };
    view_->setGeometry(px(left_), px(top_), px(width_), px(height_));
    view_->setZoomFactor(s);
}

void QtBrowserView::attach(QWidget* holder) {
    holder_ = holder;
    if (view_) view_->setParent(holder);
}

QWebEngineView* QtBrowserView::view() {
    if (!view_ && holder_) {
        view_ = new QWebEngineView(holder_);
        applyPlace();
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
    applyPlace();
}

}  // namespace fw::platform
