// The terminal's answers among its keys: each answer the viewer asks for, cut short or whole, and what is no answer.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/unix/keys/terminal_replies.h"

namespace selfdoc {
namespace {

using Kind = TerminalReply::Kind;

TEST(TerminalReplies, AnswersAreToldApartFromKeysAndTheirBackgroundJudged) {
    struct Case {
        std::string_view bytes;
        Kind kind;
        size_t length;
        bool black;
    };
    const Case cases[] = {
        // The keyboard protocol's flags.
        {"\x1B[?0u", Kind::keyboardProtocol, 5, false},
        {"\x1B[?31ux", Kind::keyboardProtocol, 6, false},
        {"\x1B[?1", Kind::partial, 0, false},
        {"\x1B[?", Kind::partial, 0, false},
        {"\x1B[?u", Kind::none, 0, false},
        {"\x1B[?1;2c", Kind::none, 0, false},
        // Keys that begin alike: left to the key reader.
        {"\x1B[", Kind::none, 0, false},
        {"\x1B[A", Kind::none, 0, false},
        {"\x1B[27u", Kind::none, 0, false},
        {"\x1B", Kind::none, 0, false},
        {"x\x1B[?1u", Kind::none, 0, false},
        // The default background, ended by BEL or by ST.
        {"\x1B]11;rgb:0000/0000/0000\x07", Kind::background, 24, true},
        {"\x1B]11;rgb:0000/0000/0000\x1B\\x", Kind::background, 25, true},
        {"\x1B]11;rgb:0f0f/0e0e/0000\x07", Kind::background, 24, true},
        {"\x1B]11;rgb:00/00/0\x07", Kind::background, 17, true},
        {"\x1B]11;rgb:1010/0000/0000\x07", Kind::background, 24, false},
        {"\x1B]11;rgb:0000/0000/8000\x07", Kind::background, 24, false},
        {"\x1B]11;rgb:ffff/ffff/ffff\x1B\\", Kind::background, 25, false},
        {"\x1B]11;rgba:0000/0000/0000/ffff\x07", Kind::background, 30, false},
        {"\x1B]11;rgb:0000/0000/0000", Kind::partial, 0, false},
        {"\x1B]11;rgb:0000/0000/0000\x1B", Kind::partial, 0, false},
        {"\x1B]", Kind::partial, 0, false},
        {"\x1B]11;rgb:0000/0000/0000\x1Bx", Kind::none, 0, false},
        {"\x1B]11;rgb:0000/0000/0000/0000/0000/0000/0000/0000/0000/0000/0000/0000\x07", Kind::none, 0, false},
    };
    for (const Case& c : cases) {
        const TerminalReply reply = readTerminalReply(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
        const std::string shown(c.bytes.substr(1));
        EXPECT_EQ(int(reply.kind), int(c.kind)) << shown;
        EXPECT_EQ(reply.length, c.length) << shown;
        EXPECT_EQ(reply.black, c.black) << shown;
    }
}

}  // namespace
}  // namespace selfdoc
