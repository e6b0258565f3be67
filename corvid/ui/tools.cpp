#include "corvid/ui/tools.h"

#include "corvid/ground/appsettings.h"

#include <QAbstractButton>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QWidget>

namespace Tools {

QFont headerFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setWeight(75);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setStretch(130);
    return font;
}

QFont textFont(int kind) {
    QFont font(QStringLiteral("Arial"));
    switch (kind) {
    case 0:
        font.setPixelSize(16);
        font.setWeight(63);
        break;
    case 1:
        font.setPixelSize(14);
        font.setWeight(63);
        break;
    default:
        font.setPixelSize(11);
        font.setWeight(QFont::Normal);
        break;
    }
    return font;
}

static QRect toolsPrimaryScreenGeometry() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}

// A reference's rectangle in screen coordinates: a window's own geometry, a
// child's mapped to the screen.
static QRect toolsReferenceRect(const QWidget* reference) {
    if (reference->isWindow())
        return reference->geometry();
    return QRect(reference->mapToGlobal(QPoint(0, 0)), reference->size());
}

void placeWidget(QWidget* window, QWidget* reference, unsigned type) {
    if (!window)
        return;
    const QRect screen = toolsPrimaryScreenGeometry();
    const bool visibleReference = reference && reference->isVisible();
    const QRect ref = visibleReference ? toolsReferenceRect(reference) : QRect();
    const int w = visibleReference ? ref.width() : window->width();
    const int h = visibleReference ? ref.height() : window->height();
    const int d = visibleReference ? 20 : 0;
    int x = 0;
    int y = 0;
    switch (type) {
    case 0:
        x = screen.width() - w - 20;
        y = 35 + d;
        break;
    case 1:
        x = screen.width() - w - 20;
        y = screen.height() - h - 50 + d;
        break;
    case 2:
        x = 20;
        y = screen.height() - h - 50 + d;
        break;
    case 3:
        x = 20;
        y = 35 + d;
        break;
    default: {
        // Without a visible reference the screen stands in for it.
        const QRect centre = visibleReference ? ref : screen;
        x = centre.x() + centre.width() / 2 - window->width() / 2;
        y = centre.y() + centre.height() / 2 - window->height() / 2 + d;
        break;
    }
    }
    window->move(x, y);
}

void placeNearParent(QWidget* window, QWidget* parent) {
    if (!window)
        return;
    if (parent && parent->isVisible())
        placeWidget(window, parent, 4);
    else
        placeWidget(window, nullptr, 1);
}

void styleHeaderButton(QWidget* header, QAbstractButton* button) {
    if (!header || !button)
        return;
    button->setEnabled(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(16, 29));
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setFlat(true);
    button->setFixedSize(16, 32);
    button->move(header->width() - button->width() - 10, 9);
    button->setText(QString());
}

void setHeaderIcon(QLabel* label) {
    if (!label)
        return;
    const QPixmap picture = QPixmap(QStringLiteral(":/images/corvid_mirrored.png"))
                                .scaledToWidth(18, Qt::SmoothTransformation);
    label->setFixedSize(picture.width(), picture.height() + 9);
    label->setContentsMargins(0, 0, 0, 0);
    label->setAlignment(Qt::AlignBottom);
    label->setPixmap(picture);
}

void paintHeaderTitle(QWidget* header, const QString& title, QWidget* iconLabel) {
    if (!header)
        return;
    QPainter painter(header);
    painter.setPen(QColor(50, 50, 50));
    painter.setFont(headerFont());
    painter.drawText(35, 25, title);
    if (iconLabel)
        iconLabel->move(10, 2);
    // The mirrored copy below the title fades towards white.
    painter.scale(1, -1);
    QLinearGradient fade(0, -25, 0, -41);
    fade.setColorAt(0, QColor(90, 90, 90));
    fade.setColorAt(1, QColor(250, 250, 250));
    QPen pen;
    pen.setBrush(fade);
    painter.setPen(pen);
    painter.setFont(headerFont());
    painter.drawText(35, -31, title);
}

static QString toolsReadSheet(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QByteArray loadStyleSheet(const QString& name) {
    if (name.contains(QLatin1String(":/")))
        return toolsReadSheet(name).toLatin1();
    QString text = toolsReadSheet(QStringLiteral(":/style/%0.css").arg(name));
    const QString prefix = AppSettings::modePrefix();
    if (!prefix.isEmpty())
        text += toolsReadSheet(QStringLiteral(":/style/%0%1.css").arg(prefix, name));
    return text.toLatin1();
}

QTableView* createDeviceTableView(QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setObjectName(QStringLiteral("deviceTableView"));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFrameShape(QFrame::StyledPanel);
    view->setFrameShadow(QFrame::Plain);
    view->setShowGrid(false);
    view->setStyleSheet(QString::fromLatin1(loadStyleSheet(QStringLiteral(":/style/corvid_tableview.css"))));
    return view;
}

} // namespace Tools
