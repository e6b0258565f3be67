// The block cipher, the stored form of remembered passwords and the
// settings that keep passwords in that form.
#include "corvid/ground/appsettings.h"
#include "corvid/ground/blowfishcipher.h"
#include "corvid/ground/savedpassword.h"
#include "corvid/ground/tests/printqstring.h"

#include <QFile>
#include <QSettings>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The group in which the tests set the key setting and look for the stored proxy password.
const QString kSavedPasswordAppGroup = QStringLiteral("appsettings");

// QSettings works out the file from the organization and application names, so the path follows
// the home folder in force. The tests see what AppSettings writes only as long as it uses the same
// two names.
QString savedPasswordStorePath() {
    return QSettings(QStringLiteral("orvo"), QStringLiteral("orvo corvid")).fileName();
}

// Reads the raw text from the file, past AppSettings and its decoding, so a test sees the form
// that was stored. An absent key gives an empty string.
QString savedPasswordStoredText(const QString& group, const QString& key) {
    QSettings settings(savedPasswordStorePath(), QSettings::IniFormat);
    settings.beginGroup(group);
    return settings.value(key).toString();
}

// Catches the Qt warnings written while it lives.
class WarningCatcher {
public:
    WarningCatcher() { m_previous = qInstallMessageHandler(&WarningCatcher::handle); }
    // Puts the earlier handler back and empties the shared list, so that the next catcher counts
    // from zero.
    ~WarningCatcher() {
        qInstallMessageHandler(m_previous);
        caught().clear();
    }
    // Static because Qt calls a plain function that carries no object. Catchers therefore share
    // one list, and only one should live at a time.
    static QStringList& caught() {
        static QStringList warnings;
        return warnings;
    }

private:
    // Messages of other types are dropped while a catcher lives, since nothing is passed on to the
    // earlier handler.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            caught() << text;
    }
    QtMessageHandler m_previous = nullptr;
};

// Each test starts without a store, so the key setting is absent and the built-in key holds until
// the test sets another.
class SavedPasswordTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(savedPasswordStorePath()); }
    void TearDown() override {
        QFile::remove(savedPasswordStorePath());
        // The program's start-up value, which the other tests expect.
        AppSettings::setConnectionWaitTime(-1);
    }
};

TEST(BlowfishCipherTest, MatchesThePublishedCipherAndInvertsItself) {
    // The published vectors read the halves most significant byte first,
    // which encryptBlock on whole words does as well.
    const struct {
        const char* key;
        quint32 left, right, cipherLeft, cipherRight;
    } vectors[] = {
        {"ffffffffffffffff", 0xffffffffu, 0xffffffffu, 0x51866fd5u, 0xb85ecb8au},
        {"1111111111111111", 0x11111111u, 0x11111111u, 0x2466dd87u, 0x8b963c9du},
        {"fedcba9876543210", 0x01234567u, 0x89abcdefu, 0x0aceab0fu, 0xc6a0a28du},
        {"0123456789abcdef", 0x11111111u, 0x11111111u, 0x61f9c380u, 0x2281b096u},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.key);
        BlowfishCipher cipher;
        cipher.setKey(QByteArray::fromHex(v.key));
        // The block calls work in place, so the halves are copied out of the constant table first.
        // The second call then turns the cipher text in the same two variables back.
        std::uint32_t left = v.left;
        std::uint32_t right = v.right;
        cipher.encryptBlock(left, right);
        EXPECT_EQ(left, v.cipherLeft);
        EXPECT_EQ(right, v.cipherRight);
        cipher.decryptBlock(left, right);
        EXPECT_EQ(left, v.left);
        EXPECT_EQ(right, v.right);
    }
}

