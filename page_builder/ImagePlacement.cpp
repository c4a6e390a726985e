#include "page_builder/ImagePlacement.h"

#include "CmdUtils.h"
#include "FileUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDataBase.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "ILink.h"
#include "IPageItem.h"
#include "IPlaceCmdData.h"
#include "InterfacePtr.h"
#include "K2Vector.h"
#include "UtilsBoss.h"
#include "page_builder/ElementAttribute.h"
#include "page_builder/ItemAppliers.h"
#include "plugin/DocumentHelpers.h"
#include "plugin/StringHelpers.h"
#include "plugin/UnitHelpers.h"

namespace {

bool Is(const WideString& text, const char* name) { return EqualWideStrings(text, WideString(name), kFalse); }

PMString URIOf(const IDFile& file) {
  InterfacePtr<IURIUtils> uris(UtilsBoss::QueryUtils<IURIUtils>());
  return uris ? uris->IDFileToURI(file) : PMString();
}

// Processes the command; true when it succeeded.
bool Processed(ICommand* command) { return command && CmdUtils::ProcessCommand(command) == kSuccess; }

// Deletes items made for a placement that did not come about.
void DeleteItems(const UIDList& items) {
  if (items.IsEmpty()) return;
  InterfacePtr<ICommand> erase(CmdUtils::CreateCommand(kDeleteCmdBoss));
  if (!erase) return;
  erase->SetItemList(items);
  CmdUtils::ProcessCommand(erase);
}

// Each earlier placement of the file is related to the new image, then its own links are
// refreshed, so that every placement shows the file's current content.
void RelateEarlierPlacements(const UIDList& earlier, UID newImage) {
  InterfacePtr<ILinkUtils> linkUtils(UtilsBoss::QueryUtils<ILinkUtils>());
  InterfacePtr<ILinkRelinkUtils> facade(UtilsBoss::QueryUtils<ILinkRelinkUtils>());
  for (int32 i = 0; i < earlier.Length(); ++i) {
    if (linkUtils) linkUtils->RelateLinks(earlier.GetDataBase(), newImage, earlier.At(i));
    InterfacePtr<ILinkObject> links(earlier.GetRef(i), kLinkObjectIID);
    if (!links || !facade) continue;
    UIDList own(earlier.GetDataBase());
    for (int32 k = 0; k < links->GetLinkCount(); ++k) own.Append(links->GetNthLinkUID(k));
    facade->RefreshLinks(own, kTrue, kFalse);
  }
}

// Centres the image in its frame through the frame-content utility, when it applies to the image.
void CenterImage(const UIDRef& image) {
  InterfacePtr<IFrameContentUtils> fitting(UtilsBoss::QueryUtils<IFrameContentUtils>());
  const UIDList list(image);
  if (fitting && fitting->CanFit(list)) fitting->CenterContentInFrame(list);
}

}  // namespace

ImageMode ImageModeByName(const WideString& scaling) {
  if (Is(scaling, "AsIs")) return ImageMode::kAsIs;
  if (scaling.IsEmpty() || Is(scaling, "None")) return ImageMode::kNone;
  if (Is(scaling, "Center Content")) return ImageMode::kCenterContent;
  if (Is(scaling, "Fit Frame to Content")) return ImageMode::kFitFrameToContent;
  return ImageMode::kFittingByName;
}

UIDList RefreshLinksToFile(IDataBase* db, const IDFile& file) {
  UIDList linked(db);
  InterfacePtr<ILinkManager> manager(DocumentOf(db), kLinkManagerIID);
  if (!manager) return linked;
  const UIDList resources = manager->QueryResources(URIOf(file), ILinkManager::kNormal);
  if (resources.IsEmpty()) return linked;
  const UIDList links = manager->QueryLinks(resources, kTrue);
  for (int32 i = 0; i < links.Length(); ++i) {
    InterfacePtr<ILink> link(links.GetRef(i), kLinkIID);
    if (link) linked.Append(link->GetObject());
  }
  InterfacePtr<ILinkRelinkUtils> facade(UtilsBoss::QueryUtils<ILinkRelinkUtils>());
  if (facade) facade->RefreshLinks(links, kTrue, kTrue);
  return linked;
}

bool16 PlaceImageInFrame(const UIDRef& frame, const IDFile& file) {
  if (!FileUtils::DoesFileExist(file) || !frame.IsValid()) return kFalse;
  InterfacePtr<ICommand> import(CmdUtils::CreateCommand(kImportResourceCmdBoss));
  InterfacePtr<IImportResourceCmdData> importData(import, kImportResourceCmdDataIID);
  if (!importData) return kFalse;
  importData->Set(frame.GetDataBase(), URIOf(file), 0, kFalse, kFalse, kFalse, kInvalidUID);
  const UIDList earlier = RefreshLinksToFile(frame.GetDataBase(), file);
  if (!Processed(import) || import->GetItemList()->IsEmpty()) return kFalse;
  const UIDRef image = import->GetItemList()->GetRef(0);

  InterfacePtr<ICommand> place(CmdUtils::CreateCommand(kPlaceGraphicCmdBoss));
  InterfacePtr<IPlaceGraphicCmdData> placeData(place, kPlaceGraphicCmdDataIID);
  if (placeData) placeData->Set(frame.GetDataBase(), frame.GetUID(), image.GetUID(), kTrue);
  if (!placeData || !Processed(place)) {
    DeleteItems(UIDList(image));  // an imported image placed nowhere does not stay behind
    return kFalse;
  }

  // The image's centre onto the frame's.
  PMPoint imageCentre, frameCentre;
  InterfacePtr<ITransformUtils> transform(UtilsBoss::QueryUtils<ITransformUtils>());
  if (!ItemCentre(image, imageCentre) || !ItemCentre(frame, frameCentre) || !transform) return kFalse;
  const PMPoint delta(frameCentre.X() - imageCentre.X(), frameCentre.Y() - imageCentre.Y());
  if (transform->MoveItems(*import->GetItemList(), delta) != kSuccess) return kFalse;

  RelateEarlierPlacements(earlier, image.GetUID());
  return kTrue;
}

