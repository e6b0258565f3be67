// corvid-grab FILE [X Y WIDTH HEIGHT]: saves a PNG of the whole screen of the
// display it runs on, every program's windows included, or of the part of
// it given. The demo takes its pictures of the running program Corvid with
// it, and tells by a part of the screen whether a page shows (two grabs of
// the same pixels make the same file).
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: corvid-grab FILE [X Y WIDTH HEIGHT]\n");
        return 2;
    }
    int area[4] = {0, 0, -1, -1};
    for (int i = 0; argc == 6 && i < 4; ++i) {
        char* end = nullptr;
        const long value = std::strtol(argv[2 + i], &end, 10);
        if (end == argv[2 + i] || *end != '\0' || value < 0 || value > 100000) {
            std::fprintf(stderr, "corvid-grab: %s is no place or size on the screen\n", argv[2 + i]);
            return 2;
        }
        area[i] = int(value);
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen ||
        !screen->grabWindow(0, area[0], area[1], area[2], area[3]).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "corvid-grab: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
