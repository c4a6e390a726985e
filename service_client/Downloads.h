// File downloads into the local cache: one libcurl transfer per file.
//
// DownloadUrlToFile fetches a URL into a file. A target that exists and is neither ".xml" nor
// ".indd" is reused without a connection; everything else is fetched into a temporary file next
// to the target ("<target>.download-XXXXXX") and renamed over it only when the server answered
// with status 200 and a whole, non-empty body, so a failed download (a redirect or any other
// status among them) never destroys a good cached copy. Only http and
// https URLs are fetched; the server's certificate is checked as the SOAP client checks it. Every
// transfer is bounded in size and time (downloads::Limits).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HostTypes.h"
#include "PMString.h"
#include "document_helpers/ServerFileNames.h"

// True when the target now holds the download, or holds an earlier one that is reused.
bool16 DownloadUrlToFile(const PMString& url, const PMString& targetPath);

// The transfer's write callback: gathers the bytes in the sink's buffer, writing it to the sink's
// open file descriptor whenever it is full, and answers the number of items taken; a failed write,
// or a body that would grow beyond the sink's size limit, ends the transfer with an error. The
// transfer hands its body over in pieces of at most 16 KB: gathered, they reach the file in a few
// large writes instead of one system call per piece. FlushDownloadData writes what is left.
std::size_t WriteDownloadData(void* data, std::size_t size, std::size_t count, void* sink);

// Fetches the master documents (MasterFilename) and the pictures (HighResSrc with useHighRes, else
// LowResSrc) that a downloaded XML names into the XML's own folder, through the server's print
// cache handler under url: each to its place there (downloads::ReferencedFilePlace), so that
// every distinct name has a file of its own; a second name for one place is not fetched. What to
// fetch is decided by the XML's folder alone: a picture whose place holds a file is not fetched
// again, a picture named by a path of a machine (downloads::IsPathOfAMachine) is never fetched,
// and nothing that could run as a script or program is fetched. The files fetched for one XML are
// bounded in total (downloads::ReferencedFilesBound): a file that would pass the bound is not
// kept, and the ones after it are fetched while they fit. Their transfers are bounded in time
// together (downloads::PublishDownloadSeconds). The XML is scanned as UTF-8 bytes in chunks, so
// memory stays flat whatever its size. What was not fetched, and every name whose place is
// another name's, is kept for the run that publishes the XML (downloads::FilesNotFetched).
void DownloadReferencedFiles(const PMString& xmlPath, const PMString& url, bool16 useHighRes);

// A file an XML names that DownloadReferencedFiles did not fetch, and why.
struct FileNotFetched {
  PMString name;
  PMString reason;
  // "File not downloaded (<reason>): <name>", as the publishing run reports it.
  PMString Message() const;
};

