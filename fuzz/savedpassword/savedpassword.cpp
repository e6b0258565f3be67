// Saved passwords as read from the settings file, which anyone with the
// file can edit: any text must decode without crashing, and whatever
// decodes must be a password that encodes back to a form decoding to it.
#include "corvid/ground/savedpassword.h"
#include "corvid/ground/tests/temporaryhome.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void quietSavedPasswordWarnings(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The key is read from the settings store; it must not be the user's.
    static const bool ready = [] {
        CorvidTests::useTemporaryHome();
        qInstallMessageHandler(quietSavedPasswordWarnings);
        return true;
    }();
    (void)ready;
    const QString stored =
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QString password = SavedPassword::decode(stored);
    if (!password.isEmpty() && password.toUtf8().size() <= SavedPassword::kMaxBytes &&
        SavedPassword::decode(SavedPassword::encode(password)) != password)
        std::abort();
    return 0;
}
