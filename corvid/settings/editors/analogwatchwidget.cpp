/*
 * Turns two times of day into dial angles and paints the span between them as a pie. Each setter
 * stores its time, recomputes both angles through updateAngles(), since the end's angle depends on
 * the start's hour, and asks for a repaint. paintEvent() works from the stored angles alone.
 */
#include "corvid/settings/editors/analogwatchwidget.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdlib>

namespace {

// The hand of an hour and minute, the hour already on the 12-hour dial (or
// beyond it, for a stretch that passes twelve).
int analogWatchAngle(int hour, int minute) {
    // An hour is 480 units and a minute 8, so the cast loses nothing: 1:30 gives (90 - 30 - 15) *
    // 16 = 720.
    return static_cast<int>((90.0 - hour * 30.0 - minute * 0.5) * 16.0);
}

} // namespace

AnalogWatchWidget::AnalogWatchWidget(QWidget* parent) : QWidget(parent) {}

void AnalogWatchWidget::setFromTime(const QTime& time) {
    m_fromTime = time;
    updateAngles();
    update();
}

void AnalogWatchWidget::setToTime(const QTime& time) {
    m_toTime = time;
    updateAngles();
    update();
}

void AnalogWatchWidget::updateAngles() {
    const int fromHour = m_fromTime.hour() % 12;
    int toHour = m_toTime.hour() % 12;
    // A stretch that ends before it begins on the dial runs past twelve.
    if (toHour < fromHour)
        toHour += 12;
    // 22:00 to 02:00 becomes hours 10 and 14 with angles -3360 and -5280, so 1920 units, or 120
    // degrees, lie between them.
    m_fromAngle = analogWatchAngle(fromHour, m_fromTime.minute());
    m_toAngle = analogWatchAngle(toHour, m_toTime.minute());
}

void AnalogWatchWidget::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    const int w = width() - 2;
    const int h = height() - 2;
    const int d = std::min(w, h);
    if (d <= 0)
        return;
    const int cx = width() / 2;
    const int cy = height() / 2;
    const int r = d / 2;
    const QRect dial(cx - r, cy - r, d, d);

    QPainter painter(this);
    painter.setPen(QPen(QBrush(QColor(0, 0, 0)), 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(QColor(237, 237, 237));
    painter.drawEllipse(QRect(cx - r, cy - r, 2 * r, 2 * r));
    painter.setBrush(QColor(143, 143, 143));
    // A negative span makes drawPie() go clockwise.
    painter.drawPie(dial, m_fromAngle, -std::abs(m_fromAngle - m_toAngle));
    if (r <= 10)
        return;
    // Both corners are inclusive, so a box is 10 by 10 pixels; an offset of 13 from the rim leaves
    // 3 free.
    const auto box = [](int x1, int y1) { return QRect(QPoint(x1, y1), QPoint(x1 + 9, y1 + 9)); };
    painter.drawText(box(cx - 5, dial.top() + 3), Qt::AlignHCenter | Qt::AlignTop | Qt::AlignVCenter,
                     tr("12"));
    painter.drawText(box(cx + r - 13, cy - 5), Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter,
                     tr("3"));
    painter.drawText(box(cx - 5, cy + r - 13), Qt::AlignHCenter | Qt::AlignBottom | Qt::AlignVCenter,
                     tr("6"));
    painter.drawText(box(dial.left() + 3, cy - 5), Qt::AlignHCenter | Qt::AlignLeft | Qt::AlignVCenter,
                     tr("9"));
}
