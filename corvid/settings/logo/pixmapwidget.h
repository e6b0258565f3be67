// PixmapWidget: a framed picture, zoomed: it asks for the picture's size
// times the zoom and paints the picture scaled into its frame, keeping the
// aspect, centred one pixel right of and below the exact centre.
#pragma once

#include <QFrame>
#include <QPixmap>

class PixmapWidget : public QFrame {
    Q_OBJECT
public:
    explicit PixmapWidget(QWidget* parent = nullptr);

    void setPixmap(const QPixmap& pixmap);
    const QPixmap& pixmap() const { return m_pixmap; }
    void setZoom(double zoom) { m_zoom = zoom; }
    double zoom() const { return m_zoom; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_zoom = 4.0;
    QPixmap m_pixmap;
};
