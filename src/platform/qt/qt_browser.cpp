#include "platform/qt/qt_browser.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QTimer>
#include <cstdio>

#include "common/text.h"
#include "platform/qt/browser_module.h"
#include "platform/qt/module_loader.h"

// Qt's global share context, exported by Qt GUI: the browser engine composes its pages in a
// context shared with it.
QOpenGLContext* qt_gl_global_share_context();  // NOLINT(readability-identifier-naming)
void qt_gl_set_global_share_context(QOpenGLContext* context);  // NOLINT(readability-identifier-naming)

namespace fw::platform {
namespace {

const BrowserModule* LoadedModule = nullptr;

// The shared OpenGL context the browser engine needs, made now rather than at start-up (where
// asking for it would load OpenGL into every run). It must exist before the engine is loaded.
void ShareOpenGLContexts() {
    if (qt_gl_global_share_context() != nullptr) return;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    auto* context = new QOpenGLContext(qApp);
    context->create();
    qt_gl_set_global_share_context(context);
}

const BrowserModule* Module() {
    static bool tried = false;
    if (tried) return LoadedModule;
    tried = true;
    ShareOpenGLContexts();
    using Entry = const BrowserModule* (*)();
    if (auto entry = reinterpret_cast<Entry>(LoadModuleEntry("flightwire-browser", "flightwire_browser_module"))) {
        LoadedModule = entry();
        return LoadedModule;
    }
    std::fprintf(stderr, "flightwire: the browser module (flightwire-browser) was not found; no map page shows\n");
    return nullptr;
}

}  // namespace

bool QtBrowserView::EngineLoaded() {
    return LoadedModule != nullptr;
}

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
    if (LoadedModule != nullptr) LoadedModule->setZoom(view_, s);
}

void QtBrowserView::attach(QWidget* holder) {
    if (holder_) holder_->window()->removeEventFilter(this);
    holder_ = holder;
    if (holder_) holder_->window()->installEventFilter(this);
    if (view_) view_->setParent(holder);
}

QWidget* QtBrowserView::view() {
    if (view_ || !holder_ || url_.empty()) return view_;
    if (start_ != nullptr && start_->held()) {
        if (!waiting_) start_->run([this] {
                waiting_ = false;
                if (shown_) show();
            });
        waiting_ = true;
        return nullptr;
    }
    const BrowserModule* module = Module();
    if (module == nullptr) return nullptr;
    view_ = module->create(holder_);
    applyPlace();
    module->navigate(view_, QString::fromStdString(text::ToUtf8(url_)));
    view_->setVisible(shown_);
    return view_;
}

// The view and its page go; the engine itself stays loaded.
void QtBrowserView::dropView() {
    if (view_) view_->deleteLater();
    view_ = nullptr;
}

void QtBrowserView::navigate(const std::string& url) {
    const bool made = view_ != nullptr;
    url_ = url;
    if (QWidget* v = view(); v && made) LoadedModule->navigate(v, QString::fromStdString(text::ToUtf8(url)));
}

void QtBrowserView::show() {
    shown_ = true;
    if (QWidget* v = view()) v->show();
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

// The holder's window closed by the program (not minimised): the page is given back. Shown again,
// the window gets a new view at the remembered address.
bool QtBrowserView::eventFilter(QObject* watched, QEvent* event) {
    if (holder_ && watched == holder_->window()) {
        if (event->type() == QEvent::Hide && !event->spontaneous()) dropView();
        if (event->type() == QEvent::Show && shown_ && !view_) QTimer::singleShot(0, this, [this] { show(); });
    }
    return false;
}

}  // namespace fw::platform
