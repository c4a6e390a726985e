#include "page_builder/ImagePlacement.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "CmdUtils.h"
#include "FileUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDataBase.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "IImageReadFormat.h"
#include "IK2ServiceRegistry.h"
#include "ILink.h"
#include "IPageItem.h"
#include "IPlaceCmdData.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "K2Vector.h"
#include "StreamUtil.h"
#include "UtilsBoss.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/ItemAppliers.h"
#include "page_builder/AttributeReader.h"
#include "document_helpers/DocumentHelpers.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/UnitHelpers.h"

namespace {

// Whether the text is the name (an ASCII name, in any case). A text of another length is never
// the name, and is told so without a string made of the name.
bool Is(const WideString& text, const char* name) {
  if (static_cast<size_t>(text.CharCount()) != std::strlen(name)) return false;
  return EqualWideStrings(text, WideString(name), kFalse);
}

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
  if (earlier.IsEmpty()) return;  // the file's first placement: nothing to relate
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

namespace {

// RefreshLinksToFile for the file's URI.
UIDList RefreshLinksToURI(IDataBase* db, const PMString& uri) {
  UIDList linked(db);
  InterfacePtr<ILinkManager> manager(DocumentOf(db), kLinkManagerIID);
  if (!manager) return linked;
  const UIDList resources = manager->QueryResources(uri, ILinkManager::kNormal);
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

}  // namespace

UIDList RefreshLinksToFile(IDataBase* db, const IDFile& file) { return RefreshLinksToURI(db, URIOf(file)); }

bool16 PlaceImageInFrame(const UIDRef& frame, const IDFile& file) {
  if (!FileUtils::DoesFileExist(file) || !frame.IsValid()) return kFalse;
  InterfacePtr<ICommand> import(CmdUtils::CreateCommand(kImportResourceCmdBoss));
  InterfacePtr<IImportResourceCmdData> importData(import, kImportResourceCmdDataIID);
  if (!importData) return kFalse;
  // The file's URI, made once for the import and the search for earlier placements.
  const PMString uri = URIOf(file);
  importData->Set(frame.GetDataBase(), uri, 0, kFalse, kFalse, kFalse, kInvalidUID);
  const UIDList earlier = RefreshLinksToURI(frame.GetDataBase(), uri);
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
  points.reserve(2);
  points.push_back(bounds.LeftTop());
  points.push_back(bounds.RightBottom());

  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kImportAndPlaceCmdBoss));
  InterfacePtr<INewFrameCmdData> frameData(command, kNewFrameCmdDataIID);
  InterfacePtr<IImportResourceCmdData> importData(command, kImportResourceCmdDataIID);
  if (!frameData || !importData) return kInvalidUIDRef;
  frameData->Set(parent, points, 0);
  const PMString uri = URIOf(file);
  importData->Set(parent.GetDataBase(), uri, 0, kTrue, kTrue, kFalse, kInvalidUID);
  const UIDList earlier = RefreshLinksToURI(parent.GetDataBase(), uri);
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

PMString ImageFileProblem(const IDFile& file, int64* pixels) {
  if (pixels) *pixels = 0;
  const std::unique_ptr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file));
  if (!stream) return PMString("it cannot be read", kFalse);
  InterfacePtr<IK2ServiceRegistry> registry(GetExecutionContextSession(), kK2ServiceRegistryIID);
  if (!registry) return PMString("it is no image the host reads (PNG or JPEG)", kFalse);
  // The problem the first reader that takes the file found.
  PMString problem;
  const int32 readers = registry->GetServiceProviderCount(kImageReadFormatService);
  for (int32 i = 0; i < readers; ++i) {
    InterfacePtr<IK2ServiceProvider> provider(registry->QueryNthServiceProvider(kImageReadFormatService, i));
    InterfacePtr<IImageReadFormat> reader(provider, kImageReadFormatIID);
    InterfacePtr<IImagePixelReader> decoder(provider, kImagePixelReaderIID);
    stream->SeekTo(0);
    if (!reader || !decoder || reader->CanRead(stream.get()) != IImageReadFormat::kCanRead) continue;
    // The whole image is decoded; one pixel of it is kept.
    uint8 pixel[3] = {0, 0, 0};
    stream->SeekTo(0);
    const bool decoded = decoder->ReadPixels(pixel, 1, 1, stream.get(), kTrue) != kFalse;
    int32 width = 0, height = 0;
    PMString why;
    decoder->GetLastRead(&width, &height, &why);
    if (decoded) {
      if (pixels) *pixels = int64{width} * int64{height};
      return PMString();
    }
    if (problem.IsEmpty()) problem = why.IsEmpty() ? PMString("its image cannot be decoded", kFalse) : why;
  }
  return problem.IsEmpty() ? PMString("it is no image the host reads (PNG or JPEG)", kFalse) : problem;
}

bool16 IsPageItemLocked(const UIDRef& item) {
  InterfacePtr<IItemLockData> locks(item, kItemLockDataIID);
  if (!locks) return kFalse;
  return locks->GetAttributeLock() || locks->GetInsertLock() ? kTrue : kFalse;
}

