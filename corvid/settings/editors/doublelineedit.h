// DoubleLineEdit: a line edit for a non-negative decimal number with a fixed
// number of decimals in the widget's locale. It filters what is typed
// instead of refusing it, keeps the last good value and reports each good
// value as it is typed; leaving the field shows that value again.
#pragma once

#include <QLineEdit>

class DoubleLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DoubleLineEdit(QWidget* parent = nullptr);

    double value() const { return m_value; }
    int decimals() const { return m_decimals; }
    // A value closer than the tolerance to the present one is not shown
    // again; the text is set without any signal of a user edit.
    void setValue(double value);

signals:
    void valueChanged(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void onLineEditTextEdited(QString text);
    void onEditingFinished();

private:
    int m_decimals = 3;
    double m_value = 0.0;
    double m_tolerance = 0.001;
};
