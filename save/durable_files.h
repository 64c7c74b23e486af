#pragma once
// Filesystem steps that must survive a power cut: a folder made, a file renamed or copied is only
// on disk once the folder that names it has been synced.
#include <string>

namespace game::durable {

// Makes the folder and any missing parents, syncing each new folder's parent. False (errno set)
// when a folder cannot be made.
bool makeFolders(const std::string& path);
// Syncs a folder's list of names (after a rename or a new file in it).
bool syncFolder(const std::string& path);
// Copies a file byte for byte to a new name (never over an existing file), syncs the copy and
// its folder. False, with nothing left behind, when the copy cannot be made whole.
bool copyFile(const std::string& from, const std::string& to);
// Whether a new file can be made in the folder (a read-only mount, permissions, an immutable
// folder all say no): tried for real, and taken away again.
bool folderTakesNewFiles(const std::string& folder);

}  // namespace game::durable
