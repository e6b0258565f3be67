// The text catalogue: every text the user sees, by id and group, and the
// fixed texts of the web service. Texts live in the code, not in the
// translation files: those only translate them, and a missing translation
// shows the English source text.
#include "corvid/ground/uitext.h"

#include "corvid/ground/uitextgroups.h"

#include <QCoreApplication>

// clang-format off
QString TranslationErrors::text(int id) {
    // A new text needs two edits: its case here and its id in the range test of uiText(), which is
    // the way in for callers. A case 19 added here alone would stay out of reach, because uiText()
    // sends just 0 to 18, 21, 22 and 222 to this group. Ids outside the group end in the default
    // and give an empty string.
    switch (id) {
    // The English literal is also the key of the translation lookup, together with the class name
    // as context. Changing a letter or a space in it detaches the existing translations until the
    // translation files are updated, and the user sees English meanwhile.
    case 0: return tr("Corvid error");
    case 1: return tr("No connection to the server; please check your network settings.");
    case 2: return tr("Connection error");
    case 3: return tr("Corvid could not initialize properly. Check that Orvo Daemon is running and start Corvid again.");
    // Texts with %0 come back with the marker in place, and the caller fills it with arg(). This
    // function cannot do it, since the id is all it gets.
    case 4: return tr("Connection failed. Server replied with an error code %0 . See the log for details and try again later.");
    case 5: return tr("Problems in server communication. Server did not respond in %0 seconds. Continue waiting for response...");
    case 6: return tr("Incorrect username or password.");
    case 7: return tr("The server reported an error while processing your data. If the problem persists, please report the error id to HelpDesk.");
    case 8: return tr("The server is temporarily unavailable due to maintenance downtime or excessive load. Please try again later.");
    case 9: return tr("Synchronization failed. Restart Corvid and/or reconnect data transfer unit and try again.");
    case 10: return tr("Connection to the training computer was lost.");
    case 11: return tr("Connection to the wrist unit lost.");
    case 12: return tr("The training computer returned an invalid response.");
    // The <br> makes this a rich text: a widget that shows it as plain text would print the tag.
    // Translators have to keep the tag as well.
    case 13: return tr("Problems reading the sent data.<br>Try again. If the problem persists, contact support@corvid.example.");
    case 14: return tr("The server reported an error. Please try again later. If the problem persists, please report the error id to HelpDesk.");
    case 15: return tr("Failed");
    case 16: return tr("Automatic synchronization failed. To try again, start synchronization manually.");
    case 17: return tr("Minor synchronization error occurred.");
    // The marker stands twice on purpose: one arg() call replaces all occurrences of the
    // lowest-numbered marker, so a single service name fills both places.
    case 18: return tr("No monitor available from %0. Go to Products -page in %0 to add and teach new monitors to the system.");
    case 21: return tr("Failed to save settings");
    case 22: return tr("No name");
    // Stands apart from the run of the other errors, so uiText() names 222 separately in its test
    // for this group.
    case 222: return tr("The server answered with an error. Please try again later.");
    default: return QString();
    }
}

