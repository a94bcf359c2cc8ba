// The image fuzzer's check: any data space is refused, or drawn and run without a fault.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "document/document_image.h"
#include "document/image_format.h"
#include "document/line_renderer.h"
#include "fuzz/checked_loop.h"
#include "fuzz/finding.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/page_model.h"
#include "platform/shared/line_break_count.h"
#include "tests/support/keys.h"
#include "tests/support/no_files.h"
#include "viewer/screen_frame.h"

namespace selfdoc::fuzz {

// The first byte chooses how the rest fills the space: odd, from address 0 on (marker,
// version, title and all); even, from the document fields at 0CEFh on, with the format version
// set, so that short inputs reach past the version check.
inline std::vector<uint8_t> spaceFromInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    std::vector<uint8_t> space(dataSpaceSize, 0);
    const bool whole = (input.byte() & 1) != 0;
    const size_t from = whole ? 0 : textLengthAddress;
    if (!whole) space[versionAddress] = imageFormatVersion;
    const std::string_view rest = input.bytes(dataSpaceSize - from);
    std::copy(rest.begin(), rest.end(), space.begin() + long(from));
    return space;
}

// Entry 0 is the text's start and entry i + 1 the byte after line i's LF, as the pack tool makes them.
inline Finding checkTableAgreesWithText(const DocumentImage& image) {
    const uint8_t* text = image.text();
    const size_t length = image.textLength();
    int entry = 0;
    if (image.lineStart(0) != textAddress) return "entry 0 is not the text's first byte";
    for (size_t k = 0; k < length; ++k) {
        if (text[k] == CR && (k + 1 >= length || text[k + 1] != LF)) return "a CR without its LF at text byte " + std::to_string(k);
        if (text[k] == LF && (k == 0 || text[k - 1] != CR)) return "an LF without its CR at text byte " + std::to_string(k);
        if (text[k] != LF) continue;
        ++entry;
        if (entry >= image.lineCount()) return "the text has more lines than the table";
        if (image.lineStart(int16_t(entry)) != textAddress + k + 1)
            return "entry " + std::to_string(entry) + " is not the start of line " + std::to_string(entry);
    }
    if (entry + 1 != image.lineCount()) return "the table has more entries than the text has lines";
    if (length > 0 && text[length - 1] != LF) return "the last line has no line end";
    return std::nullopt;
}

// drawPage from every top line (a sample of some 400 in a long document) at several offsets,
// against the page model; the colour runs on from page to page as it does in the viewer.
inline Finding checkEveryPage(const DocumentImage& image) {
    EscapeKeys keys;
    test::NoFiles files;
    VideoBuffer video;
    Viewer viewer(image, video, keys, files);
    constexpr std::array<int16_t, 8> offsets{0, 1, 2, 3, 20, 79, 80, 1020};
    const int lines = image.lineCount();
    const int stride = lines > 400 ? lines / 400 : 1;
    std::vector<int> tops;
    for (int top = 0; top < lines; top += stride) tops.push_back(top);
    if (tops.back() != lines - 1) tops.push_back(lines - 1);
    for (const int top : tops) {
        for (const int16_t offset : offsets) {
            viewer.state.topLine = int16_t(top);
            viewer.state.columnOffset = offset;
            const uint8_t before = viewer.state.currentAttribute;
            // Not redraw: its status row would move the cursor away from where drawPage left it.
            drawFrame(viewer);
            drawPage(viewer);
            const ModelPage model = modelPage(image, top, offset, before);
            for (uint8_t r = 0; r < textRows; ++r)
                for (uint8_t c = 0; c < screenColumns; ++c)
                    if (video.at(uint8_t(r + 1), c) != model.rows[r][c])
                        return "topLine " + std::to_string(top) + " offset " + std::to_string(offset) + ": row " +
                               std::to_string(r + 1) + " column " + std::to_string(c) + " shows " +
                               cellText(video.at(uint8_t(r + 1), c)) + ", the model " + cellText(model.rows[r][c]);
            if (viewer.state.currentAttribute != model.attribute)
                return "topLine " + std::to_string(top) + " offset " + std::to_string(offset) + ": colour " +
                       hexByte(viewer.state.currentAttribute) + " after the page, the model " + hexByte(model.attribute);
            const Position cursor = video.cursor();
            if (cursor.row >= screenRows || cursor.column >= screenColumns) return "drawPage left the cursor off the screen";
        }
    }
    return std::nullopt;
}

// Every command, its entries and its cancels, once or twice.
inline std::vector<Key> fixedCommandScript() {
    using namespace test::keys;
    const Key t = typed('t'), f = typed('f'), c = typed('c'), n = typed('n'), one = typed('1'), two = typed('2'),
              zero = typed('0'), e = typed('e'), tilde = typed('~'), hash = typed('#'), o = typed('o'), u = typed('u'),
              ctrlC{0x03, 0x2E};
    std::vector<Key> keys{pageDown, pageDown, down, down, up, end, down, up, pageUp, right, right, right, down,
                          left, home, up, pageUp};
    for (int k = 1; k <= 10; ++k) keys.insert(keys.end(), {function(k), function(k)});
    keys.insert(keys.end(), {n, one, two, enter, n, zero, enter, n, two, zero, zero, zero, enter, end, up, n, esc});
    keys.insert(keys.end(), {f, e, enter, c, c, ctrlC, f, tilde, hash, enter, c, f, esc, c});
    // A name the files take at create, one they take only at open, and a cancel.
    keys.insert(keys.end(), {t, n, u, enter, t, o, enter, t, backspace, esc, pageDown, right, function(2), esc});
    return keys;
}

inline Finding checkImageInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> space = spaceFromInput(data, size);
    const DocumentImage image(space.data());
    const ImageProblem problem = validateImage(image);
    // The Unix and Windows viewers count the line breaks by blocks: they judge every image alike.
    if (validateImage(image, lineBreaksInBlocks) != problem) return "counted by blocks, the image is judged otherwise";
    if (problem != ImageProblem::none) {
        const char* words = describeImageProblem(problem);
        if (words == nullptr || *words == 0) return "a refused image has no description";
        return std::nullopt;
    }
    if (Finding f = checkTableAgreesWithText(image)) return "an accepted image: " + *f;
    if (Finding f = checkEveryPage(image)) return "drawing an accepted image: " + *f;
    if (Finding f = runCheckedLoop(image, fixedCommandScript())) return "the fixed commands on an accepted image: " + *f;
    return std::nullopt;
}

}  // namespace selfdoc::fuzz
