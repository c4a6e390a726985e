// The picture of a content item's field as the drops put it into a graphic frame on the layout:
// the media file is taken from the image cache folder or downloaded into it, then it replaces the
// frame's image (its graphic relinked) or is placed into the empty frame, and the frame's tags
// are written through the tag command the drop has prepared.
#pragma once

#include "ICommand.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "UIDRef.h"
#include "plugin_frame/IMTOptions.h"
#include "service_client/ServiceResult.h"

class ServiceClient;

// The media file of the content item's field: the cached file of the media item in the image
// cache folder (ProjectFolder / ServerHost / "ImageViewer", the media id with one of the image
// extensions), else the download by field name into that folder. An empty media id (a QR field)
// is never looked up in the cache; the download is asked with it. "" when neither gives an
// existing file. The outcome of the download, when one was asked, goes to *download.
PMString FetchFieldImageFile(ServiceClient* client, const PMString& contentItemId, const PMString& fieldName,
                             const PMString& mediaId, ServiceOutcome* download = nullptr);

// What a drop hands to PutImageIntoFrame.
struct FrameImage {
  UIDRef frame;            // a graphic frame that is no text frame
  PMString frameServerId;  // the frame's "QuorvaneID"; "" for a frame not linked to a server item
  PMString file;           // the picture; "" when the download failed
  ICommand* tagCommand;    // an MTSetScriptTagCmd holding the pairs to write on the frame
};

// How PutImageIntoFrame ended.
enum class FrameImageResult {
  kNoFile,       // no picture: the frame, its content and its tags are left as they were
  kNotPut,       // the relink or the placement failed: nothing tagged
  kTagFailed,    // the picture went in, the tag command failed
  kTagged        // the picture went in and the tag command succeeded
};

// Puts the picture into the frame and writes its tags:
// - a frame that holds content: the server id of its content child (its first child) is read
//   first, the frame's graphic is pointed at the file, the tag command is processed on the frame
//   and, for a frame linked to a server item, its (new) first child keeps the old child's server
//   id;
// - an empty frame: the file is placed into it, the tag command is processed on the frame and,
//   for a frame linked to a server item, the placed content gets the id of the first child of
//   that item in the main panel's project tree.
// Without a file nothing is deleted and nothing is tagged, so a failed download never costs the
// frame its picture. The tag command's item list becomes the frame alone.
FrameImageResult PutImageIntoFrame(const FrameImage& image);

// The warnings of a drop whose picture did not go in: the download gave no picture (a failed
// download, or bytes that are not the picture the file claims), or the picture was not placed.
extern const char* const kPictureMissingKey;
extern const char* const kPictureNotPlacedKey;
// Shows the warning that says why no picture went in (nothing when it went in).
void TellWhyNoPicture(FrameImageResult result);

// ---- What the drops share besides --------------------------------------------------------------
// A new MTSetScriptTagCmd and its option store (the pairs it writes); both null when the host
// cannot make them.
InterfacePtr<ICommand> NewTagCommand(InterfacePtr<IMTOptions>* pairs);
// Processes the command with the item alone as its item list; its error code.
ErrorCode ProcessCommandOn(ICommand* command, const UIDRef& item);
// True when the path names an existing file (not a folder).
bool IsExistingFile(const PMString& path);
// The option "UseHighRes" equals "true" without regard to case.
bool UseHighResOption();
// The frame tests of the host: a text frame (frame utility), a frame that holds content.
bool IsTextFrameItem(const UIDRef& item);
bool FrameHoldsContent(const UIDRef& frame);