namespace downloads {

// The bounds of one transfer.
struct Limits {
  std::int64_t maxBytes;          // a larger body ends the transfer
  std::int64_t minBytesPerWindow;  // fewer bytes than this within one window end it
  long windowSeconds;             // length of the low-speed window
  long totalSeconds;              // no transfer runs longer, whatever its speed
  long connectSeconds;            // time to connect
};

// 2 GiB - 1 bytes (the largest file the service can take back as an upload); below 1 KiB/s over
// a window of 60 s (64 KiB per window: a trickle, even in bursts, ends within two windows); one
// hour in all (a transfer blocks the host's user interface); 30 s to connect.
Limits DefaultLimits();
// The limits of every later download; answers the ones in force before. Tests shorten them.
Limits SetLimits(const Limits& limits);

// Where WriteDownloadData puts a body: `written` counts the bytes taken (in the buffer or in the
// file), `buffered` those of them still in the buffer; a buffer of `bufferBytes` is made on the
// first write.
struct Sink {
  int descriptor = -1;
  std::int64_t written = 0;
  std::int64_t maxBytes = 0;
  bool tooLarge = false;
  bool failed = false;  // a write to the file failed
  std::size_t bufferBytes = 256 << 10;
  std::unique_ptr<char[]> buffer;
  std::size_t buffered = 0;
};

// Writes what the sink's buffer still holds to its file; false when a write failed now or before.
bool FlushDownloadData(Sink& sink);

// The bound in bytes of all the files one XML names together: config.ini's "MaxDownloadMB" in
// mebibytes (whole, at least 1), else 10 GiB. Each file is bounded by Limits::maxBytes as well.
std::int64_t ReferencedFilesBound();
constexpr std::int64_t kDefaultReferencedFilesMB = 10240;

// The bound in seconds of the transfers of all the files one XML names together: config.ini's
// "MaxDownloadSeconds" (whole, at least 1), else one hour, the bound of one transfer. Each transfer
// gets what is left of it; a file it cuts, and every file after it, is not fetched.
std::int64_t PublishDownloadSeconds();
constexpr std::int64_t kDefaultPublishDownloadSeconds = 3600;

// The files the last DownloadReferencedFiles of the XML at xmlPath did not fetch, in the order the
// XML names them; none when it fetched them all or never read that XML. The last few XMLs are
// remembered.
std::vector<FileNotFetched> FilesNotFetched(const PMString& xmlPath);

// Makes each level below the existing folder in turn, and answers the path of the last (the
// folder itself for no level); "" when a level cannot be made or leads, through a symbolic link,
// out of the folder as it resolves. made, when given, receives the paths of the folders it made,
// outermost first.
PMString MakeFoldersInside(const PMString& folder, const std::vector<PMString>& levels,
                           std::vector<std::string>* made = nullptr);

// A file name that could run as a script of the host or of the system, or as a program (by its
// extension, ignoring case and trailing dots and blanks): such media, thumbnails and flags are
// never downloaded.
bool IsExecutableFileName(const PMString& name);
// A file name of a kind the publishing run and the renders read from the files an XML names (by
// its extension, ignoring case and trailing dots and blanks): a picture (JPEG, PNG, GIF, TIFF,
// BMP, PSD, EPS, AI, PDF, SVG, WMF, EMF, PICT, DCS, JPEG 2000, WebP), a master or other layout
// document (".indd", ".indt", ".idml") or XML. A name without an extension claims no kind and is
// read by its bytes. Only these are fetched for an XML.
bool IsKindAPublishingRunReads(const PMString& name);

// The image kinds a file name claims by its extension (ignoring case): "jpg" and "jpeg", "png",
// "gif", "tif" and "tiff", "bmp". KindOfImageBytes names the kind the first bytes of a file start
// with ("jpg", "png", "gif", "tif", "bmp"; "" for none of them); ClaimedImageKind the kind of the
// name's extension in the same words ("" for an extension that claims none of them).
std::string KindOfImageBytes(const unsigned char* bytes, std::size_t size);
std::string ClaimedImageKind(const PMString& name);
// False when the file's name claims an image kind its bytes do not have (an HTML page or an empty
// file named ".png", a JPEG named ".gif"), or when such a file cannot be read; true for a name that
// claims no image kind.
bool HoldsImageOfItsKind(const PMString& path);

// An item id as a cache folder name: lower case, every "{" and "}" removed.
PMString NormalizeCacheId(const PMString& id);

// A reply's URL made ready for a download: white space stripped at both ends, blanks as "%20".
PMString PrepareUrl(const PMString& reply);

// Calls found(value) for each value of name="..." in the file, in order: the text after the key
// up to the next quotation mark (or to the end of the file). The next key is looked for right
// after the previous key. The file is read in chunks of chunkBytes; a value longer than
// maxValueBytes is skipped. False when the file cannot be read.
// The values are handed over as their UTF-8 bytes.
bool ScanAttributeValues(const PMString& path, const std::string& name,
                         const std::function<void(const std::string&)>& found, std::size_t chunkBytes = 1 << 16,
                         std::size_t maxValueBytes = 4096);

}  // namespace downloads
