// corvid-grab FILE: saves a PNG of the whole screen of the display it runs
// on, every program's windows included. The demo takes its pictures of the
// running program Corvid with it.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvid-grab FILE\n");
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "corvid-grab: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
