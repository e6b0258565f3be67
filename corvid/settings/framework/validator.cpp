/*
 * Judges a text by its length alone. With bounds 3 and 5, "ab" is Intermediate, "abcd" is
 * Acceptable and remembered, and "abcdef" is Invalid.
 */
#include "corvid/settings/framework/validator.h"

QValidator::State Validator::validate(QString& text, int&) const {
    if (m_maximum != -1 && text.size() > m_maximum)
        return Invalid;
    if (m_minimum != -1 && text.size() < m_minimum)
        return Intermediate;
    m_lastAcceptable = text;
    m_remembered = true;
    return Acceptable;
}

void Validator::fixup(QString& text) const {
    // Until a text has been accepted under the present bounds, the input stays as it is.
    if (m_remembered)
        text = m_lastAcceptable;
}

void Validator::setMinimumLength(int length) {
    if (length == m_minimum)
        return;
    m_lastAcceptable.clear();
    m_remembered = false;
    m_minimum = length;
}

void Validator::setMaximumLength(int length) {
    if (length == m_maximum)
        return;
    m_lastAcceptable.clear();
    m_remembered = false;
    m_maximum = length;
}
