// The file policy's own words, and the printer ports' names.
#include "platform/shared/file_policy.h"

namespace selfdoc {

namespace {

// Turns the policy's failure codes into words and recognises printer names without regard to ASCII
// case. The comparison stops at the first mismatch, so a name shorter than the port's is never
// read past its terminator, and "LPT10" fails on the character left over.
bool sameLetters(const char* name, const char* upper) {
    for (; *upper != 0; ++name, ++upper) {
        const char c = *name >= 'a' && *name <= 'z' ? char(*name - 'a' + 'A') : *name;
        if (c != *upper) return false;
    }
    return *name == 0;
}

}  // namespace

uint8_t inPlaceText[inPlaceRoom];

const char* describeRefusal(int16_t failure) {
    switch (failure) {
    case file_refusal::runningViewer: return "it is this viewer, which is running";
    case file_refusal::noReader: return "a named pipe with nothing reading it";
    case file_refusal::socket: return "it is a socket, not a file";
    case file_refusal::directory: return "it is a directory";
    case file_refusal::blockDevice: return "it is a disk device, not a file";
    case file_refusal::tooManyOpen: return "too many files open";
    case file_refusal::notOpen: return "no such open file";
    case file_refusal::tooLongInPlace: return "too long to write in place";
    case file_refusal::terminal: return "it is a terminal: control codes would reach it raw";
    // Covers file_refusal::printer too: describeFailure takes nullptr as the sign to ask the
    // system for words.
    default: return nullptr;
    }
}

// The match is exact: "lpt2" gives 2, "LPT1:" gives 0.
int printerPortNumber(const char* name) {
    if (sameLetters(name, "LPT1")) return 1;
    if (sameLetters(name, "LPT2")) return 2;
    return 0;
}

}  // namespace selfdoc
