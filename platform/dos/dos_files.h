// The DOS viewer's files: a file is replaced only once its new content is whole on disk; devices
// (NUL, PRN, LPT1, ...) are written as they are.
#pragma once

#include <cstdint>

#include "console/console.h"

namespace selfdoc::dos {

// A file is written to a new file of a name DOS makes up beside it; when every byte is written
// and that file closed, the old file is deleted and the new one takes its name. A failure on
// the way removes the new file and leaves the old one as it was. The running viewer's own file,
// a read-only file and a directory are refused. One file is written at a time.
class DosFiles final : public FileService {
public:
    int16_t createFile(const char* name) override;
    // The same as createFile: an existing file is replaced as a whole, never written over.
    int16_t openFile(const char* name) override;
    int16_t writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) override;
    int16_t closeFile(int16_t handle) override;
    // A failure is minus the DOS error code, or of one of the viewer's refusals.
    const char* describeFailure(int16_t failure) override;

private:
    int16_t startWriting(const char* name);
    int16_t startReplacement(const char* name);
    int16_t completeReplacement();

    int16_t replacing_ = -1;  // the new file's handle while one is written
    bool existed_ = false;    // a file of the name was there to be replaced
    bool failed_ = false;     // a write to the new file failed: it is only removed
};

}  // namespace selfdoc::dos
