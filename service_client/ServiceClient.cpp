#include "service_client/ServiceClient.h"

#include <cstdio>
#include <vector>

#include "service_client/InDesignFolionetServiceSoapProxy.h"
#include "service_client/ServiceClientEnvironment.h"

namespace {

using Proxy = InDesignFolionetServiceSoapProxy;

// The process-wide client; only GetServiceClient and ServiceClient::LogOut touch it.
ServiceClient* gServiceClient = nullptr;
ServiceClientEnvironment* gEnvironment = nullptr;

const char kServicePath[] = "quillworks/services/indesignfolionetservice.asmx";
const char kCookiesCollectionKey[] = "CookiesCollection";

// Status of a call that was refused before any connection: the URL is not one the client uses.
constexpr int kNoUsableEndpoint = SOAP_TCP_ERROR;

std::wstring Wide(const PMString& text) { return text.GetWString(); }
PMString Host(const std::wstring& text) { return PMString(text); }
bool Flag(bool16 flag) { return flag != kFalse; }
bool16 Host(bool flag) { return flag ? kTrue : kFalse; }

// Whether the text starts with the lower-case ASCII prefix, letters compared without regard to
// case ("HTTP://" is an http URL).
bool StartsWithIgnoringCase(const std::u16string& text, const char* prefix) {
  std::size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= text.size()) return false;
    char16_t unit = text[i];
    if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
    if (unit != static_cast<char16_t>(prefix[i])) return false;
  }
  return true;
}

// The endpoint of a URL: the URL followed by the service path, its scheme in lower case. Only a
// plain ASCII http or https URL qualifies (the scheme in any case): no blank (the runtime reads
// blanks as a list of endpoints), no control character and nothing outside ASCII (narrowing such
// a text could name another host). Any other URL gives "", and the client then makes no
// connection at all.
std::string EndpointOf(const PMString& url) {
  const std::u16string& text = url.GetUTF16();
  const bool http = StartsWithIgnoringCase(text, "http://");
  const bool https = StartsWithIgnoringCase(text, "https://");
  if (!http && !https) return std::string();
  const std::size_t schemeLength = https ? 8u : 7u;
  if (text.size() <= schemeLength) return std::string();
  std::string narrow(https ? "https://" : "http://");
  narrow.reserve(text.size() + sizeof kServicePath);
  for (std::size_t i = schemeLength; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit <= 0x20 || unit >= 0x7F) return std::string();
    narrow.push_back(static_cast<char>(unit));
  }
  return narrow + kServicePath;
}

// A cookie field as text.
std::string Text(const char* field) { return field ? std::string(field) : std::string(); }

// The path of a cookie as the server set it: the runtime keeps it without its leading "/", and
// gives a cookie set without a path the request's path, which the server never named.
std::string PathText(const Proxy& proxy, const soap_cookie& cookie) {
  if (!cookie.path || !proxy.CookiePathWasSet(cookie)) return std::string();
  return *cookie.path == '/' ? std::string(cookie.path) : "/" + std::string(cookie.path);
}

}  // namespace

ServiceClientEnvironment* SetServiceClientEnvironment(ServiceClientEnvironment* environment) {
  ServiceClientEnvironment* previous = gEnvironment;
  gEnvironment = environment;
  return previous;
}

ServiceClientEnvironment* GetServiceClientEnvironment() { return gEnvironment; }

ServiceClient::ServiceClient(PMString newUserName, int32 newLanguageIndex, PMString newUrl,
                             PMString newProjectFolder, PMString newServerHost)
    : proxy(std::make_unique<Proxy>()) {
  Assign(newUserName, newLanguageIndex, newUrl, newProjectFolder, newServerHost);
  SetUpTransport();
}

ServiceClient::~ServiceClient() {
  cookies.clear();
  // The proxy's destructor frees the context's data and closes it.
}

void ServiceClient::SetCallLimits(const ServiceCallLimits& newLimits) {
  limits = newLimits;
  proxy->connect_timeout = limits.connectSeconds;
  proxy->send_timeout = limits.sendSeconds;
  proxy->recv_timeout = limits.receiveSeconds;
  // The runtime's transfer bound: sending the request and reading the whole reply, whatever the
  // pace of the bytes; the per-read time-out alone lets a trickling server go on for ever.
  proxy->transfer_timeout = limits.callSeconds;
  // The runtime's bound on the bytes of one reply; beyond it the read fails and the call with it.
  proxy->recv_maxlength = limits.maxReplyBytes;
}

void ServiceClient::SetUpTransport() {
  SetCallLimits(limits);
  // Every call opens a new connection. The kernel sizes its socket buffers (and grows them for a
  // large reply); the runtime's fixed 64 KB would cost two system calls per connection and cap
  // the receive window.
  proxy->sndbuf = 0;
  proxy->rcvbuf = 0;
  // HTTPS checks the server: its certificate must chain to the system's CA store (or to the CA
  // bundle that config.ini names) and be made out for the host of the endpoint.
  if (ServiceClientEnvironment* environment = GetServiceClientEnvironment())
    caFile = environment->GetCAFile().GetUTF8String();
  soap_ssl_init();
  soap_ssl_client_context(proxy.get(), SOAP_SSL_DEFAULT, nullptr, nullptr, caFile.empty() ? nullptr : caFile.c_str(),
                          nullptr, nullptr);
}

