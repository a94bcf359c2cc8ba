// The terminal's answers among its keys: each answer the viewer asks for, cut short or whole, and what is no answer.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string_view>

#include "platform/unix/keys/key_codes.h"
#include "platform/unix/keys/key_sequences.h"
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
        {"\x1B[?1;2u", Kind::none, 0, false},
        // The device's attributes, asked last.
        {"\x1B[?1;2c", Kind::deviceAttributes, 7, false},
        {"\x1B[?62;22cx", Kind::deviceAttributes, 9, false},
        {"\x1B[?6c", Kind::deviceAttributes, 5, false},
        {"\x1B[?62;2", Kind::partial, 0, false},
        {"\x1B[?c", Kind::none, 0, false},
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

// Before the first screen the viewer takes the answers that have come, never waiting and
// never taking a key: what it leaves is read afterwards as it arrived.
TEST(TerminalReplies, TheAnswersThatHaveComeAreTakenWithoutWaitingAndTheKeysBehindThemKept) {
    const std::string black = "\x1B]11;rgb:0000/0000/0000\x1B\\";
    const TerminalInput j{TerminalInput::Kind::character, 'j'};
    const TerminalInput blackAnswer{TerminalInput::Kind::keyCode, keyBlackBackgroundAnswer};
    struct Case {
        const char* name;
        std::string arrived;
        std::vector<int32_t> answers;        // what readAnswer takes, in order
        std::vector<TerminalInput> thenRead;  // what the key reader reads after it
    };
    const Case cases[] = {
        {"nothing yet", "", {}, {}},
        {"both answers, then a key", "\x1B[?0u" + black + "j", {keyProtocolAnswer, keyBlackBackgroundAnswer}, {j}},
        {"a key first: the answer behind it comes among the keys", "j" + black, {}, {j, blackAnswer}},
        {"half an answer: not waited for", black.substr(0, 10), {}, {}},
        {"another background", "\x1B]11;rgb:ffff/ffff/ffff\x07", {keyOtherBackgroundAnswer}, {}},
        {"the device's attributes, last", "\x1B[?62;22c", {keyAttributesAnswer}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        ASSERT_EQ(write(ends[1], c.arrived.data(), c.arrived.size()), ssize_t(c.arrived.size()));
        TerminalKeys keys;
        keys.setUp(ends[0], 0);
        std::vector<int32_t> answers;
        while (const std::optional<int32_t> answer = keys.readAnswer()) answers.push_back(*answer);
        EXPECT_EQ(answers, c.answers);
        for (const TerminalInput& expected : c.thenRead) {
            const TerminalKeys::Result next = keys.read(false);
            ASSERT_EQ(int(next.status), int(TerminalKeys::Status::input));
            EXPECT_EQ(next.input, expected);
        }
        close(ends[1]);
        close(ends[0]);
    }
}

}  // namespace
}  // namespace selfdoc
