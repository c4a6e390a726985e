#include "service_client/Downloads.h"

#include <curl/curl.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "FileUtils.h"
#include "IDFile.h"
#include "service_client/ServiceClientEnvironment.h"

namespace {

const char kPrintCacheHandler[] = "quillworks/handlers/PrintCacheHandler.ashx?fileName=";
const char kTemporaryMark[] = ".download-";
constexpr std::size_t kTemporarySuffixLength = 6;  // the XXXXXX of mkstemp
// A temporary name keeps at most this many bytes of the target's name, so that it stays within the
// file system's 255-byte name limit.
constexpr std::size_t kTemporaryNameStem = 200;
// libcurl's largest receive buffer: fewer reads from the socket.
constexpr long kReceiveBufferBytes = 512 * 1024;

downloads::Limits gLimits = downloads::DefaultLimits();

struct CurlCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// The real path of an existing folder, without a trailing separator; "" when it cannot be resolved.
std::string ResolvedFolder(const IDFile& folder) {
  char* resolved = realpath(folder.GetSysPath().c_str(), nullptr);
  if (!resolved) return std::string();
  std::string path = resolved;
  std::free(resolved);
  return path;
}

bool LiesInside(const std::string& path, const std::string& root) {
  if (root.empty() || path.compare(0, root.size(), root) != 0) return false;
  return path.size() == root.size() || path[root.size()] == '/' || root == "/";
}

// An http or https URL, the scheme in any case.
bool IsHttpUrl(const std::string& url) {
  const auto startsWith = [&url](const char* scheme) {
    for (std::size_t i = 0; scheme[i]; ++i) {
      if (i >= url.size()) return false;
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

bool EndsWithIgnoringCase(const std::u16string& text, const char* suffix) {
  const std::size_t length = std::strlen(suffix);
  if (text.size() < length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    char16_t unit = text[text.size() - length + i];
    if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
    if (unit != static_cast<char16_t>(suffix[i])) return false;
  }
  return true;
}

// Files fetched once and then reused are everything but XML and master documents (".xml" alone,
// the file of an empty id, is XML too).
bool IsRefetched(const PMString& path) {
  const std::u16string name = FileUtils::GetFileName(path).GetUTF16();
  return EndsWithIgnoringCase(name, ".xml") || EndsWithIgnoringCase(name, ".indd");
}

// Every byte outside the unreserved characters as "%XX", so that "&", "#", "?" and the like in a
// file name cannot change the request.
std::string PercentEncode(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 0xF];
    }
  }
  return out;
}

// The start of the temporary names of one target: its name (cut at a character boundary when
// long) followed by ".download-".
std::string TemporaryPrefix(const std::string& targetName) {
  std::size_t length = targetName.size();
  if (length > kTemporaryNameStem) {
    length = kTemporaryNameStem;
    while (length > 0 && (static_cast<unsigned char>(targetName[length]) & 0xC0) == 0x80) --length;
  }
  return targetName.substr(0, length) + kTemporaryMark;
}

// Removes the temporary files that earlier downloads of the same target left behind when they
// were killed. A running download holds an exclusive lock on its temporary file until it is gone,
// so a file whose lock can be taken belongs to no live download, in this process or another.
void RemoveStaleTemporaries(const std::string& folder, const std::string& prefix) {
  DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
  if (!directory) return;
  const int folderDescriptor = dirfd(directory);
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + kTemporarySuffixLength || name.compare(0, prefix.size(), prefix) != 0)
      continue;
    const int descriptor = openat(folderDescriptor, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) continue;
    struct stat status;
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && flock(descriptor, LOCK_EX | LOCK_NB) == 0)
      unlinkat(folderDescriptor, name.c_str(), 0);
    close(descriptor);
  }
  closedir(directory);
}

