// The one process-wide client of the content server's SOAP service.
//
// GetServiceClient makes the client on first use and re-points it at the current settings on
// every use; the client keeps the SOAP context, and with it the server's session cookies, until
// ServiceClient::LogOut ends the session and destroys the client. Every operation method makes
// exactly one call (download methods: their first call) and returns its result (ServiceResult.h):
// how the call ended, the server's words when it refused it, and the value, which after a failed
// call is the failure value: "", false or 0, -1 for GetUserDefaultLanguage, SetDataFieldValue and
// SetDataFieldsValues.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HostTypes.h"
#include "PMString.h"
#include "service_client/ServiceResult.h"

class InDesignFolionetServiceSoapProxy;

// Bounds of every call of the client, so that neither a silent or slow server nor a huge reply
// can hold the host or its memory. The time-outs are per connect, per send and per read; the
// call bound covers sending the request and reading the whole reply (a reply trickled a byte at a
// time ends there); a reply longer than maxReplyBytes (HTTP headers and body) fails the call.
struct ServiceCallLimits {
  int connectSeconds = 30;
  int sendSeconds = 120;
  int receiveSeconds = 120;
  int callSeconds = 300;
  unsigned long long maxReplyBytes = 32ull * 1024 * 1024;
};

// The calls of one user action (a log in, a Load, a save), bounded in time together, so that a
// server answering every call slowly cannot hold the user for the sum of many call bounds. Only
// the time spent in calls counts (not the user's answers to dialogs, not downloads, which have a
// bound of their own, not local work). Each call gets at most what is left of the action's bound as
// its connect, send, receive and call bound; once nothing is left, every later call of the
// action fails at once without a connection, and the action notes each operation it did not do
// (also the one the bound cut).
//
// The first ServiceAction made starts the action; one made while another exists joins it. The
// bound is config.ini's "MaxActionSeconds" (kDefaultActionSeconds when not set).
class ServiceAction {
 public:
  ServiceAction();
  // An action with its own bound in seconds (at least 1), for tests.
  explicit ServiceAction(long long seconds);
  ~ServiceAction();
  ServiceAction(const ServiceAction&) = delete;
  ServiceAction& operator=(const ServiceAction&) = delete;

  // Whether the action's calls ran past its bound.
  bool BoundPassed() const;
  // The operations not done because of the bound, each with the number of its calls not done, in
  // the order first met.
  const std::vector<std::pair<std::string, int>>& NotDone() const;
  long long Seconds() const;
  // Whether this one started the action (it was made while no other ran).
  bool Started() const { return started; }

 private:
  bool started = false;
};
constexpr long long kDefaultActionSeconds = 300;

class ServiceClient {
 public:
  ServiceClient(const ServiceClient&) = delete;
  ServiceClient& operator=(const ServiceClient&) = delete;

