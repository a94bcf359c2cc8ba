// Text for a reader on a standard handle: written as UTF-16 to a console, and as UTF-8 to a
// file or a pipe, with CR LF line ends as Windows text has them.
#pragma once

#include <windows.h>

#include "platform/shared/text_output.h"

namespace selfdoc::windows {

// True when the handle is a console's screen buffer (not a file, a pipe or a device).
bool isConsole(HANDLE handle);
// Writes every byte, as they are; false when the handle took them not all.
bool writeAllTo(HANDLE handle, const void* bytes, size_t count);

class HandleText final : public TextOutput {
public:
    explicit HandleText(HANDLE handle) : handle_(handle), console_(isConsole(handle)) {}
    ~HandleText() { flush(); }
    HandleText(const HandleText&) = delete;
    HandleText& operator=(const HandleText&) = delete;

    using TextOutput::text;
    bool text(const char* bytes, size_t length) override;
    bool glyph(uint8_t cellByte) override;
    bool lineEnd() override;
    const char* lineEndName() const override { return "CR LF"; }
    // Sends what is collected; false when it did not all go out.
    bool flush();

private:
    bool put(wchar_t unit);

    HANDLE handle_;
    bool console_;
    wchar_t units_[2048];
    size_t used_ = 0;
};

}  // namespace selfdoc::windows