// Makes the locked temporary file of a download beside the target; answers its path, or "".
std::string MakeTemporary(const std::string& folder, const std::string& prefix, int& descriptor) {
  std::string path = folder + prefix + std::string(kTemporarySuffixLength, 'X');
  descriptor = mkstemp(path.data());
  if (descriptor < 0) return std::string();
  // Between mkstemp and the lock another process may have taken the file for stale and removed
  // it; then the path no longer names this file and the download is given up.
  struct stat opened, named;
  if (flock(descriptor, LOCK_EX) != 0 || fstat(descriptor, &opened) != 0 || stat(path.c_str(), &named) != 0 ||
      opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
    close(descriptor);
    descriptor = -1;
    return std::string();
  }
  return path;
}

// The low-speed rule, checked by libcurl's progress callback (called at least once a second, also
// while nothing arrives): every window must bring its minimum of bytes. A trickle that sends a
// burst now and then cannot pass, because the bytes of each window count, not a momentary speed.
struct SpeedWindow {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  curl_off_t startBytes = 0;
  curl_off_t minimum = 0;
  std::chrono::seconds length{0};
};

int CheckSpeed(void* data, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
  SpeedWindow& window = *static_cast<SpeedWindow*>(data);
  const auto now = std::chrono::steady_clock::now();
  if (now - window.start < window.length) return 0;
  if (received - window.startBytes < window.minimum) return 1;  // ends the transfer
  window.start = now;
  window.startBytes = received;
  return 0;
}

}  // namespace