  // Session. LogIn is true only when the call succeeded and the server answered 0; only then does
  // the context keep the cookies of its reply. Either way it publishes the context's cookies as the
  // option "CookiesCollection". LogOut ends the server
  // session and destroys this client: do not use the pointer afterwards (LogOutServiceClient
  // does both steps for a caller). It answers the outcome of the server's call: the session ends
  // here whatever it was.
  ServiceResult<bool16> LogIn(const PMString& password);
  ServiceOutcome LogOut();
  // Operations, one method each, each returning its call's result; arguments carry the names of
  // the request elements they fill. The
  // methods that only fill their request and call (the catalogue's rows marked plain or send) are
  // expanded from service_messages/OperationCatalogue.def; the others are written out.
  ServiceResult<PMString> AddContentMergeItem(const PMString& parentID, const PMString& itemName, const PMString& itemDisplayName);
  ServiceResult<PMString> AddItem(const PMString& mastername, const PMString& parentID, const PMString& itemName,
                   const PMString& itemDisplayName);
  ServiceResult<bool16> AddItemFromBranch(const PMString& branchType, const PMString& branchName, const PMString& newItemName,
                           const PMString& newItemDisplayName, const PMString& parentID);
  ServiceResult<PMString> AddLibraryFolder(const PMString& parentFolderItemId, const PMString& newItemName,
                            const PMString& newDisplayName, const PMString& templateName);
  ServiceResult<PMString> AddMasterSnippetItem(const PMString& parentID, const PMString& itemName, const PMString& itemDisplayName,
                                const PMString& diffX, const PMString& diffY);
  // Uploads the file at localFilePath whole: AddMediaDocumentByteArray under targetItemId when
  // addNew is set, else SaveMediaDocumentByteArray onto targetItemId. "" without a call when the
  // file is missing or cannot be read.
  ServiceResult<PMString> AddOrSaveMediaDocumentByteArray(const PMString& targetItemId, const PMString& fileName,
                                           const PMString& localFilePath, bool16 addNew);
  ServiceResult<PMString> AddSoftTextItem(const PMString& parentID, const PMString& itemName);
  ServiceResult<PMString> AddStickyNote(const PMString& parentID, const PMString& itemName, const PMString& itemDisplayName);
  ServiceResult<bool16> CheckIfContentItem(const PMString& itemID);
  ServiceResult<bool16> CheckIfItemCanBeEdited(const PMString& itemID);
  ServiceResult<bool16> CheckIfItemExist(const PMString& itemPath);
  ServiceResult<bool16> CheckInPageItem(const PMString& pageItemID);
  ServiceResult<bool16> CheckItemIsCheckedOut(const PMString& itemID);
  ServiceResult<bool16> CheckOutPageItem(const PMString& pageItemID);
  ServiceResult<bool16> CheckRequestedPrivelege(const PMString& itemID, const PMString& requestedPrivalige);
  ServiceResult<PMString> CollectDataStringCaller(const PMString& itemID, bool16 fromWorkBox, bool16 fromImagesViewer, int32 caller);
  ServiceResult<bool16> CreateStaticTextItem(const PMString& itemID, const PMString& value, const PMString& itemName);
  ServiceResult<PMString> DeleteItem(const PMString& itemID);
  ServiceOutcome DuplicateItem(const PMString& sourceID, bool16 includeChildren, int32 amountOfCopies);
  ServiceResult<PMString> ExecuteTask(const PMString& itemID, const PMString& projectPanelItem, const PMString& contentBrowserItem,
                       const PMString& libraryBrowserItem, const PMString& imageViewerItem,
                       const PMString& workBoxItem);
  ServiceResult<PMString> ExecuteWorkflowCommand(const PMString& itemId, const PMString& commandId, const PMString& comments);
  ServiceResult<PMString> FetchBranchesFromFolder(const PMString& branchType);
  ServiceResult<PMString> FetchImageScalingMethods();
  ServiceResult<PMString> FetchOwnerOfItem(const PMString& itemID);
  ServiceResult<PMString> FetchStartNumberFirstPage(const PMString& itemId);
  ServiceResult<PMString> GetDataFieldValue(const PMString& itemID, const PMString& fieldname);
  ServiceResult<PMString> GetDataFieldsValues(const PMString& itemID, const PMString& fieldnames, const PMString& fieldSeperator);
  ServiceResult<PMString> GetDefaultSettingRootItemId(const PMString& fieldName);
  ServiceResult<PMString> GetFrameChildId(const PMString& itemId, const PMString& itemType);
  ServiceResult<PMString> GetImageFrameChildID(const PMString& itemID);
  ServiceResult<PMString> GetImagesIDsNames(const PMString& parentID);
  ServiceResult<PMString> GetImagesLibraryStartNodeId();
  ServiceResult<PMString> GetItemDisplayNameByID(const PMString& itemID);
  ServiceResult<PMString> GetItemNameByID(const PMString& itemID);
  ServiceResult<PMString> GetItemTemplateID(const PMString& itemID);
  ServiceResult<PMString> GetItemTemplateName(const PMString& itemID);
  ServiceResult<PMString> GetItemWorkflowInfo(const PMString& itemId);
  ServiceResult<PMString> GetLanguageAsString();
  // Sends all 32 bits of its argument, not the client's 16-bit index.
  ServiceResult<PMString> GetLanguageByIndex(int32 languageIndex);
  ServiceResult<PMString> GetLibrariesSettingsItemId(int32 callerType);
  ServiceResult<PMString> GetMediaItemIDByFieldName(const PMString& contentItemID, const PMString& fieldName);
  ServiceResult<int32> GetNumberOfLinksForItem(const PMString& itemID);
  ServiceResult<PMString> GetParentID(const PMString& itemID);
  ServiceResult<int32> GetUserDefaultLanguage();
  ServiceResult<bool16> HasField(const PMString& itemID, const PMString& fieldName);
  ServiceResult<bool16> IsItemNameValid(const PMString& name);
  ServiceResult<PMString> LookupProject(const PMString& itemID);
  ServiceResult<PMString> MoveItemDown(const PMString& itemID);
  ServiceResult<PMString> MoveItemFirst(const PMString& itemID);
  ServiceResult<PMString> MoveItemLast(const PMString& itemID);
  ServiceResult<PMString> MoveItemUp(const PMString& itemID);
  ServiceResult<int32> ProcessCopyAndPasteCommand(const PMString& sourceId, const PMString& targetId,
                                   const PMString& copyPasteCommand);
  ServiceResult<int32> ProcessCopyAndPasteCommandExtensionBrowser(const PMString& sourceId, const PMString& targetId,
                                                   const PMString& copyPasteCommand);
  ServiceResult<int32> ProcessDragAndDropCommand(const PMString& sourceId, const PMString& targetId);
  ServiceResult<bool16> RenumberPagesInDocument(const PMString& itemId, const PMString& startNumber);
  ServiceResult<bool16> RenumberPagesInFolder(const PMString& itemId, const PMString& startNumber);
  ServiceResult<PMString> SearchImagesIdsAndNames(const PMString& itemID, const PMString& searchValue);
  ServiceResult<PMString> SetAttributesByXml(const PMString& itemId, const PMString& attributeXml);
  ServiceResult<int32> SetDataFieldValue(const PMString& itemID, const PMString& fieldname, const PMString& value);
  ServiceResult<int32> SetDataFieldsValues(const PMString& itemID, const PMString& fieldnames, const PMString& values,
                            const PMString& fieldSeperator);
  ServiceResult<bool16> SetItemDisplayName(const PMString& itemID, const PMString& value);
  ServiceResult<bool16> SetItemName(const PMString& itemID, const PMString& value);
  ServiceResult<PMString> SetItemsByXml(const PMString& itemsXml);
  ServiceResult<int32> SetItemsContentByXml(const PMString& itemsXml);

