#include "service_client/Downloads.h"

#include <curl/curl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FileUtils.h"
#include "IDFile.h"
#include "service_client/ServiceClientEnvironment.h"

namespace {

const char kPrintCacheHandler[] = "quillworks/handlers/PrintCacheHandler.ashx?fileName=";

// Bounds of one transfer: a server that does not answer, or stalls, cannot hold the host for ever.
constexpr long kConnectTimeoutSeconds = 30;
constexpr long kLowSpeedBytesPerSecond = 1;
constexpr long kLowSpeedSeconds = 60;

struct CurlCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

bool IsHttpUrl(const std::string& url) {
  return url.compare(0, 7, "http://") == 0 || url.compare(0, 8, "https://") == 0;
}

// Files fetched once and then reused are everything but XML and master documents.
bool IsRefetched(const PMString& path) {
  const PMString extension = FileUtils::GetExtension(path);
  return extension.IsEqual(PMString("xml"), kFalse) || extension.IsEqual(PMString("indd"), kFalse);
}

std::u16string ReplaceBlanks(const std::u16string& text) {
  std::u16string out;
  for (char16_t unit : text) {
    if (unit == u' ')
      out += u"%20";
    else
      out += unit;
  }
  return out;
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

// The referenced files worth fetching: pictures and master documents, by extension.
bool IsImageOrMasterFile(const PMString& name) {
  static const char* const kExtensions[] = {"indd", "indt", "jpg", "jpeg", "png", "gif", "tif", "tiff", "bmp",
                                            "eps",  "pdf",  "psd", "ai",   "svg", "webp"};
  const PMString extension = FileUtils::GetExtension(name);
  for (const char* known : kExtensions)
    if (extension.IsEqual(PMString(known), kFalse)) return true;
  return false;
}

// The value of each key="..." in the text, in order (to the end of the text without a closing quote).
std::vector<std::u16string> AttributeValues(const std::u16string& text, const std::u16string& name) {
  const std::u16string key = name + u"=\"";
  std::vector<std::u16string> values;
  std::size_t at = text.find(key);
  while (at != std::u16string::npos) {
    const std::size_t begin = at + key.size();
    const std::size_t end = text.find(u'"', begin);
    values.push_back(text.substr(begin, end == std::u16string::npos ? std::u16string::npos : end - begin));
    at = text.find(key, begin);
  }
  return values;
}

}  // namespace

std::size_t WriteDownloadData(void* data, std::size_t size, std::size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file));
}

bool16 DownloadUrlToFile(const PMString& url, const PMString& targetPath) {
  std::unique_ptr<CURL, CurlCleanup> handle(curl_easy_init());
  if (!handle) return kFalse;
  const IDFile target(targetPath);
  if (FileUtils::DoesFileExist(target) && !IsRefetched(targetPath)) return kTrue;

  const std::string address = url.GetUTF8String();
  if (!IsHttpUrl(address)) return kFalse;

  // The body goes to a temporary file beside the target; only a complete, non-empty download
  // replaces what the target held.
  const std::string targetBytes = target.GetSysPath();
  std::string temporary = FileUtils::GetPathOnly(targetPath, kTrue).GetUTF8String() + ".download-XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) return kFalse;
  std::FILE* file = fdopen(descriptor, "wb+");
  if (!file) {
    close(descriptor);
    unlink(temporary.c_str());
    return kFalse;
  }

  std::string caFile;
  if (ServiceClientEnvironment* environment = GetServiceClientEnvironment())
    caFile = environment->GetCAFile().GetUTF8String();

  CURL* curl = handle.get();
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteDownloadData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);

  const CURLcode result = curl_easy_perform(curl);
  handle.reset();
  const bool flushed = std::fflush(file) == 0;
  const long length = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  const bool closed = std::fclose(file) == 0;
  const bool good = result == CURLE_OK && flushed && closed && length > 0;
  if (!good || std::rename(temporary.c_str(), targetBytes.c_str()) != 0) {
    unlink(temporary.c_str());
    return kFalse;
  }
  return kTrue;
}

void DownloadReferencedFiles(const PMString& xmlPath, const PMString& url, bool16 useHighRes) {
  std::string bytes;
  {
    std::FILE* file = FileUtils::OpenFile(IDFile(xmlPath), "rb");
    if (!file) return;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    std::fclose(file);
  }
  const std::u16string text = PMString(bytes).GetUTF16();
  const PMString folder = FileUtils::GetPathOnly(xmlPath, kTrue);

  auto fetch = [&](const PMString& value) {
    const PMString name = FileUtils::GetFileName(value);
    if (!downloads::IsSafePathComponent(name) || !IsImageOrMasterFile(name)) return;
    const PMString address = url + PMString(kPrintCacheHandler) + PMString(PercentEncode(value.GetUTF8String()));
    DownloadUrlToFile(address, folder + name);
  };

  for (const std::u16string& value : AttributeValues(text, u"MasterFilename"))
    if (!value.empty()) fetch(PMString(value));

  const std::u16string pictureKey = useHighRes ? u"HighResSrc" : u"LowResSrc";
  for (const std::u16string& raw : AttributeValues(text, pictureKey)) {
    if (raw.empty()) continue;
    const PMString value(raw);
    if (FileUtils::DoesFileExist(IDFile(value))) continue;  // a local file is used where it is
    if (!FileUtils::GetVolumeName(value).IsEmpty() || FileUtils::IsNetworkDrive(value)) continue;
    if (FileUtils::DoesFileExist(IDFile(folder + FileUtils::GetFileName(value)))) continue;
    fetch(value);
  }
}

namespace downloads {

bool IsSafePathComponent(const PMString& component) {
  const std::u16string& text = component.GetUTF16();
  if (text.empty() || text == u"." || text == u"..") return false;
  for (char16_t unit : text) {
    if (unit < 0x20 || unit == 0x7F || unit == u'/' || unit == u'\\' || unit == u':') return false;
  }
  return true;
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
  return PMString(ReplaceBlanks(stripped.GetUTF16()));
}

}  // namespace downloads
