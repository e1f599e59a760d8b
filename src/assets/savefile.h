// Reading and writing the player's own files so that no record is ever lost: a file the game cannot
// read is left alone for the whole run, a damaged file is kept under a name of its own before it is
// written over, a failed write never costs the previous file, and two games never share a folder's
// files.
#pragma once

#include <cstddef>
#include <string>

// Writes `size` bytes to a temporary file of its own beside `path` and renames it over `path`.
// Returns 0 on success; on any failure the old file is left as it was and a message goes to stderr.
// A link is written through to the file it names. A file held this run (below) is not written.
int replaceFile(const char *path, const char *bytes, size_t size);

enum class SaveRead { Missing, Read, Refused };
// Reads the save `path` whole, at most `limit` + 1 bytes (so a longer file shows as longer). Nothing
// there is Missing. Something there that is not a plain readable file (a folder, a FIFO, a device, a
// link to nothing or in a loop, a file this user may not read) is Refused: it is never opened for
// reading, it is held for the run, and the player is told.
SaveRead readSave(const char *path, std::string *bytes, size_t limit);
// 1 when something, readable or not, is at `path` (a link to nothing counts).
int saveThere(const char *path);

// Leaves `path` alone for the rest of the run: replaceFile refuses it. `why` is said once on stderr
// and the title's foot line says the records are not being saved.
void holdSave(const char *path, const std::string &why);
bool saveHeld(const char *path);
// The file at `path` was found damaged: before anything is written over it, it is kept under a free
// set-aside name (path.bad, path.bad.1, ...). Returns nothing; the keeping happens in replaceFile.
void keepBeforeReplacing(const char *path);
// Moves `path` to a free set-aside name at once; the name used, or "" when it could not be moved.
std::string setAside(const char *path);

// One game per save folder: takes the lock on the current folder. Returns 0 when this game has the
// folder (and clears the temporary files killed saves left there); 1 when another game has it, in
// which case nothing is saved this run and the player is told.
int lockSaveFolder();
bool savingOff();

// What the title shows at its foot while something is not being saved, in English and in Japanese:
// two lines (what, then why) parted by a '\n'; empty when every save is written.
const std::string &saveNoticeEnglish();
const std::string &saveNoticeJapanese();

// Forgets held and damaged files and lets go of the folder's lock (between tests).
void resetSaveGuards();
