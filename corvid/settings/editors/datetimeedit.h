// DateTimeEdit: a date-time editor that refuses one given text, so that two
// editors (the from and the to time of a period) never hold the same value:
// a step over the refused text jumps past it.
#pragma once

#include <QDateTimeEdit>

class DateTimeEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateTimeEdit(QWidget* parent = nullptr, const QString& illegalText = QString());

    const QString& illegalText() const { return m_illegalText; }

    QValidator::State validate(QString& text, int& position) const override;
    void stepBy(int steps) override;

signals:
    // Every change of the time, as the text the editor now shows.
    void textChanged(QString text);

public slots:
    void illegalText(QString text);

private slots:
    void onTimeChanged(QTime time);

private:
    bool showsIllegalText() const;

    QString m_illegalText;
};
