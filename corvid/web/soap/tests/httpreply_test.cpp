// The HTTP reply reader: every framing read the same whether the bytes come
// whole, one by one or split anywhere; broken replies refused; the body cap
// held for every framing; replies cut short left unfinished; a connection
// kept only after a whole, self-framed reply that does not close it.
#include "corvid/web/soap/httpreply.h"

#include <gtest/gtest.h>

#include <string>

namespace HttpReplyTests {

using State = HttpReplyReader::State;

// Small enough for the cap test to build bodies of exactly 1000 and 1001 bytes, and large enough
// that the finished replies of the other tests stay below it.
const qint64 kTestCap = 1000;

struct Read {
    State state;
    // 0 while the head is not read whole, as the case cut short inside the head expects.
    int status;
    QByteArray body;
};

// Feeds `bytes` in pieces of `piece` bytes (0: whole), then ends the
// connection when asked.
Read readInPieces(const QByteArray& bytes, int piece, bool close, qint64 cap = kTestCap) {
    HttpReplyReader reader(cap);
    // A step of 0 would never move the loop below forward, so the whole reply has a branch of its
    // own.
    if (piece == 0) {
        reader.feed(bytes);
    } else {
        // mid() stops at the end of the bytes, so the last piece may be shorter: 12 bytes in
        // pieces of 5 are fed as 5, 5 and 2.
        for (int at = 0; at < bytes.size(); at += piece)
            reader.feed(bytes.mid(at, piece));
    }
    if (close)
        reader.close();
    // The status is asked for only once the head is read. State and body are taken as they stand,
    // so a reply cut short shows the part of its body that arrived.
    return {reader.state(), reader.headRead() ? reader.status() : 0, reader.body()};
}

std::string describe(const Read& r) {
    return "state " + std::to_string(int(r.state)) + ", status " + std::to_string(r.status) +
           ", body \"" + r.body.toStdString() + "\"";
}

// Whole, byte by byte, and split in two at every place: the same result.
void expectReadEverywhere(const QByteArray& bytes, bool close, const Read& expected) {
    // Separate expectations let one mismatch be reported without hiding the others; `how` tells
    // which way of cutting the bytes failed.
    const auto check = [&](const Read& got, const std::string& how) {
        EXPECT_EQ(got.state, expected.state) << how << ": " << describe(got);
        EXPECT_EQ(got.status, expected.status) << how << ": " << describe(got);
        EXPECT_EQ(got.body, expected.body) << how << ": " << describe(got);
    };
    check(readInPieces(bytes, 0, close), "whole");
    check(readInPieces(bytes, 1, close), "byte by byte");
    // Both parts hold at least one byte, since the whole reply is covered above: n bytes give n -
    // 1 splits.
    for (int split = 1; split < bytes.size(); ++split) {
        // A reader keeps its state between feeds, so each split needs a new one.
        HttpReplyReader reader(kTestCap);
        reader.feed(bytes.left(split));
        reader.feed(bytes.mid(split));
        if (close)
            reader.close();
        check({reader.state(), reader.headRead() ? reader.status() : 0, reader.body()},
              "split at " + std::to_string(split));
    }
}

TEST(HttpReplyReaderTest, EveryFramingReadsTheSameInAnyPieces) {
    // In the case with trailers the second chunk size is A, hexadecimal for 10, the length of ",
    // chunked!"; with the 5 bytes before it the body has 15. The last transfer coding decides:
    // "identity, Chunked" is read as chunks, while "chunked, gzip" runs to the end and gives all
    // of xyz in spite of a length of 1.
    const struct {
        const char* what;
        QByteArray bytes;
        // False where the reply must finish by itself, from a length, the last chunk or the
        // status. True where the end of the connection matters: it completes a reply without
        // framing, but leaves one cut short in Body or Head.
        bool close;
        Read expected;
    } cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false,
         {State::Done, 200, "hello"}},
        {"bytes after the reply are ignored",
         "HTTP/1.1 200 OK\r\ncontent-length: 5\r\n\r\nhelloHTTP/1.1 500 X\r\n\r\n", false,
         {State::Done, 200, "hello"}},
        {"empty by length", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n",
         false, {State::Done, 500, ""}},
        {"chunked with extensions and trailers",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
         "5;name=value\r\nhello\r\nA \r\n, chunked!\r\n0\r\nX-Trailer: 1\r\n\r\n",
         false, {State::Done, 200, "hello, chunked!"}},
        {"chunked wins over a length",
         "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: identity, Chunked\r\n\r\n"
         "3\r\nabc\r\n0\r\n\r\n",
         false, {State::Done, 200, "abc"}},
        {"until the connection ends", "HTTP/1.0 200 OK\r\nServer: x\r\n\r\nto the end", true,
         {State::Done, 200, "to the end"}},
        {"interim replies are skipped",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\nA: b\r\n\r\n"
         "HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\nno",
         false, {State::Done, 404, "no"}},
        {"a coding it cannot read runs to the end",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, gzip\r\nContent-Length: 1\r\n\r\nxyz",
         true, {State::Done, 200, "xyz"}},
        {"no content", "HTTP/1.1 204 No Content\r\nContent-Length: 7\r\n\r\n", false,
         {State::Done, 204, ""}},
        {"bare line feeds and no reason", "HTTP/1.1 302\nLocation: /x\nContent-Length: 1\n\nz",
         false, {State::Done, 302, "z"}},
        {"cut short inside a length", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhello",
         true, {State::Body, 200, "hello"}},
        {"cut short inside a chunk",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nhel", true,
         {State::Body, 200, "hel"}},
        {"cut short before the last chunk",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhe\r\n", true,
         {State::Body, 200, "he"}},
        {"cut short inside the head", "HTTP/1.1 200 OK\r\nContent-Len", true,
         {State::Head, 0, ""}},
    };
    for (const auto& c : cases) {
        // Names the case in failures raised inside the helper, whose own messages tell only how
        // the bytes were cut.
        SCOPED_TRACE(c.what);
        expectReadEverywhere(c.bytes, c.close, c.expected);
    }
}

