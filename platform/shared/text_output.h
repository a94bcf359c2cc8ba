// Where a face writes text for a reader (help, messages, the document as it reads): UTF-8
// text, a screen cell's byte as its glyph, and the face's own line end.
#pragma once

#include <cstddef>
#include <cstdint>

namespace selfdoc {

class TextOutput {
public:
    // UTF-8 text without a line end in it.
    virtual bool text(const char* bytes, size_t length) = 0;
    // A cell byte as the screen shows it.
    virtual bool glyph(uint8_t cellByte) = 0;
    virtual bool lineEnd() = 0;
    // The line end as the help names it: "LF", "CR LF".
    virtual const char* lineEndName() const = 0;

    bool text(const char* zeroEnded);
    // Text whose '\n' stand for the face's line ends.
    bool lines(const char* zeroEnded);

protected:
    ~TextOutput() = default;
};

}  // namespace selfdoc
