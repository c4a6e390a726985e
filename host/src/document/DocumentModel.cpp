// Registration of the document model with a new session: implementations, the classes of document
// objects and commands, the application on the session and the utilities on the utility boss.
#include "DocumentImpls.h"
#include "StoryObjects.h"
#include "StyleObjects.h"
#include "HostIds.h"

namespace host {

// Builds the whole document model for one session in three steps. First each Register function
// hands its implementations to the model, and some of them also define classes or bind interfaces
// themselves. Then the tables below define a boss class for each document object, command and data
// carrier as a list of interface-to-implementation pairs. Last, the application and the utilities
// are added to the session and utility bosses. A binding here names an implementation only by id,
// so a new entry needs a matching Impl call in one of the Register functions.
void RegisterDocumentModelImplementations(ObjectModel& model) {
  using namespace host::doc;
  Registrar r(model);
  RegisterLayoutImpls(r);
  RegisterDocumentImpls(r);
  RegisterTextImpls(r);
  RegisterUtilityImpls(r);
  RegisterGroupItems(r);
  RegisterCommandImpls(r);
  RegisterXMLImpls(r);
  RegisterResourceImpls(r);
  RegisterLinkImpls(r);
  RegisterTextAttributeImpls(r);
  RegisterGraphicAttributeImpls(r);
  RegisterHyperlinkImpls(r);
  RegisterPageSetup(r);
  RegisterTextResourceImpls(r);
  RegisterPageLayout(r);
  RegisterInteractive(r);
  RegisterPageItemData(r);
  RegisterItemStrand(r);
  RegisterAnchoredObjectImpls(r);
  RegisterTableImpls(r);
  RegisterSwatchUtilityImpls(r);
  RegisterStyleAttributeImpls(r);
  RegisterFontAndLanguageImpls(r);
  RegisterAnimationTiming(r);
  RegisterTablesOfContents(r);
  RegisterLayoutPoints(r);

  // Pairs an interface id with an implementation id given as a plain number, so ids from different
  // enums can share the tables. For example, b(kGeometryIID, kGeometryImpl) gives a binding to
  // ImplementationID(60001), since kGeometryImpl follows kHierarchyImpl at 60000.
  auto b = [](PMIID iid, uint32 impl) { return InterfaceBinding{iid, ImplementationID(impl)}; };
  // These shared bindings keep the classes below consistent: changing one changes every class that
  // lists it.
  const InterfaceBinding subject{kSubjectIID, kSubjectImpl};
  const InterfaceBinding hierarchy = b(kHierarchyIID, kHierarchyImpl);
  const InterfaceBinding geometry = b(kGeometryIID, kGeometryImpl);
  const InterfaceBinding kind = b(kPageItemKindIID, kPageItemKindImpl);
  const InterfaceBinding tags = b(kTagStoreIID, kTagStoreImpl);
  const InterfaceBinding locks = b(kItemLockDataIID, kItemLockDataImpl);
  const InterfaceBinding positionLock = b(kPositionLockIID, kPositionLockImpl);
  const InterfaceBinding style = b(kGraphicStyleIID, kGraphicStyleImpl);

  // The document carries the lists of spreads, pages, layers, stories and links. Swatches, stroke
  // styles and object styles are on the workspace class that follows, so code looking for them has
  // to go through the workspace.
  model.DefineClass({kDocBoss, kInvalidClass,
                     {b(kDocumentIID, kDocumentImpl), b(kSpreadListIID, kSpreadListImpl),
                      b(kMasterSpreadListIID, kMasterSpreadListImpl), b(kPageListIID, kPageListImpl),
                      b(kLayerListIID, kLayerListImpl), b(kStoryListIID, kStoryListImpl), b(kLinkManagerIID, kLinkManagerImpl), tags,
                      subject}});
  // RegisterFontAndLanguageImpls has already added the font manager and the language list to this
  // class further up, so this definition depends on the object model keeping interfaces that were
  // added before the class was defined.
  model.DefineClass({kDocWorkspaceBoss, kInvalidClass,
                     {b(kXMLImportOptionsIID, kXMLImportOptionsImpl), b(kSwatchListIID, kSwatchListImpl),
                      b(kStrokeStyleListIID, kStrokeStyleListImpl),
                      b(kObjectStyleGroupManagerIID, kStyleGroupManagerImpl), subject}});
  model.DefineClass({kSpreadBoss, kInvalidClass, {b(kSpreadIID, kSpreadImpl), hierarchy, subject}});
  // Derives from kSpreadBoss and adds just the master interface; the spread, hierarchy and subject
  // bindings are inherited, so a change to the spread class reaches master spreads too.
  model.DefineClass({kMasterSpreadBoss, kSpreadBoss, {b(kMasterSpreadIID, kMasterSpreadImpl)}});
  model.DefineClass({kPageBoss, kInvalidClass, {b(kPageIID, kPageImpl), hierarchy, geometry, tags, subject}});
  // Adds no interfaces: the separate class id is what tells a master page from an ordinary page.
  model.DefineClass({kMasterPageBoss, kPageBoss, {}});
  // A document layer has no hierarchy, while the spread layer below has one: spread layers take
  // part in the item tree and document layers are reached through the layer list.
  model.DefineClass({kDocumentLayerBoss, kInvalidClass, {b(kDocumentLayerIID, kDocumentLayerImpl), subject}});
  model.DefineClass({kSpreadLayerBoss, kInvalidClass, {b(kSpreadLayerIID, kSpreadLayerImpl), hierarchy}});
  // Also the base of kSplineItemBoss, so whatever is bound here (locks, graphic style, text wrap,
  // object style) is on frames as well as groups.
  model.DefineClass({kGroupItemBoss, kInvalidClass,
                     {hierarchy, geometry, kind, tags, locks, positionLock, style, b(kTextWrapDataIID, kTextWrapDataImpl),
                      b(kObjectStyleDataIID, kObjectStyleDataImpl), subject}});
  // Needs only what a group lacks, its path and its graphic frame data; the rest comes from the
  // parent class.
  model.DefineClass({kSplineItemBoss, kGroupItemBoss,
                     {b(kPathGeometryIID, kPathGeometryImpl), b(kGraphicFrameDataIID, kGraphicFrameDataImpl)}});
  // Has no tags, locks, style or wrap data of its own, so code that queries a text column for
  // those must expect a null interface.
  model.DefineClass({kMultiColumnItemBoss, kInvalidClass,
                     {b(kTextFrameColumnIID, kTextFrameColumnImpl), b(kTextColumnSizerIID, kTextColumnSizerImpl), hierarchy, geometry, kind, subject}});
  // Does not derive from the group class and therefore repeats the bindings it shares with it.
  // Locks, position lock and graphic style are left out, so an interface added to groups does not
  // reach images by itself.
  model.DefineClass({kImageItemBoss, kInvalidClass,
                     {b(kImageItemIID, kImageItemImpl), b(kLinkObjectIID, kLinkObjectImpl), hierarchy, geometry, kind,
                      tags, b(kTextWrapDataIID, kTextWrapDataImpl), b(kObjectStyleDataIID, kObjectStyleDataImpl), subject}});
  // A story has item locks but neither hierarchy nor geometry: its place on a page comes from the
  // frames in its frame list.
  model.DefineClass({kTextStoryBoss, kInvalidClass,
                     {b(kTextModelIID, kTextModelImpl), b(kTextModelCmdsIID, kTextModelCmdsImpl),
                      b(kFrameListIID, kFrameListImpl), b(kFrameListComposerIID, kFrameListComposerImpl), locks,
                      subject}});
  model.DefineClass({kLinkBoss, kInvalidClass, {b(kLinkIID, kLinkImpl), subject}});
  model.DefineClass({kSwatchBoss, kInvalidClass, {b(kColorDataIID, kColorDataImpl), subject}});
  // The command reuses kColorDataImpl, the implementation that swatches carry, and the general
  // kBoolDataImpl under the id kColorFlagDataIID. One implementation can thus serve under several
  // interface ids.
  model.DefineClass({kNewColorCmdBoss, kInvalidClass,
                     {b(kCommandIID, kNewColorCmdImpl), b(kUIDDataIID, kUIDDataImpl), b(kStringDataIID, kStringDataImpl),
                      b(kColorDataIID, kColorDataImpl), b(kColorFlagDataIID, kBoolDataImpl)}});
  model.DefineClass({kEditSwatchCmdBoss, kInvalidClass,
                     {b(kCommandIID, kEditSwatchCmdImpl), b(kUIDDataIID, kUIDDataImpl),
                      b(kSwatchRenderingDataIID, kSwatchRenderingDataImpl),
                      b(kColorDataIID, kColorDataImpl)}});
  model.DefineClass({kAddSwatchesCmdBoss, kInvalidClass,
                     {b(kCommandIID, kAddSwatchesCmdImpl), b(kUIDDataIID, kUIDDataImpl)}});
  // Both unit classes answer to kUnitOfMeasureIID with different implementations, so callers
  // choose a unit by class and then use it the same way.
  model.DefineClass({kMillimetreUnitBoss, kInvalidClass, {b(kUnitOfMeasureIID, kUnitImpl)}});
  model.DefineClass({kPointUnitBoss, kInvalidClass, {b(kUnitOfMeasureIID, kPointUnitImpl)}});
  model.DefineClass({kAbstractSelectionBoss, kInvalidClass,
                     {b(kSelectionManagerIID, kSelectionManagerImpl), b(kLayoutSelectionSuiteIID, kLayoutSelectionSuiteImpl),
                      b(kConcreteSuitesIID, kConcreteSuitesImpl), b(kTextSelectionIID, kTextSelectionImpl), subject}});
  model.DefineClass({kLayoutSelectionBoss, kInvalidClass, {b(kSelectedItemsIID, kSelectedItemsImpl)}});
  model.DefineClass({kXMLElementBoss, kInvalidClass, {b(kXMLElementIID, kXMLElementImpl), subject}});
  model.DefineClass({kXMLImportDataBoss, kInvalidClass,
                     {b(kXMLImportDataIID, kXMLImportDataImpl), b(kXMLImportOptionsIID, kXMLImportOptionsImpl)}});
  model.DefineClass({kXMLImportCmdBoss, kInvalidClass,
                     {b(kCommandIID, kXMLImportCmdImpl), b(kPointerDataIID, kPointerDataImpl)}});
  model.DefineClass({kPlaceSignalDataBoss, kInvalidClass, {b(kPlaceSignalDataIID, kPlaceSignalDataImpl)}});
  model.DefineClass({kLayoutViewBoss, kInvalidClass,
                     {b(kControlViewIID, kControlViewImpl), b(kLayoutControlDataIID, kLayoutControlDataImpl)}});

  // The session and utility bosses are extended with AddInterfaces, not defined here, so the
  // interfaces they have already are kept.
  model.AddInterfaces(kSessionBoss, {b(kApplicationIID, kApplicationImpl), b(kDocumentListIID, kDocumentListImpl),
                                    b(kMeasurementSystemIID, kMeasurementSystemImpl)});
  model.AddInterfaces(kUtilsBoss,
                      {b(kPageItemUtilsIID, kPageItemUtilsImpl), b(kTransformUtilsIID, kTransformUtilsImpl),
                       b(kGeometryUtilsIID, kGeometryUtilsImpl), b(kPageItemTypeUtilsIID, kPageItemTypeUtilsImpl),
                       b(kLayerUtilsIID, kLayerUtilsImpl), b(kTextUtilsIID, kTextUtilsImpl),
                       b(kFrameContentUtilsIID, kFrameContentUtilsImpl), b(kDocumentUtilsIID, kDocumentUtilsImpl),
                       b(kXMLUtilsIID, kXMLUtilsImpl), b(kURIUtilsIID, kURIUtilsImpl), b(kLinkUtilsIID, kLinkUtilsImpl),
                       b(kLinkRelinkUtilsIID, kLinkRelinkUtilsImpl), b(kSelectionUtilsIID, kSelectionUtilsImpl),
                       b(kGraphicAttributeUtilsIID, kGraphicAttributeUtilsImpl),
                       b(kTransparencyUtilsIID, kTransparencyUtilsImpl), b(kStrokeStyleUtilsIID, kStrokeStyleUtilsImpl),
                       b(kTextWrapUtilsIID, kTextWrapUtilsImpl), b(kObjectStylesUtilsIID, kObjectStylesUtilsImpl)});
  RegisterImagePlacingImpls(r);
}

}  // namespace host
