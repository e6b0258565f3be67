/*
 * Builds a frameless popup around a caller's widget and keeps header, content and button row
 * fitted together. build() creates the header and the row; setContent() then sizes everything from
 * the content and looks up by name, at run time, which signals and slots the content has, so
 * content classes need no common base. Clicks in the row and on the header's close button are
 * passed on as the frame's own signals and, depending on the two close flags, also close it. Later
 * size changes go through SLOT_changeSize().
 */
#include "corvid/ui/corviddialog.h"

#include "corvid/ui/dockframe.h"
#include "corvid/ui/textframe.h"
#include "corvid/ui/tools.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace {
// A content wider than this is cut unless the title needs more.
constexpr int kCorvidDialogMaxContentWidth = 680;
constexpr int kCorvidDialogBarHeight = CorvidDialog::barHeight;
} // namespace

CorvidDialog::CorvidDialog(const QString& title, const ButtonMap& buttons, bool showLogo, QWidget* parent,
                           int serviceMode, const QString& imagePrefix, bool closeOnReject)
    : QWidget(parent), m_title(title), m_closeOnAccept(true), m_closeOnReject(closeOnReject),
      m_serviceMode(serviceMode), m_imagePrefix(imagePrefix) {
    build(buttons, showLogo);
}

CorvidDialog::CorvidDialog(const QString& title, const ButtonMap& buttons, bool showLogo, bool closeOnAccept,
                           QWidget* parent, int serviceMode, const QString& imagePrefix, bool closeOnReject)
    : QWidget(parent), m_title(title), m_closeOnAccept(closeOnAccept), m_closeOnReject(closeOnReject),
      m_serviceMode(serviceMode), m_imagePrefix(imagePrefix) {
    build(buttons, showLogo);
}

void CorvidDialog::build(const ButtonMap& buttons, bool showLogo) {
    setObjectName(QStringLiteral("corvidDialog"));
    // A plain widget paints its style-sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground);
    setWindowTitle(m_title);
    setWindowFlags(Qt::FramelessWindowHint);
    // A frame with a parent is embedded in it: it gets no header and no modality, and its button
    // row paints no background.
    const bool topLevel = parentWidget() == nullptr;
    if (topLevel) {
        setWindowModality(Qt::ApplicationModal);
        m_header = new DockFrame(this, m_title);
        // Connected before close(), so listeners hear of the rejection while the frame is still
        // open.
        connect(m_header, &DockFrame::SIGNAL_close, this, &CorvidDialog::SIGNAL_rejected);
        if (m_closeOnReject)
            connect(m_header, &DockFrame::SIGNAL_close, this, &QWidget::close);
    }
    if (!buttons.isEmpty())
        m_bottom = new BottomFrame(this, buttons, topLevel, m_imagePrefix);
    // The logo sits on the button row, so without one there is no logo.
    if (m_header && showLogo && m_bottom) {
        const QPixmap picture(m_serviceMode == 1 ? QStringLiteral(":/images/stridewell_logo.png")
                                                 : QStringLiteral(":/images/orvo.png"));
        m_logo = new QLabel(m_bottom);
        m_logo->setObjectName(QStringLiteral("lblLogo"));
        m_logo->setPixmap(picture);
        m_logo->setGeometry(QRect(QPoint(20, 18), picture.size()));
        m_logo->raise();
    }
}

// Tells whether the content, or a class it inherits from, has the given signal or slot. Asking
// first avoids Qt's run-time warning about connecting to a name that does not exist.
bool CorvidDialog::declares(const char* signature, bool signal) const {
    if (!m_content)
        return false;
    // The meta-object stores signatures in normalized form, in which "const QString &" is just
    // "QString".
    const QByteArray normalized = QMetaObject::normalizedSignature(signature);
    const QMetaObject* meta = m_content->metaObject();
    return signal ? meta->indexOfSignal(normalized.constData()) >= 0
                  : meta->indexOfSlot(normalized.constData()) >= 0;
}