void ServiceClient::Assign(const PMString& newUserName, int32 newLanguageIndex, const PMString& newUrl,
                           const PMString& newProjectFolder, const PMString& newServerHost) {
  userName = newUserName;
  languageIndex = static_cast<int16>(static_cast<uint16>(static_cast<uint32>(newLanguageIndex) & 0xFFFFu));
  url = newUrl;
  serverHost = newServerHost;
  projectFolder = newProjectFolder;
  endpoint = EndpointOf(url);
  proxy->soap_endpoint = endpoint.c_str();
}

ServiceClient* GetServiceClient(PMString userName, int32 languageIndex, PMString url, PMString projectFolder,
                                PMString serverHost) {
  if (!gServiceClient) gServiceClient = new ServiceClient(userName, languageIndex, url, projectFolder, serverHost);
  gServiceClient->Assign(userName, languageIndex, url, projectFolder, serverHost);
  return gServiceClient;
}

void LogOutServiceClient(PMString userName, PMString url) {
  GetServiceClient(userName, 0, url, PMString(), PMString())->LogOut();
}

// The common rule of every request: the user-name element gets the client's user, the
// languageIndex element (where there is one) the client's index widened with its sign; fill adds
// the method's own fields.
namespace {
template <class T, class = void>
struct HasUsername : std::false_type {};
template <class T>
struct HasUsername<T, std::void_t<decltype(&T::username)>> : std::true_type {};
template <class T, class = void>
struct HasUserName : std::false_type {};
template <class T>
struct HasUserName<T, std::void_t<decltype(&T::userName)>> : std::true_type {};
template <class T, class = void>
struct HasLanguageIndex : std::false_type {};
template <class T>
struct HasLanguageIndex<T, std::void_t<decltype(&T::languageIndex)>> : std::true_type {};
}  // namespace

template <class Request, class Response, class Fill>
int ServiceClient::Call(int (Proxy::*operation)(Request*, Response&), Response& response, Fill fill) {
  Request request;
  if constexpr (HasUsername<Request>::value) request.username = Wide(userName);
  if constexpr (HasUserName<Request>::value) request.userName = Wide(userName);
  if constexpr (HasLanguageIndex<Request>::value) request.languageIndex = static_cast<int>(languageIndex);
  fill(request);
  lastCallFoundNoServer = true;
  lastFaultReason = PMString();
  if (endpoint.empty()) return kNoUsableEndpoint;
  proxy->soap_endpoint = endpoint.c_str();
  const int status = ((*proxy).*operation)(&request, response);
  lastCallFoundNoServer = status == SOAP_TCP_ERROR;
  // A call that failed after its result was read (the rest of the reply cut, over the size bound
  // or past the deadline) keeps nothing of it: every method then gives its failure value.
  if (status != SOAP_OK) response = Response();
  // The server's own words for a fault it answered, before the reply's memory goes.
  const bool answeredFault = status == SOAP_FAULT || status == SOAP_CLI_FAULT || status == SOAP_SVR_FAULT;
  const char* reason = answeredFault && proxy->fault ? proxy->soap_fault_string() : nullptr;
  if (reason) {
    lastFaultReason = PMString(std::string(reason));
    lastFaultReason.SetTranslatable(kFalse);
  }
  ReleaseReply();
  return status;
}

// The result has been copied into the response object: what the runtime allocated for the reply
// (texts, records, the header, a fault) goes now, so that a long session keeps no memory per
// call. A reply that carried a SOAP header still makes the next request carry the empty header.
void ServiceClient::ReleaseReply() {
  const bool header = proxy->header != nullptr;
  soap_destroy(proxy.get());
  soap_end(proxy.get());
  proxy->header = nullptr;
  proxy->fault = nullptr;
  if (header) ::soap_header(proxy.get());
}

// ---- Session -------------------------------------------------------------------------------------

bool16 ServiceClient::LogIn(const PMString& password) {
  _ns1__LogInResponse response;
  response.LogInResult = 0;
  // The session cookie of a log-in is kept only when the server accepted it.
  proxy->holdReplyCookies = true;
  const int status = Call(&Proxy::LogIn, response, [&](_ns1__LogIn& r) { r.password = Wide(password); });
  proxy->holdReplyCookies = false;
  const int outcome = status != SOAP_OK ? -1 : response.LogInResult;
  if (outcome == 0) proxy->KeepReplyCookies();

  std::string text;
  for (const soap_cookie* cookie = proxy->cookies; cookie; cookie = cookie->next) {
    const std::string name = Text(cookie->name);
    const std::string value = Text(cookie->value);
    text += name + "|" + value + "|" + PathText(*proxy, *cookie) + "|" + Text(cookie->domain) + ",";
    cookies.emplace(name, value);  // a name already present keeps its value
  }
  if (ServiceClientEnvironment* environment = GetServiceClientEnvironment())
    environment->StoreOption(PMString(kCookiesCollectionKey), PMString(text));
  return Host(outcome == 0);
}

void ServiceClient::LogOut() {
  _ns1__LogOutResponse response;
  Call(&Proxy::LogOut, response, [](_ns1__LogOut&) {});
  cookies.clear();
  soap_destroy(proxy.get());
  soap_end(proxy.get());
  soap_done(proxy.get());
  if (gServiceClient == this) gServiceClient = nullptr;
  delete this;
}

// ---- Operations ----------------------------------------------------------------------------------

