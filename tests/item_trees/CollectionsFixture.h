// Fixture of the page-item collection, flow threading and document observer tests: the plug-in
// registered in a fresh session and one front document built for them:
//   two spreads of one page each and the master spread "A-Master";
//   the layers "Layer 1" (visible) and, above it, "Hidden" (hidden: it fails the layer test);
//   spread 1, Layer 1: text frame "t1", a group {rectangle r1, group {ellipse e1, rectangle r2}},
//     an image frame;  Hidden: rectangle "h1";
//   spread 2, Layer 1: text frame "t2", two rectangles both tagged "dup";
//   master spread, Layer 1: rectangle m1, a group {rectangle m2, group {rectangle m3}};
//     Hidden: rectangle "mh";
//   pages tagged "p1" and "p2", the document tagged "doc".
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "HostIds.h"
#include "ISelection.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ILayer.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "host/Journal.h"
#include "TestSupport.h"
#include "tests/FolionetTest.h"

class CollectionsFixture : public FolionetTest {
 protected:
  // The page items the layout selection holds, as its concrete suites report them.
  static UIDList Selected() {
    InterfacePtr<ISelectionUtils> utils(UtilsBoss::QueryUtils<ISelectionUtils>());
    InterfacePtr<IConcreteSuites> suites(static_cast<IConcreteSuites*>(utils->QuerySuite(kConcreteSuitesIID)));
    K2Vector<IPMUnknown*> layout = suites->QueryConcreteSuites(kSelectedItemsIID);
    UIDList items;
    for (IPMUnknown* suite : layout) {
      items = static_cast<ISelectedItems*>(suite)->GetItems();
      suite->Release();
    }
    return items;
  }
  // How the last selection asked the view to scroll.
  static int32 LastScrollMode() {
    InterfacePtr<ISelectionUtils> utils(UtilsBoss::QueryUtils<ISelectionUtils>());
    InterfacePtr<ILayoutSelectionSuite> suite(
        static_cast<ILayoutSelectionSuite*>(utils->QuerySuite(kLayoutSelectionSuiteIID)));
    return suite->GetLastScrollMode();
  }
  // The journal's entries of one command class, in order.
  static std::vector<host::JournalEntry> Commands(ClassID cls) { return host::GetJournal().OfClass(cls); }
  void SetUp() override {
    FolionetTest::SetUp();
    fDoc = host::NewTestDocument("Collections", 2).document;
    ASSERT_TRUE(fDoc.IsValid());
    BuildContent();
  }

  // Builds the content above into the document fDoc (also used on a second document).
  void BuildContent() {
    IDataBase* db = fDoc.GetDataBase();
    InterfacePtr<ICommand> newLayer(CmdUtils::CreateCommand(kNewLayerCmdBoss));
    InterfacePtr<INewLayerCmdData>(newLayer, kNewLayerCmdDataIID)->Set(fDoc, "Hidden", kFalse, kFalse);
    ASSERT_EQ(CmdUtils::ProcessCommand(newLayer), kSuccess);
    InterfacePtr<ILayerList> layers(fDoc, kLayerListIID);
    const UID visible = layers->FindByName("Layer 1");
    const UID hidden = layers->FindByName("Hidden");
    ASSERT_NE(hidden, kInvalidUID);

    InterfacePtr<ISpreadList> spreads(fDoc, kSpreadListIID);
    InterfacePtr<IMasterSpreadList> masters(fDoc, kMasterSpreadListIID);
    ASSERT_EQ(spreads->GetSpreadCount(), 2);
    ASSERT_EQ(masters->GetMasterSpreadCount(), 1);
    fSpread1 = UIDRef(db, spreads->GetNthSpreadUID(0));
    fSpread2 = UIDRef(db, spreads->GetNthSpreadUID(1));
    fMaster = UIDRef(db, masters->GetNthMasterSpreadUID(0));
    InterfacePtr<IPageList> pages(fDoc, kPageListIID);
    fPage1 = UIDRef(db, pages->GetNthPageUID(0));
    fPage2 = UIDRef(db, pages->GetNthPageUID(1));

    const UIDRef s1 = LayerOf(fSpread1, visible), s1Hidden = LayerOf(fSpread1, hidden);
    const UIDRef s2 = LayerOf(fSpread2, visible);
    fLayer1 = s1;
    fLayer2 = s2;
    fHiddenLayer1 = s1Hidden;
    const UIDRef m = LayerOf(fMaster, visible), mHidden = LayerOf(fMaster, hidden);

    fT1 = Items()->CreateTextFrame(s1, PMRect(-250, -350, -50, -250));
    fR1 = Items()->CreateRectangle(s1, PMRect(-250, -200, -200, -150));
    fE1 = Items()->CreateEllipse(s1, PMRect(-150, -200, -100, -150));
    fR2 = Items()->CreateRectangle(s1, PMRect(-50, -200, 0, -150));
    fInnerGroup = Items()->Group(ListOf({fE1, fR2}));
    fOuterGroup = Items()->Group(ListOf({fR1, fInnerGroup}));
    fImage = Items()->CreateGraphicFrame(s1, PMRect(0, 0, 100, 100));
    fH1 = Items()->CreateRectangle(s1Hidden, PMRect(100, 100, 150, 150));

    fT2 = Items()->CreateTextFrame(s2, PMRect(-250, -350, -50, -250));
    fDup1 = Items()->CreateRectangle(s2, PMRect(0, 0, 50, 50));
    fDup2 = Items()->CreateRectangle(s2, PMRect(100, 0, 150, 50));

    fM1 = Items()->CreateRectangle(m, PMRect(-250, 300, -200, 350));
    fM2 = Items()->CreateRectangle(m, PMRect(-150, 300, -100, 350));
    fM3 = Items()->CreateRectangle(m, PMRect(-50, 300, 0, 350));
    fMasterInner = Items()->Group(ListOf({fM3}));
    fMasterGroup = Items()->Group(ListOf({fM2, fMasterInner}));
    fMH = Items()->CreateRectangle(mHidden, PMRect(100, 300, 150, 350));
    for (const UIDRef& item : {fT1, fR1, fE1, fR2, fInnerGroup, fOuterGroup, fImage, fH1, fT2, fDup1, fDup2, fM1,
                               fM2, fM3, fMasterInner, fMasterGroup, fMH})
      ASSERT_TRUE(item.IsValid());

    SetTag(fT1, "QuorvaneID", "t1");
    SetTag(fT2, "QuorvaneID", "t2");
    SetTag(fH1, "QuorvaneID", "h1");
    SetTag(fMH, "QuorvaneID", "mh");
    SetTag(fDup1, "QuorvaneID", "dup");
    SetTag(fDup2, "QuorvaneID", "dup");
    SetTag(fE1, "QuorvaneID", "e1");
    SetTag(fPage1, "QuorvaneID", "p1");
    SetTag(fPage2, "QuorvaneID", "p2");
    SetTag(fDoc, "QuorvaneID", "doc");
  }

