/*
 * Runs a Python SMTP server as a child process and hands its results to the tests as files. The
 * constructor writes the script into the folder, spawns the interpreter and waits for the port
 * file; the script saves each accepted message under the same folder, where mail() and has() look
 * it up without contacting the process. File names are joined to the folder string directly, so it
 * has to end in a slash.
 */
#include "smtpsink.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/sys.h"
#include "support/testsupport.h"

extern char** environ;

namespace vt::test {

namespace {

// The sink itself (see smtpsink.h).
const char* kSinkScript = R"PY(
import asyncio, email, email.policy, os, sys
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword
folder, portfile, mode = sys.argv[1], sys.argv[2], sys.argv[3]
count = 0
class Handler:
    async def handle_DATA(self, server, session, envelope):
        global count
        count += 1
        d = os.path.join(folder, 'mail%d' % count)
        os.makedirs(d)
        with open(os.path.join(d, 'envelope.txt'), 'w') as f:
            f.write('\n'.join([envelope.mail_from] + list(envelope.rcpt_tos)) + '\n')
        msg = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        with open(os.path.join(d, 'to.txt'), 'w') as f: f.write(str(msg['To']))
        with open(os.path.join(d, 'subject.txt'), 'w') as f: f.write(str(msg['Subject']))
        for part in msg.iter_parts():
            name = part.get_filename()
            if name is None:
                with open(os.path.join(d, 'body.txt'), 'w') as f: f.write(part.get_content().replace('\r\n', '\n'))
            else:
                with open(os.path.join(d, name), 'wb') as f: f.write(part.get_payload(decode=True))
        if session.authenticated:
            with open(os.path.join(d, 'auth.txt'), 'w') as f: f.write(str(session.auth_data.login, 'utf-8'))
        return '250 Message accepted'
def check(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == b'timetable' and auth_data.password == b's3cret'
    return AuthResult(success=ok, auth_data=auth_data)
async def main():
    loop = asyncio.get_running_loop()
    factory = lambda: SMTP(Handler(), authenticator=check, auth_require_tls=False, auth_required=(mode == 'auth'))
    server = await loop.create_server(factory, '127.0.0.1', 0)
    with open(portfile + '.tmp', 'w') as f: f.write(str(server.sockets[0].getsockname()[1]))
    os.rename(portfile + '.tmp', portfile)
    await server.serve_forever()
asyncio.run(main())
)PY";

}  // namespace

SmtpSink::SmtpSink(const std::string& folder, const std::string& mode) : folder_(folder)
{
    writeFile(folder + "sink.py", kSinkScript);
    // The folder must not hold a port file from an earlier run, or the wait below ends at once and
    // the old number is read.
    const std::string portFile = folder + "port";
    std::vector<std::string> args = {"/usr/bin/python3", folder + "sink.py", folder, portFile, mode};
    std::vector<char*> argv;
    // The pointers refer to the strings in args, so args has to stay unchanged until the spawn has
    // returned.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, (folder + "sink.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // On failure pid_ becomes -1, which skips both the wait below and the kill in the destructor;
    // kill(-1) would signal every process the user may signal.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Waits at most 200 x 50 ms = 10 s. The script renames a finished temporary file to this name,
    // so once the file exists its number is complete.
    for (int i = 0; i < 200 && pid_ > 0 && !vt::sys::fileExists(portFile); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Without a port file port_ stays 0, which is how a test can tell that the server did not
    // start.
    if (vt::sys::fileExists(portFile)) port_ = std::stoi(readFile(portFile));
}

SmtpSink::~SmtpSink()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        // Reaps the child, which would otherwise stay a zombie until the test program ends.
        waitpid(pid_, nullptr, 0);
    }
}

std::string SmtpSink::mail(int n, const std::string& file) const
{
    return readFile(folder_ + "mail" + std::to_string(n) + "/" + file);
}

// The script creates the folder before its files and answers 250 after the last one, so the files
// are complete once the client has its reply.
bool SmtpSink::has(int n) const { return vt::sys::folderExists(folder_ + "mail" + std::to_string(n)); }

}  // namespace vt::test