  // Downloads into the local cache under projectFolder / serverHost: each sends its operation,
  // fetches the file that the reply names and answers the local path, or "" when nothing usable
  // was downloaded. XML goes to userName / language / id (lower case, without braces) / id.xml;
  // BuildPublishXml, RenderItem and RenderTextFrame also fetch the files that the XML names.
  // Every part of a path that comes from the server or from an id must be a plain name.
  ServiceResult<PMString> BuildPublishXml(const PMString& itemID, bool16 useHighRes, bool16 fromLibraryBrowser);
  // The second half of BuildPublishXml: the publish XML at the URL reply (SendBuildPublishXml's
  // answer) downloaded into the item's cache folder with the files it names; "" when the reply is
  // empty or the XML could not be downloaded.
  ServiceResult<PMString> DownloadPublishXml(const PMString& reply, const PMString& itemID, bool16 useHighRes);
  ServiceResult<PMString> FetchTextItemPattern(const PMString& itemID);
  // The XML is named after itemId, else renderId, else a new GUID.
  ServiceResult<PMString> RenderItem(const PMString& itemId, const PMString& renderId, const PMString& frameType,
                      const PMString& contentItemId, const PMString& contentFieldName, bool16 useHighRes);
  ServiceResult<PMString> RenderTextFrame(const PMString& renderId, const PMString& frameType, const PMString& textFrameContent,
                           bool16 useHighRes);
  // An answer "" or "FAILED" (the master holds no file) refuses the call: kRefusedByAnswer.
  ServiceResult<PMString> DownloadMaster(const PMString& masterItemID, const PMString& folderItemID);
  ServiceResult<PMString> DownloadCountryFlag();
  ServiceResult<PMString> DownloadMediaItem(const PMString& mediaID, const PMString& subFolder);
  ServiceResult<PMString> DownloadMediaItemByFieldName(const PMString& contentItemID, const PMString& fieldName,
                                        const PMString& mediaID, const PMString& subFolder);
  // Fills displayName (display name, else name of mediaID) before anything else.
  ServiceResult<PMString> DownloadMediaItemThumbNail(const PMString& mediaID, const PMString& subFolder, PMString& displayName);

