/*
 * Lays out a frameless question box as three stacked panels and turns each way of closing it into
 * the value of a standard button. A click in the button box goes through buttonClicked; the
 * header's button and Escape go through headerButtonClicked, which looks for Cancel and then No.
 * The box starts with no buttons and its header button off, so setStandardButtons has to run
 * before the user can answer. The mouse handlers share m_dragging and m_dragOffset to move the
 * window by its header.
 */
#include "corvid/ui/messagebox.h"

#include "corvid/ui/tools.h"
#include "corvid/ui/windowheader.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

MessageBox::MessageBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MessageBox"));
    // With the header and footer fixed at 50 each and no spacing between panels, 169 leaves 69 for
    // the contents.
    resize(400, 169);
    setStyleSheet(QString());
    auto* vertical = new QVBoxLayout(this);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);

    m_headerPanel = new QFrame(this);
    m_headerPanel->setObjectName(QStringLiteral("headerPanel"));
    m_headerPanel->setFrameShape(QFrame::NoFrame);
    m_headerPanel->setFrameShadow(QFrame::Plain);
    m_headerPanel->setFixedHeight(50);
    auto* headerGrid = new QGridLayout(m_headerPanel);
    headerGrid->setObjectName(QStringLiteral("gridLayout_3"));
    headerGrid->setSpacing(0);
    headerGrid->setContentsMargins(0, 0, 0, 0);
    m_header = new WindowHeader(m_headerPanel);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setMinimumHeight(50);
    // The header keeps a strip's 40 px as its most; below a minimum of 50
    // the layout would place it for 40 and cut its lower part.
    m_header->setMaximumHeight(50);
    headerGrid->addWidget(m_header, 0, 0);
    vertical->addWidget(m_headerPanel);

    m_contents = new QFrame(this);
    m_contents->setObjectName(QStringLiteral("contents"));
    m_contents->setFrameShape(QFrame::NoFrame);
    m_contents->setFrameShadow(QFrame::Raised);
    auto* contentGrid = new QGridLayout(m_contents);
    contentGrid->setObjectName(QStringLiteral("gridLayout"));
    // This spacer and its twin in column 2 span all five rows: the text takes rows 0 to 3, the
    // progress bar row 4.
    contentGrid->addItem(new QSpacerItem(20, 10, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 0, 5, 1);
    m_label = new QLabel(m_contents);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setAlignment(Qt::AlignCenter);
    contentGrid->addWidget(m_label, 0, 1, 4, 1, Qt::AlignHCenter | Qt::AlignVCenter);
    m_progressBar = new QProgressBar(m_contents);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    // As wide as most of the text column: at its own narrow size the
    // percentage in its middle sits across the edge of the filled part.
    m_progressBar->setMinimumWidth(300);
    contentGrid->addWidget(m_progressBar, 4, 1, 1, 1, Qt::AlignHCenter | Qt::AlignVCenter);
    contentGrid->addItem(new QSpacerItem(20, 10, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 2, 5, 1);
    vertical->addWidget(m_contents);

    m_footerPanel = new QFrame(this);
    m_footerPanel->setObjectName(QStringLiteral("footerPanel"));
    m_footerPanel->setFixedHeight(50);
    auto* footerGrid = new QGridLayout(m_footerPanel);
    footerGrid->setObjectName(QStringLiteral("gridLayout_2"));
    footerGrid->setSpacing(0);
    footerGrid->setContentsMargins(0, 0, 0, 0);
    m_buttons = new QDialogButtonBox(m_footerPanel);
    m_buttons->setObjectName(QStringLiteral("buttons"));
    m_buttons->setMinimumHeight(30);
    m_buttons->setFocusPolicy(Qt::StrongFocus);
    // The panel's grid has no margins: the box keeps its buttons off the
    // dialog's right edge.
    m_buttons->setContentsMargins(0, 0, 12, 0);
    footerGrid->addWidget(m_buttons, 0, 0);
    vertical->addWidget(m_footerPanel);

    retranslateForm();

    m_progressBar->setValue(0);
    m_progressBar->hide();
    // Off until setStandardButtons brings in a Cancel or No for it to stand for.
    m_header->buttonEnabled(false);
    connect(m_buttons, &QDialogButtonBox::clicked, this, &MessageBox::buttonClicked);
    connect(m_header, &WindowHeader::buttonClicked, this, &MessageBox::headerButtonClicked);
    m_label->setFont(Tools::textFont(2));
}

void MessageBox::retranslateForm() {
    m_label->setText(QString());
}

// button() gives null for a standard button the box lacks: Yes with No can be dismissed, OK alone
// cannot.
bool MessageBox::canDismiss() const {
    return m_buttons->button(QDialogButtonBox::Cancel) || m_buttons->button(QDialogButtonBox::No);
}

void MessageBox::setStandardButtons(QDialogButtonBox::StandardButtons buttons) {
    m_buttons->setStandardButtons(buttons);
    // Asks the box what it holds, so it must follow setStandardButtons.
    m_header->buttonEnabled(canDismiss());
    const struct {
        QDialogButtonBox::StandardButton button;
        QString caption;
    } captions[] = {
        {QDialogButtonBox::Yes, tr("Yes")},         {QDialogButtonBox::No, tr("No")},
        {QDialogButtonBox::Cancel, tr("Cancel")},   {QDialogButtonBox::Discard, tr("Discard")},
        {QDialogButtonBox::Retry, tr("Retry")},     {QDialogButtonBox::Ok, tr("OK")},
    };
    // Buttons outside this table, such as Save, keep the caption Qt gives them.
    for (const auto& entry : captions) {
        if (QPushButton* button = m_buttons->button(entry.button))
            button->setText(entry.caption);
    }
}

void MessageBox::setText(const QString& text) {
    m_label->setText(text);
}

// Hides QWidget's non-virtual method of the same name, so a call through a QWidget or QDialog
// pointer reaches that one instead.
void MessageBox::setWindowTitle(const QString& title) {
    m_header->title(title);
}

// Expects 0 to 1 for the bar's default range of 0 to 100. The cast cuts off: 0.756 becomes 75.
// QProgressBar ignores values outside its range, so 1.02 leaves the bar where it was.
void MessageBox::progress(double fraction) {
    m_progressBar->setValue(static_cast<int>(fraction * 100));
}

void MessageBox::progressVisible(bool visible) {
    m_progressBar->setVisible(visible);
}

// Changes the header alone; Escape goes by canDismiss and works the same with the button hidden.
void MessageBox::closeButtonVisible(bool visible) {
    m_header->buttonVisible(visible);
}

void MessageBox::buttonsOrientation(Qt::Orientation orientation) {
    m_buttons->setOrientation(orientation);
}

void MessageBox::headerButtonClicked() {
    if (m_buttons->button(QDialogButtonBox::Cancel))
        done(QDialogButtonBox::Cancel);
    else if (m_buttons->button(QDialogButtonBox::No))
        done(QDialogButtonBox::No);
}

// A button added through buttons() without a standard value yields NoButton, which is 0, so exec()
// then returns the same as QDialog::Rejected.
void MessageBox::buttonClicked(QAbstractButton* button) {
    done(m_buttons->standardButton(button));
}

void MessageBox::mousePressEvent(QMouseEvent* event) {
    const QRect headerArea(m_header->mapTo(this, QPoint(0, 0)), m_header->size());
    if (headerArea.contains(event->pos())) {
        m_dragging = true;
        // The offset leads from the cursor to the window's corner. With the window at (100, 80)
        // and a press at (130, 95) it is (-30, -15), so a move to (150, 100) puts the window at
        // (120, 85).
        m_dragOffset = pos() - event->globalPos();
        return;
    }
    QDialog::mousePressEvent(event);
}

void MessageBox::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void MessageBox::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) {
        move(event->globalPos() + m_dragOffset);
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void MessageBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Without Cancel or No the box cannot be dismissed.
        if (canDismiss())
            headerButtonClicked();
        // Escape stops here in either case: QDialog's own handling would reject the dialog with 0,
        // which is none of the offered buttons.
        return;
    }
    QDialog::keyPressEvent(event);
}

void MessageBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateForm();
    QDialog::changeEvent(event);
}
