// The pack tool's command line: what to do, with which files and settings.
#include "pack/cli/options.h"

#include <algorithm>
#include <cctype>

#include "pack/cli/shown_value.h"
#include "pack/reading/utf8_transcoder.h"

namespace selfdoc {

// Turns the arguments after the program name into one Options value or a usage error, and derives
// the decode settings from a finished Options. A single pass looks each option up in a table and
// stores its value, with small helpers turning words into enums and numbers. Which options may go
// together is judged after the last argument, apart from two clashing modes, which stop the pass
// at once. The pass also notes which options were given, as a stored value can equal its default.
const char* const usageText =
    "Usage: selfdoc-pack [OPTIONS] INPUT -o OUTPUT\n"
    "       selfdoc-pack --check [OPTIONS] INPUT\n"
    "       selfdoc-pack --extract VIEWER [-o FILE]\n"
    "       selfdoc-pack --info VIEWER\n"
    "Makes OUTPUT, a standalone viewer that shows the text file INPUT (- reads standard input).\n"
    "\n"
    "  -o, --output FILE        the file to write; it is replaced only once complete\n"
    "  -t, --title TEXT         the banner on the top row, at most 80 characters\n"
    "                           (default: INPUT's file name)\n"
    "      --from FORMAT        what INPUT is written in: auto (the default: markdown for .md\n"
    "                           and .markdown, else markup where its tildes are markup on\n"
    "                           purpose, else plain), markup, plain (every byte shown as\n"
    "                           written) or markdown\n"
    "      --encoding ENCODING  how INPUT and the title are written: auto (the default:\n"
    "                           utf-8 when INPUT is UTF-8, else cp1252 or cp437 as its bytes\n"
    "                           suggest), utf-8, cp437, latin1 or cp1252\n"
    "      --replace CHAR       put CHAR for every character that code page 437 cannot show\n"
    "      --strict             a character without a glyph is an error, not spelled as a\n"
    "                           look-alike or in ASCII\n"
    "      --tabs N             TAB stops every N columns (default 8; 0 keeps the TAB byte)\n"
    "      --wrap N             break lines wider than N cells at a space (10-1000; 0: none)\n"
    "      --viewer PATH        the viewer to copy (default: the selfdoc beside this tool);\n"
    "                           a packed viewer gets its document replaced\n"
    "      --target TARGET      the viewer's platform: unix (the default: this machine's),\n"
    "                           linux-x86_64 or linux-aarch64 (a static viewer for any Linux\n"
    "                           of that machine), dos for a .COM program (default viewer:\n"
    "                           the SELFDOC.COM beside this tool), html for one web page\n"
    "                           (the selfdoc.html beside it), windows-x86_64 for a\n"
    "                           console program (the selfdoc.exe), or any for one file\n"
    "                           that DOS, Windows and Linux (x86-64, aarch64) all run\n"
    "      --check              report what INPUT's markup, markers, widths and size will do\n"
    "                           on the screen; writes nothing\n"
    "      --extract            write the document text a packed VIEWER carries, byte for\n"
    "                           byte, to standard output or -o FILE; with --encoding utf-8,\n"
    "                           as UTF-8 with LF line ends\n"
    "      --info               show a packed VIEWER's title, size, markers and free space\n"
    "  -h, --help               show this help and exit\n"
    "      --version            show the version and exit\n"
    "\n"
    "Line ends CR LF, LF and CR all become CR LF. Markup: ~hh colour (hex digits, background\n"
    "then foreground), ~~ a tilde, ~#c marker c (F1-F9 find 1-9, F10 finds 0).\n"
    "Exit status: 0 done (--check: nothing to report), 1 a bad document or file (--check:\n"
    "findings), 2 bad usage. See selfdoc-pack(1) and selfdoc(1).\n";

namespace {

// A shortName of 0 means the option has only its long form. takesValue decides whether the parser
// may consume the following argument.
struct OptionKind {
    const char* longName;
    char shortName;
    bool takesValue;
};

// A new row also needs a branch in Parser::take, which accepts a name it has no branch for and
// does nothing. Only help and version go without one, because parse answers them itself.
constexpr OptionKind optionTable[] = {
    {"output", 'o', true},    {"title", 't', true},    {"encoding", 0, true}, {"replace", 0, true},
    {"viewer", 0, true},      {"check", 0, false},     {"extract", 0, false}, {"info", 0, false},
    {"help", 'h', false},     {"version", 0, false},   {"target", 0, true},     {"strict", 0, false},
    {"tabs", 0, true},        {"from", 0, true},       {"wrap", 0, true},
};

// Only the whole name matches, so --out is not taken for --output.
const OptionKind* findLong(const std::string& name) {
    for (const OptionKind& option : optionTable)
        if (name == option.longName) return &option;
    return nullptr;
}

// The name must not be 0, which would match the first row without a short form. A character taken
// from a program argument cannot be 0.
const OptionKind* findShort(char name) {
    for (const OptionKind& option : optionTable)
        if (option.shortName == name) return &option;
    return nullptr;
}

// Taken by value because the name is lower-cased in place: UTF-8 and utf-8 both match.
std::optional<Encoding> encodingNamed(std::string name) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 0x7F can be.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (name == "auto") return Encoding::automatic;
    if (name == "utf-8" || name == "utf8") return Encoding::utf8;
    if (name == "cp437" || name == "437" || name == "ibm437") return Encoding::cp437;
    if (name == "latin1" || name == "latin-1" || name == "iso-8859-1") return Encoding::latin1;
    if (name == "cp1252" || name == "windows-1252") return Encoding::cp1252;
    return std::nullopt;
}

// Unlike encoding names, format names must be in lower case: Markdown gives no format.
std::optional<InputFormat> formatNamed(const std::string& name) {
    if (name == "auto") return InputFormat::automatic;
    if (name == "markup") return InputFormat::markup;
    if (name == "plain") return InputFormat::plain;
    if (name == "markdown") return InputFormat::markdown;
    return std::nullopt;
}

// N of --tabs and --wrap: a whole number up to `largest`.
std::optional<size_t> countFrom(const std::string& text, size_t largest) {
    // The four-character limit keeps stoul far from overflow, and the digit test keeps it from
    // throwing or accepting a sign or a space. Leading zeros count towards the limit: 0080 is 80,
    // but 00080 is refused.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const size_t n = std::stoul(text);
    return n <= largest ? std::optional<size_t>(n) : std::nullopt;
}

// CHAR of --replace: one UTF-8 character that code page 437 shows.
Result<uint8_t> replacementFor(const std::string& text) {
    // Comparing the first character's length with the whole size is what demands exactly one
    // character: a two-byte é passes, while ab has length 1 against size 2 and fails. The empty
    // test comes first so that there is something to read.
    if (text.empty() || !isValidUtf8(text) || readUtf8(text, 0).length != text.size())
        return usageError("--replace takes one character, not " + quotedValue(text));
    const char32_t c = readUtf8(text, 0).character;
    const std::optional<uint8_t> b = cp437ByteFor(c);
    // Bytes 13 and 10 are refused because a replacement put into the text would then break the
    // line where it stands.
    if (!b || *b == '\r' || *b == '\n')
        return usageError("--replace " + describeCharacter(c) + ": " +
                          (b ? "its byte ends a line" : "CHAR must itself have a glyph in code page 437"));
    return *b;
}

// Good for one parse only: the fields gather what was given and are not reset, so a second call
// would see the first one's files and flags.
class Parser {
public:
    Result<Options> parse(const std::vector<std::string>& arguments);

private:
    Status take(const OptionKind& option, const std::string& value);
    Status setMode(Mode mode, const char* name);
    Status checkCombination();

