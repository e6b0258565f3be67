// The length validator of name editors: too long is refused outright, too
// short is still being typed, anything else is accepted and remembered so
// that fixup can restore it.
#pragma once

#include <QValidator>

class Validator : public QValidator {
    Q_OBJECT
public:
    explicit Validator(QObject* parent = nullptr) : QValidator(parent) {}

    State validate(QString& text, int& position) const override;
    void fixup(QString& text) const override;

    // A changed bound forgets the remembered text; -1 means no bound.
    void setMinimumLength(int length);
    void setMaximumLength(int length);
    int minimumLength() const { return m_minimum; }
    int maximumLength() const { return m_maximum; }

private:
    int m_minimum = -1;
    int m_maximum = -1;
    // validate() is const in QValidator but remembers the accepted text.
    mutable bool m_remembered = false;
    mutable QString m_lastAcceptable;
};
