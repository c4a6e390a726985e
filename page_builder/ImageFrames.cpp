// The image-frame builders of PageContentBuilder: an ImageFrame element with its Image element
// becomes a graphic frame holding the image file, or an empty graphic frame when there is no
// usable file; and the search for the image file in the folders the build may read.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>

#include "HostIds.h"
#include "IDFile.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/ImagePlacement.h"
#include "page_builder/ItemAppliers.h"
#include "page_builder/NamedFiles.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/PageItemHelpers.h"
#include "page_builder/PageItemVocabulary.h"
#include "page_builder/PathStatus.h"
#include "page_builder/PublishNumbers.h"
#include "page_builder/RunPictures.h"
#include "plugin_frame/OptionKeys.h"
#include "document_helpers/DocumentHelpers.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"
#include "document_helpers/StringHelpers.h"

using namespace vocabulary;

namespace {

namespace fs = std::filesystem;

// The tags an image frame takes from its element, each only when the element has it.
void ApplyFrameTags(const UIDRef& frame, const XMLReference& element, std::initializer_list<vocabulary::Name> keys) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());  // once for all the keys
  for (const vocabulary::Name key : keys) {
    const ElementAttribute value = ReadElementAttribute(xml.get(), ReadName(key));
    if (value.present) SetItemTag(frame, PMString(value.value), NonTranslatable(TextOf(key)));
  }
}

// The path with forward slashes.
std::string Slashed(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}
std::string Slashed(const PMString& text) { return Slashed(text.GetUTF8String()); }

// Why the file at the path cannot be placed, "" for a regular file with content (links followed).
const char* UnusableReason(const fs::path& path) {
  struct stat st;
  if (path.empty() || !PathStatus(path.native(), true, &st)) return "it does not exist";
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  if (!S_ISREG(st.st_mode)) return "it is no regular file";
  if (st.st_size == 0) return "it is empty (0 bytes)";
  return "";
}

// A file that can be placed: a regular file with content.
bool Usable(const fs::path& path) { return *UnusableReason(path) == '\0'; }

}  // namespace

// Each about the image's centre along its frame's axes, so that they are the angles of the image
// in its frame whatever the frame's own rotation (the attribute writer reads them back from the
// image's matrix in its frame).
void PageContentBuilder::RotateAndSkewImageInFrame(const UIDRef& image, const XMLReference& imageElement) {
  PMReal angle = 0.0;
  if (ReadGeometry(imageElement, kItemRotation, angle, "the rotation is left out") ==
      GeometryRead::kRead) {
    PMMatrix turn;
    turn.Rotate(-angle);
    TransformImageInFrameAxes(image, turn);
  }
  if (ReadGeometry(imageElement, kItemSkew, angle, "the skew is left out") == GeometryRead::kRead) {
    PMMatrix slant;
    slant.SkewHorizontal(-angle);
    TransformImageInFrameAxes(image, slant);
  }
}

std::string PageContentBuilder::ResolvedFolder(const std::string& folder) {
  for (const auto& [text, resolved] : fResolvedFolders)
    if (text == folder) return resolved;
  fResolvedFolders.emplace_back(folder, named_files::Resolved(folder).string());
  return fResolvedFolders.back().second;
}