TEST(HttpReplyReaderTest, BrokenRepliesAreRefused) {
    const struct {
        const char* what;
        // One field line of the endless head has 6 bytes, so maxHeadBytes / 6 + 1 of them exceed
        // maxHeadBytes whatever the division drops. The chunk size of 16 digits is refused here,
        // while one of 15 digits in the cap test is read and found oversized.
        QByteArray bytes;
    } cases[] = {
        {"no HTTP", "SSH-2.0-OpenSSH\r\n\r\n"},
        {"HTTP/2 status line", "HTTP/2 200 OK\r\n\r\n"},
        {"short status", "HTTP/1.1 20 OK\r\n\r\n"},
        {"status glued to its reason", "HTTP/1.1 200OK\r\n\r\n"},
        {"a continuation before any field", "HTTP/1.1 200 OK\r\n c\r\n\r\n"},
        {"a field without a colon", "HTTP/1.1 200 OK\r\nnothing\r\n\r\n"},
        {"blank in a field name", "HTTP/1.1 200 OK\r\nContent-Length : 1\r\n\r\nx"},
        {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nxy"},
        {"signed length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n"},
        {"huge length", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n"},
        {"chunk size not hexadecimal",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"},
        {"chunk size too long",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1000000000000000\r\n"},
        {"chunk without its line end",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nabc\r\n"},
        {"protocol switch", "HTTP/1.1 101 Switching Protocols\r\n\r\n"},
        {"a head without end",
         "HTTP/1.1 200 OK\r\n" + QByteArray("A: b\r\n").repeated(HttpReplyReader::maxHeadBytes / 6 + 1)},
        {"a line without end", "HTTP/1.1 200 OK\r\nA: " +
                                   QByteArray(HttpReplyReader::maxHeadBytes + 1, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int piece : {0, 1, 7}) {
            // The connection is ended as well, which must not turn a broken reply into a finished
            // or merely unfinished one.
            const Read got = readInPieces(c.bytes, piece, true);
            EXPECT_EQ(got.state, State::Broken) << piece << ": " << describe(got);
            // Bytes read before the fault are not handed out: in the chunk of size 1 followed by
            // "abc" the a is well framed, yet the body must be empty.
            EXPECT_TRUE(got.body.isEmpty());
        }
    }
}

TEST(HttpReplyReaderTest, NoFramingGrowsABodyBeyondTheCap) {
    const QByteArray full(kTestCap, 'b');
    const QByteArray over(kTestCap + 1, 'b');
    const QByteArray chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // 1f4 is 500 and 1f5 is 501, so the pairs of chunks add up to 1000, still within the cap, and
    // 1001, one byte past it. No chunk of these pairs is over the cap alone, so it is the sum that
    // must be held against it.
    const struct {
        const char* what;
        QByteArray bytes;
        State state;
    } cases[] = {
        {"declared at the cap",
         "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(kTestCap) + "\r\n\r\n" + full,
         State::Done},
        {"declared over the cap, before any body",
         "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(kTestCap + 1) + "\r\n\r\n",
         State::Oversized},
        {"chunks up to the cap",
         chunkedHead + "1f4\r\n" + full.left(500) + "\r\n1f4\r\n" + full.left(500) +
             "\r\n0\r\n\r\n",
         State::Done},
        {"chunks past the cap",
         chunkedHead + "1f4\r\n" + full.left(500) + "\r\n1f5\r\n" + full.left(501) +
             "\r\n0\r\n\r\n",
         State::Oversized},
        {"one chunk declared past the cap", chunkedHead + "fffffffffffffff\r\n",
         State::Oversized},
        {"to the end, past the cap", "HTTP/1.1 200 OK\r\n\r\n" + over, State::Oversized},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int piece : {0, 1, 100}) {
            // Only the oversized cases end the connection, so the others prove that a body of
            // exactly the cap finishes by its own framing.
            const Read got = readInPieces(c.bytes, piece, c.state == State::Oversized);
            EXPECT_EQ(got.state, c.state) << piece;
            // An oversized reply gives up its whole body, including a first chunk of 500 bytes
            // that had fitted.
            if (c.state == State::Oversized)
                EXPECT_TRUE(got.body.isEmpty()) << piece;
            else
                EXPECT_EQ(got.body, full) << piece;
        }
    }
}

TEST(HttpReplyReaderTest, FieldsAreFoundByNameWhateverTheirCase) {
    HttpReplyReader reader(kTestCap);
    reader.feed("HTTP/1.1 500 Internal Server Error\r\nCONTENT-type:  text/xml  \r\n"
                "X-A: 1\r\nx-a: 2\r\nX-Folded: a\r\n \t b\r\nContent-Length: 2\r\n\r\nok");
    ASSERT_TRUE(reader.done());
    EXPECT_EQ(reader.status(), 500);
    EXPECT_EQ(reader.reason(), QByteArray("Internal Server Error"));
    EXPECT_EQ(reader.header("Content-Type"), QByteArray("text/xml"));
    // X-A and x-a are one name, and of its two values the first is returned.
    EXPECT_EQ(reader.header("x-A"), QByteArray("1"));
    EXPECT_EQ(reader.header("x-folded"), QByteArray("a b"));
    // QByteArray compares a null and an empty array as equal, so this check does not tell which of
    // the two a missing field gives.
    EXPECT_EQ(reader.header("missing"), QByteArray());
    EXPECT_EQ(reader.declaredLength(), 2);
    // Taking the body leaves the reader without one, as the next line checks.
    EXPECT_EQ(reader.takeBody(), QByteArray("ok"));
    EXPECT_TRUE(reader.body().isEmpty());
}

// A folded field reads as the same field unfolded, also when its whole
// value stands on the continuation line: the fold is one blank, and the
// blanks around a value are no part of it.
TEST(HttpReplyReaderTest, FoldedFramingFieldsFrameTheReplyAsUnfoldedOnes) {
    const struct {
        const char* name;
        QByteArray head;
        QByteArray body;
        bool kept;
    } cases[] = {
        {"length on the continuation", "Content-Length:\r\n 2\r\n", "ab", true},
        {"length after a tab fold", "Content-Length:  \r\n\t\t2 \r\n", "ab", true},
        {"chunked on the continuation", "Transfer-Encoding:\r\n chunked\r\n",
         "2\r\nab\r\n0\r\n\r\n", true},
        {"close on the continuation", "Content-Length: 2\r\nConnection:\r\n close\r\n", "ab",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpReplyReader reader(kTestCap);
        // The head of each case ends with its own line end, so the one added here is the empty
        // line that closes the head.
        reader.feed("HTTP/1.1 200 OK\r\n" + c.head + "\r\n" + c.body);
        // The connection is not ended here: had the reader missed a folded length or coding, the
        // reply would still be waiting for the end and not be done.
        ASSERT_TRUE(reader.done()) << int(reader.state());
        EXPECT_EQ(reader.takeBody(), QByteArray("ab"));
        EXPECT_EQ(reader.keepsConnection(), c.kept);
    }
}

TEST(HttpReplyReaderTest, TheConnectionIsKeptOnlyAfterAWholeFramedReplyThatKeepsIt) {
    const struct {
        const char* name;
        QByteArray bytes;
        // HTTP/1.1 keeps the connection unless close is named, in any letter case and also among
        // other options; HTTP/1.0 gives it up unless keep-alive is asked for. An error status
        // alone does not cost the connection.
        bool kept;
    } cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nab", true},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n0\r\n\r\n",
         true},
        {"error status, whole", "HTTP/1.1 500 Oops\r\nContent-Length: 1\r\n\r\nx", true},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", true},
        {"close", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nab", false},
        {"close among options",
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nconnection: Upgrade, CLOSE\r\n\r\nab", false},
        {"HTTP/1.0", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nab", false},
        {"HTTP/1.0 keep-alive",
         "HTTP/1.0 200 OK\r\nContent-Length: 2\r\nConnection: Keep-Alive\r\n\r\nab", true},
        {"runs to the end", "HTTP/1.1 200 OK\r\n\r\nab", false},
        {"unfinished", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nab", false},
        {"bytes after the reply", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nabc", false},
        {"oversized", "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nab", false},
    };
    for (const auto& c : cases) {
        for (const int piece : {0, 1, 5}) {
            HttpReplyReader reader(kTestCap);
            if (piece == 0) {
                reader.feed(c.bytes);
            } else {
                for (int at = 0; at < c.bytes.size(); at += piece)
                    reader.feed(c.bytes.mid(at, piece));
            }
            // In pieces of 1 the extra byte of "bytes after the reply" comes in a feed of its own,
            // when the reply is already whole, and must still cost the connection.
            EXPECT_EQ(reader.keepsConnection(), c.kept) << c.name << ", pieces of " << piece;
        }
    }
}

} // namespace HttpReplyTests