void CorvidDialog::setContent(QWidget* content) {
    if (!content)
        return;
    // A part the frame lacks counts as height 0 in all the sums below.
    const int headerHeight = m_header ? kCorvidDialogBarHeight : 0;
    const int bottomHeight = m_bottom ? kCorvidDialogBarHeight : 0;
    m_content = content;
    if (content->parentWidget() != this)
        content->setParent(this);
    content->setObjectName(QStringLiteral("dialogContent"));
    if (declares("SIGNAL_sizeChanged()", true))
        connect(content, SIGNAL(SIGNAL_sizeChanged()), this, SLOT(SLOT_changeSize()), Qt::UniqueConnection);

    // Only frames with a header adjust the content's width. With a header minimum of 300, a
    // content 200 wide becomes 300, one of 500 stays and one of 900 is cut to 680.
    if (m_header) {
        // The title wins over the width cap.
        if (content->width() < m_header->minimumWidth())
            content->setFixedWidth(m_header->minimumWidth());
        else if (content->width() > kCorvidDialogMaxContentWidth)
            content->setFixedWidth(kCorvidDialogMaxContentWidth);
        m_header->setFrameGeometry(1, 1, content->width(), headerHeight);
        if (declares("SIGNAL_setIcon(QPixmap)", true))
            connect(content, SIGNAL(SIGNAL_setIcon(QPixmap)), m_header, SLOT(SLOT_setIcon(QPixmap)));
        if (declares("SIGNAL_setTitle(QString)", true))
            connect(content, SIGNAL(SIGNAL_setTitle(QString)), m_header, SLOT(SLOT_setTitle(QString)));
        // For the header's close, the connections made in build() come first, so this slot runs
        // after SIGNAL_rejected and after any close().
        if (declares("SLOT_rejected()", false))
            connect(m_header, SIGNAL(SIGNAL_close()), content, SLOT(SLOT_rejected()));
    }

    // One pixel stays free on every side. A content of 400 x 120 with both bars gives a frame of
    // 402 x 222, the content at y 51 and the button row at y 171.
    setFixedWidth(content->width() + 2);
    // Read after the width is settled, since a hint may depend on it. A hint without a height
    // leaves the content's height alone.
    const QSize hint = content->sizeHint();
    if (hint.height() > 0)
        content->setFixedHeight(hint.height());
    setFixedHeight(content->height() + headerHeight + bottomHeight + 2);
    content->move(1, headerHeight + 1);

    if (m_bottom) {
        // Slots run in the order they were connected. For the button row the content comes first,
        // then the frame's own signal, and close() last, so the content can still act in an open
        // frame.
        if (declares("SLOT_rejected()", false))
            connect(m_bottom, SIGNAL(SIGNAL_rejected()), content, SLOT(SLOT_rejected()));
        if (declares("SLOT_accepted()", false))
            connect(m_bottom, SIGNAL(SIGNAL_accepted()), content, SLOT(SLOT_accepted()));
        if (declares("SIGNAL_close()", true))
            connect(content, SIGNAL(SIGNAL_close()), this, SLOT(close()));
        if (declares("SLOT_button1Clicked()", false))
            connect(m_bottom, SIGNAL(SIGNAL_button1Clicked()), content, SLOT(SLOT_button1Clicked()));
        if (declares("SLOT_button2Clicked()", false))
            connect(m_bottom, SIGNAL(SIGNAL_button2Clicked()), content, SLOT(SLOT_button2Clicked()));
        if (declares("SLOT_button3Clicked()", false))
            connect(m_bottom, SIGNAL(SIGNAL_button3Clicked()), content, SLOT(SLOT_button3Clicked()));
        // These signatures are matched as text, so the enum has to be written with its class,
        // exactly as the content declares it.
        if (declares("SIGNAL_disableButton(QDialogButtonBox::StandardButton,bool)", true))
            connect(content, SIGNAL(SIGNAL_disableButton(QDialogButtonBox::StandardButton,bool)), m_bottom,
                    SLOT(SLOT_disableButton(QDialogButtonBox::StandardButton,bool)));
        if (declares("SIGNAL_modifyButton(int,QString,bool,bool)", true))
            connect(content, SIGNAL(SIGNAL_modifyButton(int,QString,bool,bool)), m_bottom,
                    SLOT(SLOT_modifyButton(int,QString,bool,bool)));
        connect(m_bottom, &BottomFrame::SIGNAL_accepted, this, &CorvidDialog::SIGNAL_accepted);
        connect(m_bottom, &BottomFrame::SIGNAL_rejected, this, &CorvidDialog::SIGNAL_rejected);
        if (m_closeOnAccept)
            connect(m_bottom, &BottomFrame::SIGNAL_accepted, this, &QWidget::close);
        if (m_closeOnReject)
            connect(m_bottom, &BottomFrame::SIGNAL_rejected, this, &QWidget::close);
        m_bottom->setFrameGeometry(1, headerHeight + content->height() + 1, content->width(), bottomHeight);
    }
}