namespace {

// Writes all the bytes to the descriptor, again after an interrupted or short write.
bool WriteAll(int descriptor, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(descriptor, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::size_t WriteDownloadData(void* data, std::size_t size, std::size_t count, void* sink) {
  downloads::Sink& target = *static_cast<downloads::Sink*>(sink);
  const std::size_t bytes = size * count;
  if (static_cast<std::uint64_t>(bytes) > static_cast<std::uint64_t>(target.maxBytes - target.written)) {
    target.tooLarge = true;
    return 0;
  }
  if (target.failed) return 0;
  const char* next = static_cast<const char*>(data);
  if (!target.buffer && target.bufferBytes > 0) target.buffer.reset(new (std::nothrow) char[target.bufferBytes]);
  if (!target.buffer || bytes >= target.bufferBytes) {
    // No buffer, or a piece that would fill it alone: what is buffered goes first, then the piece.
    if (!downloads::FlushDownloadData(target) || !WriteAll(target.descriptor, next, bytes)) {
      target.failed = true;
      return 0;  // ends the transfer: the file cannot take the body
    }
    target.written += static_cast<std::int64_t>(bytes);
    return count;
  }
  std::size_t left = bytes;
  while (left > 0) {
    const std::size_t room = target.bufferBytes - target.buffered;
    const std::size_t piece = left < room ? left : room;
    std::memcpy(target.buffer.get() + target.buffered, next, piece);
    target.buffered += piece;
    next += piece;
    left -= piece;
    if (target.buffered == target.bufferBytes && !downloads::FlushDownloadData(target)) {
      target.failed = true;
      return 0;
    }
  }
  target.written += static_cast<std::int64_t>(bytes);
  return count;
}

bool downloads::FlushDownloadData(Sink& sink) {
  if (sink.failed) return false;
  if (sink.buffered == 0) return true;
  if (!WriteAll(sink.descriptor, sink.buffer.get(), sink.buffered)) {
    sink.failed = true;
    return false;
  }
  sink.buffered = 0;
  return true;
}

namespace {

// What one fetch did: whether it reused a cached file, the bytes it wrote, and whether the body
// was refused for its size.
struct FetchOutcome {
  bool reused = false;
  std::int64_t written = 0;
  bool tooLarge = false;
  long status = 0;        // the HTTP status of the answer; 0 when none came
  bool timedOut = false;  // the transfer ran out of its time
};

// DownloadUrlToFile with bounds of its own on the body's bytes and on the transfer's time (at most
// the transfer limit's).
bool Fetch(const PMString& url, const PMString& targetPath, std::int64_t maxBytes, std::chrono::milliseconds maxTime,
           FetchOutcome& outcome) {
  std::unique_ptr<CURL, CurlCleanup> handle(curl_easy_init());
  if (!handle) return false;
  const IDFile target(targetPath);
  if (FileUtils::DoesFileExist(target) && !IsRefetched(targetPath)) {
    outcome.reused = true;
    return true;
  }

  const std::string address = url.GetUTF8String();
  if (!IsHttpUrl(address)) return false;

  // The body goes to a temporary file beside the target; only a complete, non-empty download
  // replaces what the target held. Temporaries of killed downloads of this target go first.
  const std::string targetBytes = target.GetSysPath();
  const std::string folder = FileUtils::GetPathOnly(targetPath, kTrue).GetUTF8String();
  const std::string prefix = TemporaryPrefix(FileUtils::GetFileName(targetPath).GetUTF8String());
  RemoveStaleTemporaries(folder, prefix);
  int descriptor = -1;
  const std::string temporary = MakeTemporary(folder, prefix, descriptor);
  if (temporary.empty()) return false;

  std::string caFile;
  if (ServiceClientEnvironment* environment = GetServiceClientEnvironment())
    caFile = environment->GetCAFile().GetUTF8String();

  const downloads::Limits limits = gLimits;
  downloads::Sink sink;
  sink.descriptor = descriptor;
  sink.maxBytes = maxBytes;
  SpeedWindow window;
  window.minimum = limits.minBytesPerWindow;
  window.length = std::chrono::seconds(limits.windowSeconds);

  CURL* curl = handle.get();
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteDownloadData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
  const std::chrono::milliseconds transferTime = std::min<std::chrono::milliseconds>(
      maxTime, std::chrono::seconds(limits.totalSeconds));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(transferTime.count() < 1 ? 1 : transferTime.count()));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CheckSpeed);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &window);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // A body the server sent encoded (gzip, deflate) is decoded before it reaches the file, so that
  // the file holds what it is named for; one of an encoding that cannot be decoded fails the
  // transfer, and nothing of it is kept. The size bound counts the decoded bytes.
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");

  const CURLcode result = curl_easy_perform(curl);
  // Only a 200 answer carries the file: a redirect's or any other status's body (a page saying the
  // file has moved) is no copy of it, and never replaces a cached one.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.status);
  handle.reset();
  const bool flushed = downloads::FlushDownloadData(sink);
  const bool good = result == CURLE_OK && outcome.status == 200 && flushed && !sink.tooLarge && sink.written > 0;
  // Renamed or removed while the lock is still held, so that no other download takes this file for
  // a stale one in between.
  const bool renamed = good && std::rename(temporary.c_str(), targetBytes.c_str()) == 0;
  if (!renamed) unlink(temporary.c_str());
  const bool closed = close(descriptor) == 0;
  outcome.tooLarge = sink.tooLarge || result == CURLE_FILESIZE_EXCEEDED;
  outcome.timedOut = result == CURLE_OPERATION_TIMEDOUT;
  if (renamed) outcome.written = sink.written;
  return renamed && closed;
}

const char kNotAPlainName[] = "not a plain file name";
const char kNotReadByARun[] =
    "not a kind of file a publishing run reads (pictures, master and layout documents, XML)";
const char kTransferFailed[] = "the transfer failed";

// The files each recent XML's scan did not fetch, the newest last.
constexpr std::size_t kRememberedScans = 32;
std::vector<std::pair<std::string, std::vector<FileNotFetched>>> gNotFetched;

void RememberNotFetched(const PMString& xmlPath, std::vector<FileNotFetched> files) {
  const std::string key = xmlPath.GetUTF8String();
  for (auto i = gNotFetched.begin(); i != gNotFetched.end(); ++i) {
    if (i->first == key) {
      gNotFetched.erase(i);
      break;
    }
  }
  if (files.empty()) return;
  if (gNotFetched.size() >= kRememberedScans) gNotFetched.erase(gNotFetched.begin());
  gNotFetched.emplace_back(key, std::move(files));
}

}  // namespace

