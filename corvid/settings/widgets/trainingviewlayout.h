// The layout the display tabs of a sport and of a bike share: a band above
// the training views with the explanation, the row numbers and the unit's
// picture, and below it the views in fixed cells, three abreast, 10 px
// apart. A column beside three cells would not fit the settings window's
// page.
#pragma once

#include <QList>
#include <QSize>

class PixmapWidget;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace TrainingViewLayout {

constexpr int kColumns = 3;
constexpr int kSpacing = 10;

struct Band {
    QHBoxLayout* layout = nullptr;
    QLabel* text = nullptr;          // "labelText"
    QLabel* rows = nullptr;          // "labelRows"
    PixmapWidget* picture = nullptr; // "watchLayout"
};

// The band's widgets, children of `parent`, in a row: the text on the left
// takes what the row numbers and the picture on its right leave.
Band band(QWidget* parent);

// Puts the cells into the grid row by row, three to a row, each fixed at
// `cell`, and packs them into its top left corner.
void placeCells(QGridLayout* grid, const QList<QWidget*>& cells, QSize cell);

// The room of `rows` rows of three cells with the gaps between them.
QSize cellsSize(QSize cell, int rows);

} // namespace TrainingViewLayout
