/*
 * Draws a pixmap enlarged inside a frame; the zoom affects only the size asked for, while painting
 * fills whatever size the layout gave.
 */
#include "corvid/settings/logo/pixmapwidget.h"

#include <QPainter>

PixmapWidget::PixmapWidget(QWidget* parent) : QFrame(parent) {}

void PixmapWidget::setPixmap(const QPixmap& pixmap) {
    if (pixmap.cacheKey() == m_pixmap.cacheKey())
        return;
    m_pixmap = pixmap;
    update();
}

QSize PixmapWidget::sizeHint() const {
    if (m_pixmap.width() < 1 || m_pixmap.height() < 1)
        return QSize(-1, -1);
    // A 64 by 30 picture at zoom 4 with a frame width of 1 asks for 258 by 122.
    const int frame = 2 * frameWidth();
    return QSize(qRound(m_pixmap.width() * m_zoom) + frame, qRound(m_pixmap.height() * m_zoom) + frame);
}

void PixmapWidget::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (m_pixmap.isNull() || m_pixmap.width() <= 0 || m_pixmap.height() <= 0 || !(m_zoom > 0.0))
        return;
    const int frame = frameWidth();
    const QPixmap scaled = m_pixmap.scaled(QSize(width() - 2 * frame, height() - 2 * frame), Qt::KeepAspectRatio,
                                           Qt::FastTransformation);
    const QRect area = rect();
    // At 258 by 122 with that frame the scaled picture is 256 by 120, and x is 257 / 2 - 128 + 1 =
    // 1, just inside the frame.
    const int x = (area.left() + area.right()) / 2 - scaled.width() / 2 + 1;
    const int y = (area.top() + area.bottom()) / 2 - scaled.height() / 2 + 1;
    QPainter painter(this);
    painter.drawPixmap(x, y, scaled);
}
