"""The 81 operations of the folio-net SOAP service, in the order the service declares them.

Each line reads "<Operation> <request fields> -> <response fields>", every field written as
name:type with the types s (xsd:string), i (xsd:int), b (xsd:boolean) and x (xsd:base64Binary,
optional). Field names are matched exactly, case included ("itemID" and "itemId" both occur).
"""

SERVICE_NS = "http://quorvane.example/indesignfolionetservice/"
ENDPOINT_PATH = "/quillworks/services/indesignfolionetservice.asmx"

XSD_TYPES = {"s": "xsd:string", "i": "xsd:int", "b": "xsd:boolean", "x": "xsd:base64Binary"}

_LINES = [
    "BuildPublishXml username:s itemID:s languageIndex:i versionNumber:i useHighRes:s fromLibraryBrowser:b -> BuildPublishXmlResult:s",
    "RenderItem username:s itemId:s renderId:s frameType:s contentItemId:s contentFieldName:s languageIndex:i -> RenderItemResult:s",
    "RenderTextFrame username:s renderId:s frameType:s textFrameContent:s languageIndex:i -> RenderTextFrameResult:s",
    "RenderText username:s itemId:s fieldName:s languageIndex:i -> RenderTextResult:s",
    "DeleteItem username:s itemID:s languageIndex:i -> DeleteItemResult:s",
    "CheckIfItemExist username:s itemPath:s languageIndex:i -> CheckIfItemExistResult:b",
    "DownloadCountryFlag username:s languageIndex:i -> DownloadCountryFlagResult:s",
    "DownloadMediaItem username:s mediaID:s languageIndex:i -> DownloadMediaItemResult:s",
    "DownloadMediaItemByFieldName username:s contentItemID:s fieldName:s languageIndex:i -> DownloadMediaItemByFieldNameResult:s",
    "GetMediaItemIDByFieldName username:s contentItemID:s fieldName:s languageIndex:i -> GetMediaItemIDByFieldNameResult:s",
    "DownloadMediaItemThumbNail username:s mediaID:s languageIndex:i -> DownloadMediaItemThumbNailResult:s",
    "DuplicateItem username:s sourceID:s targetName:s includeChildren:b amountOfCopies:i languageIndex:i -> ",
    "GetDataFieldValue username:s itemID:s fieldname:s languageIndex:i -> GetDataFieldValueResult:s",
    "GetImagesIDsNames username:s parentID:s languageIndex:i -> GetImagesIDsNamesResult:s",
    "GetItemDisplayNameByID username:s itemID:s languageIndex:i -> GetItemDisplayNameByIDResult:s",
    "GetItemNameByID username:s itemID:s languageIndex:i -> GetItemNameByIDResult:s",
    "GetLanguageByIndex username:s languageIndex:i -> GetLanguageByIndexResult:s",
    "GetLanguageAsString username:s -> GetLanguageAsStringResult:s",
    "GetNrOfChildren username:s itemID:s languageIndex:i -> GetNrOfChildrenResult:i returnStr:s",
    "GetImageFrameChildID username:s itemID:s languageIndex:i -> GetImageFrameChildIDResult:s",
    "GetFrameChildId username:s itemId:s itemType:s languageIndex:i -> GetFrameChildIdResult:s",
    "GetParentID username:s itemID:s languageIndex:i -> GetParentIDResult:s",
    "LogIn username:s password:s -> LogInResult:i",
    "LogOut username:s -> ",
    "SearchImagesIdsAndNames username:s itemID:s searchValue:s languageIndex:i -> SearchImagesIdsAndNamesResult:s",
    "SetAttributesByXml username:s itemId:s attributeXml:s languageIndex:i -> SetAttributesByXmlResult:s",
    "SetItemsByXml username:s itemsXml:s languageIndex:i -> SetItemsByXmlResult:s",
    "SetItemName username:s itemID:s value:s languageIndex:i -> SetItemNameResult:i",
    "SetItemDisplayName username:s itemID:s value:s languageIndex:i -> SetItemDisplayNameResult:i",
    "LookupProject username:s itemID:s languageIndex:i -> LookupProjectResult:s",
    "LookupMasterDocument username:s itemID:s languageIndex:i -> LookupMasterDocumentResult:s",
    "CheckItemIsCheckedOut username:s itemID:s languageIndex:i -> CheckItemIsCheckedOutResult:b",
    "CheckIfItemCanBeEdited username:s itemID:s languageIndex:i -> CheckIfItemCanBeEditedResult:b",
    "CheckIfContentItem username:s itemID:s languageIndex:i -> CheckIfContentItemResult:b",
    "CheckIfPageItemsCanBeEdited username:s pageItemID:s languageIndex:i -> CheckIfPageItemsCanBeEditedResult:s",
    "CheckOutPageItem username:s pageItemID:s languageIndex:i -> CheckOutPageItemResult:b",
    "CheckInPageItem username:s pageItemID:s languageIndex:i -> CheckInPageItemResult:b",
    "FetchOwnerOfItem username:s itemID:s languageIndex:i -> FetchOwnerOfItemResult:s",
    "GetItemWorkflowInfo username:s itemId:s languageIndex:i -> GetItemWorkflowInfoResult:s",
    "ExecuteWorkflowCommand username:s itemId:s languageIndex:i commandId:s comments:s -> ExecuteWorkflowCommandResult:s",
    "FetchImageScalingMethods username:s languageIndex:i -> FetchImageScalingMethodsResult:s",
    "GetImagesLibraryStartNodeId username:s languageIndex:i -> GetImagesLibraryStartNodeIdResult:s",
    "GetProjectsFolder username:s -> GetProjectsFolderResult:s",
    "GetLibrariesSettingsItemId username:s languageIndex:i callerType:i -> GetLibrariesSettingsItemIdResult:s",
    "CollectDataStringCaller username:s itemID:s languageIndex:i fromWorkBox:b fromImagesViewer:b caller:i -> CollectDataStringCallerResult:s",
    "DownloadMaster username:s masterItemID:s languageIndex:i -> DownloadMasterResult:s",
    "SaveMediaDocumentByteArray username:s file:x fileName:s languageIndex:i mediaItemId:s -> SaveMediaDocumentByteArrayResult:s",
    "AddMediaDocumentByteArray username:s file:x fileName:s languageIndex:i parentFolderItemId:s -> AddMediaDocumentByteArrayResult:s",
    "AddLibraryFolder username:s parentFolderItemId:s newItemName:s newDisplayName:s templateName:s languageIndex:i -> AddLibraryFolderResult:s",
    "GetNumberOfLinksForItem username:s itemID:s languageIndex:i -> GetNumberOfLinksForItemResult:i",
    "ProcessDragAndDropCommand username:s languageIndex:i sourceId:s targetId:s -> ProcessDragAndDropCommandResult:i",
    "ProcessCopyAndPasteCommand username:s languageIndex:i sourceId:s targetId:s copyPasteCommand:s -> ProcessCopyAndPasteCommandResult:i",
    "ProcessCopyAndPasteCommandContentBrowser username:s languageIndex:i sourceId:s targetId:s copyPasteCommand:s -> ProcessCopyAndPasteCommandContentBrowserResult:i",
    "ProcessCopyAndPasteCommandExtensionBrowser username:s languageIndex:i sourceId:s targetId:s copyPasteCommand:s -> ProcessCopyAndPasteCommandExtensionBrowserResult:i",
    "GetItemTemplateName username:s itemID:s languageIndex:i -> GetItemTemplateNameResult:s",
    "GetItemTemplateID username:s itemID:s languageIndex:i -> GetItemTemplateIDResult:s",
    "CreateStaticTextItem itemID:s languageIndex:i username:s value:s itemName:s folderID:s -> CreateStaticTextItemResult:b",
    "UpdateContent username:s frameID:s value:s languageIndex:i -> UpdateContentResult:i",
    "AddSoftTextItem username:s parentID:s itemName:s languageIndex:i -> AddSoftTextItemResult:s",
    "GetDefaultSettingRootItemId username:s fieldName:s -> GetDefaultSettingRootItemIdResult:s",
    "AddMasterSnippetItem username:s parentID:s itemName:s itemDisplayName:s languageIndex:i diffX:s diffY:s -> AddMasterSnippetItemResult:s",
    "GetUserDefaultLanguage username:s -> GetUserDefaultLanguageResult:i",
    "RenumberPagesInFolder username:s languageIndex:i itemId:s startNumber:s -> RenumberPagesInFolderResult:b",
    "RenumberPagesInDocument username:s languageIndex:i itemId:s startNumber:s -> RenumberPagesInDocumentResult:b",
    "FetchStartNumberFirstPage username:s languageIndex:i itemId:s -> FetchStartNumberFirstPageResult:s",
    "FetchBranchesFromFolder username:s languageIndex:i branchType:s -> FetchBranchesFromFolderResult:s",
    "AddItem username:s mastername:s parentID:s itemName:s itemDisplayName:s languageIndex:i -> AddItemResult:s",
    "AddStickyNote username:s parentID:s itemName:s itemDisplayName:s languageIndex:i -> AddStickyNoteResult:s",
    "AddContentMergeItem username:s parentID:s itemName:s itemDisplayName:s languageIndex:i -> AddContentMergeItemResult:s",
    "AddItemFromBranch username:s branchType:s branchName:s newItemName:s newItemDisplayName:s parentID:s languageIndex:i -> AddItemFromBranchResult:b",
    "GetDataFieldsValues userName:s itemID:s fieldnames:s languageIndex:i fieldSeperator:s -> GetDataFieldsValuesResult:s",
    "MoveItem username:s itemID:s movetype:i languageIndex:i -> MoveItemResult:s",
    "ExecuteTask username:s itemID:s languageIndex:i projectPanelItem:s contentBrowserItem:s libraryBrowserItem:s imageViewerItem:s workBoxItem:s -> ExecuteTaskResult:s",
    "SetDataFieldValue username:s itemID:s fieldname:s value:s languageIndex:i -> SetDataFieldValueResult:i",
    "SetDataFieldsValues username:s itemID:s fieldnames:s values:s languageIndex:i fieldSeperator:s -> SetDataFieldsValuesResult:i",
    "FetchTextItemPattern username:s itemID:s languageIndex:i destination:s -> FetchTextItemPatternResult:s",
    "SetItemsContentByXml username:s itemsXml:s languageIndex:i -> SetItemsContentByXmlResult:i",
    "CheckRequestedPrivelege username:s itemID:s requestedPrivalige:s -> CheckRequestedPrivelegeResult:b",
    "HasField username:s itemID:s fieldName:s languageIndex:i -> HasFieldResult:b",
    "UploadZip username:s zipFileData:x zipName:s languageIndex:i -> UploadZipResult:b",
    "IsItemNameValid username:s name:s -> IsItemNameValidResult:b",
]


