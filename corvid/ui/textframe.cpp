/*
 * Builds a text message, alone or with a picture whose width decides the arrangement. The picture
 * is placed by hand outside the layout, and the layout's margins keep the text clear of it. While
 * clickable, a press on the label travels as a signal through the frame to its listeners;
 * otherwise QLabel handles it.
 */
#include "corvid/ui/textframe.h"

#include "corvid/ui/tools.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

myLabel::myLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setObjectName(QStringLiteral("lblText"));
    setMouseTracking(true);
    setWordWrap(true);
    setOpenExternalLinks(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    setFont(Tools::textFont(2));
}

void myLabel::mousePressEvent(QMouseEvent* event) {
    if (m_clickable) {
        // The base class is skipped here, so a clickable label starts no text selection and
        // follows no link.
        event->accept();
        emit SIGNAL_clicked();
        return;
    }
    QLabel::mousePressEvent(event);
}

TextFrame::TextFrame(const QString& text, QWidget* parent, const QString& imagePath) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setLineWidth(0);
    resize(320, 45);
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setContentsMargins(10, 10, 10, 10);
    m_label = new myLabel(text, this);
    connect(m_label, &myLabel::SIGNAL_clicked, this, &TextFrame::SIGNAL_msgClicked);
    m_layout->addWidget(m_label);
    if (!imagePath.isEmpty()) {
        const QPixmap picture(imagePath);
        m_picture = new QLabel(this);
        m_picture->setPixmap(picture);
        if (picture.width() >= 100) {
            // A backdrop: the text sits on its right part.
            m_picture->setGeometry(QRect(QPoint(0, 0), picture.size()));
            // For a picture 400 wide the frame is 550; the margins of 250 and 40 leave 260 for the
            // text, above its minimum of 230.
            setFixedWidth(picture.width() + 150);
            m_label->setMinimumWidth(picture.width() - 170);
            m_layout->setContentsMargins(250, 40, 40, 0);
            m_label->setMinimumHeight(picture.height() - 40);
        } else {
            // An icon at the top left, the text beside it.
            m_picture->setGeometry(QRect(QPoint(20, 20), picture.size()));
            setFixedWidth(320);
            // Margin and label together fill the frame: a picture 32 wide gives 52 + 268 = 320.
            m_label->setFixedWidth(300 - picture.width());
            m_layout->setContentsMargins(20 + picture.width(), 40, 0, 0);
            m_label->setMinimumHeight(picture.height());
        }
        m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_label->setText(text);
    // The picture was created after the label and so lies above it; without this a backdrop would
    // cover the text.
    m_label->raise();
}

void TextFrame::setClickable(bool clickable) {
    m_label->setClickable(clickable);
}

void TextFrame::SLOT_accepted() {}

void TextFrame::SLOT_rejected() {}
