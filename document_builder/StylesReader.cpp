/*
 * Turns Style elements into host commands that create or edit styles on the document's workspace.
 * The four kinds share one path: a StyleKind supplies the manager, command ids, attribute
 * interface and builder, so the create and edit code has no branch on the kind. ReadStylesOfKind
 * descends to the Style elements, looks each name up with the kind's manager and hands over to
 * CreateStyle or EditStyle, which fill a command's interfaces and process it. The public Create
 * and Edit functions go straight to those two and rely on the caller to know whether the style
 * exists.
 */
#include "document_builder/StylesReader.h"

#include <memory>

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IObjectStyles.h"
#include "IStyleAttributes.h"
#include "ITextStyles.h"
#include "InterfacePtr.h"
#include "document_builder/StyleAttributeBuilders.h"
#include "document_builder/StyleAttributeValues.h"
#include "document_helpers/XmlHelpers.h"

namespace {

// One kind of style and the host ids it uses.
struct StyleKind {
  // Compared only in ReadStylesElement; the readers for a single kind ignore it.
  const char* group;        // the group element below Styles
  PMIID manager;            // style group manager on the document's workspace
  ClassID createCommand;
  ClassID editCommand;
  // CreateStyle writes through this interface on the command; EditStyle also reads it from the
  // existing style.
  PMIID attributes;         // attribute interface of the commands and the styles
  // Written by CreateStyle only. An edit copies the type the style already has.
  int32 styleType;
  void (*build)(const UIDRef& document, const XMLReference& styleElement, AttributeBossList& list);
};

const StyleKind kCharacter{"CharacterStyles", kCharStyleGroupManagerIID, ClassID(0x20D), ClassID(0x25D),
                           kTextStyleAttributesIID, 0, BuildTextStyleAttributes};
// Differs from kCharacter in group, manager, create command and type; the edit command, attribute
// interface and builder are the same.
const StyleKind kParagraph{"ParagraphStyles", kParaStyleGroupManagerIID, ClassID(0x20C), ClassID(0x25D),
                           kTextStyleAttributesIID, 1, BuildTextStyleAttributes};
// Type 3 for cells and 2 for tables: the numbers do not follow the order in which the kinds are
// read.
const StyleKind kCell{"CellStyles", kCellStyleGroupManagerIID, ClassID(0x2021C), ClassID(0x10461),
                      kTableStyleAttributesIID, 3, BuildCellStyleAttributes};
const StyleKind kTable{"TableStyles", kTableStyleGroupManagerIID, ClassID(0xB60F), ClassID(0x20302),
                       kTableStyleAttributesIID, 2, BuildTableStyleAttributes};

// A document without IDocument gives a default UIDRef. The callers then stop at their check of the
// manager or of IsValid.
UIDRef WorkspaceOf(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  return doc ? doc->GetDocWorkSpace() : UIDRef();
}

// A new attribute list filled by the kind's builder from the Style element, the names its values
// name those of the document the style is read into (the element may lie in another: the one the
// publish file was imported into).
std::unique_ptr<AttributeBossList> BuildAttributes(const StyleKind& kind, const UIDRef& document,
                                                   const XMLReference& styleElement) {
  // The caller owns the list. CreateStyle and EditStyle pass on only its raw pointer and hold the
  // list until after their command is processed.
  auto list = std::make_unique<AttributeBossList>();
  kind.build(document, styleElement, *list);
  return list;
}

// Makes the style without looking for one of the same name, so that lookup belongs to the caller.
// An element without Stylename makes nothing.
void CreateStyle(const StyleKind& kind, const UIDRef& document, const XMLReference& styleElement) {
  const UIDRef workspace = WorkspaceOf(document);
  const ElementAttribute name = ReadElementAttribute(styleElement, "Stylename");
  InterfacePtr<IStyleGroupManager> styles(workspace, kind.manager);
  if (!name.present || !styles) return;
  InterfacePtr<ICommand> create(CmdUtils::CreateCommand(kind.createCommand));
  InterfacePtr<INewStyleCmdData> info(create, kNewStyleCmdDataIID);
  InterfacePtr<IStyleAttributeList> attributes(create, kind.attributes);
  if (!create || !info || !attributes) return;
  create->SetItemList(UIDList(workspace));
  info->SetBasedOn(styles->GetRootStyleUID());
  info->SetNextStyle(kInvalidUID);
  info->SetName(PMString(name.value), kFalse);
  info->SetStyleType(kind.styleType);
  info->SetFlag(kFalse);
  // Building may run commands of its own, such as the one that adds a missing language to the
  // document, so it has to be finished before this command is processed.
  const std::unique_ptr<AttributeBossList> list = BuildAttributes(kind, document, styleElement);
  // Whatever the command's list holds is dropped first, so that only the element's attributes are
  // applied on top of the root style.
  attributes->ClearAttributes();
  attributes->ApplyAttributes(list.get());
  CmdUtils::ProcessCommand(create);
}

// Fills the command with a complete description of the style: its present attributes, the
// element's on top, and its present name, links, group and type. The element's Stylename is not
// read here, so an edit never renames.
void EditStyle(const StyleKind& kind, const UIDRef& document, UID style, const XMLReference& styleElement) {
  const UIDRef workspace = WorkspaceOf(document);
  // The UID belongs to the document's database, which need not be the one the element lies in.
  const UIDRef styleRef(document.GetDataBase(), style);
  InterfacePtr<INewStyleCmdData> present(styleRef, kNewStyleCmdDataIID);
  InterfacePtr<IStyleAttributeList> presentAttributes(styleRef, kind.attributes);
  // A UID whose object lacks the style data or this kind's attribute interface is left untouched.
  if (!workspace.IsValid() || !present || !presentAttributes) return;
  InterfacePtr<ICommand> edit(CmdUtils::CreateCommand(kind.editCommand));
  InterfacePtr<IUIDData> target(edit, kUIDDataIID);
  InterfacePtr<INewStyleCmdData> info(edit, kNewStyleCmdDataIID);
  InterfacePtr<IStyleAttributeList> attributes(edit, kind.attributes);
  if (!edit || !target || !info || !attributes) return;
  // The style goes into the UID data, while the item list holds the workspace.
  target->Set(styleRef);
  edit->SetItemList(UIDList(workspace));
  // The style's own attributes first: those the element gives replace them class by class.
  const std::unique_ptr<AttributeBossList> kept(presentAttributes->CreateAttributeList());
  attributes->ApplyAttributes(kept.get());
  const std::unique_ptr<AttributeBossList> list = BuildAttributes(kind, document, styleElement);
  // This must follow the kept attributes. With a present size of 10 and a colour, an element that
  // gives only size 12 ends as size 12 in the old colour; in the reverse order the old 10 would
  // win.
  attributes->ApplyAttributes(list.get());
  // These fields come from the style and not from the element. The command has its own copies of
  // them, so each has to be filled in for the style to keep it.
  info->SetBasedOn(present->GetBasedOn());
  info->SetNextStyle(present->GetNextStyle());
  info->SetStyleGroup(present->GetStyleGroup());
  info->SetName(present->GetName(), kFalse);
  info->SetStyleType(present->GetStyleType());
  CmdUtils::ProcessCommand(edit);
}

// Every Style element at or below the element, as a style of the kind: edited when the document
// has one of its name, else made. A Style without Stylename is skipped with its children.
void ReadStylesOfKind(const StyleKind& kind, const UIDRef& document, const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  // Any other tag is only passed through, at any depth. The descent ends at a Style, so a Style
  // nested in another is not read as a style of its own.
  if (xml->GetTagString() != WideString("Style")) {
    ForEachChild(element, [&](const XMLReference& child) { ReadStylesOfKind(kind, document, child); });
    return;
  }
  InterfacePtr<IStyleGroupManager> styles(WorkspaceOf(document), kind.manager);
  const ElementAttribute name = ReadElementAttribute(element, "Stylename");
  if (!styles || !name.present) return;
  // The search is made after the commands of earlier styles have been processed, so the second of
  // two Style elements with one name edits what the first made.
  const UID existing = styles->FindByName(PMString(name.value));
  // Has to come before the builders run: they report values they cannot resolve without being
  // given the style's name.
  StyleValueReport::SetStyle(PMString(name.value));
  if (existing == kInvalidUID)
    CreateStyle(kind, document, element);
  else
    EditStyle(kind, document, existing, element);
}

}  // namespace

