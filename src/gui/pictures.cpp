#include "gui/pictures.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <array>
#include <map>
#include <utility>

// The resource file lives in a static library: its registration is pulled in by this call.
static void LoadPictures() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(flightwire);
        return true;
    }();
    (void)loaded;
}

namespace fw::app {

QString PicturePath(const std::string& name) {
    LoadPictures();
    if (name.empty()) return {};
    const QString path = ":/pictures/" + QString::fromStdString(name) + ".svg";
    return QFile::exists(path) ? path : QString();
}

namespace {

// The sizes an icon comes in (window icons, the tray, buttons).
constexpr std::array<int, 8> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// The picture at one of the icon sizes, drawn the first time any icon asks for it.
const QPixmap& Rendered(const QString& path, int size) {
    static std::map<std::pair<QString, int>, QPixmap> drawn;
    auto [it, isNew] = drawn.try_emplace({path, size});
    if (isNew) {
        QSvgRenderer renderer(path);
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        renderer.render(&p, QRectF(0, 0, size, size));
        p.end();
        it->second = pm;
    }
    return it->second;
}

// The icon size a request is served from: the smallest that is at least as large, else the
// largest (as an icon made of pixmaps of those sizes chooses).
int SourceSize(const QSize& size) {
    const qint64 wanted = qint64(size.width()) * size.height();
    for (int s : kIconSizes)
        if (qint64(s) * s >= wanted) return s;
    return kIconSizes.back();
}

// An icon of a picture in the icon sizes, each drawn when first shown (and then shared by every
// icon of the picture), rather than all of them for every icon made: start-up makes a dozen.
// What it shows is what an icon of the eight pixmaps shows: the chosen size, scaled down smoothly
// to the size asked for, disabled or selected looks made by the style.
class PictureIconEngine : public QIconEngine {
public:
    explicit PictureIconEngine(QString path) : path_(std::move(path)) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        QSize actual(SourceSize(size), SourceSize(size));
        if (actual.width() > size.width() || actual.height() > size.height()) actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm = Rendered(path_, SourceSize(size));
        const QSize actual = actualSize(size, mode, state);
        if (pm.size() != actual) pm = pm.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pm, &option);
            if (!generated.isNull()) pm = generated;
        }
        return pm;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (int s : kIconSizes) sizes.push_back(QSize(s, s));
        return sizes;
    }

    QIconEngine* clone() const override { return new PictureIconEngine(path_); }
    QString key() const override { return QStringLiteral("flightwire-picture"); }

private:
    QString path_;
};

}  // namespace

QIcon PictureIcon(const std::string& name) {
    const QString path = PicturePath(name);
    if (path.isEmpty()) return {};
    return QIcon(new PictureIconEngine(path));
}

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
}

PictureLabel::~PictureLabel() = default;

void PictureLabel::setPicture(const std::string& name) {
    if (name == name_ && (renderer_ != nullptr) == !PicturePath(name).isEmpty()) return;
    name_ = name;
    const QString path = PicturePath(name);
    renderer_ = path.isEmpty() ? nullptr : std::make_unique<QSvgRenderer>(path);
    if (renderer_ && !renderer_->isValid()) renderer_.reset();
    update();
}

bool PictureLabel::showsImage() const {
    return renderer_ != nullptr;
}

void PictureLabel::paintEvent(QPaintEvent* e) {
    if (!renderer_) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = contentsRect();
    QSizeF size = renderer_->defaultSize();
    size.scale(area.size(), Qt::KeepAspectRatio);
    const QRectF target(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
                        size.height());
    renderer_->render(&p, target);
}

}  // namespace fw::app