PMString ServiceClient::AddContentMergeItem(const PMString& parentID, const PMString& itemName,
                                            const PMString& itemDisplayName) {
  _ns1__AddContentMergeItemResponse response;
  Call(&Proxy::AddContentMergeItem, response, [&](_ns1__AddContentMergeItem& r) {
    r.parentID = Wide(parentID);
    r.itemName = Wide(itemName);
    r.itemDisplayName = Wide(itemDisplayName);
  });
  return Host(response.AddContentMergeItemResult);
}

PMString ServiceClient::AddItem(const PMString& mastername, const PMString& parentID, const PMString& itemName,
                                const PMString& itemDisplayName) {
  _ns1__AddItemResponse response;
  Call(&Proxy::AddItem, response, [&](_ns1__AddItem& r) {
    r.mastername = Wide(mastername);
    r.parentID = Wide(parentID);
    r.itemName = Wide(itemName);
    r.itemDisplayName = Wide(itemDisplayName);
  });
  return Host(response.AddItemResult);
}

bool16 ServiceClient::AddItemFromBranch(const PMString& branchType, const PMString& branchName,
                                        const PMString& newItemName, const PMString& newItemDisplayName,
                                        const PMString& parentID) {
  _ns1__AddItemFromBranchResponse response;
  Call(&Proxy::AddItemFromBranch, response, [&](_ns1__AddItemFromBranch& r) {
    r.branchType = Wide(branchType);
    r.branchName = Wide(branchName);
    r.newItemName = Wide(newItemName);
    r.newItemDisplayName = Wide(newItemDisplayName);
    r.parentID = Wide(parentID);
  });
  return Host(response.AddItemFromBranchResult);
}

PMString ServiceClient::AddLibraryFolder(const PMString& parentFolderItemId, const PMString& newItemName,
                                         const PMString& newDisplayName, const PMString& templateName) {
  _ns1__AddLibraryFolderResponse response;
  Call(&Proxy::AddLibraryFolder, response, [&](_ns1__AddLibraryFolder& r) {
    r.parentFolderItemId = Wide(parentFolderItemId);
    r.newItemName = Wide(newItemName);
    r.newDisplayName = Wide(newDisplayName);
    r.templateName = Wide(templateName);
  });
  return Host(response.AddLibraryFolderResult);
}

PMString ServiceClient::AddMasterSnippetItem(const PMString& parentID, const PMString& itemName,
                                             const PMString& itemDisplayName, const PMString& diffX,
                                             const PMString& diffY) {
  _ns1__AddMasterSnippetItemResponse response;
  Call(&Proxy::AddMasterSnippetItem, response, [&](_ns1__AddMasterSnippetItem& r) {
    r.parentID = Wide(parentID);
    r.itemName = Wide(itemName);
    r.itemDisplayName = Wide(itemDisplayName);
    r.diffX = Wide(diffX);
    r.diffY = Wide(diffY);
  });
  return Host(response.AddMasterSnippetItemResult);
}

PMString ServiceClient::AddOrSaveMediaDocumentByteArray(const PMString& targetItemId, const PMString& fileName,
                                                        const PMString& localFilePath, bool16 addNew) {
  std::vector<unsigned char> bytes;
  {
    std::FILE* file = std::fopen(localFilePath.GetUTF8String().c_str(), "rb");
    if (!file) return PMString();
    bool read = std::fseek(file, 0, SEEK_END) == 0;
    const long length = read ? std::ftell(file) : -1;
    read = read && length >= 0 && length <= 0x7FFFFFFF && std::fseek(file, 0, SEEK_SET) == 0;
    if (read) {
      bytes.resize(static_cast<std::size_t>(length));
      read = bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!read) return PMString();
  }
  // The payload points at the bytes for the call only; the request releases nothing.
  xsd__base64Binary payload;
  payload.__ptr = bytes.empty() ? nullptr : bytes.data();
  payload.__size = static_cast<int>(bytes.size());
  static unsigned char noBytes = 0;
  if (!payload.__ptr) payload.__ptr = &noBytes;
  if (Flag(addNew)) {
    _ns1__AddMediaDocumentByteArrayResponse response;
    Call(&Proxy::AddMediaDocumentByteArray, response, [&](_ns1__AddMediaDocumentByteArray& r) {
      r.file = &payload;
      r.fileName = Wide(fileName);
      r.parentFolderItemId = Wide(targetItemId);
    });
    return Host(response.AddMediaDocumentByteArrayResult);
  }
  _ns1__SaveMediaDocumentByteArrayResponse response;
  Call(&Proxy::SaveMediaDocumentByteArray, response, [&](_ns1__SaveMediaDocumentByteArray& r) {
    r.file = &payload;
    r.fileName = Wide(fileName);
    r.mediaItemId = Wide(targetItemId);
  });
  return Host(response.SaveMediaDocumentByteArrayResult);
}

PMString ServiceClient::AddSoftTextItem(const PMString& parentID, const PMString& itemName) {
  _ns1__AddSoftTextItemResponse response;
  Call(&Proxy::AddSoftTextItem, response, [&](_ns1__AddSoftTextItem& r) {
    r.parentID = Wide(parentID);
    r.itemName = Wide(itemName);
  });
  return Host(response.AddSoftTextItemResult);
}

