/*
 * Draws a push button with its icon above the text and a small second icon in a corner that acts
 * as a button of its own. paintEvent does the layout and leaves two results for the mouse
 * handlers: the corner's rectangle, against which they test the cursor, and a tool tip with the
 * full text when it had to be shortened. Presses in the corner are kept from QPushButton, so its
 * clicked() stays apart from extraButtonClicked().
 */
#include "corvid/settings/widgets/custompushbutton.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QToolTip>

namespace {

// A default QSize is -1 by -1 and fails, as does one with a zero side.
bool customButtonSizeUsable(const QSize& size) {
    return size.width() > 0 && size.height() > 0;
}

} // namespace

CustomPushButton::CustomPushButton(QWidget* parent, const QString& text, const QIcon& icon,
                                   const QSize& iconSize, const QIcon& extraIcon,
                                   const QSize& extraIconSize, bool checkable)
    : QPushButton(icon, text, parent), m_extraIcon(extraIcon), m_extraIconSize(extraIconSize) {
    setIconSize(iconSize);
    // Without tracking, move events come only while a mouse button is held, and hovering over the
    // corner would go unnoticed.
    setMouseTracking(true);
    if (checkable)
        setCheckable(true);
}

void CustomPushButton::extraButtonIcon(QIcon pixmap) {
    // QIcon has no comparison operator; the key tells whether both share the same contents, so the
    // same picture loaded again counts as new.
    if (pixmap.cacheKey() == m_extraIcon.cacheKey())
        return;
    m_extraIcon = pixmap;
    update();
    // A new icon under a still cursor changes what the cursor is over.
    setExtraActive(m_extraRect.contains(mapFromGlobal(QCursor::pos())));
}

void CustomPushButton::extraButtonIconSize(QSize size) {
    if (size == m_extraIconSize)
        return;
    m_extraIconSize = size;
    update();
}

void CustomPushButton::extraButtonVisible(bool visible) {
    if (visible == m_extraVisible)
        return;
    m_extraVisible = visible;
    update();
}

void CustomPushButton::buttonBevelVisible(bool visible) {
    if (visible == m_bevelVisible)
        return;
    m_bevelVisible = visible;
    update();
}

void CustomPushButton::setExtraActive(bool active) {
    // Mouse moves call this again and again; the signal is for changes only.
    if (active == m_extraActive)
        return;
    m_extraActive = active;
    emit extraButtonActiveChanged(active);
}

void CustomPushButton::mousePressEvent(QMouseEvent* event) {
    if (m_extraRect.contains(event->pos())) {
        // The corner is a button of its own: the button itself stays up.
        event->accept();
        m_extraPressed = true;
        return;
    }
    QPushButton::mousePressEvent(event);
}

void CustomPushButton::mouseReleaseEvent(QMouseEvent* event) {
    // Both press and release must fall in the corner; dragging out of it or into it gives no extra
    // click.
    const bool extraClick = m_extraPressed && m_extraRect.contains(event->pos());
    m_extraPressed = false;
    if (extraClick) {
        event->accept();
        emit extraButtonClicked();
        return;
    }
    QPushButton::mouseReleaseEvent(event);
}

void CustomPushButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // QWidget's handler passes a double click on to mousePressEvent, so a second press in the
    // corner is noted there as well.
    QPushButton::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void CustomPushButton::mouseMoveEvent(QMouseEvent* event) {
    setExtraActive(m_extraRect.contains(event->pos()));
    QPushButton::mouseMoveEvent(event);
    showFullTextTip();
}

void CustomPushButton::enterEvent(QEvent* event) {
    QPushButton::enterEvent(event);
    showFullTextTip();
}

void CustomPushButton::leaveEvent(QEvent* event) {
    // No move event arrives once the cursor is outside, so the state is cleared here.
    setExtraActive(false);
    QPushButton::leaveEvent(event);
    if (!toolTip().isEmpty())
        QToolTip::hideText();
}

void CustomPushButton::showFullTextTip() {
    // paintEvent sets the tip only for shortened text, so an empty one means the text is fully
    // shown.
    if (toolTip().isEmpty())
        return;
    // The tip's text in the complement of its base, so it reads on any
    // tip colour the style picks.
    QPalette palette = QToolTip::palette();
    const QColor base = palette.color(QPalette::ToolTipBase);
    const QColor text(255 - base.red(), 255 - base.green(), 255 - base.blue());
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::ToolTipText, text);
    // The tool tip palette is shared by the whole application.
    QToolTip::setPalette(palette);
    const QRect area = contentsRect();
    QToolTip::showText(mapToGlobal(QPoint(area.right(), area.top() + area.height() / 2)), toolTip(),
                       this);
}

void CustomPushButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyle* const look = style();
    QStyleOptionButton option;
    initStyleOption(&option);

    look->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    const QRect contents = look->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    int flags = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextShowMnemonic;
    if (!look->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;

    const QString full = text();
    const QString shown = fontMetrics().elidedText(full, Qt::ElideRight, contents.width());
    const QString tip = shown != full ? full : QString();
    // Compared first, so that a repaint does not set the same tip, and send its change event, each
    // time.
    if (toolTip() != tip)
        setToolTip(tip);

    const bool shifted = isDown() || isChecked();
    const QPoint shift =
        shifted ? QPoint(look->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                         look->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this))
                : QPoint();
    // Aligned to the bottom; its top edge later marks where the icon's area ends.
    QRect textRect = look->itemTextRect(fontMetrics(), contents, flags, isEnabled(), shown);
    textRect.translate(shift);
    if (menu()) {
        // The menu indicator sits at the end of the reading direction, so the text gives up that
        // side.
        const int indicator = look->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
        if (isRightToLeft())
            textRect.setLeft(textRect.left() + indicator);
        else
            textRect.setRight(textRect.right() - indicator);
    }

    const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled
                             : hasFocus() ? QIcon::Active
                                          : QIcon::Normal;
    const QIcon::State state = isChecked() ? QIcon::On : QIcon::Off;

    if (!icon().isNull()) {
        QSize size = option.iconSize;
        // Falls back to the largest square that fits: contents of 60 by 40 give 40 by 40.
        if (!customButtonSizeUsable(size)) {
            const int side = qMin(contents.width(), contents.height());
            size = QSize(side, side);
        }
        QRect area = contents;
        if (!full.isEmpty())
            area.setBottom(textRect.top());
        const QPixmap pixmap = icon().pixmap(size, mode, state);
        // Pixmap sizes are in device pixels: 64 by 64 at a ratio of 2 takes 32 by 32 here.
        QRect place = QStyle::alignedRect(layoutDirection(), Qt::AlignHCenter | Qt::AlignVCenter,
                                          pixmap.size() / pixmap.devicePixelRatio(), area);
        place.translate(shift);
        painter.drawPixmap(place, pixmap);
    }

    look->drawItemText(&painter, textRect, flags, palette(), isEnabled(), shown,
                       QPalette::ButtonText);

    if (m_extraVisible && !m_extraIcon.isNull() && customButtonSizeUsable(m_extraIconSize)) {
        const QPixmap extra = m_extraIcon.pixmap(m_extraIconSize, mode, state);
        // Remembered for the mouse handlers. In a right-to-left layout alignedRect mirrors the
        // corner to the left.
        m_extraRect = QStyle::alignedRect(layoutDirection(), Qt::AlignRight | Qt::AlignTop,
                                          extra.size() / extra.devicePixelRatio(), contents);
        painter.drawPixmap(m_extraRect, extra);
    }

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = look->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        look->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