PMString PageContentBuilder::FindImageFile(const WideString& source, const PMString& attribute) {
  const std::string path = Slashed(source.GetUTF8String());
  if (path.empty()) return PMString();
  // The publish folder does not change for the builder: its text is resolved once.
  if (!fPublishFolderResolved) {
    fResolvedPublishFolder = ResolvedFolder(Slashed(fPublishFolder));
    fPublishFolderResolved = true;
  }
  const std::string& publishText = fResolvedPublishFolder;
  const auto found = [](const std::string& file) {
    PMString text(file);
    text.SetTranslatable(kFalse);
    return text;
  };

  // A plain file name (no folder, no drive letter) names a file of the resolved publish folder:
  // a regular file with content that is no link is that file as its resolution would give it, and
  // is taken after one status. Anything else there (a link, a folder, an empty or missing file)
  // is resolved whole below.
  const bool plainName = path.find('/') == std::string::npos && !(path.size() >= 2 && path[1] == ':') &&
                         path != "." && path != "..";
  if (plainName && !publishText.empty()) {
    // The folder and the name with one separator between them, as joining the paths gives it.
    std::string file;
    file.reserve(publishText.size() + 1 + path.size());
    file = publishText;
    if (file.back() != '/') file += '/';
    file += path;
    struct stat st;
    if (PathStatus(file, false, &st) && S_ISREG(st.st_mode) && st.st_size > 0) return found(file);
  }

  const fs::path publish = publishText;
  if (!fServerFolderResolved) {
    fResolvedServerFolder = named_files::ResolvedSessionServerFolder().string();
    fServerFolderResolved = true;
  }
  // The file the source names is read only inside the publish folder and the server's cache
  // folder; a source its download kept by its file name alone is also found there.
  const named_files::NamedFile file = named_files::LocateNamedFile(PMString(source), publish, fResolvedServerFolder);
  if (file.allowed && Usable(file.named)) return found(file.named.string());
  const bool byName = !file.place.empty() && Usable(file.place);
  if (!file.foreign && !file.allowed) {
    // A source that leads elsewhere (another server's cache, any other file of the machine) is
    // never read.
    PMString message("Image ", kFalse);
    message.Append(attribute);
    message.Append(NonTranslatable("=\""));
    message.Append(PMString(source));
    message.Append(NonTranslatable("\" leads outside the publish folder and the server's cache folder and is not read; "));
    if (byName) {
      message.Append(NonTranslatable("placed the file of its name in the publish folder: "));
      message.Append(found(file.place.string()));
    } else {
      message.Append(NonTranslatable("its frame stays empty"));
    }
    AddPublishError(attribute, message);
    return byName ? found(file.place.string()) : PMString();
  }
  if (byName) return found(file.place.string());
  PMString why(file.foreign ? "it names a file of another machine" : UnusableReason(file.named), kFalse);
  if (file.foreign || !file.place.empty()) why.Append(NonTranslatable(", and the publish folder holds no usable file of its name"));
  NotPlaced(attribute, source, file.foreign ? PMString() : found(file.named.string()), why);
  return PMString();
}

void PageContentBuilder::CheckScaling(const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  const ElementAttribute scaling = ReadElementAttribute(xml.get(), ReadName(kImageFrameScaling));
  if (!scaling.present || ImageModeByName(scaling.value) != ImageMode::kFittingByName ||
      IsFittingName(PMString(scaling.value)))
    return;
  AddUnknownValueError(xml.get(), TextOf(kImageFrameScaling), scaling.value,
                       "AsIs, None, Center Content, Fit Frame to Content, Fit Content to Frame, Fit Content "
                       "Proportionally, Fill Frame Proportionally, Fit Content Proportionally and Center and Fill "
                       "Frame Proportionally and Center",
                       "the image is neither sized nor fitted");
}

void PageContentBuilder::NotPlaced(const PMString& attribute, const WideString& source, const PMString& file,
                                   const PMString& why) {
  PMString message("Image ", kFalse);
  message.Append(attribute);
  message.Append(NonTranslatable("=\""));
  message.Append(PMString(source));
  message.Append(NonTranslatable("\""));
  if (!file.IsEmpty()) {
    message.Append(NonTranslatable(" ("));
    message.Append(file);
    message.Append(NonTranslatable(")"));
  }
  message.Append(NonTranslatable(" not placed: "));
  message.Append(why);
  message.Append(NonTranslatable("; its frame stays empty"));
  AddPublishError(attribute, message);
}

const char* PageContentBuilder::ImageSourceAttribute() const {
  return ReadName(fHighResolution ? kImageHighResSrc : kImageLowResSrc);
}

