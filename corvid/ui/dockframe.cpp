/*
 * Hand-draws a popup's title bar and turns input on it into signals and window moves. The
 * constructor makes the icon and close button, setFrameGeometry places the frame and restyles
 * both, and paintEvent draws the title over the base frame. Closing only emits signals: hiding the
 * window is left to whoever connects to them.
 */
#include "corvid/ui/dockframe.h"

#include "corvid/ui/tools.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

DockFrame::DockFrame(QWidget* parent, const QString& title) : QFrame(parent), m_title(title) {
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("CorvidAppIco"));
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("pbDockClose"));
    QLabel measure(title);
    measure.setFont(Tools::headerFont());
    m_minimumWidth = measure.sizeHint().width() + 100;
    setObjectName(QStringLiteral("dockFrame"));
    // Connects on_pbDockClose_clicked by object name, so m_close must exist and be named before
    // this.
    QMetaObject::connectSlotsByName(this);
}

void DockFrame::setFrameGeometry(int x, int y, int width, int height) {
    setGeometry(x, y, width, height);
    Tools::setHeaderIcon(m_icon);
    Tools::styleHeaderButton(this, m_close);
    if (m_help)
        m_help->move(m_close->x() - 25, m_close->y());
}

void DockFrame::addHelpButton() {
    delete m_help;
    m_help = new QPushButton(this);
    m_help->setObjectName(QStringLiteral("pbDockHelp"));
    m_help->setEnabled(true);
    m_help->setFocusPolicy(Qt::NoFocus);
    m_help->setFlat(true);
    m_help->setIconSize(QSize(16, 29));
    m_help->setFixedSize(16, 32);
    m_help->move(m_close->x() - 25, m_close->y());
    connect(m_help, &QPushButton::clicked, this, &DockFrame::SIGNAL_openHelp);
    // A child added to a window already on screen stays hidden until shown.
    m_help->show();
}

void DockFrame::SLOT_setIcon(const QPixmap& icon) {
    m_icon->setPixmap(icon);
}

void DockFrame::SLOT_setTitle(const QString& title) {
    m_title = title;
    update();
}

void DockFrame::on_pbDockClose_clicked() {
    emit SIGNAL_show(false);
    emit SIGNAL_close();
}

void DockFrame::mousePressEvent(QMouseEvent* event) {
    m_pressX = event->x();
    m_pressY = event->y();
}

void DockFrame::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton)
        return;
    // Assumes the frame sits at the window's top-left corner, as the press point is relative to
    // the frame: pressed at (30, 10) and dragged to global (530, 15), the window moves to x 500, y
    // max(22, 5) = 22.
    QWidget* window = parentWidget() ? parentWidget() : this;
    // The window's top stays below the desktop's top bar.
    window->move(event->globalX() - m_pressX, qMax(22, event->globalY() - m_pressY));
}

void DockFrame::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    Tools::paintHeaderTitle(this, m_title, m_icon);
}
