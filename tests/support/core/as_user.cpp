/*
 * Forks a child that gives up root for the given user, runs the callback there and sends its
 * string back through a pipe. The first byte is the verdict, Y before the callback's text or N
 * before the error; the parent strips it and returns true or false accordingly.
 */
#include "core/as_user.h"

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

bool RunAsUser(uid_t uid, gid_t gid, const std::function<std::string()>& fn, std::string& result) {
  result.clear();
  if (::geteuid() != 0) {
    result = "not running as root";
    return false;
  }
  int fds[2];
  if (::pipe(fds) != 0) {
    result = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    result = std::string("fork: ") + std::strerror(errno);
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  // Groups go first and the uid last, because a process that has given up root may no longer
  // change its groups.
  if (child == 0) {
    ::close(fds[0]);
    // The first byte tells whether the child became the user.
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 || ::geteuid() != uid) {
      const std::string why = std::string("N") + std::strerror(errno);
      (void)!::write(fds[1], why.data(), why.size());
      ::_exit(1);
    }
    const std::string out = "Y" + fn();
    for (std::size_t at = 0; at < out.size();) {
      const ssize_t w = ::write(fds[1], out.data() + at, out.size() - at);
      if (w <= 0) break;
      at += static_cast<std::size_t>(w);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string got;
  char buf[4096];
  // Reads to the end of the pipe before waiting: a child whose output exceeds the pipe's capacity
  // blocks until someone reads.
  for (;;) {
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (got.empty() || got[0] != 'Y') {
    result = got.empty() ? "the child ended without a word" : "could not become the user: " + got.substr(1);
    return false;
  }
  result = got.substr(1);
  return true;
}

}  // namespace testsupport