XMLReference PageContentBuilder::ImageChild(const IIDXMLElement* xml) {
  for (int32 i = 0; xml && i < xml->GetChildCount(); ++i) {
    const XMLReference child = xml->GetNthChild(i);
    InterfacePtr<IIDXMLElement> childXml(child.Instantiate());
    if (childXml && childXml->GetTagString() == WideString(ReadName(kImageFrameImage))) return child;
  }
  return XMLReference();
}

PMString PageContentBuilder::ImageSourceFile(const XMLReference& imageElement, ImageSourceUsed* used) {
  // The source the resolution asks for. Without one, high resolution takes the low-resolution
  // source, which is said; the low resolution never takes the other.
  const Scope scope(ElementScope::kImage);
  used->attribute = NonTranslatable(ImageSourceAttribute());
  const ElementAttribute asked = ReadElementAttribute(imageElement, ImageSourceAttribute());
  used->source = asked.value;
  if (used->source.IsEmpty() && fHighResolution) {
    const WideString low = ReadElementAttribute(imageElement, ReadName(kImageLowResSrc)).value;
    if (!low.IsEmpty()) {
      PMString message("Image has no HighResSrc; LowResSrc=\"", kFalse);
      message.Append(PMString(low));
      message.Append(NonTranslatable("\" is placed in its stead"));
      AddSubstitution(used->attribute, message);
      used->attribute = NonTranslatable(TextOf(kImageLowResSrc));
      used->source = low;
    }
  }
  // An empty source (as the attribute writer writes an empty frame) asks for an empty frame; an
  // Image without the attribute names no picture for a frame that is there to show one.
  if (used->source.IsEmpty() && asked.present) return PMString();
  if (used->source.IsEmpty()) {
    PMString message("Image has no ", kFalse);
    message.Append(used->attribute);
    if (fHighResolution) message.Append(NonTranslatable(" and no LowResSrc"));
    message.Append(NonTranslatable("; its frame stays empty"));
    AddPublishError(used->attribute, message);
    return PMString();
  }
  const PMString file = FindImageFile(used->source, used->attribute);
  if (file.IsEmpty()) return file;
  // A file the host's image readers cannot decode would be placed and drawn nowhere; in a run, a
  // file is decoded once for all its frames, and its pixels count against the run's budget.
  const PMString problem = PictureProblem(file);
  if (problem.IsEmpty()) return file;
  NotPlaced(used->attribute, used->source, file, problem);
  return PMString();
}

UIDRef PageContentBuilder::BuildEmptyImageFrame(const UIDRef& document, UID page, const XMLReference& element) {
  PMRect bounds;
  UIDRef layer;
  InterfacePtr<IPageItemUtils> utils(UtilsBoss::QueryUtils<IPageItemUtils>());
  if (!utils || !Place(document, page, element, true, bounds, layer)) return kInvalidUIDRef;
  const UIDRef frame = utils->CreateGraphicFrame(layer, bounds);
  if (!frame.IsValid()) return kInvalidUIDRef;
  // The step lists are made once, not for each frame.
  static const std::vector<Step> kFrameSteps{kRotation,     kScale,       kSkew,       kStrokeType, kStrokeThickness,
                                            kStroke,       kBackground,  kOpacity,    kBlendMode,  kCornerType,
                                            kCornerRadius, kNameTag,     kScriptLabel, kTextWrap,  kStrokeEnds,
                                            kAnimation,    kHyperlink,   kObjectStyle, kFieldTag};
  // The group is collected last, after the lock.
  static const std::vector<Step> kLastSteps{kServerId, kScript, kButton, kLock, kGroup};
  ApplySteps(document, page, frame, element, kFrameSteps);
  ApplyFrameTags(frame, element, {kImageFrameQuorvaneMediaID, kItemItemReferenceID, kItemRenderingID,
                                  kItemItemReferenceDisplayName});
  ApplySteps(document, page, frame, element, kLastSteps);
  return frame;
}

