// CPU instructions a viewer executes, counted by callgrind with the viewer in the terminal.
#include "bench/instruction_count.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string_view>

namespace selfdoc::bench {

namespace {

using Clock = std::chrono::steady_clock;
using e2e::Milliseconds;

// Runs a viewer under callgrind in a pseudo-terminal, once with the key script and once straight
// to quit, and takes the cost of the keys from the difference. Each run is paced by the screens of
// an earlier run without valgrind, so the next key waits until the viewer has drawn its answer or
// a limit has passed. Live counters read between groups of keys give the cost of each group, and
// the profile written at exit gives the totals.
constexpr Milliseconds quietUnderValgrind{30};
// Running past one of these limits does not end the run; it only clears screensAsExpected.
constexpr Milliseconds firstScreenLimit{20000};
constexpr Milliseconds keyLimit{8000};

// The wait also ends when the program exits or the limit passes, so the result comes from matched
// and not from the wait being over.
bool waitForScreen(e2e::Terminal& terminal, const ScreenSnapshot& expected, Milliseconds limit) {
    const auto giveUp = Clock::now() + limit;
    bool matched = false;
    terminal.waitUntil([&](const e2e::Terminal& t) {
        matched = ScreenSnapshot::of(t) == expected;
        return matched || t.exited() || Clock::now() >= giveUp;
    });
    return matched;
}

// The count at the start of `text`, after blanks; callgrind may group digits with commas.
std::optional<uint64_t> number(std::string_view text) {
    // For text of blanks alone find_first_not_of gives npos, and the min then removes everything,
    // so the result is empty.
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(' ')));
    std::string digits;
    // Commas are skipped and any other character ends the number: "1,234 56" gives 1234.
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
        else if (c != ',') break;
    if (digits.empty()) return std::nullopt;
    return std::stoull(digits);
}

// The instructions counted so far in a running callgrind, summed over its threads.
std::optional<uint64_t> liveInstructions(pid_t pid) {
    const e2e::RunResult result =
        e2e::runWithoutTerminal({"callgrind_control", "-e", "Ir", std::to_string(pid)}, Milliseconds{10000});
    if (result.status != 0) return std::nullopt;
    std::istringstream lines(result.standardOutput);
    std::string line;
    std::optional<uint64_t> total;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string th, thread, count;
        // Only the rows of threads count, such as "Th 1 1,000"; headings and other lines are
        // passed over.
        if (!(words >> th >> thread >> count) || th != "Th") continue;
        // The total stays unset until a row has been read, so no answer differs from a count of 0.
        // Rows of 1,000 and 250 give 1250.
        if (const auto n = number(count)) total = total.value_or(0) + *n;
    }
    return total;
}

// The "totals:" line callgrind writes at exit.
std::optional<uint64_t> totalsOf(const std::string& outFile) {
    std::ifstream in(outFile);
    std::string line;
    // The first line of either kind decides. number stops at the first blank after the digits, so
    // only the first count on it is read.
    while (std::getline(in, line))
        if (line.starts_with("totals:") || line.starts_with("summary:"))
            return number(std::string_view(line).substr(line.find(':') + 1));
    return std::nullopt;
}

struct CallgrindRun {
    std::string problem;
    std::optional<uint64_t> toFirstScreen;
    std::optional<uint64_t> total;
    std::map<std::string, double> perAction;
    bool screensAsExpected = true;
};

