#include "corvid/settings/editors/timespanedit.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionSpinBox>

namespace {

const QString& timeSpanEditSeparator() {
    static const QString separator = QStringLiteral(":");
    return separator;
}

QStringList timeSpanEditSections(const QString& text) {
    return text.split(timeSpanEditSeparator(), Qt::KeepEmptyParts);
}

// A part that is not a decimal number counts 0.
int timeSpanEditNumber(const QString& part) {
    bool ok = false;
    const int value = part.toInt(&ok, 10);
    return ok ? value : 0;
}

// Three parts give hours, minutes and seconds; any other count gives 0.
TimeSpan timeSpanEditValueOf(const QString& text) {
    const QStringList parts = timeSpanEditSections(text);
    if (parts.size() != 3)
        return TimeSpan();
    return TimeSpan(0, 0, timeSpanEditNumber(parts[0]), timeSpanEditNumber(parts[1]),
                    timeSpanEditNumber(parts[2]), 0);
}

// The section that a cursor at `position` is in: a cursor right after a
// section's last character still belongs to it, one beyond the text to
// the last section.
int timeSpanEditSectionAt(const QString& text, int position) {
    int offset = 0;
    int count = 0;
    for (const QString& section : timeSpanEditSections(text)) {
        if (offset > position)
            break;
        offset += section.size() + 1;
        ++count;
    }
    return count - 1;
}

int timeSpanEditSectionBegin(const QString& text, int index) {
    const QStringList sections = timeSpanEditSections(text);
    if (index < 0 || index >= sections.size())
        return -1;
    int begin = 0;
    for (int i = 0; i < index; ++i)
        begin += sections[i].size() + 1;
    return begin;
}

int timeSpanEditSectionLength(const QString& text, int index) {
    const QStringList sections = timeSpanEditSections(text);
    if (index < 0 || index >= sections.size())
        return 0;
    return sections[index].size();
}

} // namespace

TimeSpanEdit::TimeSpanEdit(QWidget* parent)
    : QAbstractSpinBox(parent),
      m_value(0),
      m_minimum(0, 0, 0, 0, 10, 0),
      m_maximum(0, 0, 99, 59, 59, 0) {
    connect(lineEdit(), &QLineEdit::cursorPositionChanged, this,
            &TimeSpanEdit::onLineEditCursorPositionChanged);
    connect(lineEdit(), &QLineEdit::textChanged, this, &TimeSpanEdit::onLineEditTextChanged);
    timeSpan(m_minimum);
}

QString TimeSpanEdit::textFromTimeSpan(const TimeSpan& value) {
    const qint64 hours = static_cast<qint64>(value.totalHours());
    const QChar zero = QLatin1Char('0');
    return QString::number(hours).rightJustified(2, zero) + timeSpanEditSeparator() +
           QString::number(value.minutes()).rightJustified(2, zero) + timeSpanEditSeparator() +
           QString::number(value.seconds()).rightJustified(2, zero);
}

QSize TimeSpanEdit::sizeHint() const {
    ensurePolished();
    const QFontMetrics metrics(fontMetrics());
    // A space more, as the spin boxes of Qt leave room for the cursor.
    const int width = metrics.horizontalAdvance(textFromTimeSpan(m_maximum) + QLatin1Char(' ')) + 2;
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize content(width, lineEdit()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, content, this).expandedTo(QApplication::globalStrut());
}

QSize TimeSpanEdit::minimumSizeHint() const {
    return sizeHint();
}

void TimeSpanEdit::setRange(const TimeSpan& minimum, const TimeSpan& maximum) {
    if (minimum == m_minimum && maximum == m_maximum)
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    QString text = lineEdit()->text();
    fixup(text);
}

void TimeSpanEdit::showKeepingSelection(const QString& text) const {
    QLineEdit* edit = lineEdit();
    const int start = edit->selectionStart();
    const int length = edit->selectedText().size();
    edit->setText(text);
    if (start != -1)
        edit->setSelection(start, length);
}

