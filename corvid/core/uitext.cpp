// The catalogue of the web client's texts. The translated ones go through
// QCoreApplication::translate so the program's translations apply; the ids
// from 207 on are fixed configuration and never translated.
#include "corvid/core/uitext.h"

#include <QCoreApplication>

namespace {

// Must stay equal to the context named in the QT_TRANSLATE_NOOP marks below, or the lookup in
// uiText would miss the translations.
const char* const context = "uiText";

// The macro only marks a literal for Qt's translation tools and yields it unchanged; the
// translation happens in uiText at each call, so a translator installed later still takes effect.
// Places such as %0 are left for the caller to fill.
const char* translatable(int id) {
    switch (id) {
    case 1: return QT_TRANSLATE_NOOP("uiText", "No connection to the server; please check your network settings.");
    case 5: return QT_TRANSLATE_NOOP("uiText", "Problems in server communication. Server did not respond in %0 seconds. Continue waiting for response...");
    case 6: return QT_TRANSLATE_NOOP("uiText", "Incorrect username or password.");
    case 9: return QT_TRANSLATE_NOOP("uiText", "Synchronization failed. Restart Corvid and/or reconnect data transfer unit and try again.");
    case 11: return QT_TRANSLATE_NOOP("uiText", "The connection to the training computer was lost.");
    case 13: return QT_TRANSLATE_NOOP("uiText", "Problems reading the sent data.<br>Try again. If the problem persists, contact support@corvid.example.");
    case 14: return QT_TRANSLATE_NOOP("uiText", "The server reported an error. Please try again later. If the problem persists, please report the error id to HelpDesk.");
    case 18: return QT_TRANSLATE_NOOP("uiText", "No monitor available from %0. Go to Products -page in %0 to add and teach new monitors to the system.");
    // The entities for the apostrophe and the greater-than sign read correctly only where the text
    // is shown as rich text.
    case 24: return QT_TRANSLATE_NOOP("uiText", "Corvid could not connect to %0. This can be caused by network outages or incorrect network configuration in Corvid. Check that you can access %0 with your web browsers. If you have installed Corvid in a different location than you are currently in, check that Corvid&apos;s network configuration matches your browser&apos;s network configuration. Change Corvid&apos;s network configuration by right-clicking the Corvid icon on the taskbar and selecting Corvid settings &gt; Network Settings.");
    case 25: return QT_TRANSLATE_NOOP("uiText", "Try again.");
    case 36: return QT_TRANSLATE_NOOP("uiText", "Synchronization message");
    case 40: return QT_TRANSLATE_NOOP("uiText", "Unsupported operating system. Install the correct version of Corvid for this operating system or try synchronizing with a supported system.");
    case 98: return QT_TRANSLATE_NOOP("uiText", "Problems in synchronization");
    case 132: return QT_TRANSLATE_NOOP("uiText", "The synchronized value exceeded the minimum/maximum value limit. Check the log for details.");
    case 195: return QT_TRANSLATE_NOOP("uiText", "More information");
    default: return nullptr;
    }
}

// Ids that share a return come in pairs, one for each service mode; AppSettings picks the id by
// mode, so the two can be given different texts here without a change there.
const char* fixed(int id) {
    switch (id) {
    case 210:
    case 211: return "https://sync.corvid.example";
    case 212: return "https://activity.corvid.example";
    case 215:
    case 216: return "/Corvid2/services/CorvidSOAP";
    case 219:
    case 220: return "http://sync.corvid.example/soap/";
    case 221:
        // MESSAGEBODY marks the place of the request body. It is returned as it stands, so the
        // caller has to replace it.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "><soapenv:Body>MESSAGEBODY</soapenv:Body></soapenv:Envelope>";
    default: return nullptr;
    }
}

} // namespace

// No id is in both tables, so the order of the two lookups does not affect the result. The fixed
// texts are plain ASCII, which fromLatin1 converts without loss.
QString uiText(int id) {
    if (const char* text = translatable(id))
        return QCoreApplication::translate(context, text);
    if (const char* text = fixed(id))
        return QString::fromLatin1(text);
    // An unknown id is not reported; the caller sees only an empty text.
    return QString();
}