  // The calls of the download methods: each sends its operation and answers the reply's text (the
  // URL of the file to fetch, "" after a failed call). The downloads into the local cache build on
  // these. Arguments that only steer the download (subFolder, folderItemID, mediaID of
  // DownloadMediaItemByFieldName, useHighRes of RenderItem and RenderTextFrame) are not sent.
  ServiceResult<PMString> SendBuildPublishXml(const PMString& itemID, bool16 useHighRes, bool16 fromLibraryBrowser);
  ServiceResult<PMString> SendDownloadCountryFlag();
  ServiceResult<PMString> SendDownloadMaster(const PMString& masterItemID);
  ServiceResult<PMString> SendDownloadMediaItem(const PMString& mediaID);
  ServiceResult<PMString> SendDownloadMediaItemByFieldName(const PMString& contentItemID, const PMString& fieldName);
  ServiceResult<PMString> SendDownloadMediaItemThumbNail(const PMString& mediaID);
  ServiceResult<PMString> SendFetchTextItemPattern(const PMString& itemID);  // destination = the project folder
  ServiceResult<PMString> SendRenderItem(const PMString& itemId, const PMString& renderId, const PMString& frameType,
                          const PMString& contentItemId, const PMString& contentFieldName);
  ServiceResult<PMString> SendRenderTextFrame(const PMString& renderId, const PMString& frameType,
                               const PMString& textFrameContent);

  // The reason the server gave with the fault it answered the last call with; empty after a call
  // that succeeded or failed otherwise (no connection, an HTTP error, a reply that is no SOAP). A
  // reason longer than kKeptFaultReasonCharacters is kept cut to that length (CutServerText).
  const PMString& GetLastFaultReason() const { return lastFaultReason; }

  // The settings of the last GetServiceClient call.
  const PMString& GetUserName() const { return userName; }
  int16 GetLanguageIndex() const { return languageIndex; }
  const PMString& GetURL() const { return url; }
  const PMString& GetProjectFolder() const { return projectFolder; }
  const PMString& GetServerHost() const { return serverHost; }
  // The SOAP endpoint in use; empty when the URL is not one the client connects to.
  const std::string& GetEndpoint() const { return endpoint; }
  // Cookie name to value, gathered at log in (the first value of a name is kept).
  const std::map<std::string, std::string>& GetCookies() const { return cookies; }
  // The proxy, for tests of the wire and the session.
  InDesignFolionetServiceSoapProxy& GetProxy() { return *proxy; }

  // The bounds of the calls from now on; a new client starts with the defaults. Tests shorten
  // them so that a slow or oversized reply is seen quickly.
  void SetCallLimits(const ServiceCallLimits& newLimits);
  const ServiceCallLimits& GetCallLimits() const { return limits; }