  UIDRef LayerOf(const UIDRef& spread, UID documentLayer) const {
    InterfacePtr<ISpread> s(spread, kSpreadIID);
    return UIDRef(spread.GetDataBase(), s->QueryLayer(documentLayer));
  }
  static InterfacePtr<IPageItemUtils> Items() {
    return InterfacePtr<IPageItemUtils>(UtilsBoss::QueryUtils<IPageItemUtils>());
  }
  UIDList ListOf(std::initializer_list<UIDRef> refs) const {
    UIDList list(fDoc.GetDataBase());
    for (const UIDRef& r : refs) list.Append(r.GetUID());
    return list;
  }
  static std::vector<uint32> UIDsOf(const UIDList& list) {
    std::vector<uint32> uids;
    for (int32 i = 0; i < list.Length(); ++i) uids.push_back(list[i].Get());
    return uids;
  }
  std::vector<uint32> UIDsOf(std::initializer_list<UIDRef> refs) const { return UIDsOf(ListOf(refs)); }
  static PMString Tag(const UIDRef& item, const char* key) {
    InterfacePtr<ITagStore> tags(item, kTagStoreIID);
    return tags ? tags->GetTag(key) : PMString("<no store>");
  }
  static void SetTag(const UIDRef& item, const char* key, const char* value) {
    InterfacePtr<ITagStore> tags(item, kTagStoreIID);
    ASSERT_TRUE(tags);
    tags->SetTag(key, value);
  }
  IDocument* Document() const {
    InterfacePtr<IDocument> document(fDoc, kDocumentIID);
    return document.get();  // the database keeps the document
  }
  // Inserts text at the start of the frame's story.
  static void InsertText(const UIDRef& frame, const char* text) {
    InterfacePtr<ITextUtils> textUtils(UtilsBoss::QueryUtils<ITextUtils>());
    InterfacePtr<ITextModelCmds> commands(textUtils->GetStory(frame), kTextModelCmdsIID);
    ASSERT_TRUE(commands);
    InterfacePtr<ICommand> insert(commands->InsertCmd(0, WideString(PMString(text))));
    ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
  }
  // The text of the story of a text frame item, without its final character.
  static std::string StoryText(const UIDRef& frame) {
    InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
    InterfacePtr<ITextModel> model(text->GetStory(frame), kTextModelIID);
    if (!model) return "<no story>";
    return PMString(model->GetText(0, model->TotalLength() - 1)).GetUTF8String();
  }

  UIDRef fDoc;
  UIDRef fSpread1, fSpread2, fMaster, fPage1, fPage2;
  UIDRef fLayer1, fLayer2, fHiddenLayer1;  // spread layers: spread 1 and 2 visible, spread 1 hidden
  UIDRef fT1, fR1, fE1, fR2, fInnerGroup, fOuterGroup, fImage, fH1;
  UIDRef fT2, fDup1, fDup2;
  UIDRef fM1, fM2, fM3, fMasterInner, fMasterGroup, fMH;
};