QString TranslationGuidances::text(int id) {
    switch (id) {
    case 23: return tr("Start the Orvo Daemon service: in a terminal, run 'sudo systemctl start orvod'.<br>If Daemon is already running, restart it with 'sudo systemctl restart orvod'.");
    // Apostrophes and the greater-than sign are written as entities, so this text has to be shown
    // as rich text. Both %0 take the same value from one arg() call.
    case 24: return tr("Corvid could not connect to %0. This can be caused by network outages or incorrect network configuration in Corvid. Check that you can access %0 with your web browsers. If you have installed Corvid in a different location than you are currently in, check that Corvid&apos;s network configuration matches your browser&apos;s network configuration. Change Corvid&apos;s network configuration by right-clicking the Corvid icon on the taskbar and selecting Corvid settings &gt; Network Settings.");
    case 25: return tr("Try again.");
    case 26: return tr("Lift the training computer from the Ferrule and wait until the Align symbol light goes out. Realign the training computer. When the Align symbol light turns green, try synchronizing again.");
    case 27: return tr("Place the training computer closer to Grommet and try again.");
    case 28: return tr("Set your training computer to watch mode and try again.");
    case 29: return tr("Continue synchronization");
    case 30: return tr("There's no new data in the training computer.<br>Synchronize anyway?");
    case 31: return tr("Authorizing Corvid");
    case 32: return tr("Accept connection '%0' on your training computer %1.");
    case 33: return tr("Failed pairing Corvid with training computer %0. Try again.");
    case 34: return tr("Connect data transfer unit");
    case 35: return tr("To start synchronization, connect the data transfer unit to the USB port of your computer.");
    case 36: return tr("Synchronization message");
    case 37: return tr("There is a new version of Corvid available. Do you want to download and install the new version?");
    case 38: return tr("Your product will be synchronized when the installation is completed.");
    case 39: return tr("There is a new version of Corvid available. You must update the current version.");
    case 40: return tr("Unsupported operating system. Install the correct version of Corvid for this operating system or try synchronizing with a supported system.");
    case 41: return tr("Orvo Corvid is running");
    case 42: return tr("Initializing Orvo Daemon...");
    case 43: return tr("Please wait...");
    case 44: return tr("Synchronization is not possible when the settings dialog is open. Close the settings dialog and try again.");
    // The only marker here is %1, not %0. A single arg() still fills it, because arg() looks for
    // the lowest number present rather than for a fixed one.
    case 45: return tr("Place the next monitor on the Ferrule or click %1.");
    case 46: return tr("The wrist unit is not supported in this Corvid mode.");
    case 47: return tr("The wrist unit cannot be synchronized with Corvid. Contact to Orvo Customer Care.");
    // Texts 48 and 49 are completed by CorvidMain's message for an unsupported unit: in service
    // mode 1 it takes 48 with name 76, in the other modes 49 with name 75. The %0 is the mode's
    // name, while the command in quotes is typed by the user and must survive translation
    // unchanged.
    case 48: return tr("Close Corvid and restart it in %0 mode: in a terminal, run 'Corvid -normal'.");
    case 49: return tr("Close Corvid and restart it in %0 mode: in a terminal, run 'Corvid -edu'.");
    case 50: return tr("Training computer settings available with Finch and Heron.");
    case 51: return tr("Training Computer available with Finch and Heron.");
    case 52: return tr("Training computer dialog is available only with certain training computers.");
    case 53: return tr("Training computer dialog does not support %0.");
    case 54: return tr("Select the data transfer unit that you want to use.");
    // The marker is filled with the name of a button, so that the sentence and the button agree in
    // each language. CorvidMain puts text 164 here for its reconnection question.
    case 55: return tr("Select 'Connect > Start' from your training computer to re-establish connection and click %0.");
    case 56: return tr("Press and hold the Back button on your training computer until it is in watch mode.");
    case 57: return tr("Do you want to save settings while leaving this tab?");
    case 58: return tr("Changed settings cannot be saved because connection to training computer was lost.");
    case 59: return tr("Click %0 to discard changes.");
    case 60: return tr("Discard changes");
    case 61: return tr("Save changes");
    case 62: return tr("Re-establishing connection...");
    case 63: return tr("Training computer data has been changed. Do you want to synchronize data to %0?");
    case 64: return tr("Do you want to synchronize data to %0?");
    // Texts 65 to 73 are picked by number in corvidmain.cpp from the kinds of transfer units
    // present. The numbers are tied to that choice, so reordering the cases here would show advice
    // about the wrong unit. 65 and 66 have no marker, the others have %0, and the caller therefore
    // uses replace(), which accepts both forms.
    case 65: return tr("Grommet connected. If you want to use Grommet disconnect Ferrule from your computer.");
    case 66: return tr("Ferrule connected. If you want to use Ferrule disconnect Grommet from your computer.");
    case 67: return tr("%0 is connected. If you want to use %0, disconnect Ferrule from your computer.");
    case 68: return tr("Ferrule is connected. If you want to use Ferrule, disconnect %0 from your computer.");
    case 69: return tr("%0 is connected. If you want to use %0, disconnect Grommet from your computer.");
    case 70: return tr("Grommet is connected. If you want to use Grommet, disconnect %0 from your computer.");
    case 71: return tr("Ferrule is connected. If you want to use Ferrule, disconnect Grommet and %0 from your computer.");
    case 72: return tr("Grommet is connected. If you want to use Grommet, disconnect Ferrule and %0 from your computer.");
    case 73: return tr("%0 is connected. If you want to use %0, disconnect Ferrule and Grommet from your computer.");
    case 74: return tr("Connect");
    default: return QString();
    }
}

