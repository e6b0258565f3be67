/*
 * Turns a map of button ids and captions into one row of buttons and reports what the user picks
 * as signals. A nonzero id becomes a standard button, whose role in the box decides between
 * accepted and rejected; id 0 becomes a custom button, reported by its position. The box is
 * connected once as a whole, so standard buttons can be cleared and added again without new
 * wiring, while a custom button is connected as it is added. On request the row also paints a
 * picture behind the buttons.
 */
#include "corvid/ui/bottomframe.h"

#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

BottomFrame::BottomFrame(QWidget* parent, const ButtonMap& buttons, bool paintBackground,
                         const QString& imagePrefix)
    : QFrame(parent), m_paintBackground(paintBackground), m_imagePrefix(imagePrefix) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("BottomFrame"));
    resize(400, 46);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setLineWidth(0);
    m_layoutWidget = new QWidget(this);
    m_layoutWidget->setObjectName(QStringLiteral("gridLayoutWidget"));
    // Provisional size; setFrameGeometry() gives this widget the row's real one.
    m_layoutWidget->setGeometry(0, 0, 641, 41);
    m_grid = new QGridLayout(m_layoutWidget);
    m_grid->setObjectName(QStringLiteral("gridLayout"));
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(0);
    m_grid->setContentsMargins(10, 8, 10, 8);
    m_box = new QDialogButtonBox(m_layoutWidget);
    m_box->setObjectName(QStringLiteral("pbBox"));
    m_box->setStandardButtons(QDialogButtonBox::NoButton);
    m_box->setCenterButtons(false);
    m_grid->addWidget(m_box, 0, 0);
    setObjectName(QStringLiteral("bottomFrame"));
    // Last, because it needs m_box in place.
    setButtons(buttons);
}

// Adds to the buttons already there, so a caller who wants to replace them calls clearButtons()
// first.
void BottomFrame::setButtons(const ButtonMap& buttons) {
    m_box->setFixedHeight(30);
    for (auto it = buttons.cbegin(); it != buttons.cend(); ++it)
        addButton(it.key(), it.value(), QString());
    // Once for the row's life: replaced buttons must not report twice.
    if (!m_boxConnected) {
        connect(m_box, &QDialogButtonBox::accepted, this, &BottomFrame::SLOT_accepted);
        connect(m_box, &QDialogButtonBox::rejected, this, &BottomFrame::SLOT_rejected);
        // The box reports a destructive button (Discard) neither way; it
        // rejects, or a question waiting for the answer would never end.
        connect(m_box, &QDialogButtonBox::clicked, this, [this](QAbstractButton* button) {
            if (m_box->buttonRole(button) == QDialogButtonBox::DestructiveRole)
                SLOT_rejected();
        });
        m_boxConnected = true;
    }
}

void BottomFrame::addButton(int id, const QString& caption, const QString& toolTip) {
    if (id != 0) {
        // The box chooses the role from the id: 16384 (Yes) ends in accepted, 65536 (No) in
        // rejected. An id it has no button for gives null and is dropped.
        QPushButton* button = m_box->addButton(static_cast<QDialogButtonBox::StandardButton>(id));
        if (!button)
            return;
        button->setText(caption);
        if (!toolTip.isEmpty())
            button->setToolTip(toolTip);
        return;
    }
    auto* button = new QPushButton(caption);
    // The action role triggers neither accepted nor rejected, hence the button's own connection
    // below.
    m_box->addButton(button, QDialogButtonBox::ActionRole);
    connect(button, &QPushButton::clicked, this, &BottomFrame::SLOT_customButtonClicked);
}

void BottomFrame::clearButtons() {
    m_box->clear();
}

void BottomFrame::setFrameGeometry(int x, int y, int width, int height) {
    setGeometry(x, y, width, height);
    // No layout manages the inner widget, so it has to be resized by hand along with the row.
    m_layoutWidget->setGeometry(0, 0, width, height);
    raise();
    show();
}

void BottomFrame::SLOT_accepted() {
    emit SIGNAL_accepted();
}

void BottomFrame::SLOT_rejected() {
    emit SIGNAL_rejected();
}

void BottomFrame::SLOT_disableButton(QDialogButtonBox::StandardButton button, bool disable) {
    if (QPushButton* found = m_box->button(button))
        found->setEnabled(!disable);
}

// The index counts through the whole box, standard buttons included, in the order buttons() lists
// them.
void BottomFrame::SLOT_modifyButton(int buttonIndex, const QString& name, bool enabled, bool visible) {
    const QList<QAbstractButton*> buttons = m_box->buttons();
    if (buttonIndex < 0 || buttonIndex >= buttons.size())
        return;
    auto* button = qobject_cast<QPushButton*>(buttons.at(buttonIndex));
    if (!button)
        return;
    button->setText(name);
    button->setEnabled(enabled);
    button->setVisible(visible);
}

// The caption is looked up at the time of the click, so a renamed button is still found. Captions
// in one row must differ, because the first match wins. A custom button listed after one standard
// button is at position 1 and reports as button 2.
void BottomFrame::SLOT_customButtonClicked() {
    const auto* clicked = qobject_cast<QAbstractButton*>(sender());
    if (!clicked)
        return;
    // Custom buttons are told apart by their caption's place in the box.
    const QList<QAbstractButton*> buttons = m_box->buttons();
    int position = -1;
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i)->text() == clicked->text()) {
            position = i;
            break;
        }
    }
    switch (position) {
    case 0: emit SIGNAL_button1Clicked(); break;
    case 1: emit SIGNAL_button2Clicked(); break;
    case 2: emit SIGNAL_button3Clicked(); break;
    // Positions from 3 on have no signal.
    default: break;
    }
}

void BottomFrame::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!m_paintBackground)
        return;
    const QPixmap picture(QStringLiteral(":/images/") + m_imagePrefix + QStringLiteral("bottomfadeback.png"));
    if (picture.isNull())
        return;
    QPainter painter(this);
    // A narrow picture is stretched, a wide one keeps its width and is clipped: in a row 400 wide,
    // a 300 px picture is drawn 400 wide and a 500 px one loses its last 100 px.
    const int drawnWidth = picture.width() < width() ? width() : picture.width();
    painter.drawPixmap(QRect(0, 0, drawnWidth, height()), picture);
}
