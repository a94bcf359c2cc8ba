// The files T writes, on Windows: the shared file policy over the system's file functions and
// the printer ports.
#pragma once

#include <windows.h>

#include "platform/shared/file_policy.h"
#include "platform/windows/printer_job.h"

namespace selfdoc::windows {

// What the Windows primitives keep. A failure is minus the system's error code.
struct WindowsNative {
    // Set by the primitive that opens it.
    struct File {
        HANDLE handle;
        bool printing;  // a printer port: a job on a printer, else the port's device
        PrinterJob job;
        wchar_t path[MAX_PATH];              // the name as opened
        wchar_t temporary[MAX_PATH + 16];  // replacing: the file written
    };

    PrinterProblem printerProblem;
    char message[160] = "";
};

using WindowsFiles = FilePolicy<WindowsNative>;

}  // namespace selfdoc::windows

namespace selfdoc {
extern template class FilePolicy<windows::WindowsNative>;
}  // namespace selfdoc
