// The printer ports LPT1 and LPT2: a job handed to the spooler's client lp on its standard input.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace selfdoc {

// A moment on the monotonic clock, in milliseconds.
using Deadline = int64_t;

// The monotonic clock now, in milliseconds.
Deadline monotonicMilliseconds();

// One running lp: its process, the pipe to its standard input and the one from its standard error.
struct SpoolerJob {
    pid_t pid = -1;
    int input = -1;
    int messages = -1;
};

// Why a job did not print, in a line of words; empty when nothing went wrong.
using SpoolerProblem = std::array<char, 160>;

// Starts lp for the port's destination: SELFDOC_LPT1 (else the spooler's default) or
// SELFDOC_LPT2 (else the port is not there). Nothing, and the problem said, when the port is
// missing or lp cannot start. Until the job is finished, SIGTERM, SIGHUP, SIGINT and SIGQUIT
// end it before they go on as before: lp is stopped while its input is incomplete, else
// given until deadline to hand the job to the spooler; no lp outlives the viewer.
std::optional<SpoolerJob> startSpoolerJob(int port, Deadline deadline, SpoolerProblem& problem);
// Hands bytes to lp, waiting for room in the pipe no later than deadline; false when they do not all go.
bool writeSpoolerJob(const SpoolerJob& job, const uint8_t* bytes, size_t count, Deadline deadline);
// Ends the job's input and waits for lp until deadline; an lp still running then is killed.
// True when lp took the job; otherwise the problem says why, from lp's own first line.
bool finishSpoolerJob(const SpoolerJob& job, Deadline deadline, SpoolerProblem& problem);

}  // namespace selfdoc
