// The names of files the server names: which of them are plain names, which are paths of a
// machine, and where a file a downloaded XML names is kept. Plain text rules: they read no file
// and make no connection, so that the page builder's named files and the downloads read names
// alike.
#pragma once

#include "PMString.h"

namespace downloads {

// A name that is a path of this or of another machine: rooted ("/..." or "\..."), with a drive
// letter ("D:\...") or on a network path ("\\server\...").
bool IsPathOfAMachine(const PMString& name);

// Where a file a downloaded XML names is kept, relative to the XML's folder, "/" between levels: a
// relative name whose levels (split at "/" and "\") are all plain (IsSafePathComponent) keeps
// them ("pictures/chair.png"); any other name (a path of a machine, or one with a level "", "."
// or "..") is kept by its file name alone ("D:\images\a.tif" gives "a.tif"). "" when that file
// name is not plain ("masters/", ".", "a/..").
PMString ReferencedFilePlace(const PMString& name);

// One component of a cache path that comes from the server or from an item id: not empty, not "."
// or "..", and without "/", "\", ":", NUL or control characters.
bool IsSafePathComponent(const PMString& component);

}  // namespace downloads