    bool haveTitle_ = false;
    bool haveViewer_ = false;
    Options options_;
    // Collected without judgement during the pass, since whether a lone file is INPUT or VIEWER
    // depends on a mode that may come later.
    std::vector<std::string> positional_;
    // Null until a mode option is seen, which means plain packing. It serves both as that flag and
    // as the name put in messages.
    const char* modeName_ = nullptr;
    // Needed because --encoding auto stores the same value as the default, yet --info refuses it
    // too.
    bool haveEncoding_ = false;
    bool haveReplacement_ = false;
    const char* inputOption_ = nullptr;  // the last of --strict, --tabs, --wrap and --from given
};

Status Parser::setMode(Mode mode, const char* name) {
    // Repeating the same mode is allowed. The first mode option replaces the default, pack,
    // without complaint because modeName_ is still null.
    if (modeName_ && options_.mode != mode)
        return usageError(std::string("--") + modeName_ + " and --" + name + " cannot be used together");
    options_.mode = mode;
    modeName_ = name;
    return Done{};
}

// Stores one option that parse has already matched, with an empty value for those that take none.
// A repeated option overwrites the earlier one: --tabs 4 --tabs 2 leaves 2.
Status Parser::take(const OptionKind& option, const std::string& value) {
    const std::string name = option.longName;
    if (name == "output") {
        // An empty output stands for no -o at all, so an empty name has to be refused here or
        // checkCombination could not tell the two apart.
        if (value.empty()) return usageError("-o needs a file name");
        options_.output = value;
    } else if (name == "title") {
        // Kept as typed, since converting it depends on --encoding, --replace and --strict, which
        // may still follow. An empty title is accepted and differs from none: it suppresses the
        // file-name default.
        options_.title = value;
        haveTitle_ = true;
    } else if (name == "encoding") {
        const std::optional<Encoding> encoding = encodingNamed(value);
        if (!encoding)
            return usageError("unknown encoding " + quotedValue(value) + " (use auto, utf-8, cp437, latin1 or cp1252)");
        options_.encoding = *encoding;
        haveEncoding_ = true;
    } else if (name == "replace") {
        const Result<uint8_t> replacement = replacementFor(value);
        if (!replacement) return replacement.error();
        options_.replacement = *replacement;
        haveReplacement_ = true;
    } else if (name == "viewer") {
        // An empty viewer means the target's own stub, so an empty name cannot be passed on as a
        // choice.
        if (value.empty()) return usageError("--viewer needs a file name");
        options_.viewer = value;
        haveViewer_ = true;
    } else if (name == "target") {
        const ViewerTarget* target = findTarget(value);
        if (target == nullptr) return usageError("unknown target " + quotedValue(value) + " (use " + targetNames() + ")");
        options_.target = target;
    } else if (name == "strict") {
        options_.strict = true;
        inputOption_ = "--strict";
    } else if (name == "tabs") {
        const std::optional<size_t> stop = countFrom(value, 80);
        if (!stop) return usageError("--tabs takes a number of columns from 0 to 80, not " + quotedValue(value));
        options_.tabStop = *stop;
        inputOption_ = "--tabs";
    } else if (name == "wrap") {
        const std::optional<size_t> width = countFrom(value, 1000);
        // 0 passes as the way to switch wrapping off, while 1 to 9 are refused: 9 fails and 10 is
        // the narrowest width.
        if (!width || (*width > 0 && *width < 10))
            return usageError("--wrap takes a width from 10 to 1000 columns, or 0 for none, not " + quotedValue(value));
        options_.wrapWidth = *width;
        inputOption_ = "--wrap";
    } else if (name == "from") {
        const std::optional<InputFormat> format = formatNamed(value);
        if (!format) return usageError("unknown format " + quotedValue(value) + " (use auto, markup, plain or markdown)");
        options_.format = *format;
        inputOption_ = "--from";
    } else if (name == "check") {
        return setMode(Mode::check, "check");
    } else if (name == "extract") {
        return setMode(Mode::extract, "extract");
    } else if (name == "info") {
        return setMode(Mode::info, "info");
    }
    return Done{};
}

// Runs once, after the last argument, so the order of options on the command line does not matter
// here. It also sets options_.input, and reports only the first problem it meets.
Status Parser::checkCombination() {
    const Mode mode = options_.mode;
    if (positional_.empty())
        return usageError(mode == Mode::extract || mode == Mode::info ? "no VIEWER given" : "no INPUT given");
    if (positional_.size() > 1) return usageError("more than one file given: " + quotedValue(positional_[1]));
    options_.input = positional_.front();
    const bool readsViewer = mode == Mode::extract || mode == Mode::info;
    // modeName_ is null when packing, and adding a null pointer to a string is undefined. The
    // unfinished text does no harm there, as no row below applies to pack mode.
    const std::string unusedWithMode = std::string(" has no use with --") + (modeName_ ? modeName_ : "");
    // Each row pairs a condition with the option to name. inputOption_ may be null, but its row's
    // condition is then false, so the null is never joined to the message. --extract keeps
    // --encoding and -o, and --check keeps --title.
    const std::pair<bool, const char*> unused[] = {
        {readsViewer && haveTitle_, "--title"},
        {mode == Mode::info && haveEncoding_, "--encoding"},
        {readsViewer && haveReplacement_, "--replace"},
        {readsViewer && inputOption_ != nullptr, inputOption_},
        {(readsViewer || mode == Mode::check) && haveViewer_, "--viewer"},
        {(mode == Mode::check || mode == Mode::info) && !options_.output.empty(), "-o"},
    };
    for (const auto& [given, option] : unused)
        if (given) return usageError(option + unusedWithMode);
    // extractDocument converts for utf8 alone and otherwise writes the carried bytes unchanged, so
    // latin1 or cp1252 would be ignored without this error. Automatic passes and means cp437.
    if (mode == Mode::extract && options_.encoding != Encoding::automatic && options_.encoding != Encoding::cp437 &&
        options_.encoding != Encoding::utf8)
        return usageError("--extract writes cp437 (the default) or utf-8");
    if (mode == Mode::pack) {
        if (options_.output.empty()) return usageError("no OUTPUT given (use -o OUTPUT)");
        // Only packing refuses the dash; --extract takes -o - as standard output.
        if (options_.output == "-")
            return usageError("a viewer is not written to standard output: name a file with -o");
    }
    return Done{};
}

// Walks the arguments once from left to right and returns at the first error. Each option goes
// through a table lookup, then its value is settled, then take stores it.
Result<Options> Parser::parse(const std::vector<std::string>& arguments) {
    for (size_t k = 0; k < arguments.size(); ++k) {
        const std::string& argument = arguments[k];
        if (argument == "--") {
            // Everything after the double dash is a file, even a name such as -notes.txt. The + 1
            // leaves out the dashes themselves.
            positional_.insert(positional_.end(), arguments.begin() + long(k) + 1, arguments.end());
            break;
        }
        // The size test sends both an empty argument and a lone dash, meaning standard input, to
        // the files. It also guarantees that argument[1] exists below.
        if (argument.size() < 2 || argument[0] != '-') {
            positional_.push_back(argument);
            continue;
        }
        const OptionKind* option = nullptr;
        // Unset and empty differ: --title= gives an empty title, while --title alone takes the
        // next argument.
        std::optional<std::string> value;
        std::string shown = argument;
        if (argument[1] == '-') {
            const size_t equals = argument.find('=');
            // Splits at the first equals sign only. For --tabs=4 the sign is at 6, so 4 letters
            // from position 2 give tabs and the rest gives 4; --title=a=b keeps a=b as its value.
            const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            option = findLong(name);
            shown = "--" + name;
            if (equals != std::string::npos) value = argument.substr(equals + 1);
            if (option && value && !option->takesValue) return usageError(shownValue(shown) + " takes no value");
        } else {
            option = findShort(argument[1]);
            shown = argument.substr(0, 2);
            if (argument.size() > 2) {
                // Text after a short option is its value, as in -oFILE, so short options cannot be
                // grouped: -hx is an error. An equals sign is not skipped here, and -o=x names the
                // file =x.
                if (!option || !option->takesValue) return usageError("unknown option " + quotedValue(argument));
                value = argument.substr(2);
            }
        }
        if (!option) return usageError("unknown option " + quotedValue(shown));
        // Answered at once with fresh Options: what came before is dropped and what follows is not
        // read, so --help works without an INPUT. An error earlier on the line still wins.
        if (option->shortName == 'h' || std::string(option->longName) == "version") {
            Options done;
            done.mode = option->shortName == 'h' ? Mode::help : Mode::version;
            return done;
        }
        if (option->takesValue && !value) {
            if (k + 1 == arguments.size()) return usageError("option " + quotedValue(shown) + " needs a value");
            // Advancing k keeps the value from being read again as a file. Whatever comes next is
            // taken, even with a leading dash: -o --check names a file --check.
            value = arguments[++k];
        }
        if (const Status taken = take(*option, value.value_or("")); !taken) return taken.error();
    }
    if (const Status combined = checkCombination(); !combined) return combined.error();
    return options_;
}

}  // namespace

