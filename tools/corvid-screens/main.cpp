// Opens each window of the program in its states on made-up data and saves
// a PNG of each, plus one of the whole screen, into the folder given as the
// only argument (default "screens"). Run it on a real or virtual display;
// on the offscreen platform the window pictures are still written.
#include "tools/corvid-screens/allscreens.h"

#include "corvid/ui/resources.h"
#include "corvid/ui/tools.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    initCorvidResources();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screens");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "corvid-screens: cannot make %s\n", qPrintable(folder));
        return 1;
    }
    app.setStyleSheet(QString::fromLatin1(Tools::loadStyleSheet(QStringLiteral("corvid_styles"))));
    std::printf("corvid-screens: pictures of the windows\n");

    int failures = 0;
    const auto write = [&](const QPixmap& picture, const QString& name) {
        const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
        if (picture.save(path)) {
            std::printf("  %s\n", qPrintable(path));
        } else {
            std::fprintf(stderr, "corvid-screens: could not write %s\n", qPrintable(path));
            ++failures;
        }
    };
    failures += screensAll([&](QWidget* widget, const QString& name) { write(widget->grab(), name); },
                           [&] {
                               // The whole screen with the settings stand-in and the text message.
                               if (QScreen* screen = QGuiApplication::primaryScreen())
                                   write(screen->grabWindow(0), QStringLiteral("screen"));
                           });
    return failures == 0 ? 0 : 1;
}