 private:
  // Only GetServiceClient makes the client and only LogOut destroys it.
  friend ServiceClient* GetServiceClient(PMString, int32, PMString, PMString, PMString);
  ServiceClient(PMString userName, int32 languageIndex, PMString url, PMString projectFolder, PMString serverHost);
  ~ServiceClient();
  void Assign(const PMString& newUserName, int32 newLanguageIndex, const PMString& newUrl,
              const PMString& newProjectFolder, const PMString& newServerHost);
  void SetUpTransport();
  // Sets the context's time-outs and size bound to the limits given.
  void ApplyCallLimits(const ServiceCallLimits& callLimits);

  // The cache path projectFolder / serverHost / folders... / fileName with its folders made, or ""
  // when a part would lead out of the server host's folder.
  PMString CachePath(const std::vector<PMString>& folders, const PMString& fileName) const;
  PMString DownloadXml(const PMString& reply, const PMString& id, bool16 useHighRes, bool referencedFiles);
  // A media file's name, its extension asked of the server (a call that fails is noted in calls).
  PMString MediaFileName(const PMString& mediaID, const char* suffix, CallFailures& calls);
  // The cached master at the URL reply, or "" when it could not be kept.
  PMString MasterPath(const PMString& reply, const PMString& masterItemID, const PMString& folderItemID);
  // The cached country flag at the URL reply, or "" when it could not be kept.
  PMString FlagPath(PMString reply);
  PMString DownloadMedia(const PMString& reply, const PMString& fileName, const PMString& subFolder);

  void ReleaseReply();
  template <class Request, class Response, class Fill>
  ServiceOutcome Call(int (InDesignFolionetServiceSoapProxy::*operation)(Request*, Response&), Response& response,
                      Fill fill);
  // The status of the call Call just made, from the runtime's status and what Call noted of it.
  CallStatus StatusOfCall(int status) const;

  std::unique_ptr<InDesignFolionetServiceSoapProxy> proxy;
  PMString userName;
  int16 languageIndex = 0;
  std::string endpoint;
  PMString projectFolder;
  PMString serverHost;
  PMString url;
  std::map<std::string, std::string> cookies;
  std::string caFile;  // CA bundle named by config.ini, borrowed by the TLS set-up
  ServiceCallLimits limits;
  // What Call noted of the call it is making, for StatusOfCall.
  bool lastCallFoundNoServer = false;
  bool lastCallPastActionBound = false;
  bool lastCallRefusedCertificate = false;
  bool lastCallTimedOut = false;
  bool lastCallCancelled = false;
  bool lastCallSessionEnded = false;
  PMString lastFaultReason;
};

// The process-wide client, made on the first call; every call assigns the five settings again and
// rebuilds the endpoint. Never null.
ServiceClient* GetServiceClient(PMString userName, int32 languageIndex, PMString url, PMString projectFolder,
                                PMString serverHost);

// The characters of a fault's reason that the client keeps: enough for any log, while a reply of
// megabytes is not carried on.
constexpr std::size_t kKeptFaultReasonCharacters = 4096;

// The characters of the server's own words (a fault's reason, a task's answer) an alert shows: a
// few lines a person reads (CutServerText).
constexpr std::size_t kShownServerTextCharacters = 300;

// A text of the server's cut to at most maxCharacters characters (code points, a pair of
// surrogates never split), "..." (U+2026) marking the end of a text that was cut; not translatable.
PMString CutServerText(const PMString& text, std::size_t maxCharacters);

// Why SetItemName or SetItemDisplayName was refused by its answer (kRefusedByAnswer): the server
// answers 1 for an item it does not know, 2 for a name that is not valid, 3 for an item the user
// may not rename (a right refused, the item locked or checked out to another user); kOther for any
// other answer and for an outcome that is no such refusal.
enum class NameRefusal { kUnknownItem, kNotValid, kNotAllowed, kOther };
NameRefusal NameRefusalOf(const ServiceOutcome& outcome);

// Logs userName out of the server at url and destroys the process-wide client, in one step that
// leaves the caller no pointer to a destroyed client. Makes a client first when there is none.
ServiceOutcome LogOutServiceClient(PMString userName, PMString url);
