// File names and folders: paths written with "\" as the folder separator,
// names matched without regard to letter case within their folder, atomic
// whole-file saves, and the program's own folder and name.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace rt {

// Reads "\" as a folder separator ("C:\Suite\x.ini" -> "C:/Suite/x.ini") and
// folds repeated separators into one.
QString NormalizePath(const QString& path);

// The path of the existing file or folder `name` (which may hold folders of
// its own) inside `folder`, each part matched without regard to letter case;
// an exact match is preferred. Empty when there is none.
QString FindFileNoCase(const QString& folder, const QString& name);

// The normalised path with every part that does not exist as written
// replaced by an existing entry of another letter case, where one exists;
// parts that exist in no case are kept as written (so the result also
// names a file still to be created).
QString ResolvePathNoCase(const QString& path);

// Replaces the whole file at once: the bytes go to a temporary file in the
// same folder, which takes the file's name only once every byte of it is on
// the disk; then the folder is synced, so that the new name too survives a
// power cut. A failure (a full disk included) leaves the old file as it was
// and no temporary file, and raises RuntimeError 76 (folder missing), 70 (no
// permission: a file its user may not write included, though the folder
// would let it be replaced), 61 (disk full) or 75 (other failures of the
// disk), whose source is `path` and whose description gives the cause. A
// failure to sync the folder raises the same way, the new file already in
// place (a file system that cannot sync a folder is no failure).
//
// The temporary file is "." + the file's name + ".guardando." + the number
// of a slot (0 to 7: saves of one file running at once each take one), or
// six random letters when every slot is taken; each save holds an exclusive
// lock on its own while it writes it. One left behind by a save that never
// ended (the program killed, a power cut) is removed by the next save of the
// same file, under that same lock, so one another running save is writing
// is never removed, renamed or emptied. Where the file system gives no locks
// a left temporary stays (nothing tells it from a running save's), and the
// save takes a name no other save uses.
//
// A folder its user may write but not read (a drop folder) takes the save:
// its file system is synced in place of the folder.
void SaveFileAtomic(const QString& path, const QByteArray& bytes);

// Raises the RuntimeError of a file operation the system refused with errno
// `err`, numbered and described as SaveFileAtomic's failures are.
[[noreturn]] void RaiseFileError(int err, const QString& path);

// Removes every temporary file in `folder` that a save which never ended
// left there (one read of the folder), by the rule above: whatever its
// file, and whether or not that file is saved again. Nothing that fails here
// is raised.
void RemoveLeftoverTemporaries(const QString& folder);

// Tests: hook(path, folder) runs before each sync of a save (folder: the
// folder's sync, else the temporary file's); a result other than 0 is taken
// as the sync's failure with that errno. An empty hook removes it.
void SetSyncHookForTests(std::function<int(const QString& path, bool folder)> hook);
// Tests: the steps of a save at which another program's save or clean-up
// may act in between, as the system may hold a program up at any of them.
enum class SaveStep {
    TemporaryMade,  // a save made its temporary file, not yet locked
    LeftOpened,     // a clean-up opened a temporary to be tried, not yet locked
    LeftLocked,     // a clean-up locked a left temporary, not yet removed
};
// Tests: hook(step, temporary) runs at each of those steps. An empty hook
// removes it.
void SetStepHookForTests(std::function<void(SaveStep step, const QString& temporary)> hook);
// Tests: every lock a save asks for is refused with errno `err`, as on a
// file system that gives none (ENOLCK); 0 puts the system's answer back.
void SetLocksRefusedForTests(int err);

// The program folder, always ending in "/": the folder set by
// SetProgramFolder, else the folder named by the environment variable
// PLANTA_HOME when it is set and not empty, else the executable's folder.
QString ProgramFolder();
// Overrides the program folder (tests); an empty text removes the override.
void SetProgramFolder(const QString& folder);

// The executable's file name without folder and extension.
QString ProgramName();
void SetProgramName(const QString& name);  // override; empty removes it

}  // namespace rt
