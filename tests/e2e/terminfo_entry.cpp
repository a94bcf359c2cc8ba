// One terminfo entry loaded in this process, without the macros of the terminfo header.
#include "tests/e2e/terminfo_entry.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace selfdoc::e2e {

TerminfoEntry::TerminfoEntry(const char* term) {
    int status = 0;
    if (setupterm(term, STDOUT_FILENO, &status) == OK) entry_ = cur_term;
}

TerminfoEntry::~TerminfoEntry() {
    if (entry_ != nullptr) del_curterm(static_cast<TERMINAL*>(entry_));
}

int TerminfoEntry::number(const char* name) const { return tigetnum(name); }

}  // namespace selfdoc::e2e
