// The files T writes, on Windows: a file replaced whole or not at all, devices and the printer ports.
#pragma once

#include <windows.h>

#include "console/console.h"
#include "platform/windows/printer_job.h"

namespace selfdoc::windows {

// A failure is minus the system's error code; describeFailure gives the system's words for it.
class WindowsFiles final : public FileService {
public:
    int16_t createFile(const char* name) override;
    int16_t openFile(const char* name) override;
    int16_t writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) override;
    int16_t closeFile(int16_t handle) override;
    const char* describeFailure(int16_t failure) override;

    static constexpr int16_t printerFailure = -0x7000;

private:
    enum class Kind : uint8_t { created, replacing, inPlace, device, printer };
    struct OpenFile {
        bool used = false;
        HANDLE handle = INVALID_HANDLE_VALUE;
        Kind kind = Kind::created;
        bool failed = false;
        wchar_t path[MAX_PATH] = L"";
        wchar_t temporary[MAX_PATH + 16] = L"";
        PrinterJob job;
    };
    static constexpr int mostOpen = 4;

    int16_t track(HANDLE handle, Kind kind, const wchar_t* path = L"", const wchar_t* temporary = L"");
    int16_t openPrinter(int port);
    int16_t finish(OpenFile& file);
    OpenFile* find(int16_t handle);

    OpenFile open_[mostOpen];
    PrinterProblem printerProblem_;
    char message_[160] = "";
};

}  // namespace selfdoc::windows
