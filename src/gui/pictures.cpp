#include "gui/pictures.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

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

QIcon PictureIcon(const std::string& name) {
    const QString path = PicturePath(name);
    if (path.isEmpty()) return {};
    QSvgRenderer renderer(path);
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        renderer.render(&p, QRectF(0, 0, size, size));
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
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
