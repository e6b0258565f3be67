// The GPX 1.0 file of one exported exercise (or one sport of a multisport
// exercise): one track of one segment with a point per route sample.
#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>

class AsyncOperation;

namespace Orvo {
namespace Monitor {
class Abstract;
}
namespace Exercise {
class Abstract;
}
} // namespace Orvo

class GpxDocumentBuilder {
public:
    // The root with its attributes and time, and a track with its name and
    // an empty segment.
    static QDomDocument createDocument(const Orvo::Exercise::Abstract& exercise);
    // The route's points appended to the first segment; their count. A
    // point off the globe (a coordinate not a number, a latitude beyond
    // 90 or a longitude beyond 180 degrees) is left out.
    static int addTrackPoints(QDomDocument& document, Orvo::Monitor::Abstract& monitor,
                              const Orvo::Exercise::Abstract& exercise);
    // The declaration and the document at indent 2, LF-ended; empty when
    // the route gave no point.
    static QString documentText(Orvo::Monitor::Abstract& monitor,
                                const Orvo::Exercise::Abstract& exercise);
    // The file's bytes: every line of the text with `lat` before `lon` and
    // a CRLF end, in UTF-8; empty when the route gave no point.
    static QByteArray fileBytes(const QString& text);
    // Writes the file when the route has a point and no stop is requested,
    // point by point as the route is read: the same bytes as fileBytes()
    // of documentText(). False only when a file was due and could not be
    // written whole (which is logged); nothing of it is then under `path`,
    // and an earlier file there is untouched.
    static bool writeFile(Orvo::Monitor::Abstract& monitor,
                          const Orvo::Exercise::Abstract& exercise, const QString& path,
                          AsyncOperation* operation);
    // The track's name: the exercise's, or "exercise" without one.
    static QString trackName(const Orvo::Exercise::Abstract& exercise);
    static QDomElement textElement(QDomDocument& document, const QString& name,
                                   const QString& text);
    // The name without the characters XML 1.0 does not allow, which a
    // reader would refuse.
    static QString xmlSafe(const QString& text);
};
