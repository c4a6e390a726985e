// The download methods of the service client: one call, then the file it names into the cache.
#include <cstdlib>
#include <string>
#include <vector>

#include "FileUtils.h"
#include "IDFile.h"
#include "document_helpers/StringHelpers.h"
#include "host/WinApi.h"
#include "service_client/Downloads.h"
#include "service_client/ServiceClient.h"

namespace {

// A folder part chosen by the caller or the settings (user name, sub-folder) may hold several
// levels, but none of them may be "." or "..".
bool StaysInside(const PMString& part) {
  const std::u16string& text = part.GetUTF16();
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find_first_of(u"/\\", begin);
    if (end == std::u16string::npos) end = text.size();
    const std::u16string level = text.substr(begin, end - begin);
    if (level == u"." || level == u"..") return false;
    for (char16_t unit : level)
      if (unit < 0x20 || unit == 0x7F) return false;
    begin = end + 1;
  }
  return true;
}

// The extension of a media item as the server gives it, without a leading dot: 1 to 10 letters or
// digits, else "jpg".
PMString MediaExtension(const PMString& extension) {
  std::u16string text = extension.GetUTF16();
  if (!text.empty() && text.front() == u'.') text.erase(0, 1);
  bool usable = !text.empty() && text.size() <= 10;
  for (char16_t unit : text)
    usable = usable && ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9'));
  return usable ? PMString(text) : PMString("jpg");
}

// The levels of a folder part, split at the platform's separator; empty levels are left out, as
// the host's AppendPath leaves out an empty part.
std::vector<PMString> Levels(const PMString& part) {
  std::vector<PMString> levels;
  const std::u16string& text = part.GetUTF16();
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find(u'/', begin);
    if (end == std::u16string::npos) end = text.size();
    if (end > begin) levels.push_back(PMString(text.substr(begin, end - begin)));
    begin = end + 1;
  }
  return levels;
}

// The result of a download method: the outcome of its call, and the path of the file kept; a call
// that was answered but left no file kept did not do what was asked. Another call the download
// made (a name, an extension) that failed is the download's failure, while the file kept without
// what that call asked (a caption, an extension taken as "jpg") is still its value.
ServiceResult<PMString> Fetched(const ServiceOutcome& call, const CallFailures& others, const PMString& path) {
  if (call.Failed()) return {call, PMString()};
  if (others.Any()) return {others.Latest(), path};
  if (path.IsEmpty()) return {ServiceOutcome(CallStatus::kNotDownloaded, PMString(), false, call.Operation()), PMString()};
  return {call, path};
}

ServiceResult<PMString> Fetched(const ServiceOutcome& call, const PMString& path) {
  return Fetched(call, CallFailures(), path);
}

PMString NewGuidText() {
  host::GUID guid;
  if (host::CoCreateGuid(&guid) != 0) return PMString();
  return host::GuidToString(guid);
}

}  // namespace

PMString ServiceClient::CachePath(const std::vector<PMString>& folders, const PMString& fileName) const {
  // The cache lies in the project folder, an absolute path; an empty one would put it relative
  // to whatever the working directory happens to be. The server host is one plain folder name.
  if (IDFile(projectFolder).GetSysPath().compare(0, 1, "/") != 0) return PMString();
  if (!downloads::IsSafePathComponent(serverHost) || !downloads::IsSafePathComponent(fileName)) return PMString();
  for (const PMString& folder : folders)
    if (!StaysInside(folder)) return PMString();
  IDFile path(projectFolder);
  FileUtils::AppendPath(&path, serverHost);
  if (!FileUtils::CreateFolderIfNeeded(path, kTrue)) return PMString();
  // No level of the folders leads out of the server host's folder, also not through a link.
  std::vector<PMString> levels;
  for (const PMString& folder : folders)
    for (const PMString& level : Levels(folder)) levels.push_back(level);
  IDFile file(downloads::MakeFoldersInside(FileUtils::SysFileToPMString(path), levels));
  if (file.GetSysPath().empty()) return PMString();
  FileUtils::AppendPath(&file, fileName);
  return FileUtils::SysFileToPMString(file);
}