PMString ServiceClient::AddStickyNote(const PMString& parentID, const PMString& itemName,
                                      const PMString& itemDisplayName) {
  _ns1__AddStickyNoteResponse response;
  Call(&Proxy::AddStickyNote, response, [&](_ns1__AddStickyNote& r) {
    r.parentID = Wide(parentID);
    r.itemName = Wide(itemName);
    r.itemDisplayName = Wide(itemDisplayName);
  });
  return Host(response.AddStickyNoteResult);
}

bool16 ServiceClient::CheckIfContentItem(const PMString& itemID) {
  _ns1__CheckIfContentItemResponse response;
  Call(&Proxy::CheckIfContentItem, response, [&](_ns1__CheckIfContentItem& r) { r.itemID = Wide(itemID); });
  return Host(response.CheckIfContentItemResult);
}

bool16 ServiceClient::CheckIfItemCanBeEdited(const PMString& itemID) {
  _ns1__CheckIfItemCanBeEditedResponse response;
  Call(&Proxy::CheckIfItemCanBeEdited, response, [&](_ns1__CheckIfItemCanBeEdited& r) { r.itemID = Wide(itemID); });
  return Host(response.CheckIfItemCanBeEditedResult);
}

bool16 ServiceClient::CheckIfItemExist(const PMString& itemPath) {
  _ns1__CheckIfItemExistResponse response;
  Call(&Proxy::CheckIfItemExist, response, [&](_ns1__CheckIfItemExist& r) { r.itemPath = Wide(itemPath); });
  return Host(response.CheckIfItemExistResult);
}

bool16 ServiceClient::CheckInPageItem(const PMString& pageItemID) {
  _ns1__CheckInPageItemResponse response;
  Call(&Proxy::CheckInPageItem, response, [&](_ns1__CheckInPageItem& r) { r.pageItemID = Wide(pageItemID); });
  return Host(response.CheckInPageItemResult);
}

bool16 ServiceClient::CheckItemIsCheckedOut(const PMString& itemID) {
  _ns1__CheckItemIsCheckedOutResponse response;
  Call(&Proxy::CheckItemIsCheckedOut, response, [&](_ns1__CheckItemIsCheckedOut& r) { r.itemID = Wide(itemID); });
  return Host(response.CheckItemIsCheckedOutResult);
}

bool16 ServiceClient::CheckOutPageItem(const PMString& pageItemID) {
  _ns1__CheckOutPageItemResponse response;
  Call(&Proxy::CheckOutPageItem, response, [&](_ns1__CheckOutPageItem& r) { r.pageItemID = Wide(pageItemID); });
  return Host(response.CheckOutPageItemResult);
}

bool16 ServiceClient::CheckRequestedPrivelege(const PMString& itemID, const PMString& requestedPrivalige) {
  _ns1__CheckRequestedPrivelegeResponse response;
  Call(&Proxy::CheckRequestedPrivelege, response, [&](_ns1__CheckRequestedPrivelege& r) {
    r.itemID = Wide(itemID);
    r.requestedPrivalige = Wide(requestedPrivalige);
  });
  return Host(response.CheckRequestedPrivelegeResult);
}

PMString ServiceClient::CollectDataStringCaller(const PMString& itemID, bool16 fromWorkBox, bool16 fromImagesViewer,
                                                int32 caller) {
  _ns1__CollectDataStringCallerResponse response;
  Call(&Proxy::CollectDataStringCaller, response, [&](_ns1__CollectDataStringCaller& r) {
    r.itemID = Wide(itemID);
    r.fromWorkBox = Flag(fromWorkBox);
    r.fromImagesViewer = Flag(fromImagesViewer);
    r.caller = caller;
  });
  return Host(response.CollectDataStringCallerResult);
}

bool16 ServiceClient::CreateStaticTextItem(const PMString& itemID, const PMString& value, const PMString& itemName) {
  _ns1__CreateStaticTextItemResponse response;
  Call(&Proxy::CreateStaticTextItem, response, [&](_ns1__CreateStaticTextItem& r) {
    r.itemID = Wide(itemID);
    r.value = Wide(value);
    r.itemName = Wide(itemName);
    r.folderID.clear();
  });
  return Host(response.CreateStaticTextItemResult);
}

PMString ServiceClient::DeleteItem(const PMString& itemID) {
  _ns1__DeleteItemResponse response;
  Call(&Proxy::DeleteItem, response, [&](_ns1__DeleteItem& r) { r.itemID = Wide(itemID); });
  return Host(response.DeleteItemResult);
}

void ServiceClient::DuplicateItem(const PMString& sourceID, bool16 includeChildren, int32 amountOfCopies) {
  _ns1__DuplicateItemResponse response;
  Call(&Proxy::DuplicateItem, response, [&](_ns1__DuplicateItem& r) {
    r.sourceID = Wide(sourceID);
    r.targetName.clear();
    r.includeChildren = Flag(includeChildren);
    r.amountOfCopies = amountOfCopies;
  });
}

PMString ServiceClient::ExecuteTask(const PMString& itemID, const PMString& projectPanelItem,
                                    const PMString& contentBrowserItem, const PMString& libraryBrowserItem,
                                    const PMString& imageViewerItem, const PMString& workBoxItem) {
  _ns1__ExecuteTaskResponse response;
  Call(&Proxy::ExecuteTask, response, [&](_ns1__ExecuteTask& r) {
    r.itemID = Wide(itemID);
    r.projectPanelItem = Wide(projectPanelItem);
    r.contentBrowserItem = Wide(contentBrowserItem);
    r.libraryBrowserItem = Wide(libraryBrowserItem);
    r.imageViewerItem = Wide(imageViewerItem);
    r.workBoxItem = Wide(workBoxItem);
  });
  return Host(response.ExecuteTaskResult);
}

