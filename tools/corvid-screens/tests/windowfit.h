// Layout faults of a shown window, as a person would see them: a label,
// button or combo box whose text is cut or elided, and a widget that reaches
// past its parent (and so is cut off by it).
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// One line per fault in the shown part of `window`, each naming the state,
// the widget's class and object name and its text.
QStringList windowFitFaults(QWidget* window, const QString& state);

// The same over every tab of every shown tab widget in turn, each tab
// widget put back on its tab afterwards.
QStringList windowFitFaultsOverTabs(QWidget* window, const QString& state);
