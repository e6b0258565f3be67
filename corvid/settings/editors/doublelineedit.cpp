/*
 * Filters each edit down to digits and one decimal point, then parses it: a text that parses
 * becomes m_value and is announced, one that does not leaves m_value alone. setText() raises no
 * textEdited, so the filter does not trigger itself. Finishing the edit formats m_value anew.
 */
#include "corvid/settings/editors/doublelineedit.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>

#include <cmath>

DoubleLineEdit::DoubleLineEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, &DoubleLineEdit::onLineEditTextEdited);
    connect(this, &QLineEdit::editingFinished, this, &DoubleLineEdit::onEditingFinished);
}

void DoubleLineEdit::setValue(double value) {
    if (std::fabs(m_value - value) < m_tolerance)
        return;
    const QString text = locale().toString(value, 'f', m_decimals);
    m_value = value;
    setText(text);
}

void DoubleLineEdit::onLineEditTextEdited(QString text) {
    const QChar point = locale().decimalPoint();
    QString filtered;
    bool pointSeen = false;
    for (const QChar c : text) {
        if (c.isDigit()) {
            filtered.append(c);
        } else if (c == point && !pointSeen) {
            pointSeen = true;
            filtered.append(c);
        }
    }
    int position = cursorPosition();
    const int at = filtered.indexOf(point);
    if (at >= 0) {
        const int excess = filtered.size() - at - 1 - m_decimals;
        if (excess > 0) {
            // With 3 decimals, a 9 typed after "1." in "1.234" gives "1.9234" with the cursor at
            // 3; the digit there goes, leaving "1.934". At the end of the text the last digits are
            // dropped instead.
            if (position == filtered.size())
                filtered.chop(excess);
            else
                filtered.remove(position, excess);
        }
    }
    setText(filtered);
    bool ok = false;
    const double parsed = locale().toDouble(filtered, &ok);
    if (ok) {
        // Set before the signal, so a receiver that passes the same value back to setValue() does
        // not reformat the text being typed.
        m_value = parsed;
        emit valueChanged(parsed);
    }
    // Needed because setText() has moved the cursor to the end.
    setCursorPosition(position);
}

void DoubleLineEdit::onEditingFinished() {
    setText(locale().toString(m_value, 'f', m_decimals));
}

void DoubleLineEdit::keyPressEvent(QKeyEvent* event) {
    // The field takes what is typed, key by key; the paste key does nothing.
    if (event->matches(QKeySequence::Paste)) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
