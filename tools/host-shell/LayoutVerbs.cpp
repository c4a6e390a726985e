/*
 * Carries out the script verbs that act on the front document and finds page items by their tags.
 * AddLayoutVerbs binds each verb to a function that parses its arguments, looks up the front
 * document afresh, runs a host command or utility and prints the outcome. The verbs that name an
 * item go through NamedItemAndRest, which rests on the tag search at the end. A verb answers false
 * only for a malformed line, which stops the script; a step that could not be done prints a
 * message and answers true, so that the script goes on. No state is kept between verbs.
 */
#include "tools/host-shell/LayoutVerbs.h"

#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "HostIds.h"
#include "IColor.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IExport.h"
#include "IGeometry.h"
#include "IDocFileHandler.h"
#include "IDocumentCommands.h"
#include "IGraphicAttributeUtils.h"
#include "IHierarchy.h"
#include "IK2ServiceRegistry.h"
#include "IControlView.h"
#include "ILayoutHitTest.h"
#include "IPageItem.h"
#include "IPageLayout.h"
#include "ISession.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "tools/host-shell/HostShell.h"

namespace {

// Null both without an application and when the host has no front document. It is asked anew at
// each call, so a verb works on the document that is in front when it runs.
IDocument* FrontDocument() {
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  return application ? application->GetFrontDocument() : nullptr;
}

// The page item a verb's arguments "<item> <rest>" name in the front document, and the rest; false
// for arguments without both. The item is the null reference, with a line saying why, when no
// document is open or none of its page items has the name.
bool NamedItemAndRest(HostShell& shell, const std::string& arguments, std::string* name, std::string* rest,
                      UIDRef* item) {
  // The first blank ends the item's name, so a name with a blank in it cannot be given, while the
  // rest may hold blanks: "title Hello big world" gives "title" and "Hello big world".
  const size_t blank = arguments.find(' ');
  if (blank == std::string::npos || blank == 0) return false;
  *name = arguments.substr(0, blank);
  *rest = arguments.substr(arguments.find_first_not_of(' ', blank));
  if (rest->empty()) return false;
  // The search takes a null document and gives the null reference for it, so the document is
  // tested only afterwards, to choose the message.
  IDocument* document = FrontDocument();
  *item = FindNamedPageItem(document, *name);
  if (!document) shell.Failed("no document is open");
  else if (!item->IsValid()) shell.Failed("no page item is named \"" + *name + "\"");
  // True says only that the line was well formed. The caller must still test the item, whose
  // absence has been reported here already.
  return true;
}

// Replaces a story through the host's own command, in three steps: the item by name, the story
// behind its frame, then the command from the story's text interfaces.
bool Type(HostShell& shell, const std::string& arguments) {
  std::string name, text;
  UIDRef item;
  if (!NamedItemAndRest(shell, arguments, &name, &text, &item)) return false;
  if (!item.IsValid()) return true;
  const UIDRef story = StoryOfTextFrame(item);
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
  // An item that is no text frame is caught here: StoryOfTextFrame gives the null reference for
  // it, so neither interface is found.
  if (!model || !commands) {
    shell.Failed("\"" + name + "\" is no text frame");
    return true;
  }
  // Everything before the end-of-story character is replaced, as selecting all and typing does.
  InterfacePtr<ICommand> replace(commands->ReplaceCmd(0, model->TotalLength() - 1, WideString(text)));
  if (CmdUtils::ProcessCommand(replace) != kSuccess) {
    shell.Failed("the story of \"" + name + "\" was not changed");
    return true;
  }
  // The text is read back from the model instead of repeating the argument, so the output shows
  // what the story really holds. The length is asked again because the command changed it: "Hello"
  // counts 6 with its end-of-story character, and 5 are read.
  shell.Out() << "the story of \"" << name << "\" now reads \"" << model->GetText(0, model->TotalLength() - 1).GetUTF8String()
              << "\"\n";
  return true;
}

// The swatch name is everything after the item's name and so may hold blanks. The swatch is looked
// up before a command is made, so an unknown name leaves the item as it was.
bool Fill(HostShell& shell, const std::string& arguments) {
  std::string name, swatchName;
  UIDRef item;
  if (!NamedItemAndRest(shell, arguments, &name, &swatchName, &item)) return false;
  if (!item.IsValid()) return true;
  // The front document needs no null test here: a valid item can only have been found in an open
  // one.
  InterfacePtr<ISwatchList> swatches(FrontDocument()->GetDocWorkSpace(), kSwatchListIID);
  const UID swatch = swatches ? swatches->FindSwatch(PMString(swatchName.c_str())) : kInvalidUID;
  if (swatch == kInvalidUID) {
    shell.Failed("the document has no swatch \"" + swatchName + "\"");
    return true;
  }
  InterfacePtr<IGraphicAttributeUtils> utils(UtilsBoss::QueryUtils<IGraphicAttributeUtils>(kGraphicAttributeUtilsIID));
  // The command works on a list of items, so the one item is wrapped in a list of its own
  // database.
  UIDList items(item.GetDataBase());
  items.Append(item.GetUID());
  InterfacePtr<ICommand> fill(utils ? utils->CreateFillSwatchCommand(items, swatch) : nullptr);
  InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
  // The order of the tests matters: without the utility there is no command, and a null command
  // must not reach ProcessCommand.
  if (!fill || CmdUtils::ProcessCommand(fill) != kSuccess || !style) {
    shell.Failed("the fill of \"" + name + "\" was not changed");
    return true;
  }
  // The name comes from the item's style after the command, not from the argument.
  shell.Out() << "\"" << name << "\" is now filled with \"" << style->GetFillSwatch().GetUTF8String() << "\"\n";
  return true;
}

// "move <item> <x> <y>": the item's left-top corner goes to the point of the front layout view (points
// from the left-top corner of the page the view shows, as a drag's point), by the move the host
// makes of a drag.
bool Move(HostShell& shell, const std::string& arguments) {
  std::string name, point;
  UIDRef item;
  if (!NamedItemAndRest(shell, arguments, &name, &point, &item)) return false;
  std::istringstream numbers(point);
  double x = 0, y = 0;
  std::string extra;
  // Exactly two finite numbers are taken: "10 20" passes, while "10" and "10 20 pt" are malformed
  // because a number is missing or a third word can be read. This comes before the test of the
  // item, so a malformed line stops the script even when the item does not exist.
  if (!(numbers >> x >> y) || (numbers >> extra) || !std::isfinite(x) || !std::isfinite(y)) return false;
  if (!item.IsValid()) return true;
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IControlView> view(application ? application->GetFrontLayoutView() : nullptr, kControlViewIID);
  InterfacePtr<ILayoutViewUtils> points(UtilsBoss::QueryUtils<ILayoutViewUtils>(kLayoutViewUtilsIID));
  InterfacePtr<ITransformUtils> transforms(UtilsBoss::QueryUtils<ITransformUtils>(kTransformUtilsIID));
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  if (!view || !points || !transforms || !geometry) {
    shell.Out() << "\"" << name << "\" was not moved\n";
    return true;
  }
  // The point is given in the view's coordinates and the item's bounds in the pasteboard's, so the
  // point is converted before the two are subtracted.
  const PMPoint target = points->ViewToPasteboard(view, PMPoint(x, y));
  const PMRect bounds = geometry->GetBoundsInPasteboard();
  UIDList items(item.GetDataBase());
  items.Append(item.GetUID());
  // MoveItems is given an offset, not a position. With the item's corner at 50, 80 and the target
  // at 120, 100 the offset is 70, 20.
  if (transforms->MoveItems(items, PMPoint(target.X() - bounds.Left(), target.Y() - bounds.Top())) != kSuccess) {
    shell.Out() << "\"" << name << "\" was not moved\n";
    return true;
  }
  // The bounds are fetched again after the move and converted back to the view, so the line
  // printed shows where the item came to lie, in the same coordinates as the verb's arguments.
  const PMPoint now = points->PasteboardToView(view, geometry->GetBoundsInPasteboard().LeftTop());
  InterfacePtr<IPageUtils> layout(UtilsBoss::QueryUtils<IPageUtils>());
  const UID page = layout ? layout->GetOwnerPageUID(item) : kInvalidUID;
  shell.Out() << "\"" << name << "\" now lies at " << ::ToDouble(now.X()) << " " << ::ToDouble(now.Y()) << ", "
              << (page == kInvalidUID ? std::string("on the pasteboard") : "on a page") << "\n";
  return true;
}

// "close": closes the front document as the user does, through the host's document file handler.
bool Close(HostShell& shell, const std::string& arguments) {
  if (!arguments.empty()) return false;
  IDocument* document = FrontDocument();
  if (!document) {
    shell.Out() << "no document is open\n";
    return true;
  }
  // Name and reference are taken before the close, since the document's pointer must not be used
  // once it has closed.
  const std::string name = document->GetName().GetUTF8String();
  InterfacePtr<IDocFileHandler> files(UtilsBoss::QueryUtils<IDocFileHandler>());
  const UIDRef ref = ::GetUIDRef(document);
  // The handler is asked whether the document can be closed before it is told to close it; a
  // refusal and a failed close end in the same message.
  if (!files || !files->CanClose(ref) || files->Close(ref) != kSuccess) {
    shell.Out() << "\"" << name << "\" was not closed\n";
    return true;
  }
  shell.Out() << "\"" << name << "\" closed\n";
  return true;
}

// "open file <file>": opens a document file below the file root for editing, as File > Open does, and
// prints its name; the document signals go to the responders.
bool Open(HostShell& shell, const std::string& arguments, const std::string& fileRoot) {
  if (arguments.empty()) return false;
  const std::filesystem::path relative(arguments);
  // Joining an absolute path to the root with "/" would drop the root and leave the absolute path
  // alone, so such an argument counts as malformed.
  if (relative.is_absolute()) return false;
  const std::filesystem::path file = std::filesystem::path(fileRoot) / relative;
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  // Without the utility the reference stays null, no document interface is found, and the test
  // below reports it like a file that did not open.
  const UIDRef opened = documents ? documents->OpenDocument(IDFile(PMString(file.string().c_str()))) : UIDRef();
  InterfacePtr<IDocument> document(opened, kDocumentIID);
  if (!document) {
    shell.Failed(shell.Shown(file.string()) + " was not opened");
    return true;
  }
  shell.Out() << "\"" << document->GetName().GetUTF8String() << "\" opened from " << shell.Shown(file.string()) << "\n";
  return true;
}

bool ExportPdf(HostShell& shell, const std::string& arguments, const std::string& fileRoot) {
  const std::string prefix = "pdf ";
  // The verb is registered as "export", so the format is still the first word of the arguments:
  // "pdf out/a.pdf" leaves the path "out/a.pdf". Another format, or "pdf " without a path, is
  // malformed.
  if (arguments.rfind(prefix, 0) != 0 || arguments.size() == prefix.size()) return false;
  const std::filesystem::path relative(arguments.substr(prefix.size()));
  if (relative.is_absolute()) return false;
  IDocument* document = FrontDocument();
  if (!document) {
    shell.Failed("no document is open");
    return true;
  }
  const std::filesystem::path file = std::filesystem::path(fileRoot) / relative;
  std::error_code ignored;
  // An error in making the folders does not end the verb; the status of the export decides.
  std::filesystem::create_directories(file.parent_path(), ignored);
  // The export dialog's choice of format: the first provider that can write a PDF of it.
  InterfacePtr<IK2ServiceRegistry> registry(GetExecutionContextSession(), kK2ServiceRegistryIID);
  const PMString format("Adobe PDF");
  // A missing registry counts as no providers, so the loop does not run and the registry is not
  // used when null.
  const int32 count = registry ? registry->GetServiceProviderCount(kExportProviderService) : 0;
  for (int32 n = 0; n < count; ++n) {
    InterfacePtr<IPMUnknown> provider(registry->QueryNthServiceProvider(kExportProviderService, n));
    InterfacePtr<IExportProvider> exporter(provider, kExportProviderIID);
    // A provider that cannot write the format is passed over, but one that accepts it and then
    // fails ends the search. Both ways lead to the failure message after the loop.
    if (!exporter || !exporter->CanExportThisFormat(document, format)) continue;
    if (exporter->ExportToFile(IDFile(PMString(file.string().c_str())), document, format, 1) != kSuccess) break;
    shell.Out() << "\"" << document->GetName().GetUTF8String() << "\" exported as PDF to "
                << shell.Shown(file.string()) << " (" << std::filesystem::file_size(file, ignored) << " bytes)\n";
    return true;
  }
  shell.Failed("\"" + document->GetName().GetUTF8String() + "\" was not exported");
  return true;
}

}  // namespace

