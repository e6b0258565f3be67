// The program-wide constants that are not literal values.
#include "corvid/ground/constants.h"

namespace CorvidConstants {

// The first call creates the mutex, and the language lets only one thread do so, so even a static
// initialiser elsewhere can log. Only the pointer is static, so no destructor runs on the mutex at
// exit.
QMutex& logMutex() {
    static QMutex* mutex = new QMutex;
    return *mutex;
}

// The adjacent literals join into one array before the call, so the measured length covers the
// whole text. Both href targets are spelled out here and must stay equal to
// sportZoneDescriptionLink and sportZoneWebInfoLink, or a clicked link no longer matches. The
// const has external linkage only through the header's extern declaration, which must therefore be
// seen first.
const QLatin1String sportZoneInfoTemplate = constantText(
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
    "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
    "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
    "p, li { white-space: pre-wrap; }\n"
    "</style></head><body style=\" font-family:'MS Shell Dlg 2'; font-size:8.25pt; "
    "font-weight:400; font-style:normal;\">\n"
    "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
    "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-size:8pt;\">%1 </span>"
    "<a href=\"DESCRIPTION\"><span style=\" font-size:8pt; text-decoration: underline; "
    "color:#0000ff;\">%2</span></a></p>\n"
    "<p style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; "
    "margin-right:0px; -qt-block-indent:0; text-indent:0px; font-size:8pt;\"><br /></p>\n"
    "<p align=\"center\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; "
    "margin-right:0px; -qt-block-indent:0; text-indent:0px;\"><span style=\" "
    "font-size:12pt;\">%3</span></p>\n"
    "<p align=\"center\" style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; "
    "margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px; "
    "font-size:8pt;\"><br /></p>\n"
    "<p align=\"center\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; "
    "margin-right:0px; -qt-block-indent:0; text-indent:0px;\"><span style=\" "
    "font-size:8pt;\">%4 </span><a href=\"WEBINFO\"><span style=\" font-size:8pt; "
    "text-decoration: underline; color:#0000ff;\">%5</span></a></p></body></html>");

} // namespace CorvidConstants
