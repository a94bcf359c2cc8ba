// One terminfo entry loaded in this process, without the macros of the terminfo header.
#pragma once

namespace selfdoc::e2e {

// The entry of a terminal type, the current one (for capability lookups) while it lives.
class TerminfoEntry {
public:
    explicit TerminfoEntry(const char* term);
    ~TerminfoEntry();
    TerminfoEntry(const TerminfoEntry&) = delete;
    TerminfoEntry& operator=(const TerminfoEntry&) = delete;

    bool loaded() const { return entry_ != nullptr; }
    int number(const char* name) const;

private:
    void* entry_ = nullptr;
};

}  // namespace selfdoc::e2e