void TimeSpanEdit::timeSpan(TimeSpan value) {
    if (value == m_value)
        return;
    // The value itself is taken over by the text's change.
    showKeepingSelection(textFromTimeSpan(value));
}

void TimeSpanEdit::onLineEditTextChanged(const QString& text) {
    // No limit here: a text still being typed announces its own value.
    const TimeSpan value = timeSpanEditValueOf(text);
    if (value == m_value)
        return;
    m_value = value;
    emit timeSpanChanged(m_value);
}

QValidator::State TimeSpanEdit::validate(QString& text, int& /*position*/) const {
    const QStringList parts = timeSpanEditSections(text);
    if (parts.size() != 3)
        return QValidator::Invalid;
    const int hours = timeSpanEditNumber(parts[0]);
    const int minutes = timeSpanEditNumber(parts[1]);
    const int seconds = timeSpanEditNumber(parts[2]);
    if (hours < 0 || hours > 99 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        return QValidator::Invalid;
    bool complete = true;
    for (const QString& part : parts) {
        if (part.size() > 2)
            return QValidator::Invalid;
        if (part.size() != 2)
            complete = false;
    }
    if (!complete)
        return QValidator::Intermediate;
    const TimeSpan span(0, 0, hours, minutes, seconds, 0);
    return m_minimum <= span && span <= m_maximum ? QValidator::Acceptable : QValidator::Invalid;
}

void TimeSpanEdit::fixup(QString& text) const {
    TimeSpan value = timeSpanEditValueOf(text);
    if (value > m_maximum)
        value = m_maximum;
    if (value < m_minimum)
        value = m_minimum;
    text = textFromTimeSpan(value);
    showKeepingSelection(text);
}

QAbstractSpinBox::StepEnabled TimeSpanEdit::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (m_value < m_maximum)
        enabled |= StepUpEnabled;
    if (m_value > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

void TimeSpanEdit::stepBy(int steps) {
    QLineEdit* edit = lineEdit();
    const int start = edit->selectionStart();
    const int length = edit->selectedText().size();
    TimeSpan stepped = m_value;
    switch (timeSpanEditSectionAt(edit->text(), edit->cursorPosition())) {
    case 0:
        stepped = m_value.addHours(steps);
        break;
    case 1:
        stepped = m_value.addMinutes(steps);
        break;
    case 2:
        stepped = m_value.addSeconds(steps);
        break;
    default:
        break;
    }
    // A step that would leave the limits does nothing.
    if (stepped != m_value && m_minimum <= stepped && stepped <= m_maximum)
        edit->setText(textFromTimeSpan(stepped));
    if (start != -1)
        edit->setSelection(start, length);
}

void TimeSpanEdit::onLineEditCursorPositionChanged(int posPrev, int posCurr) {
    // A new value moves the cursor too; a disabled editor selects nothing.
    if (!isEnabled())
        return;
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const int from = timeSpanEditSectionAt(text, posPrev);
    int to = timeSpanEditSectionAt(text, posCurr);
    if (from == to) {
        // The second digit of a section was typed: on to the next one.
        if (posCurr == timeSpanEditSectionBegin(text, to) + timeSpanEditSectionLength(text, to) &&
            timeSpanEditSectionLength(text, to) == 2)
            to = timeSpanEditSectionAt(text, posCurr + 1);
        if (from == to)
            return;
    }
    const int begin = timeSpanEditSectionBegin(text, to);
    if (begin == -1)
        return;
    // Selected backwards, so the cursor rests at the section's beginning.
    const int length = timeSpanEditSectionLength(text, to);
    edit->setSelection(begin + length, -length);
}

void TimeSpanEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        lineEdit()->deselect();
    QAbstractSpinBox::changeEvent(event);
}

void TimeSpanEdit::keyPressEvent(QKeyEvent* event) {
    // Every key code holding the bits of Return (Enter, Insert, Delete, the
    // arrows to the right and down, the page keys) settles the text first.
    if ((event->key() & Qt::Key_Return) == Qt::Key_Return) {
        QString text = lineEdit()->text();
        fixup(text);
        event->accept();
    }
    QAbstractSpinBox::keyPressEvent(event);
}
