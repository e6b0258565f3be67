// TimeSpanEdit: a spin box over a TimeSpan shown as "hh:mm:ss" between a
// lower and an upper limit. Typing goes section by section: entering a
// section selects it, and the second digit typed in a section moves on to
// the next one, selected, so that digits simply overwrite. A disabled
// editor shows no selected section: it is greyed and takes no typing.
#pragma once

#include "corvid/ground/timespan.h"

#include <QAbstractSpinBox>

class TimeSpanEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit TimeSpanEdit(QWidget* parent = nullptr);

    TimeSpan value() const { return m_value; }
    TimeSpan minimum() const { return m_minimum; }
    TimeSpan maximum() const { return m_maximum; }
    // New limits pull the present text into them (and announce the new
    // value unless signals are blocked).
    void setRange(const TimeSpan& minimum, const TimeSpan& maximum);

    // Total hours, minutes and seconds, each at least two digits.
    static QString textFromTimeSpan(const TimeSpan& value);

    // Room for the longest text the limits allow.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QValidator::State validate(QString& text, int& position) const override;
    void fixup(QString& text) const override;
    void stepBy(int steps) override;

signals:
    void timeSpanChanged(TimeSpan value);

public slots:
    void timeSpan(TimeSpan value);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    StepEnabled stepEnabled() const override;

private slots:
    void onLineEditCursorPositionChanged(int posPrev, int posCurr);
    void onLineEditTextChanged(const QString& text);

private:
    // Sets the line edit's text, keeping a selection the user made.
    void showKeepingSelection(const QString& text) const;

    TimeSpan m_value;
    TimeSpan m_minimum;
    TimeSpan m_maximum;
};