bool16 DownloadUrlToFile(const PMString& url, const PMString& targetPath) {
  FetchOutcome outcome;
  return Fetch(url, targetPath, gLimits.maxBytes, std::chrono::seconds(gLimits.totalSeconds), outcome) ? kTrue : kFalse;
}

PMString FileNotFetched::Message() const {
  PMString message("File not downloaded (");
  message.Append(reason);
  message.Append(PMString("): "));
  message.Append(name);
  message.SetTranslatable(kFalse);
  return message;
}

void DownloadReferencedFiles(const PMString& xmlPath, const PMString& url, bool16 useHighRes) {
  const PMString folder = FileUtils::GetPathOnly(xmlPath, kTrue);
  struct stat xmlStatus;
  const bool haveXml = stat(IDFile(xmlPath).GetSysPath().c_str(), &xmlStatus) == 0;
  const std::int64_t bound = downloads::ReferencedFilesBound();
  std::int64_t left = bound;
  PMString overBound("over the download limit of ");
  overBound.AppendNumber(static_cast<int32>(bound >> 20));
  overBound.Append(PMString(" MB for the files of one publish file"));
  // The files are fetched one after the other within one time bound together: each transfer gets
  // what is left of it, and once nothing is left the files after it are not fetched.
  const auto started = std::chrono::steady_clock::now();
  const std::chrono::seconds timeBound(downloads::PublishDownloadSeconds());
  PMString overTime("over the time limit of ");
  overTime.AppendNumber(static_cast<int32>(timeBound.count()));
  overTime.Append(PMString(" s for the downloads of one publish file"));
  std::vector<FileNotFetched> notFetched;
  // A file named again (one master for many documents) is fetched, or refused, once.
  std::set<std::string> named;
  // Each local file and the name it was first given for: a second name for it is a clash.
  std::map<std::string, std::string> places;
  // Pictures named by a path of this or another machine: never fetched, but their file names must
  // not be the local files of other names.
  std::vector<std::pair<PMString, std::string>> elsewhere;

  const auto refuse = [&notFetched](const PMString& name, const PMString& reason) {
    notFetched.push_back({name, reason});
  };
  const auto clash = [](const std::string& other) {
    PMString reason("it would be the same local file as ");
    reason.Append(PMString(other));
    return reason;
  };

  auto fetch = [&](const std::string& bytes, bool picture) {
    if (!named.insert(bytes).second) return;
    const PMString value(bytes);
    const PMString place = downloads::ReferencedFilePlace(value);
    if (place.IsEmpty()) return refuse(value, PMString(kNotAPlainName));
    const std::string placeText = place.GetUTF8String();
    std::vector<PMString> levels;
    for (std::size_t begin = 0, slash; (slash = placeText.find('/', begin)) != std::string::npos; begin = slash + 1)
      levels.push_back(PMString(placeText.substr(begin, slash - begin)));
    // A file inside a folder that runs as a whole (a program bundle "r.app/Contents/MacOS/r", a
    // script bundle) is part of something that could run, whatever its own name.
    if (!downloads::IsKindAPublishingRunReads(FileUtils::GetFileName(place)) ||
        std::any_of(levels.begin(), levels.end(), downloads::IsExecutableFileName))
      return refuse(value, PMString(kNotReadByARun));
    if (picture && downloads::IsPathOfAMachine(value)) {
      elsewhere.emplace_back(value, placeText);  // used where it is, never fetched
      return;
    }
    const auto claimed = places.emplace(placeText, bytes);
    if (!claimed.second && claimed.first->second != bytes) return refuse(value, clash(claimed.first->second));

    // The folders of the name are made in the XML's folder, and never lead out of it.
    // Folders made for a file that is then not fetched go again, innermost first (a folder that
    // holds anything stays).
    std::vector<std::string> made;
    struct RemoveUnused {
      std::vector<std::string>& folders;
      bool keep = false;
      ~RemoveUnused() {
        if (!keep)
          for (auto i = folders.rbegin(); i != folders.rend(); ++i) rmdir(i->c_str());
      }
    } unused{made};
    PMString target = downloads::MakeFoldersInside(folder, levels, &made);
    if (target.IsEmpty()) return refuse(value, PMString("its folder cannot be made in the folder of the publish file"));
    IDFile targetFile(target);
    FileUtils::AppendPath(&targetFile, FileUtils::GetFileName(place));
    struct stat targetStatus;
    if (stat(targetFile.GetSysPath().c_str(), &targetStatus) == 0 && haveXml && targetStatus.st_dev == xmlStatus.st_dev &&
        targetStatus.st_ino == xmlStatus.st_ino)
      return refuse(value, PMString("it would replace the publish file"));
    if (FileUtils::IsDirectory(targetFile)) return refuse(value, PMString("a folder stands in its place"));
    if (picture && FileUtils::DoesFileExist(targetFile)) return;  // pictures are fetched once
    target = FileUtils::SysFileToPMString(targetFile);
    // A file that would pass what is left of the bound is refused as it arrives, and not kept.
    const std::int64_t cap = left < gLimits.maxBytes ? left : gLimits.maxBytes;
    FetchOutcome outcome;
    if (left <= 0) return refuse(value, overBound);
    const auto timeLeft = std::chrono::duration_cast<std::chrono::milliseconds>(
        timeBound - (std::chrono::steady_clock::now() - started));
    if (timeLeft.count() <= 0) return refuse(value, overTime);
    const bool timeCapped = timeLeft < std::chrono::seconds(gLimits.totalSeconds);
    const PMString address = url + PMString(kPrintCacheHandler) + PMString(PercentEncode(bytes));
    if (!Fetch(address, target, cap, timeLeft, outcome)) {
      if (outcome.tooLarge && cap < gLimits.maxBytes) return refuse(value, overBound);
      if (outcome.timedOut && timeCapped) return refuse(value, overTime);
      if (outcome.status != 0 && outcome.status != 200) {
        PMString reason("the server answered with HTTP status ");
        reason.AppendNumber(static_cast<int32>(outcome.status));
        return refuse(value, reason);
      }
      return refuse(value, PMString(kTransferFailed));
    }
    unused.keep = true;
    left -= outcome.written;
  };

  // Masters first, then pictures, as two passes over the file.
  downloads::ScanAttributeValues(xmlPath, "MasterFilename", [&](const std::string& value) {
    if (!value.empty()) fetch(value, false);
  });
  downloads::ScanAttributeValues(xmlPath, useHighRes ? "HighResSrc" : "LowResSrc", [&](const std::string& bytes) {
    if (!bytes.empty()) fetch(bytes, true);
  });
  for (const auto& [value, place] : elsewhere) {
    const auto other = places.find(place);
    if (other != places.end()) refuse(value, clash(other->second));
  }
  RememberNotFetched(xmlPath, std::move(notFetched));
}