QString TranslationWelcome::text(int id) {
    switch (id) {
    case 79: return tr("Welcome to Orvo Corvid");
    case 80: return tr("With Orvo Corvid you can transfer data between %0 web service and your Orvo training computer.");
    case 81: return tr("How do you want to proceed?");
    case 82: return tr("Start by placing your product face-down on the Ferrule.");
    case 83: return tr("If your training computer is not shown on the list, activate it to connect to Grommet.");
    case 84: return tr("The Align symbol turns green when the product is correctly aligned. The Data symbol turns yellow when the connection from Ferrule to the computer is established.");
    case 85: return tr("To start synchronization, activate your training computer.");
    case 86: return tr("To start synchronization, set your training computer to watch mode.");
    case 87: return tr("Activate your training computer");
    default: return QString();
    }
}

QString TranslationDevices::text(int id) {
    switch (id) {
    case 88: return tr("Select your training computer");
    // This text breaks its line with \n where others use <br>, so it fits a plain text display; in
    // rich text the break would collapse into a space.
    case 89: return tr("To start synchronization, select your training computer from the list and click Next.\nTo check the identifier, select 'Connect > Start' from your training computer.");
    case 90: return tr("Model");
    case 91: return tr("Identifier");
    case 92: return tr("Select your training computer and click Next or double-click your training computer on the list.");
    case 93: return tr("Searching training computers...");
    case 94: return tr("select 'Connect > Start' from your training computer.");
    default: return QString();
    }
}

QString TranslationPopup::text(int id) {
    switch (id) {
    case 95: return tr("Training computer synchronization started.");
    // As the only marker is %1, the count goes in with a single arg() call.
    case 96: return tr("Synchronizing process started for %1 training computers.");
    // The same English words stand under 129 in another group. The contexts differ, so the two are
    // translated independently and a change to one does not reach the other.
    case 97: return tr("Synchronization completed");
    case 98: return tr("Problems in synchronization");
    case 99: return tr("Click this message to view synchronization process.");
    case 100: return tr("Click this message to show synchronization results.");
    case 101: return tr("Don't show this again.");
    default: return QString();
    }
}

QString TranslationSettings::text(int id) {
    switch (id) {
    case 102: return tr("Orvo Corvid Settings");
    case 103: return tr("Training Computer Settings");
    case 104: return tr("Training Computer");
    case 105: return tr("Settings saved");
    case 106: return tr("Memory cleared");
    case 107: return tr("To edit training computer settings, activate your training computer and connect it to your computer via the data transfer unit.");
    default: return QString();
    }
}

QString TranslationAbout::text(int id) {
    switch (id) {
    case 110: return tr("About Orvo Corvid");
    case 111: return tr("Version: %0");
    case 112: return tr("Copyright © Orvo Labs %0");
    case 113: return tr("<a href='https://www.corvid.example'>Orvo Labs</a>");
    // The first marker is the link's target and the second the words shown for it.
    // serviceLinkHtml() fills them in that order, and a translation may move them but not swap
    // their numbers.
    case 114: return tr("<a href='%0'>%1</a>");
    case 115: return tr("<a href='%0'>Help</a>");
    default: return QString();
    }
}

