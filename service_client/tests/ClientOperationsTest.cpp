// Every method of the service client against the loopback content server: the request element
// with its children in order, a canned reply and the converted result; then the failure value of
// every method when the server is down, answers a fault or answers HTTP 500, and when the call
// fails after the result element was read.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "ClientTestSupport.h"
#include "PacedServer.h"
#include "service_bindings/ServiceNamespace.h"
#include "service_client/InDesignFolionetServiceSoapProxy.h"

using qvtest::ClientTest;
using qvtest::FailureValueOf;
using qvtest::Json;

namespace {

// Groups the client's methods by what they return when a call is not done. FailureValue turns a
// kind into the text that the failure tests compare with a row's result. Nothing also marks the
// rows that the after-the-result test skips, as they have no value to mistake.
enum class Kind {
  Text,           // "" on failure
  Flag,           // false on failure
  Integer,        // 0 on failure
  MinusOne,       // -1 on failure
  AnsweredZero,   // true only for status 0 and result 0
  Nothing,        // no result
};

using Fields = std::vector<std::pair<std::string, std::string>>;

// One call of one method, written as data so that the same table drives the answer test and the
// failure tests. The method and the operation are kept apart because they do not pair one to one:
// MoveItemUp, MoveItemDown, MoveItemFirst and MoveItemLast all send MoveItem, while
// AddOrSaveMediaDocumentByteArray sends one of two operations by its last argument. The operation
// selects the script and the request records; the method name labels the trace and singles out
// LogOut.
struct Row {
  const char* method;
  const char* op;
  // The method's value, whether its call was done or not: the rows serve both the answers and the
  // failure values, which the failure tests compare on purpose.
  std::function<std::string(ServiceClient&)> call;
  // A list of pairs, not a map, so comparing it with SentFields checks the order and any repeated
  // child as well as the values. Names are compared letter by letter: "userName" in one row and
  // "username" in the others, or "fieldSeperator", are what the client sends, and correcting a
  // spelling here alone makes the row fail.
  Fields fields;        // the request's children, as sent
  // A JSON object pasted unquoted into the script text, so it has to be valid JSON by itself.
  // ReplyUpToTheResult parses it again and turns each name into a result element.
  const char* reply;    // the "reply" of the script entry
  // Written as text whatever the method returns, by T, F or I. Except for the Nothing rows it must
  // differ from the failure value of the row's kind, or the after-the-result test stops with an
  // assertion.
  std::string result;   // the converted result
  // Has to match how the method fails, not only its return type: GetNumberOfLinksForItem and
  // SetDataFieldValue both return numbers, but the first fails with 0 and the second with -1.
  Kind kind;
};

// S and T are the two directions between the table's literals and the client's strings. Rows hold
// accented letters, emoji and a character outside the basic plane, so a loss in either direction
// shows as a difference in the result or in the fields sent.
PMString S(const char* utf8) { return PMString(utf8); }
std::string T(const PMString& text) { return text.GetUTF8String(); }
// The words are the same ones FailureValue gives for the flag kinds, so a flag's result and its
// failure value can be compared as text.
std::string F(bool16 flag) { return flag ? "true" : "false"; }
std::string I(int32 number) { return std::to_string(number); }

// AnsweredZero shares "false" with Flag: the server answers those operations with a number, but
// the client's method returns a flag. The switch has no default, which lets a compiler warn about
// a kind that was added but not handled here; the "?" at the end equals no row's result.
std::string FailureValue(Kind kind) {
  switch (kind) {
    case Kind::Flag:
    case Kind::AnsweredZero: return "false";
    case Kind::Integer: return "0";
    case Kind::MinusOne: return "-1";
    case Kind::Text:
    case Kind::Nothing: return "";
  }
  return "?";
}

// The outcome of the call a row made last, for the tests that read how a row's call ended.
ServiceOutcome gRowOutcome;

// The result's value, its outcome kept in gRowOutcome.
template <class Value>
Value Kept(ServiceResult<Value> result) {
  // Taken before the value is moved out, since the result must not be relied on after the move.
  // Every row that goes through Kept thereby overwrites the outcome of the row before it, so a
  // test has to read gRowOutcome directly after the call.
  gRowOutcome = result.Outcome();
  return std::move(result).value();
}

// A file to upload; its bytes are not valid text on purpose.
const char kUploadBytes[] = "\x89PNG\r\n\x1a\n\x00\xff payload";
// What the "file" child must hold for the 18 bytes above, the zero byte in their middle included:
// 18 bytes make 24 characters, with no padding at the end. The two constants have to be changed
// together.
const char kUploadBase64[] = "iVBORw0KGgoA/yBwYXlsb2Fk";

// The user is "demo", the language index 3, the project folder "/tmp/projects".
std::vector<Row> Rows(const std::string& upload) {
  // Builds the whole table anew on each call. The upload path is captured by value in the two
  // lambdas that need it, so the rows stay usable after the argument is gone. "demo" and "3" in
  // the expected children come from the client, not from the row's arguments; GetLanguageByIndex
  // is the exception, whose argument 70000 is sent as the language index and would not fit in 16
  // bits.
  return {
      {"AddContentMergeItem", "AddContentMergeItem",
       [](ServiceClient& c) { return T(Kept(c.AddContentMergeItem(S("content"), S("Name é"), S("Display 😀")))); },
       {{"username", "demo"}, {"parentID", "content"}, {"itemName", "Name é"}, {"itemDisplayName", "Display 😀"},
        {"languageIndex", "3"}},
       R"({"AddContentMergeItemResult": "{NEW-1} 😀"})", "{NEW-1} 😀", Kind::Text},
      {"AddItem", "AddItem",
       [](ServiceClient& c) { return T(Kept(c.AddItem(S("P_Document"), S("docs"), S("doc"), S("Doc")))); },
       {{"username", "demo"}, {"mastername", "P_Document"}, {"parentID", "docs"}, {"itemName", "doc"},
        {"itemDisplayName", "Doc"}, {"languageIndex", "3"}},
       R"({"AddItemResult": "id-2"})", "id-2", Kind::Text},
      {"AddItemFromBranch", "AddItemFromBranch",
       [](ServiceClient& c) { return F(Kept(c.AddItemFromBranch(S("Page"), S("branch"), S("new"), S("New"), S("p")))); },
       {{"username", "demo"}, {"branchType", "Page"}, {"branchName", "branch"}, {"newItemName", "new"},
        {"newItemDisplayName", "New"}, {"parentID", "p"}, {"languageIndex", "3"}},
       R"({"AddItemFromBranchResult": true})", "true", Kind::Flag},
      {"AddLibraryFolder", "AddLibraryFolder",
       [](ServiceClient& c) { return T(Kept(c.AddLibraryFolder(S("lib"), S("folder"), S("Folder"), S("Template")))); },
       {{"username", "demo"}, {"parentFolderItemId", "lib"}, {"newItemName", "folder"}, {"newDisplayName", "Folder"},
        {"templateName", "Template"}, {"languageIndex", "3"}},
       R"({"AddLibraryFolderResult": "lib-9"})", "lib-9", Kind::Text},
      {"AddMasterSnippetItem", "AddMasterSnippetItem",
       [](ServiceClient& c) { return T(Kept(c.AddMasterSnippetItem(S("p"), S("snip"), S("Snip"), S("12.5"), S("-3")))); },
       {{"username", "demo"}, {"parentID", "p"}, {"itemName", "snip"}, {"itemDisplayName", "Snip"},
        {"languageIndex", "3"}, {"diffX", "12.5"}, {"diffY", "-3"}},
       R"({"AddMasterSnippetItemResult": "snip-1"})", "snip-1", Kind::Text},
      {"AddOrSaveMediaDocumentByteArray (add)", "AddMediaDocumentByteArray",
       [upload](ServiceClient& c) {
         // Passes the path of the file, yet the request carries the file's bytes in base64. kTrue
         // selects the add operation, whose last child names the parent folder.
         return T(Kept(c.AddOrSaveMediaDocumentByteArray(S("media"), S("chair.png"), S(upload.c_str()), kTrue)));
       },
       {{"username", "demo"}, {"file", kUploadBase64}, {"fileName", "chair.png"}, {"languageIndex", "3"},
        {"parentFolderItemId", "media"}},
       R"({"AddMediaDocumentByteArrayResult": "media-new"})", "media-new", Kind::Text},
      {"AddOrSaveMediaDocumentByteArray (save)", "SaveMediaDocumentByteArray",
       [upload](ServiceClient& c) {
         // The same method with kFalse sends the save operation: the first argument now goes out
         // as "mediaItemId", the item to overwrite, instead of "parentFolderItemId".
         return T(Kept(c.AddOrSaveMediaDocumentByteArray(S("media-chair"), S("chair.png"), S(upload.c_str()), kFalse)));
       },
       {{"username", "demo"}, {"file", kUploadBase64}, {"fileName", "chair.png"}, {"languageIndex", "3"},
        {"mediaItemId", "media-chair"}},
       R"({"SaveMediaDocumentByteArrayResult": "SUCCESS"})", "SUCCESS", Kind::Text},
      {"AddSoftTextItem", "AddSoftTextItem", [](ServiceClient& c) { return T(Kept(c.AddSoftTextItem(S("p"), S("soft")))); },
       {{"username", "demo"}, {"parentID", "p"}, {"itemName", "soft"}, {"languageIndex", "3"}},
       R"({"AddSoftTextItemResult": "soft-1"})", "soft-1", Kind::Text},
      {"AddStickyNote", "AddStickyNote",
       [](ServiceClient& c) { return T(Kept(c.AddStickyNote(S("p"), S("note"), S("Note")))); },
       {{"username", "demo"}, {"parentID", "p"}, {"itemName", "note"}, {"itemDisplayName", "Note"},
        {"languageIndex", "3"}},
       R"({"AddStickyNoteResult": "note-1"})", "note-1", Kind::Text},
      {"CheckIfContentItem", "CheckIfContentItem", [](ServiceClient& c) { return F(Kept(c.CheckIfContentItem(S("c1")))); },
       {{"username", "demo"}, {"itemID", "c1"}, {"languageIndex", "3"}}, R"({"CheckIfContentItemResult": true})",
       "true", Kind::Flag},
      {"CheckIfItemCanBeEdited", "CheckIfItemCanBeEdited",
       [](ServiceClient& c) { return F(Kept(c.CheckIfItemCanBeEdited(S("i1")))); },
       {{"username", "demo"}, {"itemID", "i1"}, {"languageIndex", "3"}},
       R"({"CheckIfItemCanBeEditedResult": true})", "true", Kind::Flag},
      {"CheckIfItemExist", "CheckIfItemExist", [](ServiceClient& c) { return F(Kept(c.CheckIfItemExist(S("Projects/a b")))); },
       {{"username", "demo"}, {"itemPath", "Projects/a b"}, {"languageIndex", "3"}},
       R"({"CheckIfItemExistResult": true})", "true", Kind::Flag},
      {"CheckInPageItem", "CheckInPageItem", [](ServiceClient& c) { return F(Kept(c.CheckInPageItem(S("page-2")))); },
       {{"username", "demo"}, {"pageItemID", "page-2"}, {"languageIndex", "3"}},
       R"({"CheckInPageItemResult": true})", "true", Kind::Flag},
      {"CheckItemIsCheckedOut", "CheckItemIsCheckedOut",
       [](ServiceClient& c) { return F(Kept(c.CheckItemIsCheckedOut(S("page-2")))); },
       {{"username", "demo"}, {"itemID", "page-2"}, {"languageIndex", "3"}},
       R"({"CheckItemIsCheckedOutResult": true})", "true", Kind::Flag},
      {"CheckOutPageItem", "CheckOutPageItem", [](ServiceClient& c) { return F(Kept(c.CheckOutPageItem(S("page-2")))); },
       {{"username", "demo"}, {"pageItemID", "page-2"}, {"languageIndex", "3"}},
       R"({"CheckOutPageItemResult": true})", "true", Kind::Flag},
      {"CheckRequestedPrivelege", "CheckRequestedPrivelege",
       [](ServiceClient& c) { return F(Kept(c.CheckRequestedPrivelege(S("page-2"), S("write")))); },
       {{"username", "demo"}, {"itemID", "page-2"}, {"requestedPrivalige", "write"}},
       R"({"CheckRequestedPrivelegeResult": true})", "true", Kind::Flag},
      {"CollectDataStringCaller", "CollectDataStringCaller",
       [](ServiceClient& c) { return T(Kept(c.CollectDataStringCaller(S("page-2"), kTrue, kFalse, 4))); },
       {{"username", "demo"}, {"itemID", "page-2"}, {"languageIndex", "3"}, {"fromWorkBox", "true"},
        {"fromImagesViewer", "false"}, {"caller", "4"}},
       R"({"CollectDataStringCallerResult": "a;b;#c;"})", "a;b;#c;", Kind::Text},
      {"CreateStaticTextItem", "CreateStaticTextItem",
       [](ServiceClient& c) { return F(Kept(c.CreateStaticTextItem(S("frame"), S("Text <&> \"q\""), S("static")))); },
       {{"itemID", "frame"}, {"languageIndex", "3"}, {"username", "demo"}, {"value", "Text <&> \"q\""},
        {"itemName", "static"}, {"folderID", ""}},
       R"({"CreateStaticTextItemResult": true})", "true", Kind::Flag},
      {"DeleteItem", "DeleteItem", [](ServiceClient& c) { return T(Kept(c.DeleteItem(S("page-3")))); },
       {{"username", "demo"}, {"itemID", "page-3"}, {"languageIndex", "3"}}, R"({"DeleteItemResult": "SUCCESS"})",
       "SUCCESS", Kind::Text},
      {"DuplicateItem", "DuplicateItem",
       [](ServiceClient& c) {
         // This method returns an outcome without a value, so it is stored directly instead of
         // going through Kept. The empty string returned is the same on success and on failure:
         // for this row only gRowOutcome, or the request itself, tells how the call went.
         gRowOutcome = c.DuplicateItem(S("page-2"), kTrue, 3);
         return std::string();
       },
       {{"username", "demo"}, {"sourceID", "page-2"}, {"targetName", ""}, {"includeChildren", "true"},
        {"amountOfCopies", "3"}, {"languageIndex", "3"}},
       R"({})", "", Kind::Nothing},
      {"ExecuteTask", "ExecuteTask",
       [](ServiceClient& c) { return T(Kept(c.ExecuteTask(S("i"), S("pp"), S("cb"), S("lb"), S("iv"), S("wb")))); },
       {{"username", "demo"}, {"itemID", "i"}, {"languageIndex", "3"}, {"projectPanelItem", "pp"},
        {"contentBrowserItem", "cb"}, {"libraryBrowserItem", "lb"}, {"imageViewerItem", "iv"}, {"workBoxItem", "wb"}},
       R"({"ExecuteTaskResult": "done"})", "done", Kind::Text},
      {"ExecuteWorkflowCommand", "ExecuteWorkflowCommand",
       [](ServiceClient& c) { return T(Kept(c.ExecuteWorkflowCommand(S("i"), S("cmd-1"), S("a comment")))); },
       {{"username", "demo"}, {"itemId", "i"}, {"languageIndex", "3"}, {"commandId", "cmd-1"},
        {"comments", "a comment"}},
       R"({"ExecuteWorkflowCommandResult": "ok"})", "ok", Kind::Text},
      {"FetchBranchesFromFolder", "FetchBranchesFromFolder",
       [](ServiceClient& c) { return T(Kept(c.FetchBranchesFromFolder(S("Page")))); },
       {{"username", "demo"}, {"languageIndex", "3"}, {"branchType", "Page"}},
       R"({"FetchBranchesFromFolderResult": "A|B"})", "A|B", Kind::Text},
      {"FetchImageScalingMethods", "FetchImageScalingMethods",
       [](ServiceClient& c) { return T(Kept(c.FetchImageScalingMethods())); },
       {{"username", "demo"}, {"languageIndex", "3"}}, R"({"FetchImageScalingMethodsResult": "Fit|Fill"})",
       "Fit|Fill", Kind::Text},
      {"FetchOwnerOfItem", "FetchOwnerOfItem", [](ServiceClient& c) { return T(Kept(c.FetchOwnerOfItem(S("page-cover")))); },
       {{"username", "demo"}, {"itemID", "page-cover"}, {"languageIndex", "3"}},
       R"({"FetchOwnerOfItemResult": "demo"})", "demo", Kind::Text},
      {"FetchStartNumberFirstPage", "FetchStartNumberFirstPage",
       [](ServiceClient& c) { return T(Kept(c.FetchStartNumberFirstPage(S("doc")))); },
       {{"username", "demo"}, {"languageIndex", "3"}, {"itemId", "doc"}},
       R"({"FetchStartNumberFirstPageResult": "7"})", "7", Kind::Text},
      {"GetDataFieldValue", "GetDataFieldValue",
       [](ServiceClient& c) { return T(Kept(c.GetDataFieldValue(S("content-chair"), S("Title")))); },
       {{"username", "demo"}, {"itemID", "content-chair"}, {"fieldname", "Title"}, {"languageIndex", "3"}},
       R"({"GetDataFieldValueResult": "Chair 𝄞"})", "Chair 𝄞", Kind::Text},
      {"GetDataFieldsValues", "GetDataFieldsValues",
       [](ServiceClient& c) { return T(Kept(c.GetDataFieldsValues(S("content-chair"), S("Title|Price"), S("|")))); },
       {{"userName", "demo"}, {"itemID", "content-chair"}, {"fieldnames", "Title|Price"}, {"languageIndex", "3"},
        {"fieldSeperator", "|"}},
       R"({"GetDataFieldsValuesResult": "Chair|12"})", "Chair|12", Kind::Text},
      {"GetDefaultSettingRootItemId", "GetDefaultSettingRootItemId",
       [](ServiceClient& c) { return T(Kept(c.GetDefaultSettingRootItemId(S("Projects root folder")))); },
       {{"username", "demo"}, {"fieldName", "Projects root folder"}},
       R"({"GetDefaultSettingRootItemIdResult": "projects"})", "projects", Kind::Text},
      {"GetFrameChildId", "GetFrameChildId", [](ServiceClient& c) { return T(Kept(c.GetFrameChildId(S("f"), S("P_Text")))); },
       {{"username", "demo"}, {"itemId", "f"}, {"itemType", "P_Text"}, {"languageIndex", "3"}},
       R"({"GetFrameChildIdResult": "t"})", "t", Kind::Text},
      {"GetImageFrameChildID", "GetImageFrameChildID",
       [](ServiceClient& c) { return T(Kept(c.GetImageFrameChildID(S("f")))); },
       {{"username", "demo"}, {"itemID", "f"}, {"languageIndex", "3"}}, R"({"GetImageFrameChildIDResult": "img"})",
       "img", Kind::Text},
      {"GetImagesIDsNames", "GetImagesIDsNames", [](ServiceClient& c) { return T(Kept(c.GetImagesIDsNames(S("media")))); },
       {{"username", "demo"}, {"parentID", "media"}, {"languageIndex", "3"}},
       R"({"GetImagesIDsNamesResult": "m|chair;"})", "m|chair;", Kind::Text},
      {"GetImagesLibraryStartNodeId", "GetImagesLibraryStartNodeId",
       [](ServiceClient& c) { return T(Kept(c.GetImagesLibraryStartNodeId())); }, {{"username", "demo"}, {"languageIndex", "3"}},
       R"({"GetImagesLibraryStartNodeIdResult": "media"})", "media", Kind::Text},
      {"GetItemDisplayNameByID", "GetItemDisplayNameByID",
       [](ServiceClient& c) { return T(Kept(c.GetItemDisplayNameByID(S("i")))); },
       {{"username", "demo"}, {"itemID", "i"}, {"languageIndex", "3"}},
       R"({"GetItemDisplayNameByIDResult": "Shown"})", "Shown", Kind::Text},
      {"GetItemNameByID", "GetItemNameByID", [](ServiceClient& c) { return T(Kept(c.GetItemNameByID(S("i")))); },
       {{"username", "demo"}, {"itemID", "i"}, {"languageIndex", "3"}}, R"({"GetItemNameByIDResult": "name"})",
       "name", Kind::Text},
      {"GetItemTemplateID", "GetItemTemplateID", [](ServiceClient& c) { return T(Kept(c.GetItemTemplateID(S("i")))); },
       {{"username", "demo"}, {"itemID", "i"}, {"languageIndex", "3"}}, R"({"GetItemTemplateIDResult": "tpl"})",
       "tpl", Kind::Text},
      {"GetItemTemplateName", "GetItemTemplateName", [](ServiceClient& c) { return T(Kept(c.GetItemTemplateName(S("i")))); },
       {{"username", "demo"}, {"itemID", "i"}, {"languageIndex", "3"}},
       R"({"GetItemTemplateNameResult": "Template"})", "Template", Kind::Text},
      {"GetItemWorkflowInfo", "GetItemWorkflowInfo", [](ServiceClient& c) { return T(Kept(c.GetItemWorkflowInfo(S("i")))); },
       {{"username", "demo"}, {"itemId", "i"}, {"languageIndex", "3"}}, R"({"GetItemWorkflowInfoResult": "wf"})",
       "wf", Kind::Text},
      {"GetLanguageAsString", "GetLanguageAsString", [](ServiceClient& c) { return T(Kept(c.GetLanguageAsString())); },
       {{"username", "demo"}}, R"({"GetLanguageAsStringResult": "English|Deutsch"})", "English|Deutsch", Kind::Text},
      {"GetLanguageByIndex", "GetLanguageByIndex", [](ServiceClient& c) { return T(Kept(c.GetLanguageByIndex(70000))); },
       {{"username", "demo"}, {"languageIndex", "70000"}}, R"({"GetLanguageByIndexResult": "Deutsch"})", "Deutsch",
       Kind::Text},
      {"GetLibrariesSettingsItemId", "GetLibrariesSettingsItemId",
       [](ServiceClient& c) { return T(Kept(c.GetLibrariesSettingsItemId(2))); },
       {{"username", "demo"}, {"languageIndex", "3"}, {"callerType", "2"}},
       R"({"GetLibrariesSettingsItemIdResult": "content"})", "content", Kind::Text},
      {"GetMediaItemIDByFieldName", "GetMediaItemIDByFieldName",
       [](ServiceClient& c) { return T(Kept(c.GetMediaItemIDByFieldName(S("content-chair"), S("Picture")))); },
       {{"username", "demo"}, {"contentItemID", "content-chair"}, {"fieldName", "Picture"}, {"languageIndex", "3"}},
       R"({"GetMediaItemIDByFieldNameResult": "media-chair"})", "media-chair", Kind::Text},
      {"GetNumberOfLinksForItem", "GetNumberOfLinksForItem",
       [](ServiceClient& c) { return I(Kept(c.GetNumberOfLinksForItem(S("i")))); },
       {{"username", "demo"}, {"itemID", "i"}, {"languageIndex", "3"}}, R"({"GetNumberOfLinksForItemResult": 2})", "2",
       Kind::Integer},
      {"GetParentID", "GetParentID", [](ServiceClient& c) { return T(Kept(c.GetParentID(S("page-2")))); },
       {{"username", "demo"}, {"itemID", "page-2"}, {"languageIndex", "3"}}, R"({"GetParentIDResult": "pages"})",
       "pages", Kind::Text},
      {"GetUserDefaultLanguage", "GetUserDefaultLanguage", [](ServiceClient& c) { return I(Kept(c.GetUserDefaultLanguage())); },
       {{"username", "demo"}}, R"({"GetUserDefaultLanguageResult": 1})", "1", Kind::MinusOne},
      {"HasField", "HasField", [](ServiceClient& c) { return F(Kept(c.HasField(S("i"), S("Title")))); },
       {{"username", "demo"}, {"itemID", "i"}, {"fieldName", "Title"}, {"languageIndex", "3"}},
       R"({"HasFieldResult": true})", "true", Kind::Flag},
      {"IsItemNameValid", "IsItemNameValid", [](ServiceClient& c) { return F(Kept(c.IsItemNameValid(S("Name")))); },
       {{"username", "demo"}, {"name", "Name"}}, R"({"IsItemNameValidResult": true})", "true", Kind::Flag},
      {"LogIn", "LogIn", [](ServiceClient& c) { return F(Kept(c.LogIn(S("pass word")))); },
       {{"username", "demo"}, {"password", "pass word"}}, R"({"LogInResult": 0})", "true", Kind::AnsweredZero},
      {"LogOut", "LogOut",
       [](ServiceClient& c) {
         // The outcome is dropped, so after this row gRowOutcome still holds that of an earlier
         // call. A test that reads gRowOutcome must not rely on it for LogOut.
         static_cast<void>(c.LogOut());
         return std::string();
       },
       {{"username", "demo"}}, R"({})", "", Kind::Nothing},
      {"LookupProject", "LookupProject", [](ServiceClient& c) { return T(Kept(c.LookupProject(S("page-2")))); },
       {{"username", "demo"}, {"itemID", "page-2"}, {"languageIndex", "3"}}, R"({"LookupProjectResult": "prj"})",
       "prj", Kind::Text},
      {"MoveItemUp", "MoveItem", [](ServiceClient& c) { return T(Kept(c.MoveItemUp(S("page-2")))); },
       {{"username", "demo"}, {"itemID", "page-2"}, {"movetype", "1"}, {"languageIndex", "3"}},
       R"({"MoveItemResult": "SUCCESS"})", "SUCCESS", Kind::Text},
      {"MoveItemDown", "MoveItem", [](ServiceClient& c) { return T(Kept(c.MoveItemDown(S("page-2")))); },
       {{"username", "demo"}, {"itemID", "page-2"}, {"movetype", "2"}, {"languageIndex", "3"}},
       R"({"MoveItemResult": "SUCCESS"})", "SUCCESS", Kind::Text},
      {"MoveItemFirst", "MoveItem", [](ServiceClient& c) { return T(Kept(c.MoveItemFirst(S("page-2")))); },
       {{"username", "demo"}, {"itemID", "page-2"}, {"movetype", "3"}, {"languageIndex", "3"}},
       R"({"MoveItemResult": "SUCCESS"})", "SUCCESS", Kind::Text},
      {"MoveItemLast", "MoveItem", [](ServiceClient& c) { return T(Kept(c.MoveItemLast(S("page-2")))); },
       {{"username", "demo"}, {"itemID", "page-2"}, {"movetype", "4"}, {"languageIndex", "3"}},
       R"({"MoveItemResult": "SUCCESS"})", "SUCCESS", Kind::Text},
      {"ProcessCopyAndPasteCommand", "ProcessCopyAndPasteCommand",
       [](ServiceClient& c) { return I(Kept(c.ProcessCopyAndPasteCommand(S("s"), S("t"), S("copy")))); },
       {{"username", "demo"}, {"languageIndex", "3"}, {"sourceId", "s"}, {"targetId", "t"},
        {"copyPasteCommand", "copy"}},
       R"({"ProcessCopyAndPasteCommandResult": 2})", "2", Kind::Integer},
      {"ProcessCopyAndPasteCommandExtensionBrowser", "ProcessCopyAndPasteCommandExtensionBrowser",
       [](ServiceClient& c) { return I(Kept(c.ProcessCopyAndPasteCommandExtensionBrowser(S("s"), S("t"), S("cut")))); },
       {{"username", "demo"}, {"languageIndex", "3"}, {"sourceId", "s"}, {"targetId", "t"},
        {"copyPasteCommand", "cut"}},
       R"({"ProcessCopyAndPasteCommandExtensionBrowserResult": -1})", "-1", Kind::Integer},
      {"ProcessDragAndDropCommand", "ProcessDragAndDropCommand",
       [](ServiceClient& c) { return I(Kept(c.ProcessDragAndDropCommand(S("s"), S("t")))); },
       {{"username", "demo"}, {"languageIndex", "3"}, {"sourceId", "s"}, {"targetId", "t"}},
       R"({"ProcessDragAndDropCommandResult": 3})", "3", Kind::Integer},
      {"RenumberPagesInDocument", "RenumberPagesInDocument",
       [](ServiceClient& c) { return F(Kept(c.RenumberPagesInDocument(S("doc"), S("5")))); },
       {{"username", "demo"}, {"languageIndex", "3"}, {"itemId", "doc"}, {"startNumber", "5"}},
       R"({"RenumberPagesInDocumentResult": true})", "true", Kind::Flag},
      {"RenumberPagesInFolder", "RenumberPagesInFolder",
       [](ServiceClient& c) { return F(Kept(c.RenumberPagesInFolder(S("folder"), S("9")))); },
       {{"username", "demo"}, {"languageIndex", "3"}, {"itemId", "folder"}, {"startNumber", "9"}},
       R"({"RenumberPagesInFolderResult": true})", "true", Kind::Flag},
      {"SearchImagesIdsAndNames", "SearchImagesIdsAndNames",
       [](ServiceClient& c) { return T(Kept(c.SearchImagesIdsAndNames(S("media"), S("cha")))); },
       {{"username", "demo"}, {"itemID", "media"}, {"searchValue", "cha"}, {"languageIndex", "3"}},
       R"({"SearchImagesIdsAndNamesResult": "m|chair;"})", "m|chair;", Kind::Text},
      {"SetAttributesByXml", "SetAttributesByXml",
       [](ServiceClient& c) { return T(Kept(c.SetAttributesByXml(S("i"), S("<attrs><attr name=\"a\"/></attrs>")))); },
       {{"username", "demo"}, {"itemId", "i"}, {"attributeXml", "<attrs><attr name=\"a\"/></attrs>"},
        {"languageIndex", "3"}},
       R"({"SetAttributesByXmlResult": "SUCCESS"})", "SUCCESS", Kind::Text},
      {"SetDataFieldValue", "SetDataFieldValue",
       [](ServiceClient& c) { return I(Kept(c.SetDataFieldValue(S("i"), S("Title"), S("New")))); },
       {{"username", "demo"}, {"itemID", "i"}, {"fieldname", "Title"}, {"value", "New"}, {"languageIndex", "3"}},
       R"({"SetDataFieldValueResult": 1})", "1", Kind::MinusOne},
      {"SetDataFieldsValues", "SetDataFieldsValues",
       [](ServiceClient& c) { return I(Kept(c.SetDataFieldsValues(S("i"), S("A|B"), S("1|2"), S("|")))); },
       {{"username", "demo"}, {"itemID", "i"}, {"fieldnames", "A|B"}, {"values", "1|2"}, {"languageIndex", "3"},
        {"fieldSeperator", "|"}},
       R"({"SetDataFieldsValuesResult": 3})", "3", Kind::MinusOne},
      {"SetItemDisplayName", "SetItemDisplayName",
       [](ServiceClient& c) { return F(Kept(c.SetItemDisplayName(S("i"), S("Shown")))); },
       {{"username", "demo"}, {"itemID", "i"}, {"value", "Shown"}, {"languageIndex", "3"}},
       R"({"SetItemDisplayNameResult": 0})", "true", Kind::AnsweredZero},
      {"SetItemName", "SetItemName", [](ServiceClient& c) { return F(Kept(c.SetItemName(S("i"), S("name")))); },
       {{"username", "demo"}, {"itemID", "i"}, {"value", "name"}, {"languageIndex", "3"}},
       R"({"SetItemNameResult": 0})", "true", Kind::AnsweredZero},
      {"SetItemsByXml", "SetItemsByXml", [](ServiceClient& c) { return T(Kept(c.SetItemsByXml(S("<Items/>")))); },
       {{"username", "demo"}, {"itemsXml", "<Items/>"}, {"languageIndex", "3"}},
       R"({"SetItemsByXmlResult": "SUCCESS"})", "SUCCESS", Kind::Text},
      {"SetItemsContentByXml", "SetItemsContentByXml",
       [](ServiceClient& c) { return I(Kept(c.SetItemsContentByXml(S("<Items><Item itemId=\"a\"/></Items>")))); },
       {{"username", "demo"}, {"itemsXml", "<Items><Item itemId=\"a\"/></Items>"}, {"languageIndex", "3"}},
       R"({"SetItemsContentByXmlResult": 4})", "4", Kind::Integer},
      // The calls of the download methods.
      {"BuildPublishXml", "BuildPublishXml",
       [](ServiceClient& c) { return T(Kept(c.SendBuildPublishXml(S("{AB-CD}"), kTrue, kFalse))); },
       {{"username", "demo"}, {"itemID", "{AB-CD}"}, {"languageIndex", "3"}, {"versionNumber", "-1"},
        {"useHighRes", "true"}, {"fromLibraryBrowser", "false"}},
       R"({"BuildPublishXmlResult": "http://h/x.xml"})", "http://h/x.xml", Kind::Text},
      {"DownloadCountryFlag", "DownloadCountryFlag", [](ServiceClient& c) { return T(Kept(c.SendDownloadCountryFlag())); },
       {{"username", "demo"}, {"languageIndex", "3"}}, R"({"DownloadCountryFlagResult": "http://h/flags/de.png"})",
       "http://h/flags/de.png", Kind::Text},
      {"DownloadMaster", "DownloadMaster", [](ServiceClient& c) { return T(Kept(c.SendDownloadMaster(S("master-a4")))); },
       {{"username", "demo"}, {"masterItemID", "master-a4"}, {"languageIndex", "3"}},
       R"({"DownloadMasterResult": "http://h/m.indd"})", "http://h/m.indd", Kind::Text},
      {"DownloadMediaItem", "DownloadMediaItem",
       [](ServiceClient& c) { return T(Kept(c.SendDownloadMediaItem(S("media-chair")))); },
       {{"username", "demo"}, {"mediaID", "media-chair"}, {"languageIndex", "3"}},
       R"({"DownloadMediaItemResult": "http://h/a b.png "})", "http://h/a b.png ", Kind::Text},
      {"DownloadMediaItemByFieldName", "DownloadMediaItemByFieldName",
       [](ServiceClient& c) { return T(Kept(c.SendDownloadMediaItemByFieldName(S("content-chair"), S("Picture")))); },
       {{"username", "demo"}, {"contentItemID", "content-chair"}, {"fieldName", "Picture"}, {"languageIndex", "3"}},
       R"({"DownloadMediaItemByFieldNameResult": "http://h/p?fileName=a.png"})", "http://h/p?fileName=a.png",
       Kind::Text},
      {"DownloadMediaItemThumbNail", "DownloadMediaItemThumbNail",
       [](ServiceClient& c) { return T(Kept(c.SendDownloadMediaItemThumbNail(S("media-chair")))); },
       {{"username", "demo"}, {"mediaID", "media-chair"}, {"languageIndex", "3"}},
       R"({"DownloadMediaItemThumbNailResult": "http://h/t.png"})", "http://h/t.png", Kind::Text},
      {"FetchTextItemPattern", "FetchTextItemPattern",
       [](ServiceClient& c) { return T(Kept(c.SendFetchTextItemPattern(S("text-1")))); },
       {{"username", "demo"}, {"itemID", "text-1"}, {"languageIndex", "3"}, {"destination", "/tmp/projects"}},
       R"({"FetchTextItemPatternResult": "http://h/p.xml"})", "http://h/p.xml", Kind::Text},
      {"RenderItem", "RenderItem",
       [](ServiceClient& c) { return T(Kept(c.SendRenderItem(S("item"), S("render"), S("Text"), S("content"), S("Body")))); },
       {{"username", "demo"}, {"itemId", "item"}, {"renderId", "render"}, {"frameType", "Text"},
        {"contentItemId", "content"}, {"contentFieldName", "Body"}, {"languageIndex", "3"}},
       R"({"RenderItemResult": "http://h/r.xml"})", "http://h/r.xml", Kind::Text},
      {"RenderTextFrame", "RenderTextFrame",
       [](ServiceClient& c) { return T(Kept(c.SendRenderTextFrame(S("render"), S("Text"), S("<p>é</p>")))); },
       {{"username", "demo"}, {"renderId", "render"}, {"frameType", "Text"}, {"textFrameContent", "<p>é</p>"},
        {"languageIndex", "3"}},
       R"({"RenderTextFrameResult": "http://h/t.xml"})", "http://h/t.xml", Kind::Text},
  };
}

// Turns a request record into the form of Row::fields. The record lists its fields as pairs of
// name and value in an array, and copying them one by one keeps their order and any repetition,
// which an object keyed by name would lose.
Fields SentFields(const Json& record) {
  Fields fields;
  for (const Json& field : record["fields"].AsArray()) fields.emplace_back(field[0].AsString(), field[1].AsString());
  return fields;
}

// Adds to ClientTest the one file that the upload rows read from disk. It exists for each test of
// the fixture, as the tests that run through all rows include the two uploads.
class ClientOperationsTest : public ClientTest {
 protected:
  // The base class is set up first and torn down last, so its server and client are there for the
  // whole life of the upload file.
  void SetUp() override {
    ClientTest::SetUp();
    // The process id keeps test processes that run at the same time from writing or removing each
    // other's file.
    upload = "/tmp/qv-upload-" + std::to_string(::getpid()) + ".png";
    // Binary mode, because the bytes contain line ends that must reach the file unchanged for the
    // base64 text to match.
    std::FILE* file = std::fopen(upload.c_str(), "wb");
    // A fatal failure here makes GoogleTest skip the test's body but still run TearDown, where
    // removing a file that was never made does no harm.
    ASSERT_NE(file, nullptr);
    // The size comes from the array and not from strlen, which would stop at the zero byte in the
    // middle. One is taken off for the literal's own terminator, so 18 bytes are written.
    std::fwrite(kUploadBytes, 1, sizeof kUploadBytes - 1, file);
    std::fclose(file);
  }
  void TearDown() override {
    std::remove(upload.c_str());
    ClientTest::TearDown();
  }
  // The leading :: is needed: inside the class the plain name finds this member, which takes no
  // argument, and hides the function that builds the table.
  std::vector<Row> Rows() const { return ::Rows(upload); }

  // Set in SetUp; rows built before that would carry an empty path.
  std::string upload;
};

// Runs each row against a reply scripted for it and checks both directions: the children that went
// out and the value that came back. Before that it compares the table with the catalogue, so an
// operation added there without a row here fails the test.
TEST_F(ClientOperationsTest, EveryMethodSendsItsRequestAndConvertsTheReply) {
  server.Open();
  const std::vector<Row> rows = Rows();
  // A row for every operation the client sends, by the catalogue: one per method, so four for
  // MoveItem (up, down, first and last).
  std::map<std::string, size_t> sent;
// The catalogue is read as a list of macro calls. Only the operations are counted here, so a field
// expands to nothing.
#define QV_FIELD(name, type)
// Each catalogue entry becomes one statement in this function. An entry whose "how" is the word
// none is left out of the map, so a row for such an operation would fail the comparison below just
// as a missing row does.
#define QV_OPERATION(k, Op, how, REQ, RSP) \
  if (std::string(#how) != "none") sent[#Op] = std::string(#Op) == "MoveItem" ? 4 : 1;
#include "service_messages/OperationCatalogue.def"
  // Counts rows by operation, not by method. The add and the save upload count once each under
  // their own names, and the four moves add up to 4 under MoveItem.
  std::map<std::string, size_t> covered;
  for (const Row& row : rows) ++covered[row.op];
  // Compares whole maps, so it fails for an operation without a row, for a row without an
  // operation, and for a wrong number of rows. The output then shows both maps.
  EXPECT_EQ(covered, sent);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.method);
    // Gives, for the row AddItem, the entry {"op": "AddItem", "reply": {"AddItemResult": "id-2"}}.
    // It has to be in place before the call, or the server would answer by itself.
    server.Script(std::string(R"({"op": ")") + row.op + R"(", "reply": )" + row.reply + "}");
    // Requests pile up over the rows, so the count is taken first: when MoveItemLast is called
    // three MoveItem records are already there, and the row's own must be the fourth.
    const std::size_t before = server.Requests(row.op).size();
    // Client() is asked again for every row instead of being kept in a variable, because the
    // LogOut row leaves no client behind for the rows after it.
    const std::string result = row.call(*Client());
    EXPECT_EQ(result, row.result);
    const Json records = server.Requests(row.op);
    // Fatal on purpose: the next line takes the last record, which would be missing or belong to
    // an earlier row if the call had sent nothing. A second request for the same call fails here
    // too.
    ASSERT_EQ(records.size(), before + 1);
    const Json& record = records[records.size() - 1];
    // Shows that the canned reply was what the client converted. Without this check an answer that
    // the server made itself could pass whenever it happened to equal the row's.
    EXPECT_EQ(record["answer"].AsString(), "script");
    EXPECT_EQ(SentFields(record), row.fields);
    EXPECT_TRUE(record["problems"].AsArray().empty());
  }
  // No script may be left waiting. One left over would mean that some call was answered without
  // taking the entry written for it.
  EXPECT_TRUE(server.Control("GET", "scripts").AsArray().empty());
}

TEST_F(ClientOperationsTest, EveryMethodGivesItsFailureValueWhenTheServerIsDown) {
  // Takes a port on the loopback address that nothing listens on, so the connection fails at once
  // and no reply of any kind is involved.
  const std::string closed = "http://127.0.0.1:" + std::to_string(qvtest::UnusedPort()) + "/";
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.method);
    // The client is requested inside the loop with the closed address, since the LogOut row ends
    // the client and the next row needs one again.
    ServiceClient* client = GetServiceClient(S("demo"), 3, S(closed.c_str()), S("/tmp/projects"), S("127.0.0.1"));
    EXPECT_EQ(row.call(*client), FailureValue(row.kind));
    // No server answered: there is no fault of the server's to tell.
    if (row.method != std::string("LogOut")) {
      // A reason here could only be made up by the client or left from elsewhere. LogOut is passed
      // over because afterwards there is no client that made the call; the comparison goes through
      // std::string so that the text is compared, not the pointers.
      EXPECT_EQ(Client()->GetLastFaultReason().GetUTF8String(), "");
    }
  }
}

TEST_F(ClientOperationsTest, EveryMethodGivesItsFailureValueOnAFault) {
  // The star matches every operation and -1 keeps the entry in force, so this one script answers
  // all the rows. It stays until the scripts are reset further down.
  server.Script(R"({"op": "*", "times": -1, "fault": {"code": "Receiver", "reason": "refused"}})");
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.method);
    EXPECT_EQ(row.call(*Client()), FailureValue(row.kind));
    // A Receiver fault, whose reason the client keeps for its caller; LogOut leaves no client to ask.
    if (row.method != std::string("LogOut")) {
      // In gSOAP a SOAP 1.2 fault with the code Receiver is reported as SOAP_SVR_FAULT. Checking
      // it proves that the failure value came from the server's fault and not from a broken
      // connection.
      EXPECT_EQ(Client()->GetProxy().error, SOAP_SVR_FAULT);
      EXPECT_EQ(Client()->GetLastFaultReason().GetUTF8String(), "refused");
    }
  }
  // Exactly one request for each row: no method gave its failure value without asking the server,
  // and none tried again after the fault.
  EXPECT_EQ(server.Requests().size(), Rows().size());
  // A call that succeeds forgets the fault before it.
  server.Control("POST", "reset", R"({"what": ["scripts"]})");
  // Comes after the reset, as the lasting fault would otherwise answer the next call as well. With
  // no script left, the server answers from its own items.
  server.Open();
  // Only a name that is not empty is asked for here, as proof that the call succeeded; the point
  // is the line after it, where the earlier "refused" must be gone.
  EXPECT_NE(Client()->GetItemNameByID(S("page-cover")).value().GetUTF8String(), "");
  EXPECT_EQ(Client()->GetLastFaultReason().GetUTF8String(), "");
}

// A fault's reason of 10 MB is kept cut to the client's bound, the cut marked; a short one is
// kept as it is.
TEST_F(ClientOperationsTest, AFaultsReasonIsKeptCutToItsBound) {
  std::string reason;
  // Numbers every piece, so no two stretches of the text are alike and a cut at the wrong place,
  // or a middle part kept instead of the start, would differ. The loop ends with the first piece
  // that reaches 10485760 bytes, so the text is at most one piece longer than that.
  for (int i = 0; reason.size() < 10u * 1024 * 1024; ++i) reason += "reason " + std::to_string(i) + "; ";
  server.Script(R"({"op": "GetItemNameByID", "fault": {"code": "Receiver", "reason": ")" + reason + R"("}})");
  EXPECT_EQ(FailureValueOf(Client()->GetItemNameByID(S("page-cover"))).GetUTF8String(), "");
  // A reference into the client, not a copy of the checked text by intent: it is read only until
  // the next call, which sets a reason of its own.
  const PMString& kept = Client()->GetLastFaultReason();
  // Cutting the expected text by bytes is right only because the reason is plain ASCII, one byte
  // to a character. The ellipsis is not counted in the bound, so the kept text is one character
  // longer than kKeptFaultReasonCharacters.
  EXPECT_EQ(kept.GetUTF16(), PMString(reason.substr(0, kKeptFaultReasonCharacters).c_str()).GetUTF16() + u"\u2026");
  // A PMString can serve as a key into translation tables. Text that came from the server is data
  // and must be shown as it stands.
  EXPECT_FALSE(kept.IsTranslatable());

  // The second fault follows directly on the long one, so it also shows that a new reason replaces
  // the old one whole and that a text within the bound gets no mark.
  server.Script(R"({"op": "GetItemNameByID", "fault": {"code": "Receiver", "reason": "a short reason"}})");
  EXPECT_EQ(FailureValueOf(Client()->GetItemNameByID(S("page-cover"))).GetUTF8String(), "");
  EXPECT_EQ(Client()->GetLastFaultReason().GetUTF8String(), "a short reason");
}

// Cutting a text of the server's: whole characters, a pair of surrogates never split, the cut
// marked; a text within the bound unchanged.
TEST(CutServerTextTest, KeepsWholeCharactersAndMarksTheCut) {
  // The bound counts characters, with a surrogate pair as one, not UTF-16 units. An "a", an emoji
  // and a "b" cut to 2 keep the "a" and both halves of the emoji, three units, and then the mark;
  // two emoji are four units and still fit a bound of 2. The mark comes on top of the bound, so a
  // bound of 0 leaves the mark alone, while an empty text has nothing to cut and stays empty.
  const struct {
    std::u16string text;
    std::size_t max;
    std::u16string cut;
  } rows[] = {
      {u"abc", 3, u"abc"},
      {u"abcd", 3, u"abc\u2026"},
      {u"", 0, u""},
      {u"a", 0, u"\u2026"},
      {u"a\U0001F600b", 2, u"a\U0001F600\u2026"},
      {u"a\U0001F600b", 1, u"a\u2026"},
      {u"\U0001F600\U0001F600", 2, u"\U0001F600\U0001F600"},
  };
  for (const auto& row : rows) {
    // Each text is handed over as UTF-16, so the rows control exactly where the surrogates lie.
    const PMString cut = CutServerText(PMString(row.text), row.max);
    // The bound is printed on failure to help tell the rows apart, as there is no trace for them.
    EXPECT_EQ(cut.GetUTF16(), row.cut) << row.max;
    // Holds for the rows that are not cut too: passing through the function is enough to make the
    // text untranslatable.
    EXPECT_FALSE(cut.IsTranslatable());
  }
}

TEST_F(ClientOperationsTest, EveryMethodGivesItsFailureValueOnHttp500) {
  // Answers every call with the bare status for as long as the test runs, again through the star
  // and -1.
  server.Script(R"({"op": "*", "times": -1, "http_status": 500})");
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.method);
    EXPECT_EQ(row.call(*Client()), FailureValue(row.kind));
    // An HTTP error is no fault of the service's: no reason is kept.
    if (row.method != std::string("LogOut")) {
      // Differs from the fault test in this point only: the value returned is the same, so the
      // empty reason is how a caller can tell that the service itself said nothing.
      EXPECT_EQ(Client()->GetLastFaultReason().GetUTF8String(), "");
    }
  }
  // An error status must not make the client send the request again; repeating an add or a delete
  // could carry it out twice.
  EXPECT_EQ(server.Requests().size(), Rows().size());
}

// How a call ended: answered whatever it says, refused for want of a session (the server's fault
// names NotLoggedIn), or unanswered in every other way, as the call's result tells.
TEST_F(ClientOperationsTest, ACallsOutcomeTellsAnEndedSessionFromAnUnansweredCall) {
  // The script pointer carries three cases in one field, so null and the empty string are not
  // interchangeable here: the first opens the server, the second leaves it without a session and
  // without a script.
  const struct {
    const char* what;
    const char* script;  // nullptr: the model answers; "": no session, the server's own fault
    CallStatus status;
  } cases[] = {
      {"answered", nullptr, CallStatus::kDone},
      {"no session", "", CallStatus::kSessionEnded},
      {"another fault", R"({"op": "*", "fault": {"code": "Receiver", "reason": "refused"}})", CallStatus::kRefused},
      {"dropped", R"({"op": "*", "drop": true})", CallStatus::kUnanswered},
      {"HTTP 500", R"({"op": "*", "http_status": 500})", CallStatus::kUnanswered},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The configuration is reset together with the scripts because the first case opens the
    // server. If that lasted, the "no session" case would be answered normally and not with the
    // fault it is about.
    server.Control("POST", "reset", R"({"what": ["scripts", "config"]})");
    if (!c.script) server.Open();
    else if (*c.script) server.Script(c.script);
    // The item exists in the server's own tree, so the unscripted call of the first case has
    // something to answer with. The whole result is kept, not just its value, since the status is
    // what is tested.
    const ServiceResult<PMString> named = Client()->GetItemNameByID(S("page-cover"));
    // Compared by name so that a failure prints words instead of enumeration numbers. One side is
    // made a std::string, which compares the characters and not two pointers.
    EXPECT_EQ(CallStatusName(named.Status()), std::string(CallStatusName(c.status)));
    // Failed() must agree with the status: of the five cases only the answered one has not failed,
    // whatever the reason of the others.
    EXPECT_EQ(named.Failed(), c.status != CallStatus::kDone);
  }
}

// The start of a reply to the row's operation up to and including its result element, with the
// result its canned reply gives.
std::string ReplyUpToTheResult(const Row& row) {
  // Reuses the row's JSON reply so that the raw XML carries the same result as the scripted
  // answer, and the table needs no second copy of it.
  const Json reply = Json::Parse(row.reply);
  std::string result;
  for (const auto& [name, value] : reply.AsObject()) {
    std::string text;
    // Writes the value as the XML text of its type. The result "true" of a flag and the number 2
    // have no string to read, so they are handled before the default, which takes the rest as
    // strings.
    switch (value.kind()) {
      case Json::Kind::Bool: text = value.AsBool() ? "true" : "false"; break;
      // The cast to an integer matters for the text: std::to_string of a floating value writes 2
      // as "2.000000", which is no valid integer in XML.
      case Json::Kind::Number: text = std::to_string(static_cast<long long>(value.AsNumber())); break;
      default:
        // Only the less-than sign and the ampersand are replaced, the two that cannot stand in XML
        // text as they are. Multi-byte UTF-8 passes through byte by byte unchanged.
        for (char c : value.AsString()) {
          if (c == '<') text += "&lt;";
          else if (c == '&') text += "&amp;";
          else text += c;
        }
    }
    result += "<ns1:" + name + ">" + text + "</ns1:" + name + ">";
  }
  // Leaves the response element, the body and the envelope open on purpose, so that callers can
  // stop here, add padding or close them with ReplyEnd. The ns1 prefix is bound to the service's
  // namespace, without which the client would not recognise the result element.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope"
         " xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:ns1=\"" QV_SERVICE_NAMESPACE "\">"
         "<SOAP-ENV:Body><ns1:" + std::string(row.op) + "Response>" + result;
}

// Closes what ReplyUpToTheResult left open, in reverse order. The two belong together: the start
// followed directly by this end is a complete, well-formed reply.
std::string ReplyEnd(const Row& row) {
  return "</ns1:" + std::string(row.op) + "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The media type of SOAP 1.2, which goes with the envelope namespace used above. Raw replies are
// given it explicitly, as the script entry holds only the body.
const char kSoapContentType[] = "application/soap+xml; charset=utf-8";

// A call that fails after the result element was read returns the failure value, never the value
// read: a reply cut right after the result, a reply that passes the size bound by padding after
// it, and a reply whose rest comes after the read's time-out (the call's own deadline after the
// result: ClientSessionTest.AReplyTrickledSlowerThanTheCallBoundEndsTheCall).
TEST_F(ClientOperationsTest, EveryMethodGivesItsFailureValueWhenTheCallFailsAfterItsResultWasRead) {
  server.Open();
  // Starts from the default limits and changes only the reply size, so that this bound alone can
  // end the call.
  ServiceCallLimits small;
  small.maxReplyBytes = 64 * 1024;
  // The text inside the padding is by itself as long as the bound of 65536 bytes. With the tags
  // and the rest of the envelope the reply is over it for every row, however short its result,
  // while the result near the start is still well within it.
  const std::string padding = "<ns1:padding>" + std::string(small.maxReplyBytes, 'x') + "</ns1:padding>";
  for (const Row& row : Rows()) {
    // A method without a value cannot return the value read by mistake, so there is nothing to
    // compare.
    if (row.kind == Kind::Nothing) continue;
    SCOPED_TRACE(row.method);
    // The canned reply gives a value the failure value could not be mistaken for.
    ASSERT_NE(row.result, FailureValue(row.kind));
    // Shared by the four replies of this row, which guarantees that the result element is the same
    // in each and only the part after it decides.
    const std::string head = ReplyUpToTheResult(row);

    // The whole reply gives the result: the replies below differ only after it.
    server.Script(std::string(R"({"op": ")") + row.op + R"(", "raw": )" + Json::Quote(head + ReplyEnd(row)) +
                  R"(, "content_type": ")" + kSoapContentType + R"("})");
    // The control for the checks that follow: it proves that the hand-made XML is accepted.
    // Without it a mistake in the envelope would also give failure values, and the other three
    // checks would pass for the wrong reason.
    EXPECT_EQ(row.call(*Client()), row.result);

    // Json::Quote is needed because the XML holds quotation marks of its own, which would end the
    // JSON string early. The body stops right behind the result element, so three elements are
    // never closed.
    server.Script(std::string(R"({"op": ")") + row.op + R"(", "raw": )" + Json::Quote(head) +
                  R"(, "content_type": ")" + kSoapContentType + R"("})");
    EXPECT_EQ(row.call(*Client()), FailureValue(row.kind)) << "cut after the result";

    // The padding is inside the response element and everything is closed properly, so the size is
    // the only thing wrong with this reply.
    server.Script(std::string(R"({"op": ")") + row.op + R"(", "raw": )" + Json::Quote(head + padding + ReplyEnd(row)) +
                  R"(, "content_type": ")" + kSoapContentType + R"("})");
    // Set only now, after the script, and it stays with this client. The discard at the end of the
    // row gives the next row a client with its usual limits again.
    Client()->SetCallLimits(small);
    EXPECT_EQ(row.call(*Client()), FailureValue(row.kind)) << "over the size bound after the result";

    // The result comes at once, the rest only after the read's time-out of 50 ms.
    qvtest::PacedServer late({head + std::string(4096, ' ') + ReplyEnd(row), 0, kSoapContentType},
                             {1024, std::chrono::milliseconds(150)});
    // This client talks to the paced server, not to the fixture's one, so no script is involved.
    // The variable "late" has to live until the call is over; it ends with the row.
    ServiceClient* client = GetServiceClient(S("demo"), 3, S(late.Url("").c_str()), S("/tmp/projects"), S("127.0.0.1"));
    // gSOAP reads a negative time-out as microseconds and a positive one as seconds, so -50000 is
    // 50 ms. That is well below the 150 ms given to the paced server; the 4096 spaces keep the
    // closing tags out of the part that arrives first.
    client->GetProxy().recv_timeout = -50000;  // microseconds
    EXPECT_EQ(row.call(*client), FailureValue(row.kind)) << "time-out after the result";
    // Makes sure that the call itself ended in an error, and must be read before the client is
    // discarded.
    EXPECT_NE(client->GetProxy().error, SOAP_OK);
    // Drops the client with its short time-out and its address of a server that ends with this
    // row; the next row starts from a fresh one.
    qvtest::DiscardServiceClient();
  }
}

// Zero is the one good answer for these methods, so 1 and 2 both have to become false, against the
// usual reading of a number as a flag. SetDataFieldValue is the counterpart, whose number is
// handed on.
TEST_F(ClientOperationsTest, AnsweredZeroMethodsRefuseAnyOtherAnswerAndNumbersPassThrough) {
  server.Open();
  // An array queues several entries at once, each for a different operation, so every call below
  // finds its own.
  server.Script(R"([{"op": "SetItemName", "reply": {"SetItemNameResult": 2}},
                    {"op": "SetItemDisplayName", "reply": {"SetItemDisplayNameResult": 1}},
                    {"op": "LogIn", "reply": {"LogInResult": 1}},
                    {"op": "SetDataFieldValue", "reply": {"SetDataFieldValueResult": 2}}])");
  EXPECT_EQ(FailureValueOf(Client()->SetItemName(S("i"), S("n"))), kFalse);
  EXPECT_EQ(FailureValueOf(Client()->SetItemDisplayName(S("i"), S("n"))), kFalse);
  EXPECT_EQ(Client()->LogIn(S("pw")).value(), kFalse);
  // The 2 comes back as 2: a positive number is not reduced to a flag or to 1.
  EXPECT_EQ(Client()->SetDataFieldValue(S("i"), S("f"), S("v")).value(), 2);
}

// The answers by which the server refuses an operation, by the catalogue's refusal rows: each gives
// a call not done (refused by its answer, the answer kept), the method's failure value, and is
// noted by the step around it; answers beside them that say done, and the answers of operations that
// only answer a question, are done.
TEST_F(ClientOperationsTest, AnAnswerThatRefusesItsOperationIsACallNotDone) {
  server.Open();
  // Kept in one variable for the whole test, because the search below returns an iterator into it.
  const std::vector<Row> rows = Rows();
  // The same operation appears with refusing and with accepting answers, to fix where the line
  // runs. Spelling counts: MoveItem answering "success" is refused and "SUCCESS" is done. An empty
  // answer refuses a DeleteItem, yet for GetParentID it is an ordinary answer. An empty "answer"
  // means refused with an empty text, so it must not be confused with nullptr.
  const struct {
    const char* op;
    const char* result;  // the reply's result, as JSON
    const char* answer;  // the answer kept when refused; nullptr when done
  } cases[] = {
      {"DeleteItem", R"("")", ""},
      {"DeleteItem", R"("FAILED")", "FAILED"},
      {"DeleteItem", R"("SUCCESS")", nullptr},
      {"MoveItem", R"("FAILED")", "FAILED"},
      {"MoveItem", R"("success")", "success"},
      {"MoveItem", R"("SUCCESS")", nullptr},
      {"SetAttributesByXml", R"("FAILED")", "FAILED"},
      {"SetItemsByXml", R"("")", ""},
      {"SetItemName", "2", "2"},
      {"SetItemName", "0", nullptr},
      {"SetItemDisplayName", "3", "3"},
      {"CheckOutPageItem", "false", "false"},
      {"CheckInPageItem", "false", "false"},
      {"CheckInPageItem", "true", nullptr},
      {"ExecuteWorkflowCommand", R"("")", ""},
      {"ExecuteWorkflowCommand", R"("FAILED")", "FAILED"},
      {"ExecuteWorkflowCommand", R"("false")", "false"},
      {"ExecuteWorkflowCommand", R"("Approved")", nullptr},
      {"DownloadMaster", R"("FAILED")", "FAILED"},
      {"DownloadMaster", R"("")", ""},
      {"SaveMediaDocumentByteArray", R"("FAILED")", "FAILED"},
      {"AddMediaDocumentByteArray", R"("")", ""},
      {"AddLibraryFolder", R"("FAILED")", "FAILED"},
      {"AddSoftTextItem", R"("")", ""},
      {"AddMasterSnippetItem", R"("FAILED")", "FAILED"},
      {"AddItem", R"("")", ""},
      {"AddStickyNote", R"("FAILED")", "FAILED"},
      {"AddContentMergeItem", R"("")", ""},
      {"CreateStaticTextItem", "false", "false"},
      {"AddItemFromBranch", "false", "false"},
      {"RenumberPagesInFolder", "false", "false"},
      {"RenumberPagesInDocument", "false", "false"},
      {"SetDataFieldValue", "0", "0"},
      {"SetDataFieldValue", "-3", "-3"},
      {"SetDataFieldValue", "1", nullptr},
      {"SetDataFieldsValues", "0", "0"},
      {"SetItemsContentByXml", "0", "0"},
      {"SetItemsContentByXml", "2", nullptr},
      // Questions and codes: every answer is an answer.
      {"CheckIfItemExist", "false", nullptr},
      {"GetParentID", R"("")", nullptr},
      {"GetNumberOfLinksForItem", "0", nullptr},
      {"ProcessDragAndDropCommand", "0", nullptr},
      {"IsItemNameValid", "false", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " answering " + c.result);
    // Finds the first row that sends the operation; for MoveItem that is MoveItemUp, which stands
    // for all four moves here. The row brings the arguments and the kind, and its own canned reply
    // is not used.
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.op == std::string(c.op); });
    // Fatal, since the iterator is dereferenced below; an operation misspelt in the cases would
    // end up here.
    ASSERT_NE(row, rows.end());
    // For SetItemName answering 2 this gives {"op": "SetItemName", "reply": {"SetItemNameResult":
    // 2}}. The result is pasted as JSON, which is why the string answers carry their own quotation
    // marks in the cases.
    server.Script(std::string(R"({"op": ")") + c.op + R"(", "reply": {")" + c.op + R"(Result": )" + c.result + "}}");
    // New for each case, so that Any() speaks of this call only and not of a refusal noted before.
    CallFailures calls;
    const std::string value = row->call(*Client());
    // Has to follow the call, which is what sets gRowOutcome; noted earlier, it would be the
    // outcome of the case before.
    calls.Note(gRowOutcome);
    if (!c.answer) {
      // The status is printed on failure, because a call that should be done may have failed in
      // some way other than a refusal.
      EXPECT_FALSE(calls.Any()) << CallStatusName(calls.Latest().Status());
      continue;
    }
    // Fatal, because the checks after it look into the latest failure and need one to be there.
    ASSERT_TRUE(calls.Any());
    EXPECT_EQ(calls.Latest().Status(), CallStatus::kRefusedByAnswer) << CallStatusName(calls.Latest().Status());
    // The answer is kept as text whatever its type, and kept as the server gave it: "2" for the
    // number, "false" for the flag.
    EXPECT_EQ(T(calls.Latest().Answer()), c.answer);
    // The refusing answer itself must not come out as the value: DeleteItem answering "FAILED"
    // returns the empty string, and SetDataFieldValue answering -3 returns -1. Only the outcome
    // holds the original answer.
    EXPECT_EQ(value, FailureValue(row->kind));
    // The server answered: no fault to tell.
    EXPECT_EQ(T(Client()->GetLastFaultReason()), "");
  }
  // Every case must have used up its script; one left over would answer a later call of the same
  // operation in place of that call's own entry.
  EXPECT_TRUE(server.Control("GET", "scripts").AsArray().empty());
}

// The item tree's own refusals are read so: a delete of a locked page, a name the server finds
// invalid, a move past the end, a check-in of a page not checked out; the server keeps its items.
TEST_F(ClientOperationsTest, TheItemTreesRefusalsAreCallsNotDone) {
  // Uses no script at all: the answers come from the server's own items, so this shows that its
  // real refusals take the forms the table above assumes.
  ServiceClient* client = GetServiceClient(S("demo"), 0, S(server.Url().c_str()), S("/tmp/projects"), S("127.0.0.1"));
  // Fatal, since without the session the calls below would fail for want of one and not be refused
  // by an answer.
  ASSERT_EQ(client->LogIn(S("demo-password")).value(), kTrue);
  const ServiceResult<PMString> deleted = client->DeleteItem(S("page-3"));
  EXPECT_EQ(deleted.Status(), CallStatus::kRefusedByAnswer);
  // A result that was refused can still be dereferenced; it then gives the method's failure value.
  EXPECT_EQ(T(*deleted), "");
  // Asks the server through its control interface and not through the client, so the check that
  // the page is still there does not depend on the code under test.
  EXPECT_EQ(server.Control("GET", "items/page-3")["id"].AsString(), "page-3");
  const ServiceResult<bool16> named = client->SetItemName(S("page-2"), S("a/b"));
  EXPECT_EQ(named.Status(), CallStatus::kRefusedByAnswer);
  // The method returns only a flag, so the server's number can be learnt from the kept answer
  // alone.
  EXPECT_EQ(T(named.Answer()), "2");
  const ServiceResult<PMString> moved = client->MoveItemLast(S("page-3"));
  EXPECT_EQ(moved.Status(), CallStatus::kRefusedByAnswer);
  EXPECT_EQ(T(moved.Answer()), "FAILED");
  // Nothing in this test has checked the page out, which is what makes the server answer false.
  const ServiceResult<bool16> checkedIn = client->CheckInPageItem(S("page-2"));
  EXPECT_EQ(checkedIn.Status(), CallStatus::kRefusedByAnswer);
  EXPECT_EQ(T(checkedIn.Answer()), "false");
  // The counterpart to the first call: a delete that the server allows is done, so the refusal
  // above comes from the item and not from the operation.
  EXPECT_TRUE(client->DeleteItem(S("snippet-offer")).Done());
}

TEST_F(ClientOperationsTest, AResultThatIsNotValidForItsTypeGivesTheFailureValue) {
  server.Open();
  // Uses "reply_xml" to write the result elements literally, as the values are ones that do not
  // fit the type: a word for a flag, nothing for a number, and a word for a number.
  server.Script(R"([{"op": "CheckOutPageItem",
                     "reply_xml": "<ns1:CheckOutPageItemResult>maybe</ns1:CheckOutPageItemResult>"},
                    {"op": "GetUserDefaultLanguage",
                     "reply_xml": "<ns1:GetUserDefaultLanguageResult></ns1:GetUserDefaultLanguageResult>"},
                    {"op": "SetItemName", "reply_xml": "<ns1:SetItemNameResult>zero</ns1:SetItemNameResult>"}])");
  EXPECT_EQ(FailureValueOf(Client()->CheckOutPageItem(S("page-2"))), kFalse);
  // The value must be -1 and not 0, because 0 is a valid language index; an empty element read as
  // zero would pass for a real answer.
  EXPECT_EQ(FailureValueOf(Client()->GetUserDefaultLanguage()), -1);
  // The most delicate of the three: zero means success for this method, so text that cannot be
  // read must not fall back to 0, or the rename would be reported as done.
  EXPECT_EQ(FailureValueOf(Client()->SetItemName(S("i"), S("n"))), kFalse);
  // All three requests went out, so the failures come from reading the replies and not from a call
  // that was never made.
  EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(ClientOperationsTest, UploadSendsNothingForAMissingFileAndAnEmptyPayloadForAnEmptyFile) {
  server.Open();
  // The path does not exist, so there are no bytes to send and the method has to fail before it
  // makes a request.
  EXPECT_EQ(T(FailureValueOf(Client()->AddOrSaveMediaDocumentByteArray(S("media"), S("x.png"), S("/nonexistent/x.png"), kTrue))),
            "");
  // Checked before the second half of the test sends anything, as the count covers all operations.
  EXPECT_EQ(server.Requests().size(), 0u);

  const std::string empty = "/tmp/qv-upload-empty-" + std::to_string(::getpid()) + ".png";
  // Opening a file for writing and closing it at once leaves it with a length of zero.
  std::fclose(std::fopen(empty.c_str(), "wb"));
  server.Script(R"({"op": "SaveMediaDocumentByteArray", "reply": {"SaveMediaDocumentByteArrayResult": "SUCCESS"}})");
  // An empty file is a valid upload, unlike a missing one. kFalse makes it a save, which is why
  // the script above is for SaveMediaDocumentByteArray.
  EXPECT_EQ(T(Client()->AddOrSaveMediaDocumentByteArray(S("media-chair"), S("x.png"), S(empty.c_str()), kFalse).value()),
            "SUCCESS");
  std::remove(empty.c_str());
  const Json record = Last("SaveMediaDocumentByteArray");
  // The "file" child has to be present with an empty value. If it were left out, the list would be
  // one shorter and the comparison would fail.
  EXPECT_EQ(SentFields(record), (Fields{{"username", "demo"}, {"file", ""}, {"fileName", "x.png"},
                                        {"languageIndex", "3"}, {"mediaItemId", "media-chair"}}));
}

// A walk through the server's own items without a script, in which later steps rely on earlier
// ones: what is checked out or stored by one call is read back by another.
TEST_F(ClientOperationsTest, TheItemTreeAnswersThroughTheClientAfterLogIn) {
  ServiceClient* client = GetServiceClient(S("demo"), 0, S(server.Url().c_str()), S("/tmp/projects"), S("127.0.0.1"));
  // Opens the session that all the calls below need, so a failure ends the test here instead of
  // repeating itself in each of them.
  ASSERT_EQ(client->LogIn(S("demo-password")).value(), kTrue);
  // The name and the display name of the same item differ, so a client that mixed up the two
  // operations would be caught.
  EXPECT_EQ(T(client->GetItemNameByID(S("page-cover")).value()), "Cover");
  EXPECT_EQ(T(client->GetItemDisplayNameByID(S("page-cover")).value()), "Cover page");
  EXPECT_EQ(T(client->GetParentID(S("page-2")).value()), "doc-brochure-pages");
  // Has to come before the next three lines: they ask whether the page is checked out, ask who
  // owns it, and check it in, which the server refuses for a page that is not checked out.
  EXPECT_EQ(client->CheckOutPageItem(S("page-2")).value(), kTrue);
  EXPECT_EQ(client->CheckItemIsCheckedOut(S("page-2")).value(), kTrue);
  EXPECT_EQ(T(client->FetchOwnerOfItem(S("page-2")).value()), "demo");
  EXPECT_EQ(client->CheckInPageItem(S("page-2")).value(), kTrue);
  // The emoji takes four bytes in UTF-8 and two units in UTF-16, so the value read back on the
  // next line shows that such text survives the request, the server's storage and the reply.
  EXPECT_EQ(client->SetDataFieldValue(S("content-chair"), S("Title"), S("Stuhl 🪑")).value(), 1);  // one field stored
  EXPECT_EQ(T(client->GetDataFieldValue(S("content-chair"), S("Title")).value()), "Stuhl 🪑");
  // Here 0 is a true answer, which is why this method reports failure as -1.
  EXPECT_EQ(client->GetUserDefaultLanguage().value(), 0);
}

}  // namespace
