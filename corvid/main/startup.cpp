#include "corvid/main/startup.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/ground/idlememory.h"
#include "corvid/ground/programinfo.h"
#include "corvid/ground/uitext.h"
#include "corvid/main/corvidmain.h"
#include "corvid/main/singleinstance.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/maindialogs.h"
#include "corvid/ui/resources.h"
#include "corvid/ui/textframe.h"
#include "corvid/ui/tools.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QList>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// How long a second start waits for the running one to take its request.
constexpr int kStartupWakeupTimeout = 5000;
// The standard Ok button.
constexpr int kStartupOkButton = 1024;

bool startupIsValueOption(const QString& option) {
    return option == QLatin1String("-lang") || option == QLatin1String("-host") ||
           option == QLatin1String("-soappath") || option == QLatin1String("-loginto") ||
           option == QLatin1String("-logintoalias");
}

void startupWriteTo(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputs("\n", stream);
    std::fflush(stream);
}

void startupWriteError(const QString& text) {
    startupWriteTo(stderr, text);
}

// The usage asked for is the answer, on standard output (so that it can be
// paged); a wrong command line is a fault, on standard error.
void startupWriteComplaints(const CorvidCommandLine& commandLine) {
    for (const QString& complaint : commandLine.complaints)
        startupWriteTo(commandLine.help ? stdout : stderr, complaint);
}

// The usage asked for is an answer (0); a wrong command line is a usage
// fault (2, as command-line tools end on one), apart from the 1 of a start
// that could not reach its platform.
int startupCommandLineExitCode(const CorvidCommandLine& commandLine) {
    return commandLine.help ? 0 : 2;
}

bool startupIsHelpOption(const QString& option) {
    return option == QLatin1String("--help") || option == QLatin1String("-help") || option == QLatin1String("-h");
}

// Qt's own options, which the application object takes out of the line
// before the program reads it: those of the GUI and widget application
// and those of the X11 platform plug-in (the one that reads the line), as
// Qt spells them (letter case counts; "--" serves as "-"). Checking the
// line against them before that object exists lets a wrong line be told
// without a display, and makes an option of Qt's without its value a
// fault, which Qt would pass over or take for the program's.
const char* const kStartupQtValueOptions[] = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-qwindowtitle",
    "-qwindowicon", "-session", "-style", "-stylesheet", "-qmljsdebugger",
    // The X11 platform plug-in's.
    "-display", "-name", "-geometry", "-title", "-icon", "-visual"};
const char* const kStartupQtFlags[] = {"-reverse", "-widgetcount", "-testability", "-qdevel", "-qdebug",
                                       // The X11 platform plug-in's.
                                       "-nograb", "-dograb"};
// Value options that Qt also reads as one argument, the value after '='.
const char* const kStartupQtJoinedOptions[] = {"-style=", "-stylesheet=", "-qmljsdebugger="};

enum class StartupQtOption { None, Flag, Value };

// The option as Qt reads it: "--name" as "-name".
QString startupQtName(const QString& typed) {
    return typed.startsWith(QLatin1String("--")) ? typed.mid(1) : typed;
}

StartupQtOption startupQtOption(const QString& typed) {
    const QString name = startupQtName(typed);
    for (const char* option : kStartupQtValueOptions)
        if (name == QLatin1String(option))
            return StartupQtOption::Value;
    for (const char* option : kStartupQtFlags)
        if (name == QLatin1String(option))
            return StartupQtOption::Flag;
    for (const char* option : kStartupQtJoinedOptions)
        if (name.startsWith(QLatin1String(option)))
            return StartupQtOption::Flag;
    return StartupQtOption::None;
}

// Whether the application object can reach a display: a platform other
// than a window system's own needs none, the window systems need theirs.
// The platform and the X display the line names count before the
// environment's, as Qt takes them.
bool startupHasDisplay(const CorvidCommandLine& line) {
    const QString platform = line.platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : line.platform;
    if (!platform.isEmpty() && !platform.startsWith(QLatin1String("xcb")) &&
        !platform.startsWith(QLatin1String("wayland")))
        return true;
    return !line.display.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString startupRunAdvice() {
    return QCoreApplication::translate(
        "Startup", "Start Corvid from a desktop session, or name the display to use, for example: DISPLAY=:0 Corvid");
}

// When no platform plug-in can be set up, Qt ends the process with advice
// of its own that does not fit (reinstalling the program). What Qt says
// while the application object is built is held back: on that fatal
// message the program tells why (the display it could not reach, or Qt's
// own lines on the plug-in), writes it to its log and ends with 1;
// otherwise it is passed on after.
struct StartupHeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};
QtMessageHandler startupPreviousHandler = nullptr;
QList<StartupHeldMessage> startupHeldMessages;

