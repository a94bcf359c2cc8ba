// The terminal's own background, asked for at start: where it is black, blanks on black are
// left to the terminal's erase without bce; the screen looks the same in fewer bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/screen_checks.h"
#include "tests/e2e/test_documents.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::e2e {
namespace {

// The screen as the eye sees it: each glyph with the colours it shows; a blank shows only its background.
std::string seenScreen(const Terminal& t) {
    std::string seen;
    for (int row = 0; row < t.rows(); ++row)
        for (int column = 0; column < t.columns(); ++column) {
            const Cell c = t.cell(row, column);
            const Colour& back = c.reverse ? c.foreground : c.background;
            seen += c.utf8() + "/" + std::to_string(back.red) + "," + std::to_string(back.green) + "," +
                    std::to_string(back.blue);
            if (c.codePoint != 0 && c.codePoint != U' ') {
                const Colour& fore = c.reverse ? c.background : c.foreground;
                seen += "/" + std::to_string(fore.red) + "," + std::to_string(fore.green) + "," +
                        std::to_string(fore.blue) + (c.bold ? "b" : "");
            }
            seen += ";";
        }
    return seen;
}

struct Step {
    const char* name;
    Key key;
};

// The manual on tmux-256color (no bce), each key's bytes and screen as seen.
struct KeyRun {
    std::vector<size_t> bytes;
    std::vector<std::string> screens;
};

KeyRun runKeys(std::optional<uint32_t> background, const std::vector<Step>& steps) {
    TerminalOptions options = viewerTerminal(shippedViewer);
    options.term = "tmux-256color";
    options.defaultBackground = background;
    Terminal t(options);
    KeyRun run;
    EXPECT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
    run.screens.push_back(seenScreen(t));
    for (const Step& step : steps) {
        run.bytes.push_back(t.press(step.key));
        run.screens.push_back(seenScreen(t));
    }
    t.press(Key::escape);
    EXPECT_EQ(t.waitExit(), 0);
    run.screens.push_back(seenScreen(t));
    return run;
}

TEST(OwnBackground, OnBlackTheSameScreensGoOutInFewerBytesAndOnWhiteInTheSameBytes) {
    const std::vector<Step> steps = {{"Down", Key::down}, {"Down", Key::down}, {"PgDn", Key::pageDown},
                                     {"Up", Key::up},     {"End", Key::end},   {"Right", Key::right},
                                     {"Home", Key::home}};
    const KeyRun unanswered = runKeys(std::nullopt, steps);
    const KeyRun black = runKeys(0x000000, steps);
    const KeyRun white = runKeys(0xFFFFFF, steps);
    ASSERT_EQ(black.screens.size(), unanswered.screens.size());
    for (size_t k = 0; k < unanswered.screens.size(); ++k)
        EXPECT_TRUE(black.screens[k] == unanswered.screens[k]) << "screen " << k << " looks different on black";
    for (size_t k = 0; k < steps.size(); ++k) {
        EXPECT_EQ(white.bytes[k], unanswered.bytes[k]) << steps[k].name << ": on white, painted as unanswered";
        EXPECT_LT(black.bytes[k], unanswered.bytes[k]) << steps[k].name << ": on black, the blanks are erased";
        RecordProperty(std::string("bytes_") + std::to_string(k) + "_" + steps[k].name,
                       std::to_string(unanswered.bytes[k]) + " -> " + std::to_string(black.bytes[k]));
    }
}

}  // namespace
}  // namespace selfdoc::e2e
