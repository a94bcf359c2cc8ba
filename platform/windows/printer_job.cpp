// The printer ports LPT1 and LPT2 on Windows: a raw job to a printer through the printing functions.
#include "platform/windows/printer_job.h"

#include <winspool.h>

#include "platform/shared/short_text.h"

namespace selfdoc::windows {

namespace {

// The printing functions, from the spooler's library, loaded at the first job.
struct Spooler {
    // The types come from the declarations alone, so the program does not link to the library. The
    // pointers are null until spooler() fills them.
    decltype(&GetDefaultPrinterW) getDefaultPrinter = nullptr;
    decltype(&OpenPrinterW) openPrinter = nullptr;
    decltype(&ClosePrinter) closePrinter = nullptr;
    decltype(&StartDocPrinterW) startDocPrinter = nullptr;
    decltype(&StartPagePrinter) startPagePrinter = nullptr;
    decltype(&WritePrinter) writePrinter = nullptr;
    decltype(&EndPagePrinter) endPagePrinter = nullptr;
    decltype(&EndDocPrinter) endDocPrinter = nullptr;
    decltype(&AbortPrinter) abortPrinter = nullptr;
};

// Function is deduced from the member passed in, so each pointer keeps its own signature. False
// when the library lacks the name.
template <typename Function>
bool load(HMODULE library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    return function != nullptr;
}

// Null unless every function was found, so a caller need not check single pointers. A failed
// attempt is tried again at the next call; after a success the same table is returned each time,
// and the library stays loaded so that its pointers remain valid.
const Spooler* spooler() {
    static Spooler functions;
    static bool loaded = false;
    if (loaded) return &functions;
    const HMODULE library = LoadLibraryW(L"winspool.drv");
    if (library == nullptr) return nullptr;
    loaded = load(library, "GetDefaultPrinterW", functions.getDefaultPrinter) &&
             load(library, "OpenPrinterW", functions.openPrinter) && load(library, "ClosePrinter", functions.closePrinter) &&
             load(library, "StartDocPrinterW", functions.startDocPrinter) &&
             load(library, "StartPagePrinter", functions.startPagePrinter) &&
             load(library, "WritePrinter", functions.writePrinter) &&
             load(library, "EndPagePrinter", functions.endPagePrinter) &&
             load(library, "EndDocPrinter", functions.endDocPrinter) &&
             load(library, "AbortPrinter", functions.abortPrinter);
    return loaded ? &functions : nullptr;
}

// The error is passed as a value, so GetLastError is read before the text is put together. The
// result reads like "no printer (error 2)".
void say(PrinterProblem& problem, const char* what, DWORD error) {
    ShortText(problem.text, sizeof problem.text).add(what).add(" (error ").addNumber(error).add(')');
}

// The printer a port prints on: named in the environment, else the default one for LPT1.
bool printerFor(int port, const Spooler& functions, wchar_t* name, DWORD size) {
    // The length returned leaves out the closing zero when the name fits, and is the room needed
    // when it does not. With room for 256, a name of 255 characters is taken; one of 256 returns
    // 257 and counts as not set, as does an empty one.
    const DWORD length = GetEnvironmentVariableW(port == 1 ? L"SELFDOC_LPT1" : L"SELFDOC_LPT2", name, size);
    if (length > 0 && length < size) return true;
    if (port != 1) return false;
    return functions.getDefaultPrinter(name, &size) != FALSE;
}

}  // namespace

// After true the printer is open and finish must follow, since the class has no destructor to
// close it. After false nothing is left open.
bool PrinterJob::start(int port, PrinterProblem& problem) {
    const Spooler* functions = spooler();
    if (functions == nullptr) {
        say(problem, "no printing functions", GetLastError());
        return false;
    }
    wchar_t name[256];
    if (!printerFor(port, *functions, name, sizeof name / sizeof name[0])) {
        say(problem, "no printer", GetLastError());
        return false;
    }
    if (!functions->openPrinter(name, &printer_, nullptr)) {
        say(problem, "the printer cannot be opened", GetLastError());
        printer_ = nullptr;
        return false;
    }
    // RAW has the spooler pass the bytes on as they are, and the null output file sends them to
    // the printer. The casts are there because the structure's fields are not const; the 1 in the
    // next call names this structure's level.
    DOC_INFO_1W document{const_cast<wchar_t*>(L"selfdoc"), nullptr, const_cast<wchar_t*>(L"RAW")};
    if (functions->startDocPrinter(printer_, 1, reinterpret_cast<BYTE*>(&document)) == 0 ||
        !functions->startPagePrinter(printer_)) {
        // Said before closePrinter, which could change the last error.
        say(problem, "the printer takes no job", GetLastError());
        functions->closePrinter(printer_);
        printer_ = nullptr;
        return false;
    }
    return true;
}

bool PrinterJob::write(const uint8_t* bytes, DWORD count, PrinterProblem& problem) {
    // Not null here: start succeeded, and the loaded table stays.
    const Spooler& functions = *spooler();
    DWORD done = 0;
    // The spooler may take less than it was offered: if 600 of 1000 bytes go first, the next call
    // offers 400 from offset 600. Taking none counts as failure, or the loop would not end.
    while (done < count) {
        DWORD written = 0;
        if (!functions.writePrinter(printer_, const_cast<uint8_t*>(bytes + done), count - done, &written) || written == 0) {
            say(problem, "the printer took not all of it", GetLastError());
            return false;
        }
        done += written;
    }
    return true;
}

// With failed set the result is true and problem is left alone, so the reason write gave is kept.
// Otherwise the page has to end before the document, and the printer is closed in either case.
bool PrinterJob::finish(bool failed, PrinterProblem& problem) {
    const Spooler& functions = *spooler();
    bool ended = true;
    if (failed) {
        functions.abortPrinter(printer_);
    } else {
        ended = functions.endPagePrinter(printer_) && functions.endDocPrinter(printer_);
        if (!ended) say(problem, "the printer did not take the job", GetLastError());
    }
    functions.closePrinter(printer_);
    printer_ = nullptr;
    return ended;
}

}  // namespace selfdoc::windows