PMString ServiceClient::ExecuteWorkflowCommand(const PMString& itemId, const PMString& commandId,
                                               const PMString& comments) {
  _ns1__ExecuteWorkflowCommandResponse response;
  Call(&Proxy::ExecuteWorkflowCommand, response, [&](_ns1__ExecuteWorkflowCommand& r) {
    r.itemId = Wide(itemId);
    r.commandId = Wide(commandId);
    r.comments = Wide(comments);
  });
  return Host(response.ExecuteWorkflowCommandResult);
}

PMString ServiceClient::FetchBranchesFromFolder(const PMString& branchType) {
  _ns1__FetchBranchesFromFolderResponse response;
  Call(&Proxy::FetchBranchesFromFolder, response,
       [&](_ns1__FetchBranchesFromFolder& r) { r.branchType = Wide(branchType); });
  return Host(response.FetchBranchesFromFolderResult);
}

PMString ServiceClient::FetchImageScalingMethods() {
  _ns1__FetchImageScalingMethodsResponse response;
  Call(&Proxy::FetchImageScalingMethods, response, [](_ns1__FetchImageScalingMethods&) {});
  return Host(response.FetchImageScalingMethodsResult);
}

PMString ServiceClient::FetchOwnerOfItem(const PMString& itemID) {
  _ns1__FetchOwnerOfItemResponse response;
  Call(&Proxy::FetchOwnerOfItem, response, [&](_ns1__FetchOwnerOfItem& r) { r.itemID = Wide(itemID); });
  return Host(response.FetchOwnerOfItemResult);
}

PMString ServiceClient::FetchStartNumberFirstPage(const PMString& itemId) {
  _ns1__FetchStartNumberFirstPageResponse response;
  Call(&Proxy::FetchStartNumberFirstPage, response,
       [&](_ns1__FetchStartNumberFirstPage& r) { r.itemId = Wide(itemId); });
  return Host(response.FetchStartNumberFirstPageResult);
}

PMString ServiceClient::GetDataFieldValue(const PMString& itemID, const PMString& fieldname) {
  _ns1__GetDataFieldValueResponse response;
  Call(&Proxy::GetDataFieldValue, response, [&](_ns1__GetDataFieldValue& r) {
    r.itemID = Wide(itemID);
    r.fieldname = Wide(fieldname);
  });
  return Host(response.GetDataFieldValueResult);
}

PMString ServiceClient::GetDataFieldsValues(const PMString& itemID, const PMString& fieldnames,
                                            const PMString& fieldSeperator) {
  _ns1__GetDataFieldsValuesResponse response;
  Call(&Proxy::GetDataFieldsValues, response, [&](_ns1__GetDataFieldsValues& r) {
    r.itemID = Wide(itemID);
    r.fieldnames = Wide(fieldnames);
    r.fieldSeperator = Wide(fieldSeperator);
  });
  return Host(response.GetDataFieldsValuesResult);
}

PMString ServiceClient::GetDefaultSettingRootItemId(const PMString& fieldName) {
  _ns1__GetDefaultSettingRootItemIdResponse response;
  Call(&Proxy::GetDefaultSettingRootItemId, response,
       [&](_ns1__GetDefaultSettingRootItemId& r) { r.fieldName = Wide(fieldName); });
  return Host(response.GetDefaultSettingRootItemIdResult);
}

PMString ServiceClient::GetFrameChildId(const PMString& itemId, const PMString& itemType) {
  _ns1__GetFrameChildIdResponse response;
  Call(&Proxy::GetFrameChildId, response, [&](_ns1__GetFrameChildId& r) {
    r.itemId = Wide(itemId);
    r.itemType = Wide(itemType);
  });
  return Host(response.GetFrameChildIdResult);
}

PMString ServiceClient::GetImageFrameChildID(const PMString& itemID) {
  _ns1__GetImageFrameChildIDResponse response;
  Call(&Proxy::GetImageFrameChildID, response, [&](_ns1__GetImageFrameChildID& r) { r.itemID = Wide(itemID); });
  return Host(response.GetImageFrameChildIDResult);
}

PMString ServiceClient::GetImagesIDsNames(const PMString& parentID) {
  _ns1__GetImagesIDsNamesResponse response;
  Call(&Proxy::GetImagesIDsNames, response, [&](_ns1__GetImagesIDsNames& r) { r.parentID = Wide(parentID); });
  return Host(response.GetImagesIDsNamesResult);
}

PMString ServiceClient::GetImagesLibraryStartNodeId() {
  _ns1__GetImagesLibraryStartNodeIdResponse response;
  Call(&Proxy::GetImagesLibraryStartNodeId, response, [](_ns1__GetImagesLibraryStartNodeId&) {});
  return Host(response.GetImagesLibraryStartNodeIdResult);
}

PMString ServiceClient::GetItemDisplayNameByID(const PMString& itemID) {
  _ns1__GetItemDisplayNameByIDResponse response;
  Call(&Proxy::GetItemDisplayNameByID, response, [&](_ns1__GetItemDisplayNameByID& r) { r.itemID = Wide(itemID); });
  return Host(response.GetItemDisplayNameByIDResult);
}