QString TranslationLogin::text(int id) {
    switch (id) {
    // Ids 117 and 118 lie inside the range that uiText() sends to this group but have no case, so
    // they reach the default and come back empty like an id outside the ranges.
    case 116: return tr("Enter %0 username and password");
    case 119: return tr("Remember me");
    case 120: return tr("Corvid starts synchronization without asking your account information");
    case 121: return tr("Open %0 automatically after synchronization");
    case 122: return tr("Opens %0 automatically after synchronization");
    case 123: return tr("Have you forgotten your password? <a href='%0'>Click here</a>");
    case 124: return tr("Have you forgotten your password?");
    case 125: return tr("<a href='%0'>Click here</a>");
    default: return QString();
    }
}

QString TranslationTransfer::text(int id) {
    switch (id) {
    case 126: return tr("Do you want set the activity reservations %0 to your training computer %1?");
    case 127: return tr("Synchronizing...");
    case 128: return tr("Synchronization failed");
    case 129: return tr("Synchronization completed");
    // Plural and singular are two ids, and the caller chooses by the count: 130 for 3 monitors,
    // 131 for 1. The same split is made for sports in 137 and 138.
    case 130: return tr("%0 monitors synchronized.");
    case 131: return tr("%0 monitor synchronized.");
    case 132: return tr("The synchronized value exceeded the minimum/maximum value limit. Check the log for details.");
    case 133: return tr("Do you want to remove the activity reservation (%0) from your wrist unit %1?");
    case 134: return tr("Do you want to delete the activity history from your wrist unit %0 (date's: %1)?");
    case 135: return tr("THIS IS ONLY FOR TESTING: Do you want sync the activity logs anyway? (period start date %0, user id %1). Note! Server maybe can't save the records if monitor not reserved!");
    case 136: return tr("The activity measurement period start date is not in the future. Teach wrist unit with a new start date in %0.");
    case 137: return tr("Sport %0 could not be found from training computer. Training target not transferred. Create the sport with Corvid Settings Dialog and synchronize again.");
    case 138: return tr("Sports %0 could not be found from training computer. Training targets not transferred. Create sports with Corvid Settings Dialog and synchronize again.");
    case 139: return tr("Product data synchronized");
    case 140: return tr("User data synchronized");
    case 141: return tr("Equipments synchronized");
    case 142: return tr("Sports transferred");
    case 143: return tr("%0 trainings synchronized");
    case 144: return tr("%0 tests synchronized");
    case 145: return tr("Activity data synchronized");
    case 146: return tr("%0 targets synchronized");
    case 147: return tr("Training programs synchronized");
    case 148: return tr("%0 strength trainings synchronized");
    case 149: return tr("Teaching done");
    case 150: return tr("Reservation done");
    case 151: return tr("Cancellation done");
    case 152: return tr("Event synchronized");
    case 153: return tr("Training computer:");
    case 154: return tr("Account:");
    case 155: return tr("Synchronization summary");
    case 156: return tr("You have another training program activated in %0. Only one training program can be active at a time in the web service. The results of the KIVO program cannot be viewed until you delete the current program.<br>Delete the current program in %0?");
    case 157: return tr("No, keep both programs.");
    // Numbered after the systray texts, so uiText() tests 195 on its own beside the range 126 to
    // 157.
    case 195: return tr("More information");
    default: return QString();
    }
}

QString TranslationButtons::text(int id) {
    switch (id) {
    case 158: return tr("Close");
    case 159: return tr("Close Corvid");
    case 160: return tr("Yes");
    case 161: return tr("No");
    case 162: return tr("Cancel");
    case 163: return tr("OK");
    case 164: return tr("Retry");
    case 165: return tr("Save");
    case 166: return tr("Select");
    case 167: return tr("Hide");
    case 168: return tr("Clear Corvid memory");
    case 169: return tr("Done");
    case 170: return tr("Next");
    case 171: return tr("Back");
    case 172: return tr("Finish");
    case 173: return tr("Synchronize again");
    case 174: return tr("Continue");
    case 175: return tr("Go Back");
    case 176: return tr("Discard");
    default: return QString();
    }
}