namespace downloads {

Limits DefaultLimits() {
  Limits limits;
  limits.maxBytes = 0x7FFFFFFF;
  limits.windowSeconds = 60;
  limits.minBytesPerWindow = 1024 * limits.windowSeconds;
  limits.totalSeconds = 3600;
  limits.connectSeconds = 30;
  return limits;
}

Limits SetLimits(const Limits& limits) {
  const Limits previous = gLimits;
  gLimits = limits;
  return previous;
}

std::int64_t ReferencedFilesBound() {
  ServiceClientEnvironment* environment = GetServiceClientEnvironment();
  const std::int64_t megabytes =
      environment ? PositiveSetting(environment->GetMaxDownloadMB(), kDefaultReferencedFilesMB) : kDefaultReferencedFilesMB;
  return megabytes << 20;
}

std::int64_t PublishDownloadSeconds() {
  ServiceClientEnvironment* environment = GetServiceClientEnvironment();
  return environment ? PositiveSetting(environment->GetMaxDownloadSeconds(), kDefaultPublishDownloadSeconds)
                     : kDefaultPublishDownloadSeconds;
}

std::vector<FileNotFetched> FilesNotFetched(const PMString& xmlPath) {
  const std::string key = xmlPath.GetUTF8String();
  for (const auto& scan : gNotFetched)
    if (scan.first == key) return scan.second;
  return {};
}

bool ScanAttributeValues(const PMString& path, const std::string& name,
                         const std::function<void(const std::string&)>& found, std::size_t chunkBytes,
                         std::size_t maxValueBytes) {
  std::FILE* file = FileUtils::OpenFile(IDFile(path), "rb");
  if (!file) return false;
  // The key name="; it ends in the quotation mark, so a key always closes the value before it and
  // at most one value is open at a time. Matching runs byte by byte across chunk boundaries, with
  // the usual table of fall-back lengths for a partial match.
  const std::string key = name + "=\"";
  std::vector<std::size_t> fallback(key.size() + 1, 0);
  for (std::size_t i = 1, k = 0; i < key.size(); ++i) {
    while (k > 0 && key[i] != key[k]) k = fallback[k];
    if (key[i] == key[k]) ++k;
    fallback[i + 1] = k;
  }
  std::vector<char> chunk(chunkBytes == 0 ? 1 : chunkBytes);
  std::size_t matched = 0;
  bool inValue = false;
  bool tooLong = false;
  std::string value;
  std::size_t n;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) {
    for (std::size_t i = 0; i < n; ++i) {
      const char c = chunk[i];
      if (c == '"' && inValue) {
        if (!tooLong) found(value);
        inValue = false;
      }
      while (matched > 0 && c != key[matched]) matched = fallback[matched];
      if (c == key[matched]) ++matched;
      if (matched == key.size()) {
        matched = fallback[matched];
        inValue = true;
        tooLong = false;
        value.clear();
        continue;
      }
      if (inValue && !tooLong) {
        if (value.size() < maxValueBytes)
          value += c;
        else
          tooLong = true;
      }
    }
  }
  std::fclose(file);
  if (inValue && !tooLong) found(value);  // a value without its closing quotation mark ends with the file
  return true;
}

