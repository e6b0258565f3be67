/*
 * Builds the content of a progress popup and a check box with wrapping text. The progress frame
 * starts with its header and bar; SLOT_valueChanged moves the bar, and SLOT_printMessage replaces
 * the header, reveals the second label and signals that the size has changed. The check box widget
 * puts a small QCheckBox over the left margin of a label and passes its toggled signal on.
 */
#include "corvid/ui/progressbarframe.h"

#include "corvid/ui/tools.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

QLabel* progressFrameLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setOpenExternalLinks(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                   Qt::LinksAccessibleByMouse);
    label->setFont(Tools::textFont(2));
    return label;
}

} // namespace

ProgressBarFrame::ProgressBarFrame(const QString& header, int minimum, int maximum, int,
                                   QWidget* parent)
    : QFrame(parent) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ProgressBarFrame"));
    resize(400, 200);
    setWindowTitle(QString());
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setLineWidth(0);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(25, 10, 25, 10);
    m_header = progressFrameLabel(QStringLiteral("lblText"), this);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setFixedHeight(20);
    m_bar->setTextVisible(false);
    m_bar->setFormat(QStringLiteral("%p%"));
    m_bar->setToolTip(QString());
    m_message = progressFrameLabel(QStringLiteral("lblMessage"), this);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_header);
    layout->addWidget(m_bar);
    layout->addWidget(m_message);

    m_bar->setRange(minimum, maximum);
    m_bar->setValue(0);
    // Stays out of the layout until SLOT_printMessage has something to show.
    m_message->hide();
    m_header->setText(header);
    if (height() < 200)
        setFixedHeight(200);
}

void ProgressBarFrame::hideProgressBar() {
    m_bar->hide();
}

void ProgressBarFrame::SLOT_accepted() {}

void ProgressBarFrame::SLOT_rejected() {}

void ProgressBarFrame::SLOT_valueChanged(int currentState, int totalState) {
    // The total may grow as the operation learns its size.
    m_bar->setMaximum(totalState);
    m_bar->setValue(currentState);
}

void ProgressBarFrame::SLOT_printMessage(QString header, QString message) {
    m_header->setText(header);
    m_message->setVisible(true);
    m_message->setText(message);
    // Sent last, so that a receiver measuring the frame finds the new texts in place and the
    // message visible.
    emit SIGNAL_sizeChanged();
}

CorvidCheckBox::CorvidCheckBox(const QString& text, QWidget* parent, int width) : QWidget(parent) {
    setMaximumWidth(width);
    setFixedWidth(width);
    setObjectName(QStringLiteral("corvidCheckBox"));
    m_box = new QCheckBox(this);
    m_box->setFixedSize(19, 19);
    m_box->move(0, 0);
    connect(m_box, &QCheckBox::toggled, this, &CorvidCheckBox::SIGNAL_toggled);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignTop);
    m_label->setWordWrap(true);
    m_label->setFixedWidth(this->width() - 19);
    m_label->setFont(Tools::textFont(2));
    // The left margin keeps the text clear of the 19 pixel box lying over the label. For a width
    // of 300 the label is 281 wide and its text gets 262.
    m_label->setContentsMargins(19, 3, 0, 3);
    m_box->raise();
    m_label->setText(text);
    // A wrapped label's own hint is not for its fixed width: ask for the
    // height of the text at that width.
    const int textHeight = m_label->heightForWidth(m_label->width());
    // heightForWidth gives no positive height when the label has none to offer for that width; the
    // plain hint stands in.
    m_label->setFixedHeight(textHeight > 0 ? textHeight : m_label->sizeHint().height());
    setFixedHeight(m_label->height());
}