// Walks the spreads in the list's order and asks each spread's hierarchy for its descendants that
// have a tag store. A missing spread list or hierarchy adds nothing, so the result may be empty
// but the call does not fail.
std::vector<UIDRef> PageItemsOf(IDocument* document) {
  std::vector<UIDRef> found;
  if (!document) return found;
  const UIDRef documentRef = ::GetUIDRef(document);
  InterfacePtr<ISpreadList> spreads(documentRef, kSpreadListIID);
  for (int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i) {
    InterfacePtr<IHierarchy> spread(UIDRef(documentRef.GetDataBase(), spreads->GetNthSpreadUID(i)), kHierarchyIID);
    UIDList items(documentRef.GetDataBase());
    if (spread) spread->GetDescendents(&items, kTagStoreIID);
    for (int32 n = 0; n < items.Length(); ++n) found.push_back(items.GetRef(n));
  }
  return found;
}

// The whole tag text must equal the value, case included; a part of it does not match.
std::vector<UIDRef> TaggedPageItems(IDocument* document, const std::string& key, const std::string& value) {
  std::vector<UIDRef> found;
  for (const UIDRef& item : PageItemsOf(document)) {
    InterfacePtr<ITagStore> tags(item, kTagStoreIID);
    if (tags && tags->GetTag(PMString(key.c_str())).GetUTF8String() == value) found.push_back(item);
  }
  return found;
}

