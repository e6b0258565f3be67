#include "corvid/ui/tools.h"

#include "corvid/ground/appsettings.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHash>
#include <QHelpEvent>
#include <QList>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QToolTip>
#include <QWidget>

namespace {

// The column of the identifier, which the person reads to tell two units
// of one model apart.
constexpr int kDeviceTableIdentifierColumn = 1;

// Fits a device table's columns again whenever its rows or its room
// change; a child of the table, so it goes with it.
class DeviceColumnFitter : public QObject {
public:
    DeviceColumnFitter(QTableView* view, int firstWidth, int widest)
        : QObject(view), m_view(view), m_viewport(view->viewport()), m_firstWidth(firstWidth),
          m_narrowest(view->width()), m_widest(qMax(widest, view->width())) {
        if (QAbstractItemModel* model = view->model()) {
            // After the table's own connections: its rows are counted by
            // the time these run.
            const auto refit = [this] { fit(); };
            connect(model, &QAbstractItemModel::rowsInserted, this, refit);
            connect(model, &QAbstractItemModel::rowsRemoved, this, refit);
            connect(model, &QAbstractItemModel::modelReset, this, refit);
            connect(model, &QAbstractItemModel::dataChanged, this, refit);
            connect(model, &QAbstractItemModel::layoutChanged, this, refit);
        }
        // A vertical scroll bar that comes or goes changes the room.
        m_viewport->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Compared only: the viewport's last events come while the table is
        // being destroyed.
        if (watched != m_viewport)
            return false;
        if (event->type() == QEvent::Resize) {
            fit();
        } else if (event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            const QModelIndex index = m_view->indexAt(help->pos());
            // A tip of the model's own is the view's to show.
            if (!index.isValid() || index.data(Qt::ToolTipRole).isValid())
                return false;
            const QString text = index.data(Qt::DisplayRole).toString();
            const QRect cell = m_view->visualRect(index);
            if (!text.isEmpty() && !m_view->indexWidget(index) &&
                m_view->sizeHintForIndex(index).width() > cell.width())
                QToolTip::showText(help->globalPos(), text, m_view->viewport(), cell);
            else
                QToolTip::hideText();
            return true;
        }
        return false;
    }

private:
    // What shows the column's header (one that has a text) and the text of
    // every row whole; never less than the header lets a column be.
    int need(int column) const {
        const QAbstractItemView* view = m_view;
        const QHeaderView* header = m_view->horizontalHeader();
        const int content = qMax(view->sizeHintForColumn(column), header->minimumSectionSize());
        if (m_view->model()->headerData(column, Qt::Horizontal).toString().isEmpty())
            return content;
        return qMax(content, header->sectionSizeHint(column));
    }

    void fit() {
        const QAbstractItemModel* model = m_view->model();
        if (!model || m_fitting)
            return;
        QList<int> shown;
        for (int column = 0; column < model->columnCount(); ++column)
            if (!m_view->isColumnHidden(column))
                shown << column;
        if (shown.isEmpty())
            return;
        // The last column takes what is left, but needs its own content's
        // room. The first keeps its width while the identifiers have room
        // enough, and gives way down to what its own texts need.
        QHash<int, int> widths;
        int others = 0;
        for (int column : shown) {
            widths[column] = need(column);
            if (column != 0 && column != kDeviceTableIdentifierColumn)
                others += widths[column];
        }
        const int firstLeast = widths.contains(0) ? qMin(widths.value(0), m_firstWidth) : 0;
        const int identifier = widths.value(kDeviceTableIdentifierColumn);
        // The frame, and the vertical scroll bar while it shows.
        const int chrome = m_view->width() - m_viewport->width();
        // The table grows, as far as it may, to what its columns need; a
        // width it takes resizes the viewport, which fits again. Before the
        // table shows, its viewport is not laid out and tells nothing.
        int wanted = m_view->width();
        if (m_view->isVisible()) {
            wanted = qBound(m_narrowest, chrome + others + firstLeast + identifier, m_widest);
            if (wanted != m_view->width()) {
                m_fitting = true;
                m_view->setFixedWidth(wanted);
                m_fitting = false;
            }
        }
        const int room = wanted - chrome - others;
        if (widths.contains(0))
            widths[0] = qMax(firstLeast, qMin(m_firstWidth, room - identifier));
        if (widths.contains(kDeviceTableIdentifierColumn))
            widths[kDeviceTableIdentifierColumn] =
                qMax(m_view->horizontalHeader()->minimumSectionSize(), qMin(identifier, room - widths.value(0)));
        // The last column is given what is left here too: the header's own
        // stretch never makes it narrower than the width last set.
        int used = 0;
        for (int column : shown) {
            if (column == shown.last())
                widths[column] = qMax(widths[column], wanted - chrome - used);
            used += widths[column];
            if (m_view->columnWidth(column) != widths[column])
                m_view->setColumnWidth(column, widths[column]);
        }
    }

    QTableView* m_view;
    QWidget* m_viewport;
    int m_firstWidth;
    int m_narrowest;
    int m_widest;
    bool m_fitting = false;
};

} // namespace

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

void fitDeviceColumns(QTableView* view, int firstWidth, int widest) {
    new DeviceColumnFitter(view, firstWidth, widest);
}

} // namespace Tools
