#pragma once
// The program folder: the folder of the executable when it holds Kormanet.ini and
// is writable (the build tree, a portable copy); otherwise the per-user data
// folder, filled on first start from the installed defaults. Tests set it.
#include <QString>
#include <string>

namespace App {
// The program folder, without a trailing separator.
QString Path();
std::string PathBytes();  // the same, as local 8-bit bytes
void SetPath(const QString& folder);
// The rule behind Path(): exeDir when it holds Kormanet.ini and its owner may write
// to it; otherwise dataDir, created when missing and given a copy of each installed
// default file (from exeDir or exeDir/../share/kormanet) that it lacks.
QString ResolvePath(const QString& exeDir, const QString& dataDir);
// The folder and a file name joined with one separator.
QString Join(const QString& folder, const QString& name);
// Finds name inside folder without regard to case; returns the full path of the
// existing file, or folder/name when none matches.
QString FindFileNoCase(const QString& folder, const QString& name);

// Version texts: "major.minor" followed by the revision (1.0.0 reads "1.00").
QString VersionText();

// Single running copy: a lock file "Kormanet.lock" in the runtime folder
// ($XDG_RUNTIME_DIR, else the temporary folder). True when this process now holds
// it (also when it held it already); false when another running copy holds it.
// A lock left by a copy that no longer runs is taken over.
bool AcquireInstanceLock();
void ReleaseInstanceLock();
// Tests: the folder of the lock file (empty: the runtime folder).
void SetLockFolder(const QString& folder);
}  // namespace App