PMString MakeFoldersInside(const PMString& folder, const std::vector<PMString>& levels, std::vector<std::string>* made) {
  IDFile path(folder);
  const std::string root = ResolvedFolder(path);
  if (root.empty()) return PMString();
  // Each level is made and then resolved: a symbolic link that leads out of the folder is never
  // followed to make or write anything.
  for (const PMString& level : levels) {
    FileUtils::AppendPath(&path, level);
    const bool existed = FileUtils::DoesFileExist(path);
    if (!FileUtils::CreateFolderIfNeeded(path, kFalse)) return PMString();
    if (!existed && made) made->push_back(path.GetSysPath());
    if (!LiesInside(ResolvedFolder(path), root)) return PMString();
  }
  return FileUtils::SysFileToPMString(path);
}

std::string KindOfImageBytes(const unsigned char* bytes, std::size_t size) {
  struct Signature {
    const char* kind;
    const char* bytes;
    std::size_t size;
  };
  static const Signature kSignatures[] = {
      {"jpg", "\xFF\xD8\xFF", 3},      {"png", "\x89PNG\r\n\x1A\n", 8}, {"gif", "GIF87a", 6},
      {"gif", "GIF89a", 6},            {"tif", "II*\0", 4},                {"tif", "MM\0*", 4},
      {"bmp", "BM", 2},
  };
  for (const Signature& signature : kSignatures)
    if (size >= signature.size && std::memcmp(bytes, signature.bytes, signature.size) == 0) return signature.kind;
  return std::string();
}

std::string ClaimedImageKind(const PMString& name) {
  static const char* const kExtensions[][2] = {{"jpg", "jpg"}, {"jpeg", "jpg"}, {"png", "png"}, {"gif", "gif"},
                                               {"tif", "tif"}, {"tiff", "tif"}, {"bmp", "bmp"}};
  const std::u16string& text = name.GetUTF16();
  const std::size_t dot = text.rfind(u'.');
  if (dot == std::u16string::npos) return std::string();
  const std::u16string extension = text.substr(dot + 1);
  for (const auto& known : kExtensions)
    if (extension.size() == std::strlen(known[0]) && EndsWithIgnoringCase(extension, known[0])) return known[1];
  return std::string();
}