void PageContentBuilder::ShapeImage(const UIDRef& document, const UIDRef& frame, const UIDRef& image,
                                    const XMLReference& scalingElement, const XMLReference& imageElement,
                                    const PMRect* imageBounds) {
  // The image's own attributes are the Image element's; the scaling is its frame's (or inline's).
  const ElementScope outerScope = CurrentScope();
  const ImageMode mode = ImageModeByName(ReadElementAttribute(scalingElement, ReadName(kImageFrameScaling)).value);
  {
    const Scope scope(ElementScope::kImage);
    RotateAndSkewImageInFrame(image, imageElement);
    ApplyObjectStyle(*this, document, image, imageElement);
  }
  if (mode == ImageMode::kFittingByName) {
    ApplyFrameFitting(frame, scalingElement);
    return;
  }
  if (mode == ImageMode::kAsIs) return;
  const Scope scope(ElementScope::kImage);
  const bool scaled = !ReadElementAttribute(imageElement, ReadName(kItemHorizontalScale)).value.IsEmpty() &&
                      !ReadElementAttribute(imageElement, ReadName(kItemVerticalScale)).value.IsEmpty();
  // Without a size of its own the image keeps its size: read as 0 by 0, it would shrink to a point.
  const bool sized = !ReadElementAttribute(imageElement, ReadName(kBoxWidth)).value.IsEmpty() &&
                     !ReadElementAttribute(imageElement, ReadName(kBoxHeight)).value.IsEmpty();
  if (scaled) ApplyScale(*this, image, imageElement);
  else if (imageBounds && sized) CenterAndResizeImage(image, imageBounds->Width(), imageBounds->Height());
  if (mode != ImageMode::kCenterContent && imageBounds)
    CenterContentOnPoint(image, PMPoint((imageBounds->Left() + imageBounds->Right()) / 2.0,
                                        (imageBounds->Top() + imageBounds->Bottom()) / 2.0));
  if (mode == ImageMode::kNone) return;
  const Scope outer(outerScope);
  ApplyFrameFitting(frame, scalingElement);
}

UIDRef PageContentBuilder::BuildImageFrame(const UIDRef& document, UID page, const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return kInvalidUIDRef;
  // The Image element wherever it stands among the frame's children (a caption may come first).
  const XMLReference imageElement = ImageChild(xml.get());
  if (!imageElement.IsValid()) {
    AddNotBuiltError(xml.get(), NonTranslatable("it has no Image element"));
    return kInvalidUIDRef;
  }

  PMRect frameBounds;
  UIDRef layer;
  if (!Place(document, page, element, false, frameBounds, layer)) return kInvalidUIDRef;
  CheckScaling(element);
  PMRect imageBounds;
  const bool imageSized = [&] {
    const Scope scope(ElementScope::kImage);
    return ReadItemSize(imageElement, imageBounds, "the image keeps its own size and place");
  }();

  // Without a file that can be placed, and when placing it fails, the frame is built empty with
  // its attributes and tags; why the file was not placed is a publish error.
  const auto emptyFrame = [&] {
    const UIDRef empty = BuildEmptyImageFrame(document, page, element);
    if (empty.IsValid()) ApplyImagePlacement(*this, empty, element);
    return empty;
  };
  ImageSourceUsed used;
  const PMString file = ImageSourceFile(imageElement, &used);
  if (file.IsEmpty()) return emptyFrame();

  const UIDRef frame = PlaceImageInNewFrame(IDFile(file), layer, frameBounds);
  if (!frame.IsValid()) {
    NotPlaced(used.attribute, used.source, file, NonTranslatable("the host could not place it"));
    return emptyFrame();
  }
  ResizeItemAboutCenter(frame, frameBounds.Width(), frameBounds.Height());
  // Rotation, scale, then skew, as every other frame and shape takes them (and as the attribute
  // writer takes the matrix apart).
  ApplyRotation(*this, frame, element, kInnerSpace, PMMatrix());
  ApplyScale(*this, frame, element);
  ApplySkew(*this, frame, element);

  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (!hierarchy) return frame;
  if (hierarchy->GetChildCount() > 0) {
    const UIDRef image(frame.GetDataBase(), hierarchy->GetChildUID(0));
    static const std::vector<Step> kImageSteps{kNameTag, kScriptLabel};
    {
      const Scope scope(ElementScope::kImage);
      ApplySteps(document, page, image, imageElement, kImageSteps);
      KeepImageSources(image, imageElement);
    }
    ShapeImage(document, frame, image, element, imageElement, imageSized ? &imageBounds : nullptr);
    const Scope scope(ElementScope::kImage);
    ApplyTextWrap(*this, image, imageElement);
    ApplyWrapContour(image, imageElement);
    ApplyServerIdAttribute(image, imageElement);
  }

  ApplyImagePlacement(*this, frame, element);
  // The step lists are made once, not for each frame.
  static const std::vector<Step> kFrameSteps{kStrokeType,  kStrokeThickness, kStroke,     kBackground, kOpacity,
                                            kBlendMode,   kCornerType,      kCornerRadius, kNameTag,  kScriptLabel,
                                            kTextWrap,    kStrokeEnds,      kAnimation,  kObjectStyle, kGroup};
  static const std::vector<Step> kLastSteps{kServerId, kScript, kButton, kHyperlink, kLock};
  ApplySteps(document, page, frame, element, kFrameSteps);
  ApplyFrameTags(frame, element, {kItemQuorvaneFieldname, kImageFrameQuorvaneMediaID, kItemItemReferenceID, kItemRenderingID,
                                  kItemItemReferenceDisplayName});
  ApplySteps(document, page, frame, element, kLastSteps);
  return frame;
}

