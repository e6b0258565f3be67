// The stored form of a remembered password: a length byte, the UTF-8
// password and zero filler up to whole 8-byte blocks, run through the block
// cipher under the key of the setting "saved_pw_key", as Base64 text.
#pragma once

#include <QByteArray>
#include <QString>

namespace SavedPassword {

// The longest password, in UTF-8 bytes, that the length byte can carry.
constexpr int kMaxBytes = 255;

// The empty text for the empty text, and for a password longer than
// kMaxBytes, which is not stored at all.
QString encode(const QString& password);
// The empty text for the empty text and for any text that is not a stored
// form: never a wrong password.
QString decode(const QString& stored);

// The key built into the program, used while "saved_pw_key" holds none.
QByteArray defaultKey();

} // namespace SavedPassword