// The X11 plug-in's own warning when it cannot reach its display, the
// display's name after it (empty when none was given).
constexpr char kStartupXcbCategory[] = "qt.qpa.xcb";
constexpr char kStartupXcbNoConnection[] = "could not connect to display";
// Qt's advice, which the program's own replaces.
constexpr char kStartupQtReinstall[] = " Reinstalling the application may fix this problem.";

void startupHoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        // The context's texts belong to the caller: keep copies.
        startupHeldMessages.append({type, QByteArray(context.file), QByteArray(context.function),
                                    QByteArray(context.category), context.line, text});
        return;
    }
    bool displayFailed = false;
    QString xDisplay;
    QStringList qtLines;
    for (const StartupHeldMessage& held : std::as_const(startupHeldMessages)) {
        if (held.category == kStartupXcbCategory && held.text.startsWith(QLatin1String(kStartupXcbNoConnection))) {
            displayFailed = true;
            xDisplay = held.text.mid(int(sizeof(kStartupXcbNoConnection)) - 1).trimmed();
        }
        const QMessageLogContext heldContext(held.file.constData(), held.line, held.function.constData(),
                                             held.category.constData());
        qtLines << qFormatLogMessage(held.type, heldContext, held.text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString reason = text;
    reason.remove(QLatin1String(kStartupQtReinstall));
    // One line each, for the log's sake.
    qtLines << qFormatLogMessage(type, context, reason).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    startupWriteError(displayFailed ? displayFailureMessage(xDisplay, waylandDisplay)
                                    : platformFailureMessage(qtLines));

    AppLog::open(QStringLiteral("_corvidlog.txt"), distributionName(), programVersion());
    if (!displayFailed)
        AppLog::write(1, QStringLiteral("No platform plug-in could be set up; the program ends. Qt said:"));
    else if (!xDisplay.isEmpty())
        AppLog::write(1, QStringLiteral("The X display \"%1\" could not be opened; the program ends.").arg(xDisplay));
    else if (!waylandDisplay.isEmpty())
        AppLog::write(1, QStringLiteral("No X display is set (only the Wayland display \"%1\"); the program ends.")
                             .arg(waylandDisplay));
    else
        AppLog::write(1, QStringLiteral("No X display is set; the program ends."));
    for (const QString& line : std::as_const(qtLines))
        AppLog::write(2, line);
    // Qt would abort on return; the half-built application object must not
    // be unwound either.
    std::_Exit(1);
}

void startupHoldMessages() {
    startupPreviousHandler = qInstallMessageHandler(startupHoldMessage);
}

void startupPassHeldMessages() {
    qInstallMessageHandler(startupPreviousHandler);
    const QList<StartupHeldMessage> held = std::move(startupHeldMessages);
    startupHeldMessages.clear();
    for (const StartupHeldMessage& message : held) {
        const QMessageLogContext context(message.file.constData(), message.line,
                                         message.function.constData(), message.category.constData());
        if (startupPreviousHandler)
            startupPreviousHandler(message.type, context, message.text);
    }
}

} // namespace

QString noDisplayMessage() {
    return QCoreApplication::translate("Startup",
                                       "Corvid needs a graphical desktop, and no display was found "
                                       "(neither DISPLAY nor WAYLAND_DISPLAY is set).") +
           QLatin1Char('\n') + startupRunAdvice();
}

QString displayFailureMessage(const QString& xDisplay, const QString& waylandDisplay) {
    QString said;
    if (!xDisplay.isEmpty())
        said = QCoreApplication::translate("Startup", "Corvid could not open the display \"%1\".").arg(xDisplay);
    else if (!waylandDisplay.isEmpty())
        said = QCoreApplication::translate(
                   "Startup", "Corvid runs on an X display, and none is set (only the Wayland display \"%1\" is).")
                   .arg(waylandDisplay);
    else
        said = QCoreApplication::translate("Startup", "Corvid could not open a display.");
    return said + QLatin1Char('\n') + startupRunAdvice();
}

QString platformFailureMessage(const QStringList& qtLines) {
    return qtLines.join(QLatin1Char('\n')) + QLatin1Char('\n') +
           QCoreApplication::translate("Startup",
                                       "Corvid could not set up its platform plug-in. Install the one named above, "
                                       "or name one of those available, for example: QT_QPA_PLATFORM=xcb Corvid");
}

QString distributionName() {
    return QStringLiteral("distribution");
}