PMString ServiceClient::GetItemNameByID(const PMString& itemID) {
  _ns1__GetItemNameByIDResponse response;
  Call(&Proxy::GetItemNameByID, response, [&](_ns1__GetItemNameByID& r) { r.itemID = Wide(itemID); });
  return Host(response.GetItemNameByIDResult);
}

PMString ServiceClient::GetItemTemplateID(const PMString& itemID) {
  _ns1__GetItemTemplateIDResponse response;
  Call(&Proxy::GetItemTemplateID, response, [&](_ns1__GetItemTemplateID& r) { r.itemID = Wide(itemID); });
  return Host(response.GetItemTemplateIDResult);
}

PMString ServiceClient::GetItemTemplateName(const PMString& itemID) {
  _ns1__GetItemTemplateNameResponse response;
  Call(&Proxy::GetItemTemplateName, response, [&](_ns1__GetItemTemplateName& r) { r.itemID = Wide(itemID); });
  return Host(response.GetItemTemplateNameResult);
}

PMString ServiceClient::GetItemWorkflowInfo(const PMString& itemId) {
  _ns1__GetItemWorkflowInfoResponse response;
  Call(&Proxy::GetItemWorkflowInfo, response, [&](_ns1__GetItemWorkflowInfo& r) { r.itemId = Wide(itemId); });
  return Host(response.GetItemWorkflowInfoResult);
}

PMString ServiceClient::GetLanguageAsString() {
  _ns1__GetLanguageAsStringResponse response;
  Call(&Proxy::GetLanguageAsString, response, [](_ns1__GetLanguageAsString&) {});
  return Host(response.GetLanguageAsStringResult);
}

PMString ServiceClient::GetLanguageByIndex(int32 index) {
  _ns1__GetLanguageByIndexResponse response;
  Call(&Proxy::GetLanguageByIndex, response, [&](_ns1__GetLanguageByIndex& r) { r.languageIndex = index; });
  return Host(response.GetLanguageByIndexResult);
}

PMString ServiceClient::GetLibrariesSettingsItemId(int32 callerType) {
  _ns1__GetLibrariesSettingsItemIdResponse response;
  Call(&Proxy::GetLibrariesSettingsItemId, response,
       [&](_ns1__GetLibrariesSettingsItemId& r) { r.callerType = callerType; });
  return Host(response.GetLibrariesSettingsItemIdResult);
}

PMString ServiceClient::GetMediaItemIDByFieldName(const PMString& contentItemID, const PMString& fieldName) {
  _ns1__GetMediaItemIDByFieldNameResponse response;
  Call(&Proxy::GetMediaItemIDByFieldName, response, [&](_ns1__GetMediaItemIDByFieldName& r) {
    r.contentItemID = Wide(contentItemID);
    r.fieldName = Wide(fieldName);
  });
  return Host(response.GetMediaItemIDByFieldNameResult);
}

int32 ServiceClient::GetNumberOfLinksForItem(const PMString& itemID) {
  _ns1__GetNumberOfLinksForItemResponse response;
  Call(&Proxy::GetNumberOfLinksForItem, response,
       [&](_ns1__GetNumberOfLinksForItem& r) { r.itemID = Wide(itemID); });
  return response.GetNumberOfLinksForItemResult;
}

PMString ServiceClient::GetParentID(const PMString& itemID) {
  _ns1__GetParentIDResponse response;
  Call(&Proxy::GetParentID, response, [&](_ns1__GetParentID& r) { r.itemID = Wide(itemID); });
  return Host(response.GetParentIDResult);
}

int32 ServiceClient::GetUserDefaultLanguage() {
  _ns1__GetUserDefaultLanguageResponse response;
  const int status = Call(&Proxy::GetUserDefaultLanguage, response, [](_ns1__GetUserDefaultLanguage&) {});
  return status != SOAP_OK ? -1 : response.GetUserDefaultLanguageResult;
}

bool16 ServiceClient::HasField(const PMString& itemID, const PMString& fieldName) {
  _ns1__HasFieldResponse response;
  Call(&Proxy::HasField, response, [&](_ns1__HasField& r) {
    r.itemID = Wide(itemID);
    r.fieldName = Wide(fieldName);
  });
  return Host(response.HasFieldResult);
}

bool16 ServiceClient::IsItemNameValid(const PMString& name) {
  _ns1__IsItemNameValidResponse response;
  Call(&Proxy::IsItemNameValid, response, [&](_ns1__IsItemNameValid& r) { r.name = Wide(name); });
  return Host(response.IsItemNameValidResult);
}

PMString ServiceClient::LookupProject(const PMString& itemID) {
  _ns1__LookupProjectResponse response;
  Call(&Proxy::LookupProject, response, [&](_ns1__LookupProject& r) { r.itemID = Wide(itemID); });
  return Host(response.LookupProjectResult);
}

namespace {
// MoveItem's move types.
constexpr int kMoveUp = 1;
constexpr int kMoveDown = 2;
constexpr int kMoveFirst = 3;
constexpr int kMoveLast = 4;
}  // namespace

#define QV_MOVE_ITEM_METHOD(Method, moveType)                                      \
  PMString ServiceClient::Method(const PMString& itemID) {                          \
    _ns1__MoveItemResponse response;                                                \
    Call(&Proxy::MoveItem, response, [&](_ns1__MoveItem& r) {                       \
      r.itemID = Wide(itemID);                                                      \
      r.movetype = moveType;                                                        \
    });                                                                             \
    return Host(response.MoveItemResult);                                           \
  }
