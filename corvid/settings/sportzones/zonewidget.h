// ZoneWidget: the sport-zone page's preview: the zones as coloured bands
// over a value axis (percent of HR max or bpm), with an example heart-rate
// curve drawn over them.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <memory>

class ZoneWidget : public QWidget {
    Q_OBJECT
public:
    struct ZoneBand {
        int low = 0;
        int high = 0;
        QColor color;
    };

    explicit ZoneWidget(QWidget* parent = nullptr);
    ~ZoneWidget() override;

    void setPercentMode(bool percentMode);
    // Sorted by their lower limits; a transparent band from 0 fills the
    // room under the lowest one, so that the axis starts at 0.
    void setZones(const QList<ZoneBand>& zones);
    void setAxisColor(const QColor& color);
    void setPicture(const QPixmap& picture);

    const QList<ZoneBand>& zones() const { return m_zones; }
    bool percentMode() const { return m_percentMode; }
    // The values the axis is labelled with: the top, the bottom, then every
    // step below the top (none when the range is too small for a step).
    QList<int> tickValues() const;
    // The height of a value in a widget of height h; the axis bottom when
    // the range is empty.
    int valueY(int value, int h) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int minValue() const;
    int maxValue() const;

    QList<ZoneBand> m_zones;
    bool m_percentMode = false;
    int m_leftMargin = 35;
    int m_verticalMargin = 10;
    QColor m_axisColor;
    QFont m_font;
    int m_tickLength = 5;
    std::unique_ptr<QPixmap> m_picture;
};
