// File downloads into the local cache: one libcurl transfer per file.
//
// DownloadUrlToFile fetches a URL into a file. A target that exists and is neither ".xml" nor
// ".indd" is reused without a connection; everything else is fetched into a temporary file next
// to the target and renamed over it only when the transfer succeeded with a non-empty body, so a
// failed download never destroys a good cached copy. Only http and https URLs are fetched; the
// server's certificate is checked as the SOAP client checks it.
#pragma once

#include <cstddef>

#include "HostTypes.h"
#include "PMString.h"

// True when the target now holds the download, or holds an earlier one that is reused.
bool16 DownloadUrlToFile(const PMString& url, const PMString& targetPath);

// The transfer's write callback: writes the bytes to the open file (a std::FILE*) and answers the
// number of items written; a short write ends the transfer with an error.
std::size_t WriteDownloadData(void* data, std::size_t size, std::size_t count, void* file);

// Fetches the master documents (MasterFilename) and the pictures (HighResSrc with useHighRes, else
// LowResSrc) that a downloaded XML names into the XML's own folder, through the server's print
// cache handler under url. Pictures that exist locally, on a volume or network path, or already in
// the folder are not fetched. Only image and master files are fetched. Reports nothing.
void DownloadReferencedFiles(const PMString& xmlPath, const PMString& url, bool16 useHighRes);

namespace downloads {

// One component of a cache path that comes from the server or from an item id: not empty, not "."
// or "..", and without "/", "\", ":", NUL or control characters.
bool IsSafePathComponent(const PMString& component);

// An item id as a cache folder name: lower case, every "{" and "}" removed.
PMString NormalizeCacheId(const PMString& id);

// A reply's URL made ready for a download: white space stripped at both ends, blanks as "%20".
PMString PrepareUrl(const PMString& reply);

}  // namespace downloads