bool HoldsImageOfItsKind(const PMString& path) {
  const std::string claimed = ClaimedImageKind(FileUtils::GetFileName(path));
  if (claimed.empty()) return true;
  const int descriptor = ::open(IDFile(path).GetSysPath().c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  unsigned char head[16];
  const ssize_t read = ::read(descriptor, head, sizeof head);
  ::close(descriptor);
  return read > 0 && KindOfImageBytes(head, static_cast<std::size_t>(read)) == claimed;
}

namespace {

// Whether the name's extension is one of the list, ignoring case. A system that drops trailing
// dots and blanks from names would take "run.jsx. " as "run.jsx": they are dropped first.
template <std::size_t N>
bool HasExtensionOf(const PMString& name, const char* const (&extensions)[N]) {
  std::u16string text = name.GetUTF16();
  while (!text.empty() && (text.back() == u'.' || text.back() == u' ')) text.pop_back();
  const std::size_t dot = text.rfind(u'.');
  if (dot == std::u16string::npos) return false;
  const std::u16string extension = text.substr(dot + 1);
  for (const char* known : extensions) {
    if (extension.size() != std::strlen(known)) continue;
    if (EndsWithIgnoringCase(extension, known)) return true;
  }
  return false;
}

bool HasAnExtension(const PMString& name) {
  std::u16string text = name.GetUTF16();
  while (!text.empty() && (text.back() == u'.' || text.back() == u' ')) text.pop_back();
  return text.find(u'.') != std::u16string::npos;
}

}  // namespace

bool IsExecutableFileName(const PMString& name) {
  // Scripts the host runs, scripts of the systems and their interpreters, desktop and shortcut
  // files, and programs, installers and libraries.
  static const char* const kExtensions[] = {
      "jsx", "jsxbin", "jsxinc", "js",   "mjs",  "jse",   "vbs",    "vbe",   "vb",     "wsf",  "wsh",  "ws",
      "hta", "scpt",   "scptd",  "applescript", "exe", "bat", "cmd", "com",   "scr",    "pif",  "msi",  "msp",
      "cpl", "msc",    "ps1",    "psm1", "psd1", "sh",    "bash",   "zsh",   "csh",    "ksh",  "fish", "command",
      "tool", "py",    "pyw",    "pyc",  "pl",   "pm",    "rb",     "php",   "tcl",    "lua",  "desktop", "app",
      "appimage", "run", "dll",  "so",   "dylib", "bundle", "jar",  "lnk",   "url",    "scf",  "inf",  "reg",
      "workflow", "action", "deb", "rpm", "pkg", "mpkg"};
  return HasExtensionOf(name, kExtensions);
}

bool IsKindAPublishingRunReads(const PMString& name) {
  // Pictures a frame can show, master and other layout documents, and XML.
  static const char* const kExtensions[] = {
      "jpg", "jpeg", "jpe", "jfif", "png", "gif", "tif",  "tiff", "bmp", "dib", "psd", "psb", "eps", "epsf",
      "ai",  "pdf",  "svg", "wmf",  "emf", "pct", "pict", "dcs",  "jp2", "j2k", "jpf", "jpx", "webp",
      "indd", "indt", "idml", "xml"};
  // A name without an extension claims no kind: what it holds is read by its bytes.
  return !HasAnExtension(name) || HasExtensionOf(name, kExtensions);
}

PMString NormalizeCacheId(const PMString& id) {
  PMString lower = id;
  lower.ToLower();
  std::u16string out;
  for (char16_t unit : lower.GetUTF16())
    if (unit != u'{' && unit != u'}') out += unit;
  return PMString(out);
}

PMString PrepareUrl(const PMString& reply) {
  PMString stripped = reply;
  stripped.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
  std::u16string out;
  for (char16_t unit : stripped.GetUTF16()) {
    if (unit == u' ')
      out += u"%20";
    else
      out += unit;
  }
  return PMString(out);
}

}  // namespace downloads
