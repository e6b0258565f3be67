/*
 * Builds a title strip of fixed height whose title label is kept hidden and merely stores the
 * text, which paintEvent hands to the shared painting code after drawing the styled background. A
 * new title therefore has to request a repaint itself. The close button's click is forwarded as a
 * signal, so the owner decides what closing means.
 */
#include "corvid/ui/windowheader.h"

#include "corvid/ui/tools.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

WindowHeader::WindowHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WindowHeader"));
    resize(400, 40);
    setMinimumHeight(40);
    setMaximumHeight(40);
    m_labelIcon = new QLabel(this);
    m_labelIcon->setObjectName(QStringLiteral("labelIcon"));
    m_labelIcon->setGeometry(0, 0, 44, 29);
    // The minimum size enlarges the label at once from the 44 by 29 set above to 45 by 30.
    m_labelIcon->setMinimumSize(45, 30);
    m_labelTitle = new QLabel(this);
    m_labelTitle->setObjectName(QStringLiteral("labelTitle"));
    m_labelTitle->setGeometry(45, 0, 355, 39);
    m_labelTitle->setMinimumHeight(40);
    m_labelTitle->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 0);"));
    m_exitButton = new QPushButton(this);
    m_exitButton->setObjectName(QStringLiteral("exitButton"));
    m_exitButton->setMaximumSize(45, 30);
    m_exitButton->setCursor(Qt::PointingHandCursor);
    m_exitButton->setFocusPolicy(Qt::NoFocus);
    m_exitButton->setText(QString());

    connect(m_exitButton, &QPushButton::clicked, this, &WindowHeader::buttonClicked);
    m_labelTitle->hide();
    Tools::styleHeaderButton(this, m_exitButton);
    Tools::setHeaderIcon(m_labelIcon);
    m_labelIcon->setFont(Tools::headerFont());
}

void WindowHeader::iconVisible(bool visible) {
    m_labelIcon->setVisible(visible);
}

void WindowHeader::buttonVisible(bool visible) {
    m_exitButton->setVisible(visible);
}

void WindowHeader::buttonEnabled(bool enabled) {
    m_exitButton->setEnabled(enabled);
}

void WindowHeader::title(const QString& text) {
    m_labelTitle->setText(text);
    update();
}

void WindowHeader::titleVisible(bool /*visible*/) {
    m_labelTitle->hide();
}

void WindowHeader::paintEvent(QPaintEvent* /*event*/) {
    QStyleOption option;
    option.initFrom(this);
    QPainter background(this);
    // A QWidget subclass with its own paintEvent gets its style sheet background only when it asks
    // the style to draw it, as here.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &background, this);
    // Only one painter may be active on a widget, so this one ends before the title is painted on
    // the same header.
    background.end();
    Tools::paintHeaderTitle(this, m_labelTitle->text(), m_labelIcon);
}

// A button 45 px wide in a 400 px header lands at x = 400 - 45 - 10 = 345.
void WindowHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The close button keeps its place at the right edge.
    m_exitButton->move(width() - m_exitButton->width() - 10, 9);
}

// A language change empties the stored title; the header has none until title() is called with the
// new text.
void WindowHeader::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        m_labelTitle->setText(QString());
    QWidget::changeEvent(event);
}
