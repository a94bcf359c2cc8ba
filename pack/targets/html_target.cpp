// Makes browser viewers: one HTML page whose image slot holds the document image, gzipped, in base64.
#include "pack/targets/html_target.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "document/document_image.h"
#include "document/image_format.h"
#include "pack/image/image_builder.h"
#include "pack/reading/utf8_transcoder.h"
#include "pack/targets/base64.h"
#include "pack/targets/gzip.h"
#include "pack/targets/viewer_binary.h"

namespace selfdoc {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::string_view slotOpening = R"(<script type="application/octet-stream" id="selfdoc-image">)";
constexpr std::string_view slotClosing = "</script>";
constexpr std::string_view titleOpening = "<title>";
constexpr std::string_view titleClosing = "</title>";

// Where the content between an opening that occurs exactly once and the closing after it lies.
struct Span {
    size_t begin;
    size_t end;
};

std::string_view textOf(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

Result<Span> findOnce(std::string_view page, std::string_view opening, std::string_view closing,
                      const char* what) {
    const size_t at = page.find(opening);
    if (at == std::string_view::npos) return PackError(std::string("not a selfdoc page: it has no ") + what);
    if (page.find(opening, at + 1) != std::string_view::npos)
        return PackError(std::string("not a selfdoc page: it has more than one ") + what);
    const size_t begin = at + opening.size();
    const size_t end = page.find(closing, begin);
    if (end == std::string_view::npos) return PackError(std::string("not a selfdoc page: its ") + what + " is not closed");
    return Span{begin, end};
}

Result<Span> imageSlot(const Bytes& viewer) { return findOnce(textOf(viewer), slotOpening, slotClosing, "image slot"); }

Result<Span> titleSlot(const Bytes& viewer) { return findOnce(textOf(viewer), titleOpening, titleClosing, "<title>"); }

// The header, text and line table of a sound image, without the zeros after them.
Bytes usedPart(const Bytes& image) {
    const DocumentImage document(image.data());
    const size_t end = std::max(size_t(textAddress) + document.textLength(),
                                size_t(document.tableAddress()) + 2u * size_t(document.lineCount()));
    return Bytes(image.begin(), image.begin() + long(std::min(end, image.size())));
}

std::string htmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// The banner's title, without the blanks that centre it.
std::string pageTitle(const Bytes& image) {
    std::string title = extractTitle(image);
    const size_t first = title.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    title = title.substr(first, title.find_last_not_of(' ') - first + 1);
    return htmlEscaped(cp437ToUtf8(title));
}

void replace(std::string& page, Span span, std::string_view with) { page.replace(span.begin, span.end - span.begin, with); }

}  // namespace

Status isHtmlViewer(const Bytes& viewer) {
    if (const Result<Span> slot = imageSlot(viewer); !slot) return slot.error();
    if (const Result<Span> title = titleSlot(viewer); !title) return title.error();
    return Done{};
}

Result<Bytes> packHtmlViewer(const Bytes& viewer, const Bytes& image) {
    if (const Status usable = isHtmlViewer(viewer); !usable) return usable.error();
    std::string page(textOf(viewer));
    // The title comes first in the page: replacing it moves the slot, so the slot is found again.
    replace(page, *titleSlot(viewer), pageTitle(image));
    const Bytes titled(page.begin(), page.end());
    replace(page, *imageSlot(titled), base64Encode(gzipCompress(usedPart(image))));
    return Bytes(page.begin(), page.end());
}

Result<Bytes> htmlCarriedSpace(const Bytes& viewer) {
    const Result<Span> slot = imageSlot(viewer);
    if (!slot) return slot.error();
    const std::optional<Bytes> encoded = base64Decode(textOf(viewer).substr(slot->begin, slot->end - slot->begin));
    if (!encoded) return PackError("its image slot holds something other than base64");
    Bytes space(dataSpaceSize, 0);
    // The stub's slot is empty: a space without a document, which soundSpace names.
    if (!encoded->empty()) {
        const std::optional<Bytes> carried = gzipDecompress(*encoded, dataSpaceSize);
        if (!carried) return PackError("its image slot holds no gzip stream of a data space");
        std::copy(carried->begin(), carried->end(), space.begin());
    }
    return soundSpace(std::move(space));
}

bool looksLikeHtmlViewer(const Bytes& viewer) {
    return viewer.size() > 0 && viewer[0] == '<' && textOf(viewer).find(slotOpening) != std::string_view::npos;
}

}  // namespace selfdoc
