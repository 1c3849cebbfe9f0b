#include "kit/ImageForm.h"

#include <QBitmap>
#include <QPainter>

namespace dwell {

ImageForm::ImageForm(QWidget* parent) : QWidget(parent)
{
    // Presses fall through to the panel: the picture is an empty spot to drag by.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageForm::setPicture(const QPixmap& picture, bool shapeWindow)
{
    m_picture = picture;
    resize(picture.deviceIndependentSize().toSize());
    update();
    if (!shapeWindow)
        return;
    const QBitmap mask = picture.mask();
    QRegion region = mask.isNull() ? QRegion(rect()) : QRegion(mask);
    if (QWidget* w = window(); w && w != this)
        region.translate(mapTo(w, QPoint(0, 0)));
    setWindowRegion(region);
}

void ImageForm::setWindowRegion(const QRegion& region)
{
    window()->setMask(region);
}

void ImageForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}

}  // namespace dwell
