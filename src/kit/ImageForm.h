#pragma once
// A picture that also gives its window its shape: the window region is the picture's
// opaque pixels (or a region given outright), applied with setMask.

#include <QPixmap>
#include <QRegion>
#include <QWidget>

namespace dwell {

class ImageForm : public QWidget {
    Q_OBJECT
public:
    explicit ImageForm(QWidget* parent = nullptr);

    // Shows picture at this widget's origin; with shapeWindow the top-level window is
    // clipped to the picture's opaque pixels (offset by this widget's position).
    void setPicture(const QPixmap& picture, bool shapeWindow = true);
    QPixmap picture() const { return m_picture; }
    // Clips the top-level window to region (window coordinates).
    void setWindowRegion(const QRegion& region);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

}  // namespace dwell