TEST(BlowfishCipherTest, BuffersAreLittleEndianBlocksWithoutChaining) {
    BlowfishCipher cipher;
    cipher.setKey(QByteArray::fromHex("ffffffffffffffff"));
    // Byte 3 of each half is its most significant.
    QByteArray bytes =
        QByteArray::fromHex("ffffffffffffffff") + QByteArray::fromHex("ffffffffffffffff");
    ASSERT_TRUE(cipher.encryptBuffer(bytes));
    // This is the first vector above as bytes: the left half 0x51866fd5 is written lowest byte
    // first, as d5 6f 86 51. Both blocks were equal before and, without chaining, stay equal. The
    // spaces are there for reading and are taken out before the comparison.
    EXPECT_EQ(bytes.toHex(), QByteArray("d56f8651 8acb5eb8 d56f8651 8acb5eb8").replace(' ', ""));
    ASSERT_TRUE(cipher.decryptBuffer(bytes));
    EXPECT_EQ(bytes, QByteArray(16, '\xff'));

    QByteArray empty;
    // Zero bytes are a whole number of blocks, so an empty buffer succeeds.
    EXPECT_TRUE(cipher.encryptBuffer(empty));
}

TEST(BlowfishCipherTest, TheKeyEndsAtItsFirstZeroByteAndAtFiftySixBytes) {
    // Gives a number that stands for the key's tables: a fresh cipher enciphers the fixed block
    // (1, 2), and the halves are packed with the left one on top. Keys that set up the same tables
    // give the same number.
    auto cipherOf = [](const QByteArray& key) {
        BlowfishCipher cipher;
        cipher.setKey(key);
        std::uint32_t left = 1;
        std::uint32_t right = 2;
        cipher.encryptBlock(left, right);
        return (quint64(left) << 32) | right;
    };
    const QByteArray key = QByteArray::fromHex("0102030405");
    EXPECT_EQ(cipherOf(key + QByteArray(1, '\0') + "tail"), cipherOf(key));
    // 56 bytes are 448 bits, the longest key Blowfish takes; bytes after them must change nothing.
    const QByteArray long56(56, 'k');
    EXPECT_EQ(cipherOf(long56 + "more"), cipherOf(long56));
    // An empty key, or one that starts with zero, leaves the initial tables.
    EXPECT_EQ(cipherOf(QByteArray(1, '\0') + "x"), cipherOf(QByteArray()));
    // Without this check, a setKey that ignored its argument would pass the comparisons above.
    EXPECT_NE(cipherOf(key), cipherOf(QByteArray()));
    // A new key starts from the initial tables, not from the previous key's.
    BlowfishCipher reused;
    reused.setKey(QByteArray("first"));
    reused.setKey(key);
    std::uint32_t left = 1;
    std::uint32_t right = 2;
    reused.encryptBlock(left, right);
    EXPECT_EQ((quint64(left) << 32) | right, cipherOf(key));
}

TEST(BlowfishCipherTest, ABufferOfPartBlocksIsRefusedUntouchedWithAWarning) {
    WarningCatcher warnings;
    BlowfishCipher cipher;
    cipher.setKey(QByteArray("key"));
    // 7 and 9 lie on either side of one block, and 15 is one byte short of two.
    for (int size : {1, 7, 9, 15}) {
        QByteArray bytes(size, 'a');
        EXPECT_FALSE(cipher.encryptBuffer(bytes));
        EXPECT_FALSE(cipher.decryptBuffer(bytes));
        EXPECT_EQ(bytes, QByteArray(size, 'a'));
    }
    // Four sizes in two directions, with one warning for each refused call.
    ASSERT_EQ(WarningCatcher::caught().size(), 8);
    EXPECT_EQ(WarningCatcher::caught().first(),
              QStringLiteral(
                  "Encoder requires the input to be a multiple of 8 bytes (64 bits) to work."));
}

TEST_F(SavedPasswordTest, StoredFormsOfTheBuiltInKey) {
    // Worked out apart from this code: length byte, UTF-8, zero filler,
    // decryption direction, little-endian halves, Base64.
    const struct {
        // UTF-8 bytes. The literal with escapes is split because a hexadecimal escape takes in
        // every hex digit that follows: \xaf directly before the letter c would be read as one
        // longer escape.
        const char* password;
        const char* stored;
    } vectors[] = {
        {"secret", "0M8mdp7Xd0s="},
        {"passwrd", "I/4YCbxpD0WHBbGGCuUPYd=="},
        {"\xc3\x9c"
         "n\xc3\xaf"
         "c\xc3\xb6",
         "LFFIUYgc1kN1dzIxnbYLDQ=="},
        {"correct horse battery", "DQ5KZhxDxBOiNHZKpTLEBwDYRMJUxmSC"},
        {"x", "A99wY7Pn8oI="},
    };
    for (const auto& v : vectors) {
        const QString password = QString::fromUtf8(v.password);
        EXPECT_EQ(SavedPassword::encode(password), QString::fromLatin1(v.stored)) << v.password;
        EXPECT_EQ(SavedPassword::decode(QString::fromLatin1(v.stored)), password) << v.password;
    }
    // An empty password gives empty text, not a block with the length 0, and empty text decodes to
    // an empty password.
    EXPECT_EQ(SavedPassword::encode(QString()), QString());
    EXPECT_EQ(SavedPassword::decode(QString()), QString());
}

