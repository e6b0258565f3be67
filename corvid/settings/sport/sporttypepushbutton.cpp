/*
 * Paints a push button with a title line above its own text and asks for enough room for both.
 * With an empty title, size and painting are those of QPushButton. sizeHint and textArea compute
 * the same inset, button margin plus frame width, and paintEvent draws inside textArea, so a
 * change to the inset has to be made in both.
 */
#include "corvid/settings/sport/sporttypepushbutton.h"

#include <QFont>
#include <QFontMetrics>
#include <QStylePainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStringList>

SportTypePushButton::SportTypePushButton(QWidget* parent) : QPushButton(parent) {}

void SportTypePushButton::setTitle(const QString& title) {
    if (title == m_title)
        return;
    m_title = title;
    updateGeometry();
    update();
}

QSize SportTypePushButton::sizeHint() const {
    QSize hint = QPushButton::sizeHint();
    if (!m_title.isEmpty()) {
        QStyleOptionButton option;
        initStyleOption(&option);
        const int inset = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) +
                          style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
        QFont titleFont = font();
        // Measured in bold although the title is painted bold only while checked, so that checking
        // the button does not change the size it asks for.
        titleFont.setWeight(75);
        const QFontMetrics metrics(titleFont);
        const QSize text = fontMetrics().size(Qt::TextShowMnemonic, option.text);
        hint.setWidth(qMax(hint.width(), qMax(text.width(), metrics.horizontalAdvance(m_title)) + 2 * inset + 4));
        // With text 30 high, a bold title 15 high and an inset of 5 this asks for at least 30 + 15
        // + 10 + 12 = 67. Painting uses 4 of the 12 as the gap below the title.
        hint.setHeight(qMax(hint.height(), text.height() + metrics.height() + 2 * inset + 12));
    }
    return hint;
}

QRect SportTypePushButton::textArea() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    // Inside the bevel and the button's margin, so the title never runs
    // over the frame.
    const int inset = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) +
                      style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    return rect().adjusted(inset, inset, -inset, -inset);
}

void SportTypePushButton::paintEvent(QPaintEvent* event) {
    if (m_title.isEmpty()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect area = textArea();
    QFont titleFont = font();
    if (isChecked())
        titleFont.setWeight(75);
    const int titleHeight = QFontMetrics(titleFont).height();
    // The sensor list goes below the title instead of under it.
    // A line wider than the button (one squeezed narrower than its text)
    // ends in an ellipsis rather than being clipped at the frame.
    QStringList lines = option.text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = fontMetrics().elidedText(line, Qt::ElideRight, area.width());
    const QString sensors = lines.join(QLatin1Char('\n'));
    // The lines were taken from the option before this. Cleared, it lets the style draw the button
    // without text, and the text is then painted on top.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.setPen(palette().color(group, QPalette::ButtonText));
    painter.setClipRect(area);
    // Drawn before setFont, in the widget's own font, which is also the font the lines were
    // shortened with.
    painter.drawText(area.adjusted(0, titleHeight + 4, 0, 0), Qt::AlignHCenter | Qt::AlignVCenter, sensors);
    painter.setFont(titleFont);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, m_title);
}
