// Fixture of the check-out, linked-page and save tests: the panel-command session (plug-in
// registered, the loopback content server with its demo data, the demo user logged in, the main
// panel shown) and one front document of three pages, one to a spread:
//   page 1 tagged "page-cover": text frame "frame-cover-title", a group {rectangle, ellipse};
//   page 2 tagged "page-2": rectangle "snippet-offer";
//   page 3 tagged "page-2" as well: rectangle.
#pragma once

#include <string>
#include <utility>

#include "IDocument.h"
#include "ISpread.h"
#include "IGraphicAttributeUtils.h"
#include "IPageItem.h"
#include "ITextControlData.h"
#include "ITextModel.h"
#include "UtilsBoss.h"
#include "TestSupport.h"
#include "document_helpers/PageItemTags.h"
#include "tests/panel_commands/SessionFixture.h"
#include "item_trees/PageItemCollections.h"
#include "plugin_frame/ServerHostFolder.h"

class LinkedPagesFixture : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    ShowPanel(kMainPanelWidgetID);
    const host::TestDocument made = host::NewTestDocument("Linked", 3);
    fDoc = made.document;
    ASSERT_TRUE(fDoc.IsValid());
    InterfacePtr<IPageList> pages(fDoc, kPageListIID);
    for (int32 i = 0; i < 3; ++i) fPage[i] = UIDRef(fDoc.GetDataBase(), pages->GetNthPageUID(i));
    const UIDRef layer1 = host::SpreadLayerOf(fDoc, 0), layer2 = host::SpreadLayerOf(fDoc, 1),
                 layer3 = host::SpreadLayerOf(fDoc, 2);
    fTitle = Items()->CreateTextFrame(layer1, PMRect(50, 50, 250, 150));
    fRect = Items()->CreateRectangle(layer1, PMRect(50, 200, 100, 250));
    fEllipse = Items()->CreateEllipse(layer1, PMRect(150, 200, 200, 250));
    UIDList members(fDoc.GetDataBase());
    members.Append(fRect.GetUID());
    members.Append(fEllipse.GetUID());
    fGroup = Items()->Group(members);
    fOffer = Items()->CreateRectangle(layer2, PMRect(50, 50, 100, 100));
    fThird = Items()->CreateRectangle(layer3, PMRect(50, 50, 100, 100));
    for (const UIDRef& item : {fTitle, fRect, fEllipse, fGroup, fOffer, fThird}) ASSERT_TRUE(item.IsValid());
    SetPageItemTag(fPage[0], "QuorvaneID", "page-cover");
    SetPageItemTag(fPage[1], "QuorvaneID", "page-2");
    SetPageItemTag(fPage[2], "QuorvaneID", "page-2");
    SetPageItemTag(fTitle, "QuorvaneID", "frame-cover-title");
    SetPageItemTag(fOffer, "QuorvaneID", "snippet-offer");
    // The document stands for one the session loaded from the demo server: it carries that server.
    RecordSessionServer(fDoc);
  }

  static InterfacePtr<IPageItemUtils> Items() {
    return InterfacePtr<IPageItemUtils>(UtilsBoss::QueryUtils<IPageItemUtils>());
  }
  static PMReal Opacity(const UIDRef& item) {
    InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
    return style ? style->GetOpacity() : PMReal(-1);
  }
  static bool Locked(const UIDRef& object) {
    InterfacePtr<IItemLockData> locks(object, kItemLockDataIID);
    return locks && locks->GetInsertLock() && locks->GetAttributeLock();
  }
  static bool Unlocked(const UIDRef& object) {
    InterfacePtr<IItemLockData> locks(object, kItemLockDataIID);
    return locks && !locks->GetInsertLock() && !locks->GetAttributeLock();
  }
  static UIDRef StoryOf(const UIDRef& frame) {
    InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
    return text->GetStory(frame);
  }
  // The page items on the page, groups as their members.
  UIDList OnPage(int index) const { return CollectPageItemsOnPageFlattened(fPage[index].GetUID(), fDoc); }
  int32 PageCount() const {
    InterfacePtr<IPageList> pages(fDoc, kPageListIID);
    return pages->GetPageCount();
  }
  static std::string OwnerLabel() {
    InterfacePtr<ITextControlData> text(
        host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), kOwnerLabelWidgetID), kTextControlDataIID);
    return text ? Str(text->GetString()) : "(none)";
  }
  static std::string Translated(const char* key) {
    PMString text(key);
    text.Translate();
    return text.GetUTF8String();
  }
  // The server's record of the item, as its control endpoint shows it.
  qvtest::Json ServerItem(const std::string& id) { return server->Control("GET", "items/" + id); }

  UIDRef fDoc;
  UIDRef fPage[3];
  UIDRef fTitle, fRect, fEllipse, fGroup, fOffer, fThird;
};