PMString ServiceClient::DownloadXml(const PMString& reply, const PMString& id, bool16 useHighRes,
                                    bool referencedFiles) {
  if (reply.IsEmpty()) return PMString();
  // An empty id adds no folder level.
  const PMString cacheId = downloads::NormalizeCacheId(id);
  if (!cacheId.IsEmpty() && !downloads::IsSafePathComponent(cacheId)) return PMString();
  PMString language;
  language.AppendNumber(static_cast<int32>(languageIndex));
  const PMString path = CachePath({userName, language, cacheId}, cacheId + PMString(".xml"));
  if (path.IsEmpty() || !DownloadUrlToFile(downloads::PrepareUrl(reply), path)) return PMString();
  if (referencedFiles) DownloadReferencedFiles(path, url, useHighRes);
  return path;
}

ServiceResult<PMString> ServiceClient::BuildPublishXml(const PMString& itemID, bool16 useHighRes,
                                                       bool16 fromLibraryBrowser) {
  const ServiceResult<PMString> reply = SendBuildPublishXml(itemID, useHighRes, fromLibraryBrowser);
  if (reply.Failed()) return {reply.Outcome(), PMString()};
  return DownloadPublishXml(*reply, itemID, useHighRes);
}

ServiceResult<PMString> ServiceClient::DownloadPublishXml(const PMString& reply, const PMString& itemID,
                                                          bool16 useHighRes) {
  return Fetched(ServiceOutcome(CallStatus::kDone, PMString(), false, "BuildPublishXml"),
                 DownloadXml(reply, itemID, useHighRes, true));
}

ServiceResult<PMString> ServiceClient::FetchTextItemPattern(const PMString& itemID) {
  const ServiceResult<PMString> reply = SendFetchTextItemPattern(itemID);
  if (reply.Failed()) return Fetched(reply.Outcome(), PMString());
  return Fetched(reply.Outcome(), DownloadXml(*reply, itemID, kFalse, false));
}

ServiceResult<PMString> ServiceClient::RenderItem(const PMString& itemId, const PMString& renderId, const PMString& frameType,
                                   const PMString& contentItemId, const PMString& contentFieldName,
                                   bool16 useHighRes) {
  const ServiceResult<PMString> reply = SendRenderItem(itemId, renderId, frameType, contentItemId, contentFieldName);
  if (reply.Failed() || reply.value().IsEmpty()) return Fetched(reply.Outcome(), PMString());
  const PMString id = !itemId.IsEmpty() ? itemId : !renderId.IsEmpty() ? renderId : NewGuidText();
  return Fetched(reply.Outcome(), DownloadXml(*reply, id, useHighRes, true));
}

ServiceResult<PMString> ServiceClient::RenderTextFrame(const PMString& renderId, const PMString& frameType,
                                        const PMString& textFrameContent, bool16 useHighRes) {
  const ServiceResult<PMString> reply = SendRenderTextFrame(renderId, frameType, textFrameContent);
  if (reply.Failed() || reply.value().IsEmpty()) return Fetched(reply.Outcome(), PMString());
  return Fetched(reply.Outcome(), DownloadXml(*reply, !renderId.IsEmpty() ? renderId : NewGuidText(), useHighRes, true));
}

ServiceResult<PMString> ServiceClient::DownloadMaster(const PMString& masterItemID, const PMString& folderItemID) {
  const ServiceResult<PMString> sent = SendDownloadMaster(masterItemID);
  // An answer that refuses the download ("" or "FAILED": no master file) is a failed call.
  if (sent.Failed()) return sent;
  return Fetched(sent.Outcome(), MasterPath(*sent, masterItemID, folderItemID));
}

PMString ServiceClient::MasterPath(const PMString& reply, const PMString& masterItemID, const PMString& folderItemID) {
  // An empty folder id adds no folder level.
  const PMString folder = downloads::NormalizeCacheId(folderItemID);
  if (!folder.IsEmpty() && !downloads::IsSafePathComponent(folder)) return PMString();
  PMString language;
  language.AppendNumber(static_cast<int32>(languageIndex));
  const PMString path = CachePath({userName, language, folder}, masterItemID + PMString(".indd"));
  if (path.IsEmpty() || !DownloadUrlToFile(downloads::PrepareUrl(reply), path)) return PMString();
  return path;
}

ServiceResult<PMString> ServiceClient::DownloadCountryFlag() {
  const ServiceResult<PMString> sent = SendDownloadCountryFlag();
  if (sent.Failed()) return Fetched(sent.Outcome(), PMString());
  return Fetched(sent.Outcome(), FlagPath(*sent));
}