QV_MOVE_ITEM_METHOD(MoveItemUp, kMoveUp)
QV_MOVE_ITEM_METHOD(MoveItemDown, kMoveDown)
QV_MOVE_ITEM_METHOD(MoveItemFirst, kMoveFirst)
QV_MOVE_ITEM_METHOD(MoveItemLast, kMoveLast)
#undef QV_MOVE_ITEM_METHOD

int32 ServiceClient::ProcessCopyAndPasteCommand(const PMString& sourceId, const PMString& targetId,
                                                const PMString& copyPasteCommand) {
  _ns1__ProcessCopyAndPasteCommandResponse response;
  Call(&Proxy::ProcessCopyAndPasteCommand, response, [&](_ns1__ProcessCopyAndPasteCommand& r) {
    r.sourceId = Wide(sourceId);
    r.targetId = Wide(targetId);
    r.copyPasteCommand = Wide(copyPasteCommand);
  });
  return response.ProcessCopyAndPasteCommandResult;
}

int32 ServiceClient::ProcessCopyAndPasteCommandExtensionBrowser(const PMString& sourceId, const PMString& targetId,
                                                                const PMString& copyPasteCommand) {
  _ns1__ProcessCopyAndPasteCommandExtensionBrowserResponse response;
  Call(&Proxy::ProcessCopyAndPasteCommandExtensionBrowser, response,
       [&](_ns1__ProcessCopyAndPasteCommandExtensionBrowser& r) {
         r.sourceId = Wide(sourceId);
         r.targetId = Wide(targetId);
         r.copyPasteCommand = Wide(copyPasteCommand);
       });
  return response.ProcessCopyAndPasteCommandExtensionBrowserResult;
}

int32 ServiceClient::ProcessDragAndDropCommand(const PMString& sourceId, const PMString& targetId) {
  _ns1__ProcessDragAndDropCommandResponse response;
  Call(&Proxy::ProcessDragAndDropCommand, response, [&](_ns1__ProcessDragAndDropCommand& r) {
    r.sourceId = Wide(sourceId);
    r.targetId = Wide(targetId);
  });
  return response.ProcessDragAndDropCommandResult;
}

bool16 ServiceClient::RenumberPagesInDocument(const PMString& itemId, const PMString& startNumber) {
  _ns1__RenumberPagesInDocumentResponse response;
  Call(&Proxy::RenumberPagesInDocument, response, [&](_ns1__RenumberPagesInDocument& r) {
    r.itemId = Wide(itemId);
    r.startNumber = Wide(startNumber);
  });
  return Host(response.RenumberPagesInDocumentResult);
}

bool16 ServiceClient::RenumberPagesInFolder(const PMString& itemId, const PMString& startNumber) {
  _ns1__RenumberPagesInFolderResponse response;
  Call(&Proxy::RenumberPagesInFolder, response, [&](_ns1__RenumberPagesInFolder& r) {
    r.itemId = Wide(itemId);
    r.startNumber = Wide(startNumber);
  });
  return Host(response.RenumberPagesInFolderResult);
}

PMString ServiceClient::SearchImagesIdsAndNames(const PMString& itemID, const PMString& searchValue) {
  _ns1__SearchImagesIdsAndNamesResponse response;
  Call(&Proxy::SearchImagesIdsAndNames, response, [&](_ns1__SearchImagesIdsAndNames& r) {
    r.itemID = Wide(itemID);
    r.searchValue = Wide(searchValue);
  });
  return Host(response.SearchImagesIdsAndNamesResult);
}

PMString ServiceClient::SetAttributesByXml(const PMString& itemId, const PMString& attributeXml) {
  _ns1__SetAttributesByXmlResponse response;
  Call(&Proxy::SetAttributesByXml, response, [&](_ns1__SetAttributesByXml& r) {
    r.itemId = Wide(itemId);
    r.attributeXml = Wide(attributeXml);
  });
  return Host(response.SetAttributesByXmlResult);
}

int32 ServiceClient::SetDataFieldValue(const PMString& itemID, const PMString& fieldname, const PMString& value) {
  _ns1__SetDataFieldValueResponse response;
  const int status = Call(&Proxy::SetDataFieldValue, response, [&](_ns1__SetDataFieldValue& r) {
    r.itemID = Wide(itemID);
    r.fieldname = Wide(fieldname);
    r.value = Wide(value);
  });
  return status != SOAP_OK ? -1 : response.SetDataFieldValueResult;
}

int32 ServiceClient::SetDataFieldsValues(const PMString& itemID, const PMString& fieldnames, const PMString& values,
                                         const PMString& fieldSeperator) {
  _ns1__SetDataFieldsValuesResponse response;
  const int status = Call(&Proxy::SetDataFieldsValues, response, [&](_ns1__SetDataFieldsValues& r) {
    r.itemID = Wide(itemID);
    r.fieldnames = Wide(fieldnames);
    r.values = Wide(values);
    r.fieldSeperator = Wide(fieldSeperator);
  });
  return status != SOAP_OK ? -1 : response.SetDataFieldsValuesResult;
}

