// Start-up time: from starting a viewer to its first complete screen, in interleaved runs.
#include "bench/startup_time.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace selfdoc::bench {

namespace {

using Clock = std::chrono::steady_clock;

// A pause in the middle of the start-up output does no harm: an incomplete screen fails the
// comparison with firstScreen, and the wait goes on.
constexpr e2e::Milliseconds quiet{20};

// The clock starts before the terminal is constructed, so launching the viewer is part of the
// time. Gives nullopt when the viewer did not start or its screen never equalled the expected one.
std::optional<double> timeToFirstScreen(const StartupSubject& subject) {
    const auto started = Clock::now();
    e2e::Terminal terminal(terminalFor(subject.program, {}, quiet));
    if (!terminal.started()) return std::nullopt;
    std::optional<Clock::time_point> shown;
    terminal.waitUntil([&](const e2e::Terminal& t) {
        // The time the output was read, not the time the copy of the screen was compared.
        const auto read = Clock::now();
        if (ScreenSnapshot::of(t) == subject.firstScreen) shown = read;
        // The comparison comes first, so a viewer that has drawn the right screen and exited still
        // counts.
        return shown.has_value() || t.exited();
    });
    // Quitting lies outside the measured time and also follows a miss.
    for (const Press& press : quitAction(subject.program.kind).presses) send(terminal, press);
    terminal.waitExit();
    if (!shown) return std::nullopt;
    return std::chrono::duration<double, std::milli>(*shown - started).count();
}

}  // namespace

// Sorts a copy, so milliseconds stays in run order. Without any times the result is 0; 12, 9, 15,
// 10 give (10 + 12) / 2 = 11.
double StartupTimes::median() const {
    if (milliseconds.empty()) return 0;
    std::vector<double> sorted = milliseconds;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

std::vector<StartupTimes> measureStartup(const std::vector<StartupSubject>& subjects, int rounds) {
    std::vector<StartupTimes> times(subjects.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < subjects.size(); ++k) {
            // With three subjects, even rounds run 0, 1, 2 and odd rounds 2, 1, 0; times[i] still
            // belongs to subjects[i].
            const size_t i = round % 2 == 0 ? k : subjects.size() - 1 - k;
            if (const std::optional<double> ms = timeToFirstScreen(subjects[i]))
                times[i].milliseconds.push_back(*ms);
            else
                ++times[i].missed;
        }
    }
    return times;
}

}  // namespace selfdoc::bench