PMString ServiceClient::FlagPath(PMString reply) {
  if (reply.IsEmpty()) return PMString();
  reply.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
  const int32 slash = reply.LastIndexOf(PMString("/"));
  if (slash < 0 || slash + 1 >= static_cast<int32>(reply.GetUTF16().size())) return PMString();
  const PMString name = reply.Substring(slash + 1);
  if (downloads::IsExecutableFileName(name)) return PMString();
  const PMString path = CachePath({PMString("Flags")}, name);
  if (path.IsEmpty() || !DownloadUrlToFile(downloads::PrepareUrl(reply), path)) return PMString();
  return path;
}

PMString ServiceClient::MediaFileName(const PMString& mediaID, const char* suffix, CallFailures& calls) {
  if (!downloads::IsSafePathComponent(mediaID)) return PMString();
  return mediaID + PMString(suffix) + MediaExtension(calls.Take(GetDataFieldValue(mediaID, PMString("Extension"))));
}

PMString ServiceClient::DownloadMedia(const PMString& reply, const PMString& fileName, const PMString& subFolder) {
  if (fileName.IsEmpty() || downloads::IsExecutableFileName(fileName)) return PMString();
  const PMString path = CachePath({subFolder}, fileName);
  if (path.IsEmpty()) return PMString();
  // A cached file is reused without a connection: one that is not the image its name claims (a
  // page of the server's in place of a picture) is no copy to keep, and is fetched again.
  const IDFile file(path);
  if (FileUtils::DoesFileExist(file) && !downloads::HoldsImageOfItsKind(path)) FileUtils::DeleteFile(file);
  if (!DownloadUrlToFile(downloads::PrepareUrl(reply), path)) return PMString();
  // Bytes that are not the image kind the name claims are not kept, as a failed download is not.
  if (!downloads::HoldsImageOfItsKind(path)) {
    FileUtils::DeleteFile(file);
    return PMString();
  }
  return path;
}

ServiceResult<PMString> ServiceClient::DownloadMediaItem(const PMString& mediaID, const PMString& subFolder) {
  const ServiceResult<PMString> reply = SendDownloadMediaItem(mediaID);
  if (reply.Failed() || reply.value().IsEmpty()) return Fetched(reply.Outcome(), PMString());
  CallFailures calls;
  const PMString fileName = MediaFileName(mediaID, ".", calls);
  return Fetched(reply.Outcome(), calls, DownloadMedia(*reply, fileName, subFolder));
}

ServiceResult<PMString> ServiceClient::DownloadMediaItemByFieldName(const PMString& contentItemID,
                                                                    const PMString& fieldName,
                                                                    const PMString& mediaID,
                                                                    const PMString& subFolder) {
  const ServiceResult<PMString> sent = SendDownloadMediaItemByFieldName(contentItemID, fieldName);
  if (sent.Failed()) return Fetched(sent.Outcome(), PMString());
  const PMString& reply = *sent;
  if (reply.IsEmpty()) return Fetched(sent.Outcome(), PMString());
  if (!mediaID.IsEmpty()) {
    CallFailures calls;
    const PMString fileName = MediaFileName(mediaID, ".", calls);
    return Fetched(sent.Outcome(), calls, DownloadMedia(reply, fileName, subFolder));
  }
  const PMString prepared = downloads::PrepareUrl(reply);
  const int32 equals = prepared.LastIndexOf(PMString("="));
  if (equals < 0 || equals + 1 >= static_cast<int32>(prepared.GetUTF16().size()))
    return Fetched(sent.Outcome(), PMString());
  return Fetched(sent.Outcome(), DownloadMedia(reply, prepared.Substring(equals + 1), subFolder));
}

ServiceResult<PMString> ServiceClient::DownloadMediaItemThumbNail(const PMString& mediaID, const PMString& subFolder,
                                                                  PMString& displayName) {
  // The caption is the name the server gives; a call for it that failed is the thumbnail's failure.
  CallFailures calls;
  displayName = ShownName(calls.Take(GetItemDisplayNameByID(mediaID)), [&] { return calls.Take(GetItemNameByID(mediaID)); },
                          PMString());
  const ServiceResult<PMString> reply = SendDownloadMediaItemThumbNail(mediaID);
  if (reply.Failed() || reply.value().IsEmpty()) return Fetched(reply.Outcome(), calls, PMString());
  const PMString fileName = MediaFileName(mediaID, "_th.", calls);
  return Fetched(reply.Outcome(), calls, DownloadMedia(*reply, fileName, subFolder));
}