UIDRef PlaceImageInNewFrame(const IDFile& file, const UIDRef& parent, const PMRect& bounds) {
  InterfacePtr<IHierarchy> parentHierarchy(parent, kHierarchyIID);
  if (!parentHierarchy) return kInvalidUIDRef;
  K2Vector<PMPoint> points;
  points.push_back(bounds.LeftTop());
  points.push_back(bounds.RightBottom());

  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kImportAndPlaceCmdBoss));
  InterfacePtr<INewFrameCmdData> frameData(command, kNewFrameCmdDataIID);
  InterfacePtr<IImportResourceCmdData> importData(command, kImportResourceCmdDataIID);
  if (!frameData || !importData) return kInvalidUIDRef;
  frameData->Set(parent, points, 0);
  importData->Set(parent.GetDataBase(), URIOf(file), 0, kTrue, kTrue, kFalse, kInvalidUID);
  const UIDList earlier = RefreshLinksToFile(parent.GetDataBase(), file);
  if (!Processed(command) || command->GetItemList()->IsEmpty()) return kInvalidUIDRef;
  const UIDRef frame = command->GetItemList()->GetRef(0);

  // A frame without its image, or one the host does not take for a graphic frame, is deleted:
  // no half-made frame stays on the page.
  InterfacePtr<IHierarchy> frameHierarchy(frame, kHierarchyIID);
  InterfacePtr<IGraphicFrameData> graphicFrame(frame, kGraphicFrameDataIID);
  if (!frameHierarchy || frameHierarchy->GetChildCount() < 1 || !graphicFrame) {
    DeleteItems(*command->GetItemList());
    return kInvalidUIDRef;
  }
  RelateEarlierPlacements(earlier, frameHierarchy->GetChildUID(0));
  return frame;
}

bool16 IsPageItemLocked(const UIDRef& item) {
  InterfacePtr<IItemLockData> locks(item, kItemLockDataIID);
  if (!locks) return kFalse;
  return locks->GetAttributeLock() || locks->GetInsertLock() ? kTrue : kFalse;
}

void ApplyImagePlacement(const UIDRef& frame, const XMLReference& element) {
  InterfacePtr<IFrameContentUtils> fitting(UtilsBoss::QueryUtils<IFrameContentUtils>());
  if (!fitting) return;
  const UIDList frames(frame);
  int32 referencePoint = 4;
  PMRect crop;
  int32 fittingCode = 0;
  bool16 flag = kFalse;
  fitting->GetFittingOptions(frames, &referencePoint, &crop, &fittingCode, &flag);

  static const char* const kReferencePoints[] = {"Top Left",    "Top Center",    "Top Right",
                                                 "Left Center", "Center",        "Right Center",
                                                 "Bottom Left", "Bottom Center", "Bottom Right"};
  const WideString reference = ReadElementAttribute(element, "ReferencePoint").value;
  for (int32 i = 0; i < 9; ++i)
    if (Is(reference, kReferencePoints[i])) referencePoint = i;

  const K2Vector<PMString> amounts =
      SplitString(PMString(ReadElementAttribute(element, "CropAmount").value), PMString("|", kFalse));
  if (amounts.size() == 4)
    crop = PMRect(MillimetresToPoints(WideStringToReal(WideString(amounts[0]))),
                  MillimetresToPoints(WideStringToReal(WideString(amounts[1]))),
                  MillimetresToPoints(WideStringToReal(WideString(amounts[2]))),
                  MillimetresToPoints(WideStringToReal(WideString(amounts[3]))));

  InterfacePtr<IFrameType> frameType(frame, kFrameTypeIID);
  if (frameType && frameType->GetFrameType() == IFrameType::kEmptyGraphicFrame) {
    static const char* const kFittings[] = {"None", "Fit Content to Frame", "Fit Content Proportionally",
                                            "Fill Frame Proportionally"};
    const WideString scaling = ReadElementAttribute(element, "Scaling").value;
    for (int32 i = 0; i < 4; ++i)
      if (Is(scaling, kFittings[i])) fittingCode = i;
  }
  fitting->SetFittingOptions(frames, referencePoint, crop, fittingCode, flag, kTrue);
}

void CenterAndResizeImage(const UIDRef& image, PMReal width, PMReal height) {
  CenterImage(image);
  ResizeItemAboutCenter(image, width, height);
}

void CenterContentOnPoint(const UIDRef& image, const PMPoint& point) {
  CenterImage(image);
  InterfacePtr<ITransformUtils> transform(UtilsBoss::QueryUtils<ITransformUtils>());
  if (transform)
    transform->TransformItems(UIDList(image), kInnerSpace, PMPoint(0, 0), PMMatrix(1, 0, 0, 1, point.X(), point.Y()));
}
