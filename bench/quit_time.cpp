// The quit's time: from the quit key sent to the viewer's exit, in interleaved runs.
#include "bench/quit_time.h"

#include <sys/wait.h>

#include <chrono>
#include <optional>

#include "bench/script_run.h"

namespace selfdoc::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr e2e::Milliseconds quiet{20};
constexpr std::chrono::milliseconds protocolWait{2000};

std::optional<double> timeToExit(const Program& program) {
    e2e::Terminal terminal(terminalFor(program, {}, quiet));
    if (!terminal.started() || !waitForFirstScreen(terminal)) return std::nullopt;
    // A viewer that never turns the protocol on (an older one) gets the plain Esc after a while.
    const auto giveUp = Clock::now() + protocolWait;
    if (program.keyboardProtocol)
        terminal.waitUntil([&](const e2e::Terminal& t) {
            return t.keyboardFlags(true) != 0 || t.exited() || Clock::now() >= giveUp;
        });
    const bool underProtocol = program.keyboardProtocol && terminal.keyboardFlags(true) != 0;
    const auto pressed = Clock::now();
    terminal.send(program.kind != ViewerKind::selfdoc ? "q" : underProtocol ? "\x1B[27u" : "\x1B");
    // Waits for the end without reaping it, so that the terminal still learns its status.
    siginfo_t info{};
    if (waitid(P_PID, id_t(terminal.pid()), &info, WEXITED | WNOWAIT) != 0) return std::nullopt;
    const auto ended = Clock::now();
    terminal.waitExit();
    return std::chrono::duration<double, std::milli>(ended - pressed).count();
}

}  // namespace

std::vector<QuitTimes> measureQuit(const std::vector<QuitSubject>& subjects, int rounds) {
    std::vector<QuitTimes> times;
    for (const QuitSubject& subject : subjects) times.push_back({subject.label, {}});
    for (int round = 0; round < rounds; ++round)
        for (size_t k = 0; k < subjects.size(); ++k) {
            const size_t i = round % 2 == 0 ? k : subjects.size() - 1 - k;
            if (const std::optional<double> ms = timeToExit(subjects[i].program))
                times[i].times.milliseconds.push_back(*ms);
            else
                ++times[i].times.missed;
        }
    return times;
}

}  // namespace selfdoc::bench
