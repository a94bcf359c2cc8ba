// A Windows command line read into words as the C run-time reads it.
#include "platform/windows/command_words.h"

namespace selfdoc::windows {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char* skipBlanks(char* at) {
    while (isBlank(*at)) ++at;
    return at;
}

// Ends the word written up to `out` and gives where reading goes on, past the blank that ended it.
char* endWord(char* out, char* at) {
    char* next = *at != 0 ? at + 1 : at;
    *out = 0;
    return next;
}

// The program's name: quotes open and close, nothing is escaped, a blank outside quotes ends it.
char* readProgramWord(char* at) {
    char* out = at;
    bool quoted = false;
    for (; *at != 0 && (quoted || !isBlank(*at)); ++at) {
        if (*at == '"') quoted = !quoted;
        else *out++ = *at;
    }
    return endWord(out, at);
}

char* readArgumentWord(char* at) {
    char* out = at;
    bool quoted = false;
    for (;;) {
        size_t backslashes = 0;
        while (*at == '\\') ++backslashes, ++at;
        if (*at == '"') {
            for (size_t k = 0; k < backslashes / 2; ++k) *out++ = '\\';
            if (backslashes % 2 == 1) {
                *out++ = *at++;
            } else if (quoted && at[1] == '"') {
                *out++ = '"';
                at += 2;
            } else {
                quoted = !quoted;
                ++at;
            }
            continue;
        }
        for (size_t k = 0; k < backslashes; ++k) *out++ = '\\';
        if (*at == 0 || (!quoted && isBlank(*at))) return endWord(out, at);
        *out++ = *at++;
    }
}

}  // namespace

size_t splitCommandLine(char* line, char** words, size_t room) {
    if (room == 0) return 0;
    words[0] = line;
    char* at = readProgramWord(line);
    size_t count = 1;
    while (count < room && *(at = skipBlanks(at)) != 0) {
        words[count++] = at;
        at = readArgumentWord(at);
    }
    return count;
}

const char* programBaseName(const char* path) {
    const char* name = path;
    for (const char* c = path; *c != 0; ++c)
        if (*c == '\\' || *c == '/' || *c == ':') name = c + 1;
    return name;
}

}  // namespace selfdoc::windows
