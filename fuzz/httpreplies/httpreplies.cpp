// HTTP replies as they come off the web client's connection: the input,
// after two bytes that choose the size of the pieces it arrives in and the
// body cap, is read once whole and once in pieces. Both reads must end
// alike (whether the connection may carry on too), no body may pass the
// cap, and a refused reply keeps no body.
#include "corvid/web/soap/httpreply.h"

#include <cstdint>
#include <cstdlib>

namespace {

struct HttpRepliesRead {
    HttpReplyReader::State state;
    int status;
    QByteArray body;
    bool kept;
};

HttpRepliesRead httpRepliesRead(const QByteArray& bytes, int piece, bool close, qint64 cap) {
    HttpReplyReader reader(cap);
    for (int at = 0; at < bytes.size(); at += piece)
        reader.feed(bytes.mid(at, piece));
    if (close)
        reader.close();
    return {reader.state(), reader.headRead() ? reader.status() : 0, reader.body(),
            reader.keepsConnection()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const int piece = 1 + (data[0] & 0x3f);
    const bool close = (data[0] & 0x40) != 0;
    const qint64 cap = data[1] < 128 ? 64 : 4096;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), int(size - 2));
    const HttpRepliesRead whole = httpRepliesRead(bytes, bytes.size() + 1, close, cap);
    const HttpRepliesRead pieces = httpRepliesRead(bytes, piece, close, cap);
    if (whole.state != pieces.state || whole.status != pieces.status ||
        whole.body != pieces.body || whole.kept != pieces.kept)
        std::abort();
    if (whole.kept && whole.state != HttpReplyReader::State::Done)
        std::abort();
    if (whole.body.size() > cap)
        std::abort();
    if ((whole.state == HttpReplyReader::State::Broken ||
         whole.state == HttpReplyReader::State::Oversized) &&
        !whole.body.isEmpty())
        std::abort();
    return 0;
}
