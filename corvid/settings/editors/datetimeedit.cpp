/*
 * Checks the editor's text against one refused text in validate() and lets stepBy() use the same
 * check to move on when a step lands on it.
 */
#include "corvid/settings/editors/datetimeedit.h"

#include <QLineEdit>

DateTimeEdit::DateTimeEdit(QWidget* parent, const QString& illegalText)
    : QDateTimeEdit(parent), m_illegalText(illegalText) {
    connect(this, &QDateTimeEdit::timeChanged, this, &DateTimeEdit::onTimeChanged);
}

void DateTimeEdit::illegalText(QString text) {
    m_illegalText = text;
}

QValidator::State DateTimeEdit::validate(QString& text, int& position) const {
    // An empty refused text means that nothing is refused here.
    if (!m_illegalText.isEmpty() && text == m_illegalText)
        return QValidator::Invalid;
    return QDateTimeEdit::validate(text, position);
}

bool DateTimeEdit::showsIllegalText() const {
    QString text = lineEdit()->text();
    int position = 0;
    return validate(text, position) == QValidator::Invalid;
}

void DateTimeEdit::stepBy(int steps) {
    QDateTimeEdit::stepBy(steps);
    // From 10:00 with 10:01 refused, a step of one minute up lands on 10:01 and the second step
    // below makes it 10:02.
    if (!showsIllegalText())
        return;
    QDateTimeEdit::stepBy(steps);
    // Nowhere to go past it: back to where the step began.
    if (showsIllegalText())
        QDateTimeEdit::stepBy(-2 * steps);
}

void DateTimeEdit::onTimeChanged(QTime) {
    emit textChanged(lineEdit()->text());
}
