// The set-up of the fuzz targets that need the plug-in registered with the host: a session in the
// process's temporary folder with the plug-in's implementations and resource file registered, as
// the host registers a loaded plug-in, and, for the targets that reach the image viewer's cache,
// a logged-in session against a loopback port on which nothing listens (nothing is fetched).
#pragma once

#include <string>

namespace qv::fuzz {

// Sets the file root to the temporary folder, starts a session and registers the plug-in linked
// into the target with the resource file QV_PLUGIN_RESOURCES; an error stops the target.
void StartSessionWithPlugIn();

// Logs the session in as "demo" on http://127.0.0.1:<a closed port>/ with the download cache in
// <temporary folder>/projects/127.0.0.1, and makes the image viewer's cache folder; answers it.
std::string LogInToClosedServer();

}  // namespace qv::fuzz
