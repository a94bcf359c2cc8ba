// The printer ports LPT1 and LPT2 on Windows: a raw job to a printer through the printing
// functions, which are loaded only when a job is printed.
#pragma once

#include <windows.h>

#include <cstdint>

namespace selfdoc::windows {

// Why a job did not print, in a line of words.
struct PrinterProblem {
    char text[160] = "";
};

class PrinterJob {
public:
    // Starts a raw job on the printer named in SELFDOC_LPT1 or SELFDOC_LPT2, or on the default
    // printer for LPT1. False, the problem said, when there is no such printer (the caller then
    // writes to the port's device).
    bool start(int port, PrinterProblem& problem);
    bool write(const uint8_t* bytes, DWORD count, PrinterProblem& problem);
    // Ends the job: printed, or cancelled when failed is set (nothing half printed is kept).
    bool finish(bool failed, PrinterProblem& problem);

private:
    HANDLE printer_ = nullptr;
};

}  // namespace selfdoc::windows