void ApplyImagePlacement(AttributeReader& builder, const UIDRef& frame, const XMLReference& element) {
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
  const WideString reference = ReadElementAttribute(element, vocabulary::ReadName(vocabulary::kImageFrameReferencePoint)).value;
  if (!reference.IsEmpty())
    for (int32 i = 0; i < 9; ++i)
      if (Is(reference, kReferencePoints[i])) referencePoint = i;

  // An empty (or absent) amount is one piece, never four: it is not split.
  const WideString cropAmount = ReadElementAttribute(element, vocabulary::ReadName(vocabulary::kImageFrameCropAmount)).value;
  const K2Vector<PMString> amounts =
      cropAmount.IsEmpty() ? K2Vector<PMString>() : SplitString(PMString(cropAmount), PMString("|", kFalse));
  if (amounts.size() == 4) {
    // Crop amounts are millimetres; an empty one is 0, and one that is refused leaves the frame's
    // crop as it is.
    InterfacePtr<IIDXMLElement> xml(element.Instantiate());
    PMReal sides[4] = {0.0, 0.0, 0.0, 0.0};
    bool usable = true;
    for (size_t i = 0; i < 4; ++i)
      usable = builder.ReadListNumber(xml.get(), vocabulary::TextOf(vocabulary::kImageFrameCropAmount), cropAmount,
                                       WideString(amounts[i]), vocabulary::NumberOf(vocabulary::kImageFrameCropAmount), kTrue, sides[i],
                                       "the crop is left as it is") != NumberRead::kRefused &&
               usable;
    if (usable) crop = PMRect(sides[0], sides[1], sides[2], sides[3]);
  }

  InterfacePtr<IFrameType> frameType(frame, kFrameTypeIID);
  if (frameType && frameType->GetFrameType() == IFrameType::kEmptyGraphicFrame) {
    static const char* const kFittings[] = {"None", "Fit Content to Frame", "Fit Content Proportionally",
                                            "Fill Frame Proportionally"};
    const WideString scaling = ReadElementAttribute(element, vocabulary::ReadName(vocabulary::kImageFrameScaling)).value;
    for (int32 i = 0; i < 4; ++i)
      if (Is(scaling, kFittings[i])) fittingCode = i;
  }
  fitting->SetFittingOptions(frames, referencePoint, crop, fittingCode, flag, kTrue);
}

namespace {

// The linear part of a matrix.
PMMatrix Linear(const PMMatrix& m) { return PMMatrix(m.A(), m.B(), m.C(), m.D(), 0, 0); }

// The inverse of a linear matrix; false when it has none.
bool Inverse(const PMMatrix& m, PMMatrix& inverse) {
  const double det = double(m.A()) * double(m.D()) - double(m.B()) * double(m.C());
  if (std::fabs(det) < 1e-12) return false;
  inverse = PMMatrix(double(m.D()) / det, -double(m.B()) / det, -double(m.C()) / det, double(m.A()) / det, 0, 0);
  return true;
}

// The matrix that takes the image's parent (its frame) to the pasteboard, linear part only.
bool ParentToPasteboard(const UIDRef& image, PMMatrix& parent) {
  InterfacePtr<IGeometry> geometry(image, kGeometryIID);
  PMMatrix innerInverse;
  if (!geometry || !Inverse(Linear(geometry->GetInnerToParentMatrix()), innerInverse)) return false;
  parent = innerInverse.Concat(Linear(geometry->GetInnerToPasteboardMatrix()));
  return true;
}

}  // namespace

bool TransformImageInFrameAxes(const UIDRef& image, const PMMatrix& linear) {
  PMMatrix parent, parentInverse;
  PMPoint centre;
  InterfacePtr<ITransformUtils> transform(UtilsBoss::QueryUtils<ITransformUtils>());
  if (!transform || !ParentToPasteboard(image, parent) || !Inverse(parent, parentInverse) || !ItemCentre(image, centre))
    return false;
  // Back into the frame's axes, the transform there, out to the pasteboard again.
  const PMMatrix inPasteboard = parentInverse.Concat(Linear(linear)).Concat(parent);
  return transform->TransformItems(UIDList(image), kPasteboardSpace, centre, inPasteboard) == kSuccess;
}

void CenterAndResizeImage(const UIDRef& image, PMReal width, PMReal height) {
  CenterImage(image);
  // The image's matrix in its frame taken apart as a horizontal skew after a scale after a
  // rotation (the way the attribute writer reads it back); the scale factors become the ones
  // that give the inner size the width and height, rotation and skew in the frame staying.
  InterfacePtr<IGeometry> geometry(image, kGeometryIID);
  if (!geometry) return;
  const PMMatrix m = geometry->GetInnerToParentMatrix();
  const PMRect inner = geometry->GetStrokeBoundingBox();
  const double a = double(m.A()), b = double(m.B()), c = double(m.C()), d = double(m.D());
  const double phi = std::atan2(b, d);
  const double scaleY = std::hypot(b, d);
  const double scaleX = a * std::cos(phi) - c * std::sin(phi);
  const double innerWidth = double(inner.Width()), innerHeight = double(inner.Height());
  if (std::fabs(scaleX) < 1e-12 || scaleY < 1e-12 || innerWidth < 1e-12 || innerHeight < 1e-12)
    return ResizeItemAboutCenter(image, width, height);
  const double shear = (a * std::sin(phi) + c * std::cos(phi)) / scaleY;
  // New scale factors under the skew: the skew undone, the scale changed, the skew again.
  const PMMatrix skew(1, 0, shear, 1, 0, 0), unskew(1, 0, -shear, 1, 0, 0);
  const PMMatrix rescale(double(width) / (innerWidth * scaleX), 0, 0, double(height) / (innerHeight * scaleY), 0, 0);
  if (!TransformImageInFrameAxes(image, unskew.Concat(rescale).Concat(skew))) ResizeItemAboutCenter(image, width, height);
}

void CenterContentOnPoint(const UIDRef& image, const PMPoint& point) {
  CenterImage(image);
  InterfacePtr<ITransformUtils> transform(UtilsBoss::QueryUtils<ITransformUtils>());
  if (transform)
    transform->TransformItems(UIDList(image), kInnerSpace, PMPoint(0, 0), PMMatrix(1, 0, 0, 1, point.X(), point.Y()));
}
