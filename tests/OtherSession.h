// Another workstation's session in a scenario test: a plain SOAP client of the test's own (the
// demo user's, or the user named), logged in on construction, that changes the server's items
// between the steps of a scenario as another user of the plug-in would.
#pragma once

#include <string>

#include "service_client/InDesignFolionetServiceSoapProxy.h"

namespace scenario {

class OtherSession {
 public:
  explicit OtherSession(const std::string& url, const std::string& user = "demo",
                        const std::string& password = "demo-password")
      : fEndpoint(url.substr(0, url.size() - 1) + "/quillworks/services/indesignfolionetservice.asmx"),
        fUser(Wide(user)) {
    fProxy.soap_endpoint = fEndpoint.c_str();
    _ns1__LogIn request;
    request.username = fUser;
    request.password = Wide(password);
    _ns1__LogInResponse response;
    fLoggedIn = fProxy.LogIn(&request, response) == SOAP_OK && response.LogInResult == 0;
  }
  bool LoggedIn() const { return fLoggedIn; }

  // DeleteItem's answer; "(failed)" when the call failed.
  std::string Delete(const std::string& id) {
    _ns1__DeleteItem request;
    request.username = fUser;
    request.itemID = Wide(id);
    _ns1__DeleteItemResponse response;
    if (fProxy.DeleteItem(&request, response) != SOAP_OK) return "(failed)";
    return Narrow(response.DeleteItemResult);
  }
  // Moves the item under the target as a drop in another workstation's tree does; the server's
  // answer, -1 when the call failed.
  int MoveUnder(const std::string& id, const std::string& target) {
    _ns1__ProcessDragAndDropCommand request;
    request.username = fUser;
    request.sourceId = Wide(id);
    request.targetId = Wide(target);
    _ns1__ProcessDragAndDropCommandResponse response;
    if (fProxy.ProcessDragAndDropCommand(&request, response) != SOAP_OK) return -1;
    return response.ProcessDragAndDropCommandResult;
  }
  // Whether the server checked the item out to this session's user.
  bool CheckOut(const std::string& id) {
    _ns1__CheckOutPageItem request;
    request.username = fUser;
    request.pageItemID = Wide(id);
    _ns1__CheckOutPageItemResponse response;
    return fProxy.CheckOutPageItem(&request, response) == SOAP_OK && response.CheckOutPageItemResult;
  }
  // Whether the server took the check-in.
  bool CheckIn(const std::string& id) {
    _ns1__CheckInPageItem request;
    request.username = fUser;
    request.pageItemID = Wide(id);
    _ns1__CheckInPageItemResponse response;
    return fProxy.CheckInPageItem(&request, response) == SOAP_OK && response.CheckInPageItemResult;
  }
  // The id of the item the server made under the parent; "" when it made none.
  std::string Add(const std::string& kind, const std::string& parent, const std::string& name) {
    _ns1__AddItem request;
    request.username = fUser;
    request.mastername = Wide(kind);
    request.parentID = Wide(parent);
    request.itemName = Wide(name);
    _ns1__AddItemResponse response;
    if (fProxy.AddItem(&request, response) != SOAP_OK) return std::string();
    return Narrow(response.AddItemResult);
  }
  // Stores the item's attribute XML (its <attrs>) as a page save does; whether the server took it.
  bool StoreAttributes(const std::string& id, const std::string& attrs) {
    _ns1__SetItemsByXml request;
    request.username = fUser;
    request.itemsXml = Wide("<Items><Item itemId=\"" + id + "\">" + attrs + "</Item></Items>");
    _ns1__SetItemsByXmlResponse response;
    return fProxy.SetItemsByXml(&request, response) == SOAP_OK && Narrow(response.SetItemsByXmlResult) == "SUCCESS";
  }
  // Stores the frame's story XML as a page save with its content does; whether the server took it.
  bool StoreText(const std::string& id, const std::string& story) {
    _ns1__SetItemsContentByXml request;
    request.username = fUser;
    request.itemsXml = Wide("<Items><Item itemId=\"" + id + "\">" + story + "</Item></Items>");
    _ns1__SetItemsContentByXmlResponse response;
    return fProxy.SetItemsContentByXml(&request, response) == SOAP_OK && response.SetItemsContentByXmlResult == 1;
  }
  // Stores the story XML in the frame's static-text item (made when the frame has none), where a
  // frame loaded from the server keeps its text; whether the server took it.
  bool StoreStaticText(const std::string& frameId, const std::string& story) {
    _ns1__CreateStaticTextItem request;
    request.username = fUser;
    request.itemID = Wide(frameId);
    request.value = Wide(story);
    request.itemName = Wide("text");
    _ns1__CreateStaticTextItemResponse response;
    return fProxy.CreateStaticTextItem(&request, response) == SOAP_OK && response.CreateStaticTextItemResult;
  }
  // The item data strings the server gives for the ids ("a|b"), as the tree of the caller asks
  // for them (6: the library browser's); "" when the call failed.
  std::string DataStrings(const std::string& ids, int caller) {
    _ns1__CollectDataStringCaller request;
    request.username = fUser;
    request.itemID = Wide(ids);
    request.languageIndex = 0;
    request.fromWorkBox = false;
    request.fromImagesViewer = false;
    request.caller = caller;
    _ns1__CollectDataStringCallerResponse response;
    if (fProxy.CollectDataStringCaller(&request, response) != SOAP_OK) return std::string();
    return Narrow(response.CollectDataStringCallerResult);
  }
  // The URL of the item's publish XML as the server composes it now (BuildPublishXml); "" when the
  // call failed.
  std::string Rendition(const std::string& id) {
    _ns1__BuildPublishXml request;
    request.username = fUser;
    request.itemID = Wide(id);
    _ns1__BuildPublishXmlResponse response;
    if (fProxy.BuildPublishXml(&request, response) != SOAP_OK) return std::string();
    return Narrow(response.BuildPublishXmlResult);
  }

 private:
  static std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }
  static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

  std::string fEndpoint;
  std::wstring fUser;
  InDesignFolionetServiceSoapProxy fProxy;
  bool fLoggedIn = false;
};

}  // namespace scenario
