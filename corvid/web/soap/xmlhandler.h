// The bridge between the web data objects and the DOM documents that the
// SOAP transport moves: renders a request object into a body document,
// fills a response object from a reply, reads a reply's answer, parses
// reply bytes and finds a node by name. Stateless; every operation takes what it
// needs as arguments.
#pragma once

#include "otransform/namingpolicy.h"
#include "otransform/types.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomNode>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class XMLhandler {
public:
    // Frees an object a reply was read into, with every object the read
    // made into a list of pointers that nobody took out: in the object
    // itself and, at any depth, in the objects it holds in place (by
    // pointer, or as items of such lists). The message classes leave the
    // items of their lists of pointers to whoever holds the message (a
    // request's are its caller's), so whoever takes an answer's items out
    // of its lists owns them, and what is left goes with the answer. An
    // object held by value cannot be reached in place and frees what its
    // own lists hold itself.
    struct AnswerDeleter {
        const Transform::Types* types = nullptr;
        void operator()(QObject* answer) const;
    };
    // An answer read from a reply, or one of its class, owned as above.
    template <typename T>
    using AnswerOf = std::unique_ptr<T, AnswerDeleter>;
    using Answer = AnswerOf<QObject>;

    // Replies nested deeper than this are refused before the DOM is built:
    // the DOM's own recursion (copying, saving, freeing) would overflow the
    // stack.
    static constexpr int maxDepth = 256;
    // What one reply may build. A DOM node costs from about 200 bytes (an
    // element) to 700 (a text) beside its text, so a reply at the
    // transport's byte cap made of empty elements would grow to gigabytes;
    // within these, a reply at the cap stays within a few hundred megabytes.
    // The service's largest replies (lists of exercise headers, activity
    // records, sports with their icons) stay far below them.
    static constexpr int maxElements = 100000;
    static constexpr int maxNodes = 200000;

    // Renders the object under the policy's name of its objectName into
    // `document` (options SkipNullValues, SkipEmptyObjects and 0x10). A
    // non-empty `rootAttribute` "name=value" is set as a plain attribute on
    // the root element; callers pass "xmlns=" + the service namespace.
    void createElementFromObject(const QObject* object, QDomDocument& document,
                                 const Transform::Types& types,
                                 const Transform::NamingPolicy& policy,
                                 const QString& rootAttribute);

    // The bytes that serialise(document, 1) gives for the document that
    // createElementFromObject renders, written straight from the object
    // without building the document; empty for no object.
    QByteArray createBodyFromObject(const QObject* object, const Transform::Types& types,
                                    const Transform::NamingPolicy& policy,
                                    const QString& rootAttribute);

    // Fills `target` from the document's element of the class `descriptor`
    // names (the first element named as the policy names the target's
    // objectName), read in `namespaceUri` (the service namespace: list
    // items may qualify their "index" with it); `name` serves the log only.
    // Returns the target, or null when the reader cannot read the document
    // whole (logged at level 3): what the target holds is then not to be
    // used.
    QObject* createObjectFromDom(const QString& name, QObject* target,
                                 const QDomDocument& document, const Transform::Types& types,
                                 std::uint64_t descriptor, const Transform::NamingPolicy& policy,
                                 const QString& namespaceUri = QString());
    // The same from `element` itself, the element of the class.
    QObject* createObjectFromElement(const QString& name, QObject* target,
                                     const QDomElement& element, const Transform::Types& types,
                                     std::uint64_t descriptor,
                                     const Transform::NamingPolicy& policy,
                                     const QString& namespaceUri = QString());

    // The answer of a stripped reply (its document element, under whatever
    // name the transport took it for the answer) read into a new object of
    // the class `descriptor` names, in `namespaceUri`. Null (logged at level
    // 3) where the answer is marked nil (markedNil), as where it is left
    // out, or where the reader fails: an element of another namespace
    // stands where the class has an element of that name, a value is of no
    // lawful form of its type, or list items cannot be placed; the reply is
    // then no answer, and what the read made of it goes. The one read of a
    // reply that a receiver gets (SoapProvider reads it;
    // DataTransferProvider::takeAnswer hands it on).
    static Answer readAnswer(const QDomDocument& reply, const Transform::Types& types,
                             std::uint64_t descriptor, const Transform::NamingPolicy& policy,
                             const QString& namespaceUri);

    // Whether the answer (the document element of a stripped reply) carries
    // a nil mark, one that is no boolean too: it says nothing, and is no
    // answer, never an empty one.
    static bool markedNil(const QDomDocument& reply);

    // Whether the list items of every element of the document can be
    // placed by their "index" attributes as createObjectFromDom places
    // them: false when two siblings carry one index or an index is no
    // whole number.
    static bool itemsPlaceable(const QDomDocument& document, const QString& namespaceUri);

    // Parses without namespace processing. False for empty bytes (no log),
    // malformed XML, nesting deeper than maxDepth or more than maxElements
    // elements or maxNodes nodes (logged at level 3). The bytes are scanned
    // first, then the DOM is built by the same reader over the same bytes,
    // so the DOM holds nothing the scan did not see. The encoding they are
    // read in is, in this order, that of a byte order mark, the charset
    // `charset` (as a Content-Type names it; empty for none), and the one
    // the document names itself (its UTF-16 or UTF-32 form, its
    // declaration's encoding), else UTF-8. Where the charset and the
    // document name different encodings, the bytes decide between the two
    // labels (without a byte order mark, a document that names no encoding
    // names UTF-8, as XML has it): where one of them is UTF-8, bytes that
    // are valid UTF-8 are read as UTF-8 and any others in the other
    // encoding; between two encodings neither of which is UTF-8, bytes that
    // read as different texts in each are not read (one label is wrong, and
    // nobody can tell which), while bytes that read as the same text
    // (ASCII, mostly) are.
    // A charset or encoding that no codec knows, or bytes that are no text
    // in theirs, are not read either (logged at level 3): no text is ever
    // read mangled.
    bool parseDocument(const QByteArray& bytes, QDomDocument& document,
                       const QByteArray& charset = QByteArray());
    // The charset parameter of a Content-Type field value, unquoted; empty
    // for none.
    static QByteArray charsetOf(const QByteArray& contentType);

    // What QDomDocument::toByteArray(indent) gives, without the allocation
    // that Qt's DOM makes there for every character it writes (it asks the
    // text codec, one character at a time, whether each can be encoded).
    static QByteArray serialise(const QDomDocument& document, int indent);
    // The length of that serialisation, counted without holding it.
    static qint64 serialisedSize(const QDomDocument& document, int indent);

    // The first node named `name` (prefix included) in document order from
    // the document's first child; a null node when there is none.
    QDomNode findElement(const QDomNode& document, const QString& name);
    // The same in a stripped reply, among the service's elements only: the
    // root (the answer or the fault) and what stands below it, but nothing
    // below an element of another namespace, whose content keeps the names
    // it came with (SoapProvider::stripEnvelope).
    static QDomElement findServiceElement(const QDomDocument& reply, const QString& name);

    // Moves `current` one step in document order below `root` and returns it.
    QDomNode nextNode(QDomNode& current, const QDomNode& root);
};
