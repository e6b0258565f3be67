/*
 * Places child widgets in a grid of equal cells, scrolls them and keeps track of the item under
 * the mouse. Items come in through setWidgets or by being given the list as parent, which
 * childEvent notices. A change of items, cell size, list size or scroll position runs invalidate,
 * which works out the grid and moves the items. Mouse moves, scrolling and setWidgets lead to
 * setActiveWidget, the one place that emits activeChanged.
 */
#include "corvid/settings/widgets/listviewwidget.h"

#include "corvid/ground/constants.h"

#include <QChildEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QStyle>
#include <QWheelEvent>

namespace {

// The style's layout spacing in one direction; a style that leaves it to
// its per-control spacing gives that instead.
int listViewSpacing(const QWidget* list, Qt::Orientation orientation) {
    QStyle* const look = list->style();
    int spacing = look->pixelMetric(orientation == Qt::Horizontal ? QStyle::PM_LayoutHorizontalSpacing
                                                                  : QStyle::PM_LayoutVerticalSpacing,
                                    nullptr, list);
    if (spacing < 0)
        spacing = look->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::DefaultType,
                                      orientation, nullptr, list);
    // layoutSpacing can be negative too; the grid then has no gap.
    return qMax(spacing, 0);
}

struct ListViewGrid {
    int columns;
    int rows;
    int height;
};

// For 7 items of 100 x 80 with gaps of 6 in a width of 400, the step is 106, which gives 3
// columns, 3 rows and a height of 3 * 80 + 2 * 6 = 252. No items still give one row.
ListViewGrid listViewGridFor(int width, int count, const QSize& cell, int h, int v) {
    ListViewGrid grid;
    const int step = cell.width() + h;
    grid.columns = step > 0 ? qMax(1, width / step) : 1;
    grid.rows = qMax(1, (count + grid.columns - 1) / grid.columns);
    grid.height = grid.rows * cell.height() + (grid.rows - 1) * v;
    return grid;
}

} // namespace

ListViewWidget::ListViewWidget(QWidget* parent)
    : QWidget(parent), m_cellSize(CorvidConstants::listCellSize) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ListViewWidget"));
    resize(400, 300);
    setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
    // Until the pointer is set, childEvent takes no child for an item.
    auto* bar = new ListViewScrollBar(Qt::Vertical, this);
    m_scrollBar = bar;
    bar->hide();
    // Slots run in the order of connection: the items move first, then the active item is looked
    // up at their new places.
    connect(bar, &QScrollBar::valueChanged, this, &ListViewWidget::invalidate);
    connect(bar, &QScrollBar::valueChanged, this, &ListViewWidget::scrollBarScrolled);
}

ListViewWidget::~ListViewWidget() {
    m_closing = true;
}

void ListViewWidget::cellSize(QSize size) {
    if (size == m_cellSize)
        return;
    m_cellSize = size;
    invalidate();
}

void ListViewWidget::invalidate() {
    const int W = width();
    const int H = height();
    // Without an area nothing is laid out; resizeEvent does it once there is one.
    if (W <= 0 || H <= 0)
        return;
    const int e = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrollBar);
    const int h = listViewSpacing(this, Qt::Horizontal);
    const int v = listViewSpacing(this, Qt::Vertical);
    const int n = m_widgets.size();

    ListViewGrid grid = listViewGridFor(W, n, m_cellSize, h, v);
    const bool scrolling = grid.height > H;
    m_scrollBar->setVisible(scrolling);
    setMinimumWidth(m_cellSize.width() + (scrolling ? h + e : 0));
    if (scrolling) {
        // The bar and a gap take width from the cells, so the columns are counted again. There may
        // be fewer, and the scroll range has to fit that grid.
        grid = listViewGridFor(W - e - h, n, m_cellSize, h, v);
        m_scrollBar->setGeometry(W - e - 1, 0, e + 1, H);
        m_scrollBar->setRange(0, qMax(0, grid.height - H));
        // The whole content, not the visible part, as the page step.
        m_scrollBar->setPageStep(grid.height);
        m_scrollBar->setSingleStep(m_cellSize.height() + v);
    } else {
        m_scrollBar->setValue(0);
    }

    // Read only now, since setRange and setValue above can change the value.
    const int offset = m_scrollBar->value();
    // A copy: making an item a child below may run the layout again.
    const QList<QWidget*> items = m_widgets;
    for (int i = 0; i < items.size(); ++i) {
        QWidget* const item = items.at(i);
        const int column = i % grid.columns;
        const int row = i / grid.columns;
        // With 3 columns, cells of 100 x 80, gaps of 6 and an offset of 40, item 5 is in column 2
        // of row 1 and lands at x 212, y 46.
        item->setGeometry((m_cellSize.width() + h) * column, (m_cellSize.height() + v) * row - offset,
                          m_cellSize.width(), m_cellSize.height());
        if (item->parentWidget() != this)
            item->setParent(this);
    }
}

