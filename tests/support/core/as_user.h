#pragma once
// Runs a piece of a test as another user: tests and CI run as root, to whom
// every file is writable, so a test of what a user without write access sees
// forks a child that drops to that user first. Standard library and POSIX.
#include <functional>
#include <string>
#include <sys/types.h>

namespace testsupport {

// The unprivileged account most systems have ("nobody").
inline constexpr uid_t kNobodyUid = 65534;
inline constexpr gid_t kNobodyGid = 65534;

// Runs fn in a child process that has left every supplementary group and
// taken gid and uid; result gets what fn returned. False (result says why)
// when this process is not root or the child could not become that user:
// the caller skips its test then.
bool RunAsUser(uid_t uid, gid_t gid, const std::function<std::string()>& fn, std::string& result);

}  // namespace testsupport