bool16 ServiceClient::SetItemDisplayName(const PMString& itemID, const PMString& value) {
  _ns1__SetItemDisplayNameResponse response;
  const int status = Call(&Proxy::SetItemDisplayName, response, [&](_ns1__SetItemDisplayName& r) {
    r.itemID = Wide(itemID);
    r.value = Wide(value);
  });
  return Host(status == SOAP_OK && response.SetItemDisplayNameResult == 0);
}

bool16 ServiceClient::SetItemName(const PMString& itemID, const PMString& value) {
  _ns1__SetItemNameResponse response;
  const int status = Call(&Proxy::SetItemName, response, [&](_ns1__SetItemName& r) {
    r.itemID = Wide(itemID);
    r.value = Wide(value);
  });
  return Host(status == SOAP_OK && response.SetItemNameResult == 0);
}

PMString ServiceClient::SetItemsByXml(const PMString& itemsXml) {
  _ns1__SetItemsByXmlResponse response;
  Call(&Proxy::SetItemsByXml, response, [&](_ns1__SetItemsByXml& r) { r.itemsXml = Wide(itemsXml); });
  return Host(response.SetItemsByXmlResult);
}

int32 ServiceClient::SetItemsContentByXml(const PMString& itemsXml) {
  _ns1__SetItemsContentByXmlResponse response;
  Call(&Proxy::SetItemsContentByXml, response, [&](_ns1__SetItemsContentByXml& r) { r.itemsXml = Wide(itemsXml); });
  return response.SetItemsContentByXmlResult;
}

// ---- The calls of the download methods ---------------------------------------------------------

PMString ServiceClient::SendBuildPublishXml(const PMString& itemID, bool16 useHighRes, bool16 fromLibraryBrowser) {
  _ns1__BuildPublishXmlResponse response;
  Call(&Proxy::BuildPublishXml, response, [&](_ns1__BuildPublishXml& r) {
    r.itemID = Wide(itemID);
    r.versionNumber = -1;
    r.useHighRes = Flag(useHighRes) ? L"true" : L"false";
    r.fromLibraryBrowser = Flag(fromLibraryBrowser);
  });
  return Host(response.BuildPublishXmlResult);
}

PMString ServiceClient::SendDownloadCountryFlag() {
  _ns1__DownloadCountryFlagResponse response;
  Call(&Proxy::DownloadCountryFlag, response, [](_ns1__DownloadCountryFlag&) {});
  return Host(response.DownloadCountryFlagResult);
}

PMString ServiceClient::SendDownloadMaster(const PMString& masterItemID) {
  _ns1__DownloadMasterResponse response;
  Call(&Proxy::DownloadMaster, response, [&](_ns1__DownloadMaster& r) { r.masterItemID = Wide(masterItemID); });
  return Host(response.DownloadMasterResult);
}

PMString ServiceClient::SendDownloadMediaItem(const PMString& mediaID) {
  _ns1__DownloadMediaItemResponse response;
  Call(&Proxy::DownloadMediaItem, response, [&](_ns1__DownloadMediaItem& r) { r.mediaID = Wide(mediaID); });
  return Host(response.DownloadMediaItemResult);
}

PMString ServiceClient::SendDownloadMediaItemByFieldName(const PMString& contentItemID, const PMString& fieldName) {
  _ns1__DownloadMediaItemByFieldNameResponse response;
  Call(&Proxy::DownloadMediaItemByFieldName, response, [&](_ns1__DownloadMediaItemByFieldName& r) {
    r.contentItemID = Wide(contentItemID);
    r.fieldName = Wide(fieldName);
  });
  return Host(response.DownloadMediaItemByFieldNameResult);
}

PMString ServiceClient::SendDownloadMediaItemThumbNail(const PMString& mediaID) {
  _ns1__DownloadMediaItemThumbNailResponse response;
  Call(&Proxy::DownloadMediaItemThumbNail, response,
       [&](_ns1__DownloadMediaItemThumbNail& r) { r.mediaID = Wide(mediaID); });
  return Host(response.DownloadMediaItemThumbNailResult);
}

PMString ServiceClient::SendFetchTextItemPattern(const PMString& itemID) {
  _ns1__FetchTextItemPatternResponse response;
  Call(&Proxy::FetchTextItemPattern, response, [&](_ns1__FetchTextItemPattern& r) {
    r.itemID = Wide(itemID);
    r.destination = Wide(projectFolder);
  });
  return Host(response.FetchTextItemPatternResult);
}

PMString ServiceClient::SendRenderItem(const PMString& itemId, const PMString& renderId, const PMString& frameType,
                                       const PMString& contentItemId, const PMString& contentFieldName) {
  _ns1__RenderItemResponse response;
  Call(&Proxy::RenderItem, response, [&](_ns1__RenderItem& r) {
    r.itemId = Wide(itemId);
    r.renderId = Wide(renderId);
    r.frameType = Wide(frameType);
    r.contentItemId = Wide(contentItemId);
    r.contentFieldName = Wide(contentFieldName);
  });
  return Host(response.RenderItemResult);
}

PMString ServiceClient::SendRenderTextFrame(const PMString& renderId, const PMString& frameType,
                                            const PMString& textFrameContent) {
  _ns1__RenderTextFrameResponse response;
  Call(&Proxy::RenderTextFrame, response, [&](_ns1__RenderTextFrame& r) {
    r.renderId = Wide(renderId);
    r.frameType = Wide(frameType);
    r.textFrameContent = Wide(textFrameContent);
  });
  return Host(response.RenderTextFrameResult);
}
