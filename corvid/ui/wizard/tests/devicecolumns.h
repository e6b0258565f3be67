// What the tests of the device lists read off the real table: whether each
// row's identifier cell is as wide as its text, whether the visible
// columns fit into the table, and the tool tip a pointer resting on a cell
// brings up; and the units in range they put into the lists.
#pragma once

#include "liborvo/monitor/description.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <string>
#include <vector>

namespace DeviceColumns {

// A unit in range of a dock, reached by an address whose last byte is
// `last`, as the device service describes it.
inline Orvo::Monitor::Description unitInRange(const std::u16string& model,
                                              const std::u16string& identifier,
                                              unsigned char last) {
    using Orvo::Monitor::Description;
    return Description(Description::Schema{}, model, std::vector<unsigned char>{0x0a, 0x1b, last}, 1,
                       identifier, Orvo::Limit<unsigned int>(0, 8), {}, u"",
                       Orvo::Optional<Orvo::DateTime>(Orvo::DateTime(2026, 3, 4, 5, 6, 7)), 0.f);
}

// The identifiers whose cells are narrower than their text: the text's own
// width plus the cell padding of the table's style sheet (7 px left, 3 px
// right), and the width the table itself asks for the cell.
inline QStringList cutIdentifiers(const QTableView& list) {
    QStringList cut;
    const QFontMetrics metrics(list.font());
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        const QModelIndex cell = list.model()->index(row, 1);
        const QString text = cell.data().toString();
        const int width = list.visualRect(cell).width();
        if (width != list.columnWidth(1) || width < metrics.horizontalAdvance(text) + 10 ||
            width < list.sizeHintForIndex(cell).width())
            cut << text;
    }
    return cut;
}

// Whether every visible column lies inside the table's viewport, each after
// the identifier's at least as wide as its content asks.
inline bool columnsFit(const QTableView& list) {
    int right = 0;
    for (int column = 0; column < list.model()->columnCount(); ++column) {
        if (list.isColumnHidden(column))
            continue;
        right = qMax(right, list.columnViewportPosition(column) + list.columnWidth(column));
        for (int row = 0; row < list.model()->rowCount() && column > 1; ++row)
            if (list.columnWidth(column) < list.sizeHintForIndex(list.model()->index(row, column)).width())
                return false;
    }
    return right <= list.viewport()->width();
}

// The tool tip shown when the pointer rests on the row's cell of the
// column (scrolled into view); empty when none shows.
inline QString toolTipOf(QTableView& list, int row, int column) {
    // A tip goes on a timer of its own: the last one is gone first.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 20000))
        return QStringLiteral("(an earlier tip stays)");
    const QModelIndex cell = list.model()->index(row, column);
    list.scrollTo(cell);
    const QPoint at = list.visualRect(cell).center();
    QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace DeviceColumns
