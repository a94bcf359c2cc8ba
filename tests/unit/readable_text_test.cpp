// T's text for the reader's own system: code page 437 as UTF-8, CR LF as the system's line
// end, NUL kept; printer ports and the names the face leaves out get the carried bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/shared/readable_text.h"
#include "tests/support/memory_files.h"

namespace selfdoc {
namespace {

// The text converted in pieces of `piece` bytes, into an output of `room` bytes a call.
std::string converted(const std::string& carried, bool crlf, size_t piece = 1000, size_t room = 64) {
    ReadableText text(crlf);
    std::string out;
    // The buffer is the 64 bytes that `room` defaults to, so a caller may pass a smaller `room`
    // but never a larger one.
    uint8_t buffer[64];
    // The loop steps by `used`, not by `count`: bytes that convert leaves when the output is full
    // are offered again in the next round. It ends only because each call takes at least one byte.
    for (size_t at = 0; at < carried.size();) {
        const size_t count = std::min(piece, carried.size() - at);
        size_t used = 0;
        const size_t made = text.convert(reinterpret_cast<const uint8_t*>(carried.data()) + at, count, used, buffer, room);
        out.append(reinterpret_cast<const char*>(buffer), made);
        at += used;
    }
    // A CR as the last byte can't be judged until it is known that no LF follows, so "a\r" gets
    // its closing glyph here. Without this call that text would end after "a".
    const size_t rest = text.finish(buffer);
    out.append(reinterpret_cast<const char*>(buffer), rest);
    return out;
}

TEST(ReadableText, EachByteAsItsGlyphAndEachLineEndAsTheSystemsOwn) {
    struct Case {
        const char* what;
        std::string carried;
        bool crlf;
        std::string readable;
    };
    // Some expected strings are split, as in "\xAA" "b", because a hex escape takes in every hex
    // digit after it and b is one. The NUL case gives its lengths, 5 and 4, since a plain literal
    // would end at the NUL.
    const Case cases[] = {
        {"ASCII and an LF line end", "plain\r\n", false, "plain\n"},
        {"CR LF kept on Windows", "plain\r\n", true, "plain\r\n"},
        {"a letter beyond ASCII", "Ga\x89tan\r\n", false, "Ga\xC3\xABtan\n"},
        {"box drawing, the last byte", "\xC9\xCD\xFF\r\n", false, "\xE2\x95\x94\xE2\x95\x90\xC2\xA0\n"},
        {"the first byte past ASCII", "\x80\r\n", false, "\xC3\x87\n"},
        {"DEL as its glyph", "\x7F\r\n", false, "\xE2\x8C\x82\n"},
        {"a control byte as its glyph", "\x01\r\n", false, "\xE2\x98\xBA\n"},
        {"NUL stays NUL", std::string("a\0b\r\n", 5), false, std::string("a\0b\n", 4)},
        {"markup stays as written", "~1Ered~07 ~#1\r\n", false, "~1Ered~07 ~#1\n"},
        {"a CR without LF is its glyph", "a\rb\r\n", false, "a\xE2\x99\xAA" "b\n"},
        {"an LF without CR is its glyph", "a\nb\r\n", false, "a\xE2\x97\x99" "b\n"},
        {"a CR at the very end", "a\r", false, "a\xE2\x99\xAA"},
    };
    for (const Case& c : cases) EXPECT_EQ(converted(c.carried, c.crlf), c.readable) << c.what;
}

TEST(ReadableText, PiecesAndASmallOutputGiveTheSameText) {
    // The 22 bytes become 26 as UTF-8, which fit the default 64, so `whole` is the text made
    // without a full output.
    const std::string carried = "one\r\ntwo \xC9\xCD\r\n\r\nthree\r\n";
    const std::string whole = converted(carried, true);
    // With pieces of 1 each CR arrives in one call and its LF in the next, so the converter has to
    // remember the CR between calls. A room of 4 holds one three-byte glyph and a single byte
    // more.
    for (size_t piece : {1, 2, 3, 5})
        for (size_t room : {4, 5, 7}) EXPECT_EQ(converted(carried, true, piece, room), whole) << piece << " " << room;
}

// True means the file gets readable text, false that its bytes pass through unchanged.
bool notLpt1(const char* name) { return std::strcmp(name, "LPT1") != 0; }

TEST(ReadableTextFiles, WritesReadableTextToTheNamesItIsFor) {
    test::MemoryFiles memory;
    ReadableTextFiles<test::MemoryFiles> files(memory, false, notLpt1);
    const std::string carried = "\xC9 one\r\ntwo\r\n";
    for (const char* name : {"notes.txt", "LPT1"}) {
        const int16_t handle = files.createFile(name);
        ASSERT_GE(handle, 0);
        ASSERT_EQ(files.writeFile(handle, reinterpret_cast<const uint8_t*>(carried.data()), uint16_t(carried.size())), 0);
        ASSERT_EQ(files.closeFile(handle), 0);
    }
    // Both files are 12 bytes long, as C9 grows by two bytes and the two CR LF pairs lose one
    // each. Only the contents tell them apart, not the sizes.
    EXPECT_EQ(memory.files["notes.txt"], "\xE2\x95\x94 one\ntwo\n");
    EXPECT_EQ(memory.files["LPT1"], carried) << "a printer gets the carried bytes";
}

}  // namespace
}  // namespace selfdoc
