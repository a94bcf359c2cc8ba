// The POSIX shell script in the header of a file for every machine: it rebuilds the static Linux
// viewer of the machine it runs on from the file's parts and runs it.
#include "pack/targets/any_script.h"

#include "document/image_format.h"

namespace selfdoc {

namespace {

// tail counts from 1.
std::string partArguments(const ElfParts& parts) {
    return std::to_string(parts.prefixAt + 1) + " " + std::to_string(parts.prefixLength) + " " +
           std::to_string(parts.suffixAt + 1) + " " + std::to_string(parts.suffixLength) + " " + parts.key;
}

}  // namespace

// POSIX sh only, quoted for paths with spaces, and no word that zsh reads otherwise. A viewer is
// run only from a file and a folder of the user's own (-O) that let programs run (-x).
std::string anyScript(const ElfParts& x86_64, const ElfParts& aarch64, const SharedImage& image) {
    const std::string imageArguments = std::to_string(image.at + 1) + " " + std::to_string(image.length);
    const std::string zeros = std::to_string(dataSpaceSize - image.length);
    const std::string shown = shownNameVariable;
    return "f=$0 n=${0##*/} u=`uname -sm 2>/dev/null`\n"
           "case $u in\n"
           "'Linux x86_64') set -- " + partArguments(x86_64) + " x86_64 \"$@\";;\n"
           "'Linux aarch64'|'Linux arm64') set -- " + partArguments(aarch64) + " aarch64 \"$@\";;\n"
           "*) echo \"$n: this machine is ${u:-unknown}, which this file cannot run on; the .html form of the "
           "same document opens in any browser\" >&2;exit 1;;\n"
           "esac\n"
           "[ -f \"$f\" ]&&[ -r \"$f\" ]||{ echo \"$n: cannot read its own file: run it as sh FILE, not through "
           "a pipe\" >&2;exit 1;}\n"
           + shown + "=$f;export " + shown + "\n"
           "c=${XDG_CACHE_HOME:-${HOME:+$HOME/.cache}} v=$5\n"
           "[ -n \"$c\" ]&&c=$c/selfdoc/$6&&[ -O \"$c/$v\" ]&&[ -x \"$c/$v\" ]&&shift 6&&exec \"$c/$v\" \"$@\"\n"
           "command -v gzip >/dev/null||{ echo \"$n: needs gzip to unpack its Linux viewer\" >&2;exit 1;}\n"
           "p(){ tail -c +$1 \"$f\"|head -c $2;}\n"
           "w(){ { p $1 $2|gzip -dc&&p " + imageArguments + "&&head -c " + zeros + " /dev/zero&&p $3 $4;}>\"$t\"&&"
           "chmod 700 \"$t\"&&[ -x \"$t\" ];}\n"
           "if [ -n \"$c\" ]&&rm -rf \"$c\"&&mkdir -p -m 700 \"$c\" 2>/dev/null&&[ -O \"$c\" ]&&"
           "t=`mktemp \"$c/new.XXXXXX\" 2>/dev/null`;then\n"
           "w \"$@\"&&mv -f \"$t\" \"$c/$v\"&&shift 6&&exec \"$c/$v\" \"$@\"\n"
           "rm -f \"$t\";fi\n"
           "for d in \"${TMPDIR:-/tmp}\" /dev/shm \"${XDG_RUNTIME_DIR:-/nonexistent}\";do\n"
           "t=`mktemp \"$d/selfdoc.XXXXXX\" 2>/dev/null`&&w \"$@\"&&break\n"
           "rm -f \"$t\";t=\n"
           "done\n"
           "[ -n \"$t\" ]||{ echo \"$n: found no folder that lets it run its viewer\" >&2;exit 1;}\n"
           "shift 6\n"
           "if exec 9<\"$t\"&&[ -x /proc/self/fd/9 ];then rm -f \"$t\";exec /proc/self/fd/9 \"$@\";fi\n"
           "exec 9<&-\n"
           "trap 'rm -f \"$t\"' 0;trap 'exit 129' 1;trap 'exit 143' 15\n"
           "\"$t\" \"$@\"\n"
           "exit\n";
}

}  // namespace selfdoc