// Compares backwards from both ends; the size test comes first so that the walk cannot run past
// the start of a shorter name. Only the letters of name are lowered, so a capital in ending would
// never match.
bool endsWithLetters(std::string_view name, std::string_view ending) {
    return name.size() >= ending.size() &&
           std::equal(ending.rbegin(), ending.rend(), name.rbegin(),
                      [](char a, char b) { return a == std::tolower(uint8_t(b)); });
}

// Removes one ending only: notes.md.gz becomes notes.md, and a.gz.gz becomes a.gz.
std::string withoutGzipEnding(const std::string& name) {
    return endsWithLetters(name, ".gz") ? name.substr(0, name.size() - 3) : name;
}

// An explicit --from auto behaves as if no format were given. The .gz ending is dropped first, so
// NOTES.MD.gz counts as markdown; a name that suggests nothing, such as the dash, stays automatic.
InputFormat formatOf(const Options& options) {
    if (options.format && *options.format != InputFormat::automatic) return *options.format;
    const std::string name = withoutGzipEnding(options.input);
    const auto endsWith = [&](std::string_view ending) { return endsWithLetters(name, ending); };
    return endsWith(".md") || endsWith(".markdown") ? InputFormat::markdown : InputFormat::automatic;
}

// Expects Options that have passed parseOptions, as it checks no ranges itself. Transliteration is
// the reverse of strict, and the format is already settled from the file name here.
DecodeSettings decodeSettingsFor(const Options& options) {
    DecodeSettings settings{options.encoding, options.replacement};
    settings.transliterate = !options.strict;
    settings.tabStop = options.tabStop;
    settings.format = formatOf(options);
    settings.wrapWidth = options.wrapWidth;
    return settings;
}

// A new Parser for each call, so no state carries over from one command line to another.
Result<Options> parseOptions(const std::vector<std::string>& arguments) { return Parser().parse(arguments); }

}  // namespace selfdoc
