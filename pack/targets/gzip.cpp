// gzip, as a browser's DecompressionStream("gzip") reads it: the image a page carries, smaller.
#include "pack/targets/gzip.h"

#include <zlib.h>

namespace selfdoc {

namespace {

constexpr int gzipWindow = 15 + 16;  // zlib's way of asking for the gzip wrapper

}  // namespace

std::vector<uint8_t> gzipCompress(const std::vector<uint8_t>& bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzipWindow, 9, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&stream, uLong(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = uInt(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::optional<std::vector<uint8_t>> gzipDecompress(const std::vector<uint8_t>& compressed, size_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, gzipWindow) != Z_OK) return std::nullopt;
    // One byte more than the limit tells a stream that goes past it.
    std::vector<uint8_t> out(limit + 1);
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = uInt(compressed.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    const int status = inflate(&stream, Z_FINISH);
    const size_t produced = stream.total_out;
    const bool allUsed = stream.avail_in == 0;
    inflateEnd(&stream);
    if (status != Z_STREAM_END || !allUsed || produced > limit) return std::nullopt;
    out.resize(produced);
    return out;
}

}  // namespace selfdoc
