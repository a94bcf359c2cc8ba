// One shared scenario on the in-memory console and on a Windows viewer under wine: the screens at
// every key wait and at the end, for the tests of every viewer that runs under wine.
#include "platform/windows/test/wine_scenario.h"

#include "tests/support/screen_difference.h"

namespace selfdoc::test {

namespace {

// The first screen waits for wine to start the viewer; the others for one key's work.
constexpr double firstScreenSeconds = 20, keySeconds = 5, exitSeconds = 10;

// The keys a terminal can type: Ctrl+Break and keys of no character and no scan code cannot be.
std::vector<Key> typeable(const std::vector<Key>& keys) {
    std::vector<Key> kept;
    for (const Key key : keys)
        if (tmuxKeysFor(key)) kept.push_back(key);
    return kept;
}

}  // namespace

VideoBuffer asShown(const VideoBuffer& screen) {
    VideoBuffer shown = screen;
    for (uint8_t row = 0; row < screenRows; ++row)
        for (uint8_t column = 0; column < screenColumns; ++column) {
            const Cell& cell = screen.at(row, column);
            if (cell.character != 0) continue;
            shown.setCursor(row, column);
            shown.writeCell(' ', cell.attribute, 1);
        }
    return shown;
}

WineScenario::WineScenario(const Scenario& scenario)
    : keys(typeable(scenario.keys)), rig(scenario.text, scenario.title, &files) {
    rig.run(keys);
}

std::string WineScenario::run(const std::vector<uint8_t>& program) {
    if (const std::string started = wine.start(program); !started.empty()) return started;
    const auto& waits = rig.keys.waits();
    for (size_t k = 0; k < waits.size(); ++k) {
        const VideoBuffer expected = asShown(waits[k].screen);
        const PaneScreen pane = wine.awaitScreen(expected, waits[k].cursor, k == 0 ? firstScreenSeconds : keySeconds);
        const std::string difference = screenDifference(expected, waits[k].cursor, pane.cells, pane.cursor);
        if (!difference.empty()) {
            wine.keep();
            return "at key wait " + std::to_string(k + 1) + " (in-memory against wine), run folder kept: " +
                   wine.folder().string() + ": " + difference + "\n" + wine.errors();
        }
        shown.push_back(pane);
        wine.send(k < keys.size() ? keys[k] : Key{0x1B, 0x01});
    }
    status = wine.awaitExit(exitSeconds);
    if (!status) {
        wine.keep();
        return "the viewer did not end; run folder kept: " + wine.folder().string();
    }
    final = wine.screen();
    return "";
}

}  // namespace selfdoc::test
