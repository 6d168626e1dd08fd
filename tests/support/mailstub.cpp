/*
 * Writes a small shell script and makes it executable, so it can be run in place of a mail
 * program.
 */
#include "support/mailstub.h"

#include <sys/stat.h>

#include "support/testsupport.h"

namespace vt::test {

std::string writeMailStub(const std::string& folder, int status)
{
    const std::string path = folder + "mailstub.sh";
    // With call1 and call2 present, the loop stops at n=3, so earlier records are kept.
    writeFile(path, "#!/bin/sh\n"
                    "n=1; while [ -e \"" + folder + "call$n\" ]; do n=$((n+1)); done\n"
                    "d=\"" + folder + "call$n\"; mkdir \"$d\"\n"
                    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$d/argv\"; "
                    "if [ -f \"$a\" ]; then cp \"$a\" \"$d/\"; fi; done\n"
                    "exit " + std::to_string(status) + "\n");
    chmod(path.c_str(), 0755);
    return path;
}

}  // namespace vt::test