void ReadStylesElement(const UIDRef& document, const XMLReference& element, std::vector<PMString>* unresolved) {
  // Opened before the first style is read and kept until all four kinds are done, so they share
  // one list.
  StyleValueReport report(unresolved);
  // All character styles before any paragraph style (which may name them), then cell styles
  // before table styles.
  for (const StyleKind* kind : {&kCharacter, &kParagraph, &kCell, &kTable})
    ForEachChild(element, [&](const XMLReference& group) {
      // The groups are direct children of the element and are scanned once per kind. Their order
      // in the XML therefore does not matter: with TableStyles first and CharacterStyles last, the
      // character styles are still read first.
      if (TagOf(group) != WideString(kind->group)) return;
      ForEachChild(group, [&](const XMLReference& child) { ReadStylesOfKind(*kind, document, child); });
    });
}

void ReadStyles(const UIDRef& document, const XMLReference& element, std::vector<PMString>* unresolved) {
  // The order of kinds holds within one Styles element, not across several: the first element's
  // table styles are read before the second's character styles.
  ForEachTagged(element, WideString("Styles"),
                [&](const XMLReference& styles) { ReadStylesElement(document, styles, unresolved); });
}

// Every Style found is taken as the chosen kind, whatever group it lies in, so pass an element
// that holds styles of that kind only.
void ReadTextStyles(const UIDRef& document, const XMLReference& element, bool16 paragraph) {
  ReadStylesOfKind(paragraph ? kParagraph : kCharacter, document, element);
}

void ReadCellStyles(const UIDRef& document, const XMLReference& element) { ReadStylesOfKind(kCell, document, element); }

void ReadTableStyles(const UIDRef& document, const XMLReference& element) {
  ReadStylesOfKind(kTable, document, element);
}

void CreateTextStyle(const UIDRef& document, const XMLReference& styleElement, bool16 paragraph) {
  CreateStyle(paragraph ? kParagraph : kCharacter, document, styleElement);
}

void CreateCellStyle(const UIDRef& document, const XMLReference& styleElement) { CreateStyle(kCell, document, styleElement); }

void CreateTableStyle(const UIDRef& document, const XMLReference& styleElement) {
  CreateStyle(kTable, document, styleElement);
}

void EditTextStyle(const UIDRef& document, UID style, const XMLReference& styleElement) {
  // The style itself is asked for its type: 1, the type CreateStyle gives paragraph styles,
  // selects kParagraph, and any other value kCharacter. A UID without style data is ignored.
  InterfacePtr<INewStyleCmdData> present(UIDRef(document.GetDataBase(), style), kNewStyleCmdDataIID);
  if (!present) return;
  EditStyle(present->GetStyleType() == 1 ? kParagraph : kCharacter, document, style, styleElement);
}

void EditCellStyle(const UIDRef& document, UID style, const XMLReference& styleElement) {
  EditStyle(kCell, document, style, styleElement);
}

void EditTableStyle(const UIDRef& document, UID style, const XMLReference& styleElement) {
  EditStyle(kTable, document, style, styleElement);
}
