// A document full of escape sequences and every byte value: shown as glyphs, it never drives the terminal.
#include <gtest/gtest.h>

#include <string>

#include "console/cp437.h"
#include "tests/e2e/screen_checks.h"
#include "tests/e2e/test_documents.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::e2e {
namespace {

constexpr int lightGrey = 7, black = 0;

// Every byte but CR and LF, which only end lines.
std::string everyByte() {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        if (b != 0x0A && b != 0x0D) bytes += char(b);
    return bytes;
}

std::string glyphsOf(std::string_view bytes) {
    std::string out;
    for (const char b : bytes) {
        Cell c;
        c.codePoint = cp437ToUnicode[uint8_t(b)];
        out += c.utf8();
    }
    return out;
}

const std::string attack =
    "\x1B[2J\x1B[H\x1B]0;PWNED\x07\x1B[10;10HMOVED\x1B[31;44mRED\x1B[?1049h\x1B[?25l\x1B" "c\x9B" "5n\x07";

// The attack on line 0, then every byte in lines of 64.
std::string hostileText() {
    const std::string bytes = everyByte();
    std::string text = attack + "\r\n";
    for (size_t at = 0; at < bytes.size(); at += 64) text += bytes.substr(at, 64) + "\r\n";
    return text;
}

TEST(HostileDocument, EscapeSequencesAndControlBytesShowAsGlyphs) {
    TemporaryFolder folder;
    const std::string viewer = packedViewer(folder, "hostile", hostileText(), "\x1B]0;TITLE PWNED\x07");

    Terminal t(viewerTerminal(viewer));
    ASSERT_TRUE(t.started()) << t.startError();
    ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();

    EXPECT_TRUE(cellsShow(t, 0, 32, "←]0;TITLE PWNED•", 15, black));
    EXPECT_TRUE(rowShows(t, 1, glyphsOf(attack), lightGrey, black));
    const std::string bytes = everyByte();
    for (size_t at = 0, row = 2; at < bytes.size(); at += 64, ++row)
        EXPECT_TRUE(rowShows(t, int(row), glyphsOf(bytes.substr(at, 64)), lightGrey, black));
    for (int row = 6; row <= 23; ++row) EXPECT_TRUE(rowShows(t, row, "", lightGrey, black));
    EXPECT_TRUE(t.rowText(24).starts_with("Esc=Quit,"));
    EXPECT_EQ(t.cursor(), (Position{24, 79}));
    EXPECT_EQ(t.title().find("PWNED"), std::string::npos) << t.title();
    // The viewer's own alternate screen, entered once: none of the document's.
    size_t switches = 0;
    for (size_t at = 0; (at = t.output().find("\x1B[?1049h", at)) != std::string::npos; ++at) ++switches;
    EXPECT_EQ(switches, 1u);
    EXPECT_TRUE(t.cursorVisible());
}

TEST(HostileDocument, GoesToAFileAsGlyphsOrByteForByteWhenRaw) {
    TemporaryFolder folder;
    const std::string viewer = packedViewer(folder, "hostile", hostileText(), "hostile");
    const RunResult raw = runWithoutTerminal({viewer, "--raw"});
    EXPECT_EQ(raw.status, 0) << raw.standardError;
    EXPECT_TRUE(raw.standardOutput == hostileText()) << raw.standardOutput.size() << " bytes";

    // As it reads, the text carries no control byte that a terminal showing it later would obey.
    const RunResult read = runWithoutTerminal({viewer});
    EXPECT_EQ(read.status, 0) << read.standardError;
    for (const char c : read.standardOutput) ASSERT_TRUE(uint8_t(c) >= 0x20 || c == '\n') << int(c);
}

}  // namespace
}  // namespace selfdoc::e2e
