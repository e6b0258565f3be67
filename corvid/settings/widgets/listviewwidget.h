// ListViewWidget: a scrolled grid of equally sized cells, one child widget
// per cell in list order, with a vertical scroll bar of its own and an
// active item that follows the mouse. The sport, sport-icon and equipment
// lists show their buttons in it.
#pragma once

#include <QList>
#include <QPointer>
#include <QScrollBar>
#include <QSize>
#include <QWidget>

// The list's scroll bar; the list hands it wheel events before its own
// handling.
class ListViewScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ListViewScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr)
        : QScrollBar(orientation, parent) {}

    void takeWheel(QWheelEvent* event) { wheelEvent(event); }
};

class ListViewWidget : public QWidget {
    Q_OBJECT
public:
    explicit ListViewWidget(QWidget* parent = nullptr);
    ~ListViewWidget() override;

    // Replaces the items: items left out are released (they lose the list as
    // parent), new ones become children, tracked and shown.
    void setWidgets(const QList<QWidget*>& widgets);
    QList<QWidget*> widgets() const { return m_widgets; }
    // A widget not among the items is ignored; none clears the active item.
    void setActiveWidget(QWidget* widget);
    QWidget* activeWidget() const { return m_activeWidget; }
    int activeIndex() const { return m_activeIndex; }
    QSize currentCellSize() const { return m_cellSize; }
    ListViewScrollBar* scrollBar() const { return m_scrollBar; }

signals:
    void added(QWidget* widget);
    void removed(QWidget* widget);
    void activeChanged(QWidget* widget, bool active);

public slots:
    void cellSize(QSize size);
    void invalidate();
    void updateActiveWidget();

private slots:
    void scrollBarScrolled();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    QSize m_cellSize;
    QList<QWidget*> m_widgets;
    // Guarded: an active item may be deleted by its owner.
    QPointer<QWidget> m_activeWidget;
    int m_activeIndex = -1;
    ListViewScrollBar* m_scrollBar = nullptr;
    bool m_closing = false;
};
