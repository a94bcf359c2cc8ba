// What an input file holds before it is read as text: gzip is read through zlib, and a
// binary file (NUL bytes, a known program or archive header) is not taken for a text.
#include "pack/reading/input_kind.h"

#include <zlib.h>

#include <optional>
#include <string_view>

namespace selfdoc {

namespace {

struct Magic {
    std::string_view bytes;
    const char* kind;
};

constexpr Magic magics[] = {
    {"\x7F" "ELF", "an ELF program"},
    {"PK\x03\x04", "a zip archive"},    {"%PDF-", "a PDF document"},
    {"\x89PNG", "a PNG image"},         {"GIF89a", "a GIF image"},
    {"\xFF\xD8\xFF", "a JPEG image"},   {"BZh91AY&SY", "a bzip2 file"},
    {"\xFD" "7zXZ", "an xz file"},      {"7z\xBC\xAF", "a 7-Zip archive"},
    {"\x28\xB5\x2F\xFD", "a zstd file"}, {std::string_view("\0asm", 4), "a WebAssembly module"},
};

// NULs are looked for in the first part only, as tools that tell text from binary do.
constexpr size_t nulSearch = 8192;

}  // namespace

bool isGzip(const std::string& bytes) { return bytes.size() >= 2 && bytes[0] == '\x1F' && bytes[1] == '\x8B'; }

Result<std::string> gunzip(const std::string& bytes, size_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return PackError("cannot read gzip (zlib)");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    std::string out;
    char buffer[65536];
    int status = Z_OK;
    while (status == Z_OK && out.size() <= limit) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
        // A gzip file of several members: read on into the next.
        if (status == Z_STREAM_END && stream.avail_in > 0 && inflateReset(&stream) == Z_OK) status = Z_OK;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END && status != Z_OK)
        return PackError(status == Z_BUF_ERROR ? "the gzip data is cut short" : "the gzip data is damaged");
    if (status == Z_OK && out.size() <= limit) return PackError("the gzip data is cut short");
    return out;
}

std::optional<std::string> binaryKind(const std::string& bytes) {
    for (const Magic& magic : magics)
        if (std::string_view(bytes).substr(0, magic.bytes.size()) == magic.bytes) return std::string(magic.kind);
    const size_t nul = std::string_view(bytes).substr(0, nulSearch).find('\0');
    if (nul != std::string_view::npos) return "a binary file (a NUL byte at byte " + std::to_string(nul + 1) + ")";
    return std::nullopt;
}

Result<std::string> textOfInput(std::string bytes, size_t limit, bool bytesAsked) {
    if (isGzip(bytes)) {
        Result<std::string> inflated = gunzip(bytes, limit);
        if (!inflated) return PackError("compressed with gzip, but " + inflated.error().message);
        bytes = std::move(*inflated);
    }
    if (bytesAsked) return bytes;
    if (const std::optional<std::string> kind = binaryKind(bytes))
        return PackError("is " + *kind + ", not a text (--encoding cp437 packs its bytes as they are)");
    return bytes;
}

}  // namespace selfdoc
