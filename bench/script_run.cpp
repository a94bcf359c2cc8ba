// One viewer through a key script in the terminal: the bytes and changed cells of every key.
#include "bench/script_run.h"

#include <unistd.h>

#include "bench/measured_launch.h"

namespace selfdoc::bench {

namespace {

// Long enough that a viewer's answer to one key is never split between two keys.
constexpr e2e::Milliseconds keyQuietTime{100};

}  // namespace

bool waitForFirstScreen(e2e::Terminal& terminal) {
    // An exit also ends the wait, so a viewer that stops without any output does not use up the
    // whole deadline.
    return terminal.waitUntil([](const e2e::Terminal& t) { return t.totalBytes() > 0 || t.exited(); });
}

ScriptRun runScript(const Program& program, const std::vector<KeyAction>& script, const std::string& benchProgram,
                    const std::string& workFolder) {
    ScriptRun run;
    const std::string resultFile = workFolder + "/peak-" + program.label + "-" + std::to_string(getpid()) + ".txt";
    // A file left under the same name is removed first, or its peak could be read at the end as
    // this run's.
    unlink(resultFile.c_str());
    e2e::Terminal terminal(terminalFor(program, measuredPrefix(benchProgram, resultFile), keyQuietTime));
    if (!terminal.started()) {
        run.problem = terminal.startError();
        return run;
    }
    // A missed first screen is noted but does not stop the run; the keys are still sent and the
    // figures still taken.
    if (!waitForFirstScreen(terminal)) run.problem = "no first screen before the deadline";
    run.startBytes = terminal.totalBytes();
    run.startOutput = terminal.output();
    run.firstScreen = ScreenSnapshot::of(terminal);
    // The terminal starts cleared: every row comes in blank, in its own colours.
    const uint32_t ownBackground = program.defaultBackground.value_or(0x000000);
    run.firstScreenCellsWithoutBackColourErase = cellsToWriteWithoutBackColourErase({}, run.firstScreen, ownBackground);
    run.firstScreenGlyphBytes = glyphBytesToDraw(run.firstScreen);
    run.endedBeforeKeys = terminal.exited();

    ScreenSnapshot before = run.firstScreen;
    for (const KeyAction& action : script) {
        ActionRecord record{action.group, 0, 0, 0, {}, {}};
        // The byte count before the first press serves as an offset into the whole output: from
        // 5000 to 5120 bytes, the action's own part is the last 120.
        const size_t from = terminal.totalBytes();
        for (const Press& press : action.presses) {
            record.bytes += send(terminal, press);
            record.screensAfterPress.push_back(ScreenSnapshot::of(terminal));
            // The new screen is already in the list, so the one before it is last but one; the
            // first press has none there and starts from the previous action's screen.
            const ScreenSnapshot& pressedFrom =
                record.screensAfterPress.size() > 1 ? record.screensAfterPress[record.screensAfterPress.size() - 2] : before;
            record.cellsWithoutBackColourErase +=
                cellsToWriteWithoutBackColourErase(pressedFrom, record.screensAfterPress.back(), ownBackground);
        }
        record.output = terminal.output().substr(from);
        // This compares only the two ends of the action: a press down and a press back up can give
        // 0 here, while the sum above counts both.
        record.changedCells = changedCells(before, record.screensAfterPress.back());
        // Copied before the record is moved away, since the move takes its screens along.
        before = record.screensAfterPress.back();
        run.actions.push_back(std::move(record));
    }
    run.exitStatus = terminal.waitExit();
    // An earlier problem is kept, as it came first and may explain this one.
    if (!run.exitStatus && run.problem.empty()) run.problem = "still running after quit";
    // Read after the wait for the exit and before the file is deleted.
    run.peakResidentKib = readPeakResident(resultFile);
    unlink(resultFile.c_str());
    return run;
}

}  // namespace selfdoc::bench