void ListViewWidget::setWidgets(const QList<QWidget*>& widgets) {
    if (m_activeWidget && !widgets.contains(m_activeWidget))
        setActiveWidget(nullptr);
    // A copy, as releasing an item runs childEvent, which takes it out of m_widgets.
    const QList<QWidget*> present = m_widgets;
    for (QWidget* item : present) {
        if (item->parentWidget() == this && !widgets.contains(item))
            item->setParent(nullptr);
    }
    for (QWidget* item : widgets) {
        if (item->parentWidget() != this) {
            // Reparenting hides a widget, hence the show below. It also runs childEvent, which
            // appends the item and emits added.
            item->setParent(this);
            item->setMouseTracking(true);
            item->show();
        }
    }
    // Brings the items, so far appended as they came, into the caller's order.
    m_widgets = widgets;
    m_activeIndex = m_widgets.indexOf(m_activeWidget);
    invalidate();
    updateActiveWidget();
}

void ListViewWidget::setActiveWidget(QWidget* widget) {
    if (widget && !m_widgets.contains(widget))
        return;
    if (widget == m_activeWidget)
        return;
    QWidget* const former = m_activeWidget;
    m_activeWidget = widget;
    m_activeIndex = m_widgets.indexOf(widget);
    // Both fields are already set, so a slot sees the new state.
    if (former) {
        former->update();
        emit activeChanged(former, false);
    }
    if (widget) {
        widget->update();
        emit activeChanged(widget, true);
    }
}

// Serves the cases where items move under a resting pointer and no mouse move comes. Over a gap
// childAt finds nothing, which clears the active item.
void ListViewWidget::updateActiveWidget() {
    setActiveWidget(childAt(mapFromGlobal(QCursor::pos())));
}

void ListViewWidget::scrollBarScrolled() {
    updateActiveWidget();
}

void ListViewWidget::wheelEvent(QWheelEvent* event) {
    // Ignored first, so that acceptance afterwards means the bar used the event.
    event->ignore();
    m_scrollBar->takeWheel(event);
    if (!event->isAccepted())
        QWidget::wheelEvent(event);
}

void ListViewWidget::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    // A part inside an item (or the scroll bar) is no item and leaves the
    // active item as it is.
    setActiveWidget(childAt(event->pos()));
}

void ListViewWidget::leaveEvent(QEvent* event) {
    setActiveWidget(nullptr);
    QWidget::leaveEvent(event);
}

void ListViewWidget::resizeEvent(QResizeEvent* event) {
    invalidate();
    QWidget::resizeEvent(event);
}

void ListViewWidget::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    QObject* const child = event->child();
    if (m_closing || !m_scrollBar || child == m_scrollBar)
        return;
    if (event->type() == QEvent::ChildAdded && child->isWidgetType()) {
        QWidget* const item = static_cast<QWidget*>(child);
        if (m_widgets.contains(item))
            return;
        // When an item's constructor passes the list as parent, this runs before its derived class
        // is built, so a slot on added can rely on the QWidget part only.
        m_widgets.append(item);
        emit added(item);
        invalidate();
    } else if (event->type() == QEvent::ChildRemoved) {
        // The child may be half destroyed: it is only compared, never used.
        for (int i = 0; i < m_widgets.size(); ++i) {
            QWidget* const item = m_widgets.at(i);
            if (static_cast<QObject*>(item) != child)
                continue;
            m_widgets.removeAt(i);
            // The guarded pointer is already null if the active item is being deleted. If another
            // item goes, only the index may shift: removing item 1 turns active index 3 into 2.
            if (m_activeWidget == item || !m_activeWidget) {
                m_activeWidget = nullptr;
                m_activeIndex = -1;
            } else {
                m_activeIndex = m_widgets.indexOf(m_activeWidget);
            }
            emit removed(item);
            invalidate();
            break;
        }
    }
}