QString TranslationMenu::text(int id) {
    switch (id) {
    case 177: return tr("Synchronize");
    case 178: return tr("Show synchronization");
    case 179: return tr("Starts synchronization process");
    case 180: return tr("Corvid Settings");
    case 181: return tr("Training Computer Settings");
    case 182: return tr("Training Computer");
    case 183: return tr("Transfer Logo");
    case 184: return tr("Log");
    case 185: return tr("Open %0");
    case 186: return tr("Help");
    case 187: return tr("About Corvid");
    case 188: return tr("Shows information on the Corvid application");
    case 189: return tr("User Guide");
    // The ampersand marks the next letter as the menu entry's keyboard shortcut and is not shown.
    // A translation places it before a letter of its own.
    case 190: return tr("&Exit Corvid");
    default: return QString();
    }
}

QString TranslationSystray::text(int id) {
    switch (id) {
    case 191: return tr("Problems in synchronization");
    case 192: return tr("New information available.");
    case 193: return tr("Training computer found");
    case 194: return tr("Synchronizing training computer with %0");
    default: return QString();
    }
}

QString TranslationUpdate::text(int id) {
    switch (id) {
    case 196: return tr("Update Orvo Corvid");
    case 197: return tr("Downloading Corvid...");
    case 198: return tr("Download failed.");
    case 199: return tr("Download completed.");
    case 200: return tr("Running installer...");
    // The %0 takes the location for a download by hand; in 202 it takes the path of the file
    // already downloaded. The texts look alike, but their values are not interchangeable.
    case 201: return tr("Downloading Corvid installation package failed. Try synchronizing again to start the installer or download and run the installer manually from location %0. If the problem persists, contact support@corvid.example");
    case 202: return tr("Try closing Corvid and running the downloaded installer manually. File location %0.");
    case 203: return tr("Downloading Corvid installation package failed due to insufficient disk space. Free some disk space or save in a different location and try again.");
    case 204: return tr("Running installer failed.");
    case 205: return tr("Closing Corvid...");
    case 206: return tr("Could not write to file. Check that the file is not open and try again");
    default: return QString();
    }
}

// clang-format on

namespace {

// The service and application names are translated in the general context,
// where every window finds them.
QString uiServiceName(int id) {
    switch (id) {
    case 75:
        // The third argument is a disambiguation and belongs to the lookup key, just as the source
        // text does. Editing it as if it were a remark would lose the translation.
        return QCoreApplication::translate("QObject", "Tessaly", "Tessaly application name.");
    case 76:
        return QCoreApplication::translate("QObject", "Orvo Sport", "Sport mode name.");
    default:
        return QString();
    }
}

// Addresses, paths and the envelope are the service's, not the user's: no
// translation may change them. The credential that once stood at 218 is no
// longer built in.
const char* uiFixedText(int id) {
    // Returns a null pointer for an id without a text, which lets uiText() tell "no such text"
    // from a text in a single test. The literals have static storage, so the pointer stays valid.
    switch (id) {
    case 207:
        // The slash after %0 is part of the text, so the address put in must not end with one.
        // languageLink() cuts trailing slashes for this reason.
        return "%0/forgot.ftl";
    case 208:
        return "%0/register/";
    case 209:
        // Takes three values in order: the base address, the language folder and the language
        // suffix of the file name. helpUrl() works out the last two, which can differ in letter
        // case, for instance "fi" and "FI".
        return "%0/help/corvid2/%1/Orvo_Corvid_2.x_Help_%2.htm";
    case 210:
    case 211:
        return "https://sync.corvid.example";
    case 212:
        return "https://activity.corvid.example";
    case 213:
        return "/school/orvo";
    case 214:
        // Starts with a slash and ends with an equals sign: it is appended to an address without a
        // trailing slash, and the program version follows directly.
        return "/?ref=corvid&v=";
    case 215:
    case 216:
        return "/Corvid2/services/CorvidSOAP";
    case 219:
    case 220:
        return "http://sync.corvid.example/";
    case 221:
        // The adjacent literals join into one line without breaks. MESSAGEBODY marks the place of
        // the request inside the SOAP body; the word has to occur once, or a replacement would
        // write the request twice.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "><soapenv:Body>MESSAGEBODY</soapenv:Body></soapenv:Envelope>";
    default:
        return nullptr;
    }
}

} // namespace