// The length byte, the UTF-8 bytes and at least one zero are filled up to whole blocks. Six bytes
// fit into 8, but seven already take 16, because 1 + 7 leaves no room for a zero. Base64 then
// makes 12, 24 and 32 characters of 8, 16 and 24 bytes.
TEST_F(SavedPasswordTest, LengthsInUtf8BytesGiveWholeBlocks) {
    const struct {
        QString password;
        int characters;
    } cases[] = {
        {QString(6, QLatin1Char('a')), 12},  {QString(7, QLatin1Char('a')), 24},
        {QString(3, QChar(0x00e4)), 12}, // six UTF-8 bytes
        {QString(14, QLatin1Char('a')), 24}, {QString(15, QLatin1Char('a')), 32},
    };
    for (const auto& c : cases) {
        const QString stored = SavedPassword::encode(c.password);
        EXPECT_EQ(stored.size(), c.characters) << c.password.toStdString();
        EXPECT_EQ(SavedPassword::encode(c.password), stored) << "no salt, no chaining";
        EXPECT_EQ(SavedPassword::decode(stored), c.password);
    }
}

TEST_F(SavedPasswordTest, PasswordsUpTo255BytesComeBackAndLongerOnesAreNotStored) {
    // 127 and 128 straddle the point where a length byte read as signed would turn negative; 255
    // is the largest length the byte can hold.
    for (int length : {127, 128, 200, 255}) {
        const QString password(length, QLatin1Char('p'));
        EXPECT_EQ(SavedPassword::decode(SavedPassword::encode(password)), password) << length;
    }
    // 128 two-byte characters: 256 bytes, more than the length byte holds.
    EXPECT_EQ(SavedPassword::encode(QString(128, QChar(0x00e9))), QString());
    EXPECT_EQ(SavedPassword::encode(QString(256, QLatin1Char('p'))), QString());
}

TEST_F(SavedPasswordTest, TextsThatAreNoStoredFormDecodeToNothing) {
    // Takes in whatever warnings decoding gives; this test does not count them.
    WarningCatcher warnings;
    // A valid form with its length byte raised beyond the data: encrypt the
    // block with the length 200 and only seven bytes behind it.
    QByteArray block(8, '\0');
    block[0] = char(200);
    BlowfishCipher cipher;
    cipher.setKey(SavedPassword::defaultKey());
    // Storing runs the cipher's decryption and reading its encryption, so this call makes a form
    // that decode turns back into a block starting with 200.
    cipher.decryptBuffer(block);
    const QString lengthBeyondData = QString::fromLatin1(block.toBase64());

    // The form of "secret" cut to 8 characters holds 6 bytes, less than a block. The entry with
    // the asterisk has the right length but a character outside the Base64 alphabet.
    const QString cases[] = {
        QStringLiteral("AAAA"),       // three bytes
        QStringLiteral("0M8mdp7Xd0"), // seven bytes
        SavedPassword::encode(QStringLiteral("secret")).left(8),
        QStringLiteral("not base64 at all!"),
        QStringLiteral("0M8m*p7Xd0s="),
        QStringLiteral("===="),
        lengthBeyondData,
    };
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_EQ(SavedPassword::decode(cases[i]), QString()) << i << " " << cases[i].toStdString();
}

