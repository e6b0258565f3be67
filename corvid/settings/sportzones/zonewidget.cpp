/*
 * Draws coloured value bands beside a labelled vertical axis, with an optional picture stretched
 * over the plot. The setters store what they are given and ask for a repaint; paintEvent() then
 * derives everything from that state. The lowest and highest limits in the band list set the
 * scale, and valueY() places both ticks and bands on it, so the two line up.
 */
#include "corvid/settings/sportzones/zonewidget.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

ZoneWidget::ZoneWidget(QWidget* parent) : QWidget(parent), m_axisColor(QStringLiteral("black")) {
    setObjectName(QStringLiteral("ZoneWidget"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("Form"));
    m_font = font();
    // The labels stand left of the axis: a font too large for that room
    // is made smaller rather than cut at the widget's edge.
    const int room = m_leftMargin - m_tickLength - 1;
    const QString widest = QStringLiteral("100%");
    // With the default margins the room is 35 - 5 - 1 = 29 pixels. pointSizeF() is -1 for a font
    // sized in pixels, which the second branch handles; the lower limits end the loop even if the
    // text still does not fit.
    while (QFontMetrics(m_font).horizontalAdvance(widest) > room) {
        if (m_font.pointSizeF() > 5.0)
            m_font.setPointSizeF(m_font.pointSizeF() - 0.5);
        else if (m_font.pixelSize() > 7)
            m_font.setPixelSize(m_font.pixelSize() - 1);
        else
            break;
    }
}

ZoneWidget::~ZoneWidget() = default;

void ZoneWidget::setPercentMode(bool percentMode) {
    m_percentMode = percentMode;
    update();
}

void ZoneWidget::setZones(const QList<ZoneBand>& zones) {
    m_zones = zones;
    // Bands are painted in list order, so of two with the same lower limit the one given later
    // stays on top.
    std::stable_sort(m_zones.begin(), m_zones.end(),
                     [](const ZoneBand& a, const ZoneBand& b) { return a.low < b.low; });
    if (!m_zones.isEmpty() && m_zones.first().low >= 1) {
        // If the lowest band starts at 100, the filler covers 0 to 99. It goes to the end of the
        // sorted list, so the first entry is then not the minimum, and zones() returns the filler
        // too.
        ZoneBand filler;
        filler.low = 0;
        filler.high = m_zones.first().low - 1;
        filler.color = QColor(Qt::transparent);
        m_zones.append(filler);
    }
    update();
}

void ZoneWidget::setAxisColor(const QColor& color) {
    m_axisColor = color;
    update();
}

void ZoneWidget::setPicture(const QPixmap& picture) {
    m_picture.reset(new QPixmap(picture));
    update();
}

int ZoneWidget::minValue() const {
    if (m_zones.isEmpty())
        return 0;
    int v = m_zones.first().low;
    for (const ZoneBand& band : m_zones)
        v = std::min(v, band.low);
    return v;
}

int ZoneWidget::maxValue() const {
    if (m_zones.isEmpty())
        return 200;
    int v = m_zones.first().high;
    for (const ZoneBand& band : m_zones)
        v = std::max(v, band.high);
    return v;
}

int ZoneWidget::valueY(int value, int h) const {
    const int minV = minValue();
    const int maxV = maxValue();
    const int bottom = h - m_verticalMargin;
    // An empty or upside-down range has no scale: everything sits on the
    // axis.
    if (maxV <= minV)
        return bottom;
    // For h = 300 and a range of 0 to 200, bottom is 290 and the scale 280 / 200 = 1.4 pixels per
    // value, so 100 lands at y = 150.
    return int(bottom - (double(h - 2 * m_verticalMargin) / (maxV - minV)) * (value - minV));
}

QList<int> ZoneWidget::tickValues() const {
    const int minV = minValue();
    const int maxV = maxValue();
    QList<int> ticks{maxV, minV};
    // Integer division keeps the step a multiple of 5: a range of 200 gives 50, one of 190 gives 9
    // * 5 = 45.
    const int step = ((maxV - minV) / 20) * 5;
    // A range below 20 gives no step; painting must still end.
    if (step > 0) {
        for (int v = step; v < maxV; v += step)
            ticks << v;
    }
    return ticks;
}

void ZoneWidget::paintEvent(QPaintEvent*) {
    const int w = width();
    const int h = height();
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The enclosing block ends this painter before the finished image is drawn on the widget.
        QPainter p(&image);
        p.setPen(m_axisColor);
        p.setBrush(QBrush(m_axisColor, Qt::SolidPattern));
        p.drawLine(m_leftMargin, m_verticalMargin, m_leftMargin, h - m_verticalMargin);
        p.drawLine(m_leftMargin, h - m_verticalMargin, w, h - m_verticalMargin);

        p.setFont(m_font);
        const QFontMetrics metrics(m_font);
        for (const int v : tickValues()) {
            const int y = valueY(v, h);
            p.drawLine(m_leftMargin - m_tickLength, y, m_leftMargin, y);
            const QString label = QString::number(v) + (m_percentMode ? QStringLiteral("%") : QString());
            const QSize size = metrics.size(Qt::TextSingleLine, label);
            p.drawText(m_leftMargin - m_tickLength - size.width(), y + size.height() / 2, label);
        }

        for (int i = 0; i < m_zones.size(); ++i) {
            const ZoneBand& band = m_zones.at(i);
            int low = band.low;
            // Neighbouring zones meet instead of leaving a one-value gap.
            if (i > 0 && m_zones.at(i - 1).high == band.low - 1)
                low = band.low - 1;
            p.setPen(band.color);
            p.setBrush(QBrush(band.color, Qt::SolidPattern));
            // The outline reaches one pixel past the rectangle, so the - 2 ends the band just
            // above its lower value's line, where a neighbour below begins.
            p.drawRect(QRect(QPoint(m_leftMargin + 1, valueY(band.high, h)),
                             QPoint(w - 1, valueY(low, h) - 2)));
        }

        if (m_picture)
            p.drawPixmap(QRect(m_leftMargin, m_verticalMargin, w - m_leftMargin, h - 2 * m_verticalMargin),
                         *m_picture);
    }
    QPainter onWidget(this);
    onWidget.drawImage(0, 0, image);
}
