// The console of the browser viewer: keys and files through the page's script.
#pragma once

#include <cstdint>

#include "console/console.h"

namespace selfdoc::web {

// Each wait hands control back to the page until a key arrives.
class PageKeys final : public KeyPort {
public:
    Key waitKey() override;
};

// A file name becomes a download of that name; LPT1 and LPT2 print. One file is open at a time.
class PageFiles final : public FileService {
public:
    int16_t createFile(const char* name) override;
    // A download always starts a new file.
    int16_t openFile(const char* name) override;
    int16_t writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) override;
    int16_t closeFile(int16_t handle) override;
    const char* describeFailure(int16_t failure) override;

private:
    bool open_ = false;
};

}  // namespace selfdoc::web