// Height follows the hint both ways, but width only grows. If a content of 400 x 120 now hints 450
// x 90, the row moves up 30 px and a frame of 402 x 222 becomes 452 x 192.
void CorvidDialog::SLOT_changeSize() {
    if (!m_content)
        return;
    const QSize hint = m_content->sizeHint();
    if (hint.height() > 0) {
        // Taken before the content is resized, as the old height is needed for the difference.
        const int growth = hint.height() - m_content->height();
        m_content->setFixedHeight(hint.height());
        if (m_bottom)
            m_bottom->move(m_bottom->x(), m_bottom->y() + growth);
        setFixedHeight(height() + growth);
    }
    if (hint.width() > m_content->width()) {
        const int growth = hint.width() - m_content->width();
        m_content->setFixedWidth(hint.width());
        if (m_header)
            m_header->setFrameGeometry(m_header->x(), m_header->y(), hint.width(), m_header->height());
        if (m_bottom)
            m_bottom->setFrameGeometry(m_bottom->x(), m_bottom->y(), hint.width(), m_bottom->height());
        setFixedWidth(width() + growth);
    }
    Tools::placeNearParent(this, nullptr);
}

CorvidDialog* CorvidDialog::createTextDialog(const QString& title, const QString& text,
                                             const ButtonMap& buttons, QWidget* parent, int serviceMode,
                                             const QString& imagePrefix) {
    ButtonMap map = buttons;
    if (map.isEmpty())
        map.insert(1024, tr("OK"));
    // Created without a parent, which makes it a window with a header; the parent argument serves
    // only for placing it.
    auto* frame = new CorvidDialog(title, map, false, nullptr, serviceMode, imagePrefix, true);
    frame->setContent(new TextFrame(text, frame, QString()));
    const bool overParent = parent && parent->isVisible();
    // Placed after setContent(), when the frame has its final size.
    Tools::placeWidget(frame, parent, overParent ? 4 : 1);
    return frame;
}

void CorvidDialog::SLOT_enableClose() {
    if (!m_bottom)
        return;
    ButtonMap map;
    map.insert(2097152, tr("Close"));
    // setButtons() only adds, so the old buttons have to go first. The box's connections outlast
    // them, and the new button rejects through the same path.
    m_bottom->clearButtons();
    m_bottom->setButtons(map);
}

// Each call starts a timer of its own, and a later call does not postpone an earlier one. The
// timer is a child of the frame, so it cannot fire after the frame is gone.
void CorvidDialog::SLOT_delayedHide() {
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("delayedHideTimer"));
    timer->setSingleShot(true);
    timer->setInterval(15000);
    // Hiding is not closing: no close event is sent, so SIGNAL_closed stays silent.
    connect(timer, &QTimer::timeout, this, &QWidget::hide);
    connect(timer, &QTimer::timeout, timer, &QObject::deleteLater);
    timer->start();
}

void CorvidDialog::showHelpButton() {
    if (!m_header)
        return;
    m_header->addHelpButton();
    // Unique, so that repeated calls still forward one request once.
    connect(m_header, &DockFrame::SIGNAL_openHelp, this, &CorvidDialog::SIGNAL_openHelp, Qt::UniqueConnection);
}

// Works only when the content is a TextFrame; otherwise nothing happens. Presses travel from the
// text to the frame's SIGNAL_msgClicked and from there to the receiver.
void CorvidDialog::setMessageClickable(QObject* receiver, bool clickable) {
    auto* text = qobject_cast<TextFrame*>(m_content.data());
    if (!text)
        return;
    text->setClickable(clickable);
    // Switching off leaves connections from earlier calls in place; only the text frame is told.
    if (!clickable)
        return;
    // A receiver without the slot is passed over, and other listeners can still use the frame's
    // signal.
    if (receiver && receiver->metaObject()->indexOfSlot("SLOT_msgClicked()") >= 0)
        connect(this, SIGNAL(SIGNAL_msgClicked()), receiver, SLOT(SLOT_msgClicked()), Qt::UniqueConnection);
    connect(text, &TextFrame::SIGNAL_msgClicked, this, &CorvidDialog::SIGNAL_msgClicked, Qt::UniqueConnection);
}

// Reached by presses on the frame's own area and by those a child widget ignores.
void CorvidDialog::mousePressEvent(QMouseEvent* /*event*/) {
    emit SIGNAL_msgClicked();
}

void CorvidDialog::closeEvent(QCloseEvent* event) {
    // The window system's close of a frame whose content decides on closing
    // goes the header's close button's way, so that the content can ask
    // about unsaved work first; the content closes the frame itself.
    if (event->spontaneous() && !m_closeOnReject && m_header && declares("SLOT_rejected()", false)) {
        event->ignore();
        // Queued, so that the click is handled after this event has returned. A close() called
        // from code is not spontaneous and therefore passes straight through below, which is how
        // the content can finish the closing.
        QMetaObject::invokeMethod(m_header->closeButton(), "click", Qt::QueuedConnection);
        return;
    }
    emit SIGNAL_closed();
    QWidget::closeEvent(event);
}
