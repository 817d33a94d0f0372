#pragma once
// The pictures the control model names ("flttype_BID", "switch_on"...): our SVG drawings in the
// resource file, drawn at the size they are shown, so they stay crisp at any scale.
#include <QIcon>
#include <QLabel>
#include <QString>
#include <memory>
#include <string>

class QSvgRenderer;

namespace fw::app {

// The resource of a picture name; empty when no such picture exists.
QString PicturePath(const std::string& name);
// The picture as an icon in the usual icon sizes (window icons, the tray, buttons), each size drawn
// once, when first shown.
QIcon PictureIcon(const std::string& name);
// The program's icon (every window carries it unless the model gives the window another).
inline constexpr const char* kProgramIcon = "flightwire_icon";

// A picture or image control: its picture fills the control, proportions kept, centred; a control
// without a picture (a coloured indicator) shows its background and caption as a label does.
class PictureLabel : public QLabel {
public:
    explicit PictureLabel(QWidget* parent);
    ~PictureLabel() override;
    void setPicture(const std::string& name);
    const std::string& picture() const { return name_; }
    // True when the control draws an image (its picture exists).
    bool showsImage() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::string name_;
    std::unique_ptr<QSvgRenderer> renderer_;
};

}  // namespace fw::app