class Field:
    __slots__ = ("name", "kind")

    def __init__(self, name, kind):
        self.name = name
        self.kind = kind

    def default(self):
        return {"s": "", "i": 0, "b": False, "x": None}[self.kind]

    def __repr__(self):
        return "%s:%s" % (self.name, self.kind)


class Operation:
    __slots__ = ("index", "name", "request", "response")

    def __init__(self, index, name, request, response):
        self.index = index
        self.name = name
        self.request = request
        self.response = response

    def request_field(self, name):
        for f in self.request:
            if f.name == name:
                return f
        return None

    def response_field(self, name):
        for f in self.response:
            if f.name == name:
                return f
        return None

    @property
    def action(self):
        return SERVICE_NS + self.name

    @property
    def user_field(self):
        """The request field that names the user (spelled userName in GetDataFieldsValues)."""
        for f in self.request:
            if f.name.lower() == "username":
                return f.name
        return None


def _parse_fields(text):
    fields = []
    for token in text.split():
        name, kind = token.split(":")
        fields.append(Field(name, kind))
    return fields


def _build():
    ops = []
    for index, line in enumerate(_LINES):
        head, response = line.split("->")
        name, _, request = head.strip().partition(" ")
        ops.append(Operation(index, name, _parse_fields(request), _parse_fields(response)))
    return ops


OPERATIONS = _build()
BY_NAME = {op.name: op for op in OPERATIONS}