CallgrindRun underCallgrind(const Program& program, const std::vector<KeyAction>& script,
                            const ScriptRun& reference, bool keys, const std::string& profile, bool keep) {
    CallgrindRun run;
    const std::string stem = profile + (keys ? "-keys" : "-start");
    const std::string outFile = stem + ".out";
    const std::string logFile = stem + ".log";
    // Removes the profile of an earlier run, whose totals could otherwise be taken for this one's
    // if callgrind writes nothing.
    unlink(outFile.c_str());
    // The log file keeps valgrind's own messages out of the terminal, where they would spoil the
    // comparison of screens.
    const std::vector<std::string> prefix = {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + outFile,
                                             "--log-file=" + logFile};
    e2e::Terminal terminal(terminalFor(program, prefix, quietUnderValgrind));
    if (!terminal.started()) {
        run.problem = terminal.startError();
        return run;
    }
    run.screensAsExpected = waitForScreen(terminal, reference.firstScreen, firstScreenLimit);
    // Where the live counters cannot be read (no ptrace for vgdb), one failed query ends the asking.
    bool live = true;
    const auto counted = [&]() -> std::optional<uint64_t> {
        std::optional<uint64_t> now;
        if (live && !terminal.exited()) now = liveInstructions(terminal.pid());
        live = live && now.has_value();
        return now;
    };
    // Read before any key is sent, so it holds the start alone and is also the base for the first
    // group.
    run.toFirstScreen = counted();

    std::optional<uint64_t> groupStart = run.toFirstScreen;
    int actionsInGroup = 0;
    for (size_t a = 0; keys && a < script.size(); ++a) {
        const KeyAction& action = script[a];
        for (size_t p = 0; p < action.presses.size(); ++p) {
            send(terminal, action.presses[p]);
            // The quit action has no screen to wait for. The size test covers a reference run that
            // ended early and recorded fewer actions.
            if (action.group != quitGroup && a < reference.actions.size() &&
                !waitForScreen(terminal, reference.actions[a].screensAfterPress[p], keyLimit))
                run.screensAsExpected = false;
        }
        ++actionsInGroup;
        // A group is a stretch of neighbouring actions with the same name. If a name came back
        // later in the script, its second figure would replace the first.
        const bool groupEnds = a + 1 == script.size() || script[a + 1].group != action.group;
        if (!groupEnds || action.group == quitGroup) continue;
        const std::optional<uint64_t> now = counted();
        // With 1,000,000 before the group, 1,600,000 after it and 3 actions, each action costs
        // 200,000.
        if (now && groupStart) run.perAction[action.group] = double(*now - *groupStart) / actionsInGroup;
        groupStart = now;
        actionsInGroup = 0;
    }
    if (!keys)
        for (const Press& press : quitAction(program.kind).presses) send(terminal, press);
    // The totals are written when the program ends, so the wait has to come before they are read.
    if (!terminal.waitExit()) run.problem = "still running after quit";
    run.total = totalsOf(outFile);
    // An earlier problem is kept, since it most likely explains why there are no totals.
    if (!run.total && run.problem.empty()) run.problem = "no callgrind totals in " + outFile;
    if (!keep) {
        unlink(outFile.c_str());
        unlink(logFile.c_str());
    }
    return run;
}

}  // namespace

// Start and quit are in both runs and cancel out: 5,000,000 with keys, 2,000,000 without and 30
// keys give 100,000 a key. Subtracting as doubles avoids the wrap-around of unsigned numbers.
std::optional<double> InstructionRun::perKey() const {
    if (!withKeys || !withoutKeys || keys <= 0) return std::nullopt;
    return (double(*withKeys) - double(*withoutKeys)) / keys;
}

// Both tools are needed: valgrind for the totals and callgrind_control for the live counters.
bool callgrindAvailable() {
    const e2e::RunResult result = e2e::runWithoutTerminal({"valgrind", "--version"}, Milliseconds{10000});
    const e2e::RunResult control = e2e::runWithoutTerminal({"callgrind_control", "--version"}, Milliseconds{10000});
    return result.status == 0 && control.status == 0;
}

InstructionRun countInstructions(const Program& program, const std::vector<KeyAction>& script,
                                 const ScriptRun& reference, const std::string& profile, bool keepProfiles) {
    InstructionRun result;
    const CallgrindRun withKeys = underCallgrind(program, script, reference, true, profile, keepProfiles);
    const CallgrindRun withoutKeys = underCallgrind(program, script, reference, false, profile, keepProfiles);
    // Only one problem is passed on, and that of the run with keys goes first.
    result.problem = !withKeys.problem.empty() ? withKeys.problem : withoutKeys.problem;
    result.toFirstScreen = withKeys.toFirstScreen;
    result.withKeys = withKeys.total;
    result.withoutKeys = withoutKeys.total;
    // The quit presses happen in both runs and so are not in the difference: 41 presses with one
    // for quit count as 40.
    result.keys = pressCount(script) - int(quitAction(program.kind).presses.size());
    result.perAction = withKeys.perAction;
    result.screensAsExpected = withKeys.screensAsExpected && withoutKeys.screensAsExpected;
    return result;
}

}  // namespace selfdoc::bench