QString usageText() {
    // The first line ends with a line break of its own, so that the option
    // lines start on lines of theirs.
    return QStringLiteral("usage: Corvid -normal/edu -lang [lang]\n") +
           QStringLiteral("\t-normal or -edu\t\tEnable normal or education mode.\n") +
           QStringLiteral("\t-lang\t\tCorvid language e.g. 'fi' or 'sv'\n") +
           QStringLiteral("\t-host [url]\t\tWeb service host (https only) in place of the built-in one.\n") +
           QStringLiteral("\t-soappath [path]\tWeb service path in place of the built-in one.\n") +
           QStringLiteral("\t-loginto [url]\t\tLogin target address in place of the built-in one.\n") +
           QStringLiteral("\t-logintoalias [text]\tLogin target alias in place of the built-in one.\n");
}

void applyModeOption(const QString& option) {
    if (option == QLatin1String("-edu"))
        AppSettings::setServiceMode(1);
    else if (option == QLatin1String("-normal"))
        AppSettings::setServiceMode(0);
}

void applyValueOption(const QString& option, const QString& value) {
    if (option == QLatin1String("-host")) {
        QString host = value;
        if (host.endsWith(QLatin1Char('/')))
            host.chop(1);
        AppSettings::setSoapHost(host);
    } else if (option == QLatin1String("-soappath")) {
        AppSettings::setSoapPath(value);
    } else if (option == QLatin1String("-loginto")) {
        AppSettings::setLoginTo(value);
    } else if (option == QLatin1String("-logintoalias")) {
        AppSettings::setLoginToAlias(value);
    }
}

namespace {

// One pass over the arguments; the options are applied only when asked, so
// that the same pass can first tell a wrong command line before anything
// is built.
CorvidCommandLine startupScanCommandLine(const QStringList& arguments, const QString& language,
                                         bool apply) {
    CorvidCommandLine result;
    result.language = language;
    for (int i = 1; i < arguments.size() && result.valid; ++i) {
        const QString option = arguments.at(i).toLower();
        const StartupQtOption qtOption = startupQtOption(arguments.at(i));
        if (qtOption == StartupQtOption::Flag)
            continue;
        const bool takesValue = qtOption == StartupQtOption::Value || startupIsValueOption(option);
        if (takesValue && i + 1 >= arguments.size()) {
            result.complaints << QStringLiteral("Invalid parameter-value combination with ") + arguments.at(i);
            result.valid = false;
            break;
        }
        if (qtOption == StartupQtOption::Value) {
            const QString name = startupQtName(arguments.at(i));
            const QString value = arguments.at(++i);
            if (name == QLatin1String("-platform"))
                result.platform = value;
            else if (name == QLatin1String("-display"))
                result.display = value;
        } else if (option == QLatin1String("-edu") || option == QLatin1String("-normal")) {
            if (apply)
                applyModeOption(option);
        } else if (takesValue) {
            const QString value = arguments.at(++i);
            if (option == QLatin1String("-lang"))
                result.language = value;
            else if (apply)
                applyValueOption(option, value);
        } else {
            result.help = startupIsHelpOption(option);
            result.valid = false;
            // The argument as typed, quoted so that an empty one or one
            // with spaces still shows.
            if (!result.help)
                result.complaints << (option.startsWith(QLatin1Char('-')) ? QStringLiteral("Unknown option \"%1\"")
                                                                         : QStringLiteral("Unexpected argument \"%1\""))
                                         .arg(arguments.at(i));
        }
    }
    if (!result.valid)
        result.complaints << usageText();
    return result;
}

} // namespace

CorvidCommandLine readCommandLine(const QStringList& arguments, const QString& language) {
    // An option before the fault must not stay applied (a stored service
    // mode outlives the run): the whole line is checked first.
    const CorvidCommandLine checked = startupScanCommandLine(arguments, language, false);
    if (!checked.valid)
        return checked;
    return startupScanCommandLine(arguments, language, true);
}

CorvidCommandLine checkCommandLine(const QStringList& arguments) {
    return startupScanCommandLine(arguments, QString(), false);
}

bool loadTranslation(QTranslator& translator, QString& language) {
    bool loaded = translator.load(QStringLiteral(":/translations/corvid_") + language);
    const bool disabled = language.contains(QLatin1String("zh_tw"));
    if (disabled)
        AppLog::write(0, QStringLiteral("Chinese traditional is disabled in this version."));
    if (disabled || !loaded) {
        AppLog::write(0, QStringLiteral("No '%0' language found, using 'en'.").arg(language));
        language = QStringLiteral("en");
        loaded = translator.load(QStringLiteral("localization/corvid_en"));
    }
    AppLog::write(0, QStringLiteral("Load %0 languages = %1").arg(language).arg(loaded ? 1 : 0));
    return loaded;
}