QString uiApplicationName() {
    // Serves both as text 77 and as a direct call for the title bar. The lookup runs on each call,
    // so a name fetched before a translator is installed stays English in the caller's copy.
    return QCoreApplication::translate("QObject", "Orvo Corvid", "Application name.");
}

QString uiText(int id) {
    // The ranges of the groups do not overlap, so the order of the tests does not affect the
    // result. What matters is that a range covers each case of its group: a case 108 added to
    // TranslationSettings would be skipped until the 107 in its test is raised. Gaps such as 19,
    // 20, 78, 108 and 109 pass all the tests and end in the empty string.
    if ((id >= 0 && id <= 18) || id == 21 || id == 22 || id == 222)
        return TranslationErrors::text(id);
    if (id >= 23 && id <= 74)
        return TranslationGuidances::text(id);
    if (id == 75 || id == 76)
        return uiServiceName(id);
    if (id == 77)
        return uiApplicationName();
    if (id >= 79 && id <= 87)
        return TranslationWelcome::text(id);
    if (id >= 88 && id <= 94)
        return TranslationDevices::text(id);
    if (id >= 95 && id <= 101)
        return TranslationPopup::text(id);
    if (id >= 102 && id <= 107)
        return TranslationSettings::text(id);
    if (id >= 110 && id <= 115)
        return TranslationAbout::text(id);
    if (id >= 116 && id <= 125)
        return TranslationLogin::text(id);
    if ((id >= 126 && id <= 157) || id == 195)
        return TranslationTransfer::text(id);
    if (id >= 158 && id <= 176)
        return TranslationButtons::text(id);
    if (id >= 177 && id <= 190)
        return TranslationMenu::text(id);
    if (id >= 191 && id <= 194)
        return TranslationSystray::text(id);
    if (id >= 196 && id <= 206)
        return TranslationUpdate::text(id);
    // Text 217 is put together from host 210 and path 215, so that a changed host needs one edit.
    // The host has no trailing slash and the path begins with one, which gives exactly one between
    // them. Both ids are fixed texts, so the call goes just one level deeper.
    if (id == 217)
        return uiText(210) + uiText(215);
    // Reached by the ids that no group has claimed, negative ones included. The fixed texts are
    // converted as Latin-1, so a character beyond that set would need another conversion here.
    if (const char* text = uiFixedText(id))
        return QString::fromLatin1(text);
    // Empty rather than an error text, so a caller that joins texts simply adds nothing for an
    // unknown id.
    return QString();
}

QString uiConnectionGuidance(int linkType) {
    // Builds on the ids of the guidance group: type 1 gives 26 alone, types 2 and 3 add a second
    // paragraph. The result holds markup for types 2 and 3 and needs a rich text display.
    switch (linkType) {
    case 1:
        return uiText(26);
    case 2:
        // The %0 inside text 55 is still open in the result: the caller has to put the name of its
        // button there.
        return uiText(27) + QLatin1String("<p>") + uiText(55) + QLatin1String("</p>");
    case 3:
        return uiText(28) + QLatin1String("<p>") + uiText(56) + QLatin1String("</p>");
    default:
        // Link type 0, which CorvidMain uses when no transfer unit is present, ends here and asks
        // the user to connect one.
        return uiText(34);
    }
}