TEST_F(SavedPasswordTest, TheKeyComesFromTheSettingWithTheBuiltInKeyAsDefault) {
    EXPECT_EQ(AppSettings::savedPasswordKey().toHex(),
              QByteArray("c3e9d17b2a40f68e5db1937c0e2af4d6"));
    const QString builtIn = SavedPassword::encode(QStringLiteral("secret"));

    AppSettings::set(kSavedPasswordAppGroup, QStringLiteral("saved_pw_key"),
                     QStringLiteral("00112233aabbccdd"));
    EXPECT_EQ(AppSettings::savedPasswordKey(), QByteArray::fromHex("00112233aabbccdd"));
    // The new key holds from the next call on, for encoding and decoding alike.
    const QString own = SavedPassword::encode(QStringLiteral("secret"));
    EXPECT_NE(own, builtIn);
    EXPECT_EQ(SavedPassword::decode(own), QStringLiteral("secret"));

    // Anything that is not 1 to 56 bytes of hexadecimal falls back.
    for (const char* bad : {"", "abc", "zz11", "0x1122", "not a key"}) {
        // "abc" has an odd number of digits, and the entries after it hold characters that are not
        // hexadecimal. QByteArray::fromHex skips such characters instead of failing, so the
        // setting's text has to be checked as well as converted.
        AppSettings::set(kSavedPasswordAppGroup, QStringLiteral("saved_pw_key"),
                         QString::fromLatin1(bad));
        EXPECT_EQ(AppSettings::savedPasswordKey(), SavedPassword::defaultKey()) << bad;
    }
    // 114 digits are 57 bytes, one more than the longest key.
    AppSettings::set(kSavedPasswordAppGroup, QStringLiteral("saved_pw_key"),
                     QString(114, QLatin1Char('a')));
    EXPECT_EQ(AppSettings::savedPasswordKey(), SavedPassword::defaultKey());
}

TEST_F(SavedPasswordTest, SavedLoginsAndPasswordsAreStoredEncoded) {
    const QString hrmId = QStringLiteral("HRM7");
    AppSettings::saveLogin(hrmId, QStringLiteral("user@example"), QStringLiteral("secret"));
    // The stored text is the one the vector table gives for "secret" under the built-in key.
    EXPECT_EQ(savedPasswordStoredText(QStringLiteral("usersettings"),
                                      QStringLiteral("HRM7_saved_password")),
              QStringLiteral("0M8mdp7Xd0s="));
    EXPECT_EQ(AppSettings::savedUsername(hrmId), QStringLiteral("user@example"));
    EXPECT_EQ(AppSettings::savedLoginPassword(hrmId), QStringLiteral("secret"));
    EXPECT_EQ(AppSettings::savedLoginPassword(QStringLiteral("other")), QString());

    // Too long to be remembered: nothing is saved, not even the name.
    AppSettings::saveLogin(QStringLiteral("HRM8"), QStringLiteral("u"),
                           QString(300, QLatin1Char('p')));
    // 300 bytes are more than the length byte can hold, so there is no stored form to save.
    EXPECT_FALSE(AppSettings::hasSavedLogin(QStringLiteral("HRM8")));
    EXPECT_EQ(AppSettings::savedUsername(QStringLiteral("HRM8")), QString());

    AppSettings::setProxyPassword(QStringLiteral("proxy secret"));
    const QString proxyStored =
        savedPasswordStoredText(kSavedPasswordAppGroup, QStringLiteral("proxy_password"));
    EXPECT_FALSE(proxyStored.contains(QStringLiteral("secret")));
    EXPECT_EQ(SavedPassword::decode(proxyStored), QStringLiteral("proxy secret"));
    EXPECT_EQ(AppSettings::proxyPassword(), QStringLiteral("proxy secret"));

    // The colons become part of the settings key. QSettings escapes them in the INI file and
    // undoes that on reading, so the raw lookup below uses them as they are.
    const QString address = QStringLiteral("00:1a:2b:3c");
    AppSettings::setSavedHrmPassword(address, QStringLiteral("1234"));
    const QString hrmStored = savedPasswordStoredText(QStringLiteral("hrmsettings"),
                                                      QStringLiteral("saved_hrm_pw_00:1a:2b:3c"));
    EXPECT_NE(hrmStored, QStringLiteral("1234"));
    EXPECT_EQ(SavedPassword::decode(hrmStored), QStringLiteral("1234"));
    EXPECT_EQ(AppSettings::savedHrmPassword(address), QStringLiteral("1234"));
}

} // namespace