// When several items carry the same value, the first in spread order wins, so a verb that names a
// duplicate acts on that one alone.
UIDRef FindTaggedPageItem(IDocument* document, const std::string& key, const std::string& value) {
  const std::vector<UIDRef> tagged = TaggedPageItems(document, key, value);
  return tagged.empty() ? UIDRef() : tagged.front();
}

UIDRef FindNamedPageItem(IDocument* document, const std::string& name) {
  return FindTaggedPageItem(document, "Name", name);
}

// The text frame column is sought on the first child of the item's hierarchy, not on the item
// itself, and it names the text model. An item without children, or whose first child is no
// column, ends in the null reference.
UIDRef StoryOfTextFrame(const UIDRef& frameItem) {
  InterfacePtr<IHierarchy> hierarchy(frameItem, kHierarchyIID);
  InterfacePtr<ITextFrameColumn> frame(
      hierarchy && hierarchy->GetChildCount() > 0 ? UIDRef(frameItem.GetDataBase(), hierarchy->GetChildUID(0)) : UIDRef(),
      kTextFrameColumnIID);
  return frame ? UIDRef(frameItem.GetDataBase(), frame->GetTextModelUID()) : UIDRef();
}

// The functions hold the shell by reference and must not be called after its end. "open file" is a
// name of two words, whereas the "pdf" of "export pdf" is left to ExportPdf as an argument.
void AddLayoutVerbs(HostShell& shell) {
  shell.AddVerb("type", [&shell](const std::string& arguments) { return Type(shell, arguments); });
  shell.AddVerb("fill", [&shell](const std::string& arguments) { return Fill(shell, arguments); });
  shell.AddVerb("move", [&shell](const std::string& arguments) { return Move(shell, arguments); });
  shell.AddVerb("open file", [&shell](const std::string& arguments) { return Open(shell, arguments, shell.FileRoot()); });
  shell.AddVerb("close", [&shell](const std::string& arguments) { return Close(shell, arguments); });
  shell.AddVerb("export", [&shell](const std::string& arguments) {
    return ExportPdf(shell, arguments, shell.FileRoot());
  });
}
