/*
 * Exposes the browser engine's view creation, navigation and zoom as plain function pointers
 * behind one exported C entry point, so callers resolve a single symbol.
 */
#include "platform/qt/browser_module.h"

#include <QUrl>
#include <QWebEngineView>

namespace {

QWidget* Create(QWidget* parent) {
    return new QWebEngineView(parent);
}

void Navigate(QWidget* view, const QString& url) {
    static_cast<QWebEngineView*>(view)->setUrl(QUrl(url));
}

void SetZoom(QWidget* view, double factor) {
    static_cast<QWebEngineView*>(view)->setZoomFactor(factor);
}

constexpr fw::platform::BrowserModule kModule{Create, Navigate, SetZoom};

}  // namespace

extern "C" Q_DECL_EXPORT const fw::platform::BrowserModule* flightwire_browser_module() {
    return &kModule;
}