bool setupLibraryPaths() {
    QDir folder(QCoreApplication::applicationDirPath());
    if (!folder.cd(QStringLiteral("imageformats"))) {
        // The usual case on Linux: the picture plug-ins come with Qt, from
        // its own plug-in path, so this is no failure and no news.
        AppLog::write(0, QStringLiteral("No imageformats folder beside the program; Qt's own plug-in path stays."));
        return false;
    }
    QCoreApplication::addLibraryPath(folder.absolutePath());
    AppLog::write(0, QStringLiteral("app lib paths %0").arg(QCoreApplication::libraryPaths().join(QLatin1Char(','))));
    return true;
}

CorvidDialog* createRunningNotice() {
    auto* notice = new CorvidDialog(uiText(77), {{kStartupOkButton, uiText(163)}}, false, nullptr,
                                    AppSettings::serviceMode(), AppSettings::modePrefix(), true);
    notice->setContent(new TextFrame(uiText(41), notice, QString()));
    if (AppSettings::serviceMode() == 1)
        decorateDialog(notice);
    Tools::placeWidget(notice, nullptr, 1);
    return notice;
}

namespace {

// A second start: the running instance was told; say so and end when the
// notice goes.
int startupShowRunningNotice(QApplication& application, QTranslator& translator, const QString& language) {
    translator.load(QStringLiteral(":/translations/corvid_") + language);
    application.installTranslator(&translator);
    application.setStyleSheet(QString::fromUtf8(Tools::loadStyleSheet(QStringLiteral("corvid_styles"))));
    std::unique_ptr<CorvidDialog> notice(createRunningNotice());
    QObject::connect(notice.get(), &CorvidDialog::SIGNAL_closed, &application, &QCoreApplication::quit);
    QObject::connect(notice.get(), &CorvidDialog::SIGNAL_accepted, &application, &QCoreApplication::quit);
    notice->show();
    notice->raise();
    application.exec();
    return 0;
}

} // namespace

void skipOpenGL() {
    // No window of the program draws with OpenGL, but the X11 platform
    // would load its OpenGL integration at start, and with it the system's
    // OpenGL driver: on a display without a graphics card a software one of
    // tens of megabytes, resident for as long as the tray program runs. A
    // choice made in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

int runCorvid(int argc, char** argv) {
    // The whole line, Qt's options with the program's, is checked before
    // the application object: without a display that object ends the
    // process, and a request for the usage needs none and is no start
    // request for a running instance. The object takes Qt's options out of
    // argv; the program reads its own from the line as typed, beside them.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CorvidCommandLine checked = checkCommandLine(arguments);
    if (!checked.valid) {
        // An answer or a fault, not a start: nothing is written (no log, no
        // settings) and nothing is built that could leave a lock or a
        // socket.
        startupWriteComplaints(checked);
        return startupCommandLineExitCode(checked);
    }
    if (!startupHasDisplay(checked)) {
        AppLog::open(QStringLiteral("_corvidlog.txt"), distributionName(), programVersion());
        AppLog::write(1, QStringLiteral("No display was found; the program ends."));
        startupWriteError(noDisplayMessage());
        return 1;
    }

    initCorvidResources();
    skipOpenGL();
    useOneHeapArena();
    startupHoldMessages();
    QApplication application(argc, argv);
    startupPassHeldMessages();
    SingleInstance instance;
    QTranslator translator;
    QString language = QLocale::system().name();

    const QString logFilePath =
        AppLog::open(QStringLiteral("_corvidlog.txt"), distributionName(), programVersion());

    if (instance.sendMessage(QStringLiteral("wakeup"), kStartupWakeupTimeout))
        return startupShowRunningNotice(application, translator, language);
    instance.listen();

    AppSettings::setConnectionWaitTime(-1);
    // The line was found right before the application object; now its
    // options are applied.
    language = readCommandLine(arguments, language).language;

    AppLog::write(1, QStringLiteral("App mode: %0").arg(AppSettings::serviceMode()));
    // Each getter hands its effective value to the trace.
    AppSettings::soapHost();
    AppSettings::soapPath();
    AppSettings::soapEndpoint();
    AppSettings::loginTo();
    AppSettings::loginToAlias();
    AppSettings::connectionWaitTime();

    loadTranslation(translator, language);
    application.installTranslator(&translator);

    setupLibraryPaths();
    AppLog::write(0, QStringLiteral("app lib paths %0").arg(QCoreApplication::libraryPaths().join(QLatin1Char(','))));
    application.setQuitOnLastWindowClosed(false);

    int exitCode = 0;
    {
        CorvidMain corvidMain(language, logFilePath);
        instance.setActivationWindow(&corvidMain, true);
        QObject::connect(&instance, &SingleInstance::messageReceived, &corvidMain, &CorvidMain::SLOT_singleAppMessage);
        exitCode = application.exec();
    }
    return exitCode;
}
