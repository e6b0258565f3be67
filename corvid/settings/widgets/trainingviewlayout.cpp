/*
 * Builds the explanation band and fills and measures the cell grid; placeCells and cellsSize use
 * the same column count and spacing, so that the computed room matches the grid.
 */
#include "corvid/settings/widgets/trainingviewlayout.h"

#include "corvid/settings/logo/pixmapwidget.h"
#include "corvid/ui/tools.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace TrainingViewLayout {

Band band(QWidget* parent) {
    Band band;
    // Made without a parent: the caller has to add it to a layout of its own, which then owns it.
    band.layout = new QHBoxLayout;
    band.text = new QLabel(parent);
    band.text->setObjectName(QStringLiteral("labelText"));
    band.text->setWordWrap(true);
    band.text->setMinimumWidth(160);
    band.text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    band.layout->addWidget(band.text, 1);
    band.rows = new QLabel(parent);
    band.rows->setObjectName(QStringLiteral("labelRows"));
    // The row numbers stand beside the picture: in the small text font they
    // line up with the rows it shows.
    band.rows->setFont(Tools::textFont(2));
    band.picture = new PixmapWidget(parent);
    band.picture->setObjectName(QStringLiteral("watchLayout"));
    band.picture->setZoom(1.0);
    band.picture->setMinimumSize(90, 98);
    band.picture->setMaximumSize(108, 118);
    band.layout->addWidget(band.rows);
    band.layout->addWidget(band.picture);
    return band;
}

void placeCells(QGridLayout* grid, const QList<QWidget*>& cells, QSize cell) {
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    grid->setSpacing(kSpacing);
    for (int i = 0; i < cells.size(); ++i) {
        cells.at(i)->setFixedSize(cell);
        // Cell 4, for example, goes to row 1, column 1.
        grid->addWidget(cells.at(i), i / kColumns, i % kColumns);
    }
}

// Two rows of 100 x 80 cells need 3 * 100 + 2 * 10 = 320 by 2 * 80 + 10 = 170. The rows have to be
// at least 1, as zero would give a negative height.
QSize cellsSize(QSize cell, int rows) {
    return QSize(kColumns * cell.width() + (kColumns - 1) * kSpacing,
                 rows * cell.height() + (rows - 1) * kSpacing);
}

} // namespace TrainingViewLayout