void PageContentBuilder::ReadImageElement(const UIDRef& frame, const XMLReference& inlineElement) {
  const UIDRef document = DocumentOf(frame.GetDataBase());
  InterfacePtr<IIDXMLElement> inlineXml(inlineElement.Instantiate());
  if (!document.IsValid() || !inlineXml) return;
  // The Image element wherever it stands among the Inline element's children.
  const XMLReference imageElement = ImageChild(inlineXml.get());
  if (!imageElement.IsValid()) {
    PMString message = ElementNamed(PMString(inlineXml->GetTagString()), inlineXml.get());
    message.Append(NonTranslatable(" of Type \"Graphic\" has no Image element; its frame stays empty"));
    AddPublishError(NonTranslatable(TextOf(kImageFrameImage)), message);
    return;
  }
  CheckScaling(inlineElement);

  ImageSourceUsed used;
  const PMString file = ImageSourceFile(imageElement, &used);
  if (file.IsEmpty()) return;
  if (!PlaceImageInFrame(frame, IDFile(file))) {
    NotPlaced(used.attribute, used.source, file, NonTranslatable("the host could not place it"));
    return;
  }
  PMRect imageBounds;
  const bool imageSized = [&] {
    const Scope scope(ElementScope::kImage);
    return ReadItemSize(imageElement, imageBounds, "the image keeps its own size and place");
  }();
  {
    const Scope scope(ElementScope::kImage);
    ApplyFrameTags(frame, imageElement, {kImageFrameQuorvaneMediaID});
  }

  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (!hierarchy || hierarchy->GetChildCount() < 1) return;
  const UIDRef image(frame.GetDataBase(), hierarchy->GetChildUID(0));
  {
    // The image's label as that of the image of a frame on a page (its Name is its frame's).
    const Scope scope(ElementScope::kImage);
    ApplySteps(document, kInvalidUID, image, imageElement, {kScriptLabel});
    KeepImageSources(image, imageElement);
  }
  ShapeImage(document, frame, image, inlineElement, imageElement, imageSized ? &imageBounds : nullptr);
  ApplyImagePlacement(*this, frame, inlineElement);
  const Scope scope(ElementScope::kImage);
  ApplyTextWrap(*this, image, imageElement);
  ApplyWrapContour(image, imageElement);
}
