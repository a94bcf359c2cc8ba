// The terminal description of one type, loaded as the viewer loads it, for the painter in process.
#pragma once

namespace selfdoc::e2e {

// Makes the description of a terminal type the current one (for capability lookups).
class CurrentTerminalType {
public:
    explicit CurrentTerminalType(const char* term);

    // An installed entry was found (not the built-in stand-in).
    bool loaded() const { return installed_; }
    int number(const char* name) const;

private:
    bool installed_;
};

}  // namespace selfdoc::e2e
