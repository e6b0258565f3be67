// Encoding runs the cipher's decryption direction and decoding its
// encryption direction: texts stored by earlier versions stay readable.
#include "corvid/ground/savedpassword.h"

#include "corvid/ground/appsettings.h"
#include "corvid/ground/blowfishcipher.h"

namespace SavedPassword {

// Texts stored under this key decode only with the same bytes, so a change here loses the
// passwords remembered under it.
QByteArray defaultKey() {
    return QByteArray::fromHex("c3e9d17b2a40f68e5db1937c0e2af4d6");
}

QString encode(const QString& password) {
    if (password.isEmpty())
        return QString();
    const QByteArray text = password.toUtf8();
    const int length = text.size();
    if (length > kMaxBytes)
        return QString();
    // Rounds up to whole blocks and leaves at least one zero byte: 4 bytes of text need 8 * (5 / 8
    // + 1) = 8, while 7 need 8 * (8 / 8 + 1) = 16.
    QByteArray buffer(8 * ((length + 1) / 8 + 1), '\0');
    buffer[0] = char(length);
    buffer.replace(1, length, text);
    BlowfishCipher cipher;
    cipher.setKey(AppSettings::savedPasswordKey());
    cipher.decryptBuffer(buffer);
    return QString::fromLatin1(buffer.toBase64());
}

QString decode(const QString& stored) {
    if (stored.isEmpty())
        return QString();
    const auto decoded =
        QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() % 8 != 0)
        return QString();
    QByteArray buffer = decoded.decoded;
    BlowfishCipher cipher;
    cipher.setKey(AppSettings::savedPasswordKey());
    cipher.encryptBuffer(buffer);
    // Read as unsigned so that lengths from 128 to 255 stay positive. A length the rest of the
    // buffer cannot hold, say 200 in 16 bytes, is refused before the copy would read past the end.
    const int length = static_cast<unsigned char>(buffer.at(0));
    if (length > buffer.size() - 1)
        return QString();
    return QString::fromUtf8(buffer.constData() + 1, length);
}

} // namespace SavedPassword
