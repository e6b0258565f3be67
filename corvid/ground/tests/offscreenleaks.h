// The offscreen platform of Qt 5.15 never frees its screen (the screen
// object and what it holds stay reachable only from one another at exit):
// a program that shows windows on it under the leak checker of the
// sanitizer build tells the checker so by including this header in one of
// its sources (the one with its main), once. Leaks of our own objects are
// still reported from where they were made.
#pragma once

extern "C" const char* __lsan_default_suppressions() {
    return "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:libqoffscreen.so\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
           "leak:QObject::QObject\n";
}
