// The image viewer against the loopback content server: the grid's geometry, the local cache
// lookup, filling the grid from the server's media lists (cached and downloaded thumbnails),
// cell clicks and the information area, wheel scrolling with its bounds, the panel's commands
// and buttons, and the picture view drawing an image file scaled and centred.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileUtils.h"
#include "IColor.h"
#include "IDocumentCommands.h"
#include "IIntData.h"
#include "IPanelControlData.h"
#include "IPanorama.h"
#include "IPictureData.h"
#include "ITextControlData.h"
#include "ITreeViewController.h"
#include "TestImages.h"
#include "WidgetBaseIds.h"
#include "host/Failures.h"
#include "host/Images.h"
#include "host/ScriptedUser.h"
#include "host/UI.h"
#include "panel_commands/ImageViewerCommands.h"
#include "panel_commands/LogInDialog.h"
#include "panel_commands/MTPreviewHandler.h"
#include "panel_commands/SessionCommands.h"
#include "tests/panel_commands/SessionFixture.h"
#include "panels/ImageViewerGrid.h"
#include "item_trees/ProjectTVDataNode.h"

namespace {

class ImageViewerTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    panel = ShowPanel(kImageViewerWidgetID);
    ASSERT_TRUE(panel);
  }

  IControlView* W(WidgetID id) const { return host::ui::FindWidget(panel, id); }

  struct Cell {
    std::string id, caption;
    PMRect frame;
    bool hilited;
    IControlView* view;
  };
  std::vector<Cell> Cells() const {
    std::vector<Cell> cells;
    InterfacePtr<IPanelControlData> grid(W(kImageViewerGridWidgetID), kPanelControlDataIID);
    for (int32 i = 0; grid && i < grid->Length(); ++i) {
      IControlView* cell = grid->GetWidget(i);
      InterfacePtr<IStringData> id(cell, kWidgetStringDataIID);
      InterfacePtr<ITextControlData> caption(host::ui::FindWidget(cell, kImageViewerCellCaptionWidgetID), kTextControlDataIID);
      cells.push_back({Str(id->GetString()), Str(caption->GetString()), cell->GetFrame(),
                       host::ui::FindWidget(cell, kImageViewerCellCaptionWidgetID)->IsHilited() != kFalse, cell});
    }
    return cells;
  }
  std::vector<std::string> CellIds() const {
    std::vector<std::string> ids;
    for (const Cell& c : Cells()) ids.push_back(c.id + " " + c.caption);
    return ids;
  }

  std::string CacheFolder() const { return FileRootPath() + "/127.0.0.1/ImageViewer"; }
  // A thumbnail already in the cache.
  std::string CacheThumbnail(const std::string& id, const char* extension = ".png") {
    FileUtils::CreateFolderIfNeeded(IDFile(PMString(CacheFolder().c_str())), kTrue);
    // The file holds the image its extension names, as a cached thumbnail must.
    const bool jpeg = std::string(extension) == ".jpg" || std::string(extension) == ".jpeg";
    return host::WriteBytes(CacheFolder() + "/" + id + "_th" + extension,
                            jpeg ? host::EncodeJpeg(40, 30, {10, 120, 200}) : host::EncodePng(40, 30, {10, 120, 200}));
  }
  void ListReply(const std::string& reply, const char* op = "GetImagesIDsNames") {
    server->Script(std::string("{\"op\": \"") + op + "\", \"times\": -1, \"reply\": {\"" + op +
                   "Result\": " + qvtest::Json::Quote(reply) + "}}");
  }
  int32 ContentHeight() const {
    InterfacePtr<IIntData> height(W(kImageViewerScrollPanelWidgetID), IID_IIVCONTENTHEIGHT);
    return height ? height->GetInt() : -1;
  }
  double ScrolledBy() const {
    InterfacePtr<IPanorama> panorama(W(kImageViewerScrollPanelWidgetID), kPanoramaIID);
    return -double(panorama->GetScrollOffset_neg().Y());
  }
  std::string Line(WidgetID id) const {
    InterfacePtr<ITextControlData> text(W(id), kTextControlDataIID);
    return Str(text->GetString());
  }
  bool InfoShown() const { return W(kImageViewerInfoAreaWidgetID)->IsVisible() != kFalse; }
  void ResetScripts() { server->Control("POST", "reset", R"({"what": ["scripts", "requests", "stats"]})"); }

  IControlView* panel = nullptr;
};

TEST_F(ImageViewerTest, GridGeometryByContainerAndCellSize) {
  const struct {
    double container, cellWidth, cellHeight;
    int32 index, columns;
    PMPoint origin;
  } cases[] = {
      {330, 100, 120, 0, 3, PMPoint(5, 5)},
      {330, 100, 120, 2, 3, PMPoint(215, 5)},
      {330, 100, 120, 3, 3, PMPoint(5, 130)},  // the fourth cell starts the second row
      {320, 100, 120, 4, 3, PMPoint(110, 130)},
      {215, 100, 120, 1, 2, PMPoint(110, 5)},
      {214, 100, 120, 1, 1, PMPoint(5, 130)},
      // Narrower than one cell: still one column, the cells one below the other.
      {50, 100, 120, 2, 1, PMPoint(5, 255)},
      {0, 100, 120, 1, 1, PMPoint(5, 130)},
      {-40, 100, 120, 0, 1, PMPoint(5, 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.container) + " wide, cell " + std::to_string(c.index));
    const int32 columns = ThumbnailGridColumns(c.container, c.cellWidth);
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(ThumbnailCellOrigin(c.index, columns, c.cellWidth, c.cellHeight), c.origin);
  }
}

// A cached image is found by its extensions in order; a file whose bytes are not the image its
// extension names (a page of the server's kept from before) is passed over and deleted.
TEST_F(ImageViewerTest, ACachedImageIsFoundByItsExtensionsInOrder) {
  const std::string folder = FileRootPath() + "/cache";
  FileUtils::CreateFolderIfNeeded(IDFile(PMString(folder.c_str())), kTrue);
  const std::vector<uint8> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0};
  const std::vector<uint8> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0};
  const std::vector<uint8> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0};
  const std::vector<uint8> html = {'<', 'h', 't', 'm', 'l', '>'};
  const std::vector<uint8> nothing;
  const struct {
    const char* name;
    const std::vector<uint8>& bytes;
  } files[] = {{"a.png", png}, {"a.gif", gif}, {"b.jpg", jpeg}, {"b.png", png}, {"c.jpeg", jpeg}, {"d.gif", gif},
               {"e.tif", png}, {"f.jpg", html}, {"f.png", png}, {"g.png", nothing}, {"h.gif", jpeg}};
  for (const auto& file : files) host::WriteBytes(folder + "/" + file.name, file.bytes);
  FileUtils::CreateFolderIfNeeded(IDFile(PMString((folder + "/d.jpg").c_str())), kFalse);  // a folder, no file
  const struct {
    const char* base;
    const char* found;
  } cases[] = {{"a", "a.png"}, {"b", "b.jpg"}, {"c", "c.jpeg"}, {"d", "d.gif"}, {"e", ""},
               {"f", "f.png"}, {"g", ""},      {"h", ""},       {"none", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    const std::string found = Str(FindCachedImageFile(PMString((folder + "/" + c.base).c_str())));
    EXPECT_EQ(found, *c.found ? folder + "/" + c.found : "");
  }
  for (const char* gone : {"f.jpg", "g.png", "h.gif"})
    EXPECT_FALSE(FileUtils::DoesFileExist(IDFile(PMString((folder + "/" + gone).c_str())))) << gone;
  EXPECT_TRUE(FileUtils::DoesFileExist(IDFile(PMString((folder + "/e.tif").c_str()))));  // no extension looked for
}

TEST_F(ImageViewerTest, FillShowsCachedThumbnailsByNameAndDownloadsTheOthers) {
  CacheThumbnail("media-chair");
  ListReply("media-chair|Alpha;no bar here;;media-lamp|Beta;");
  const size_t start = JournalSize();
  EXPECT_EQ(FillThumbnailGrid(PMString("media"), PMString()), 2);
  // The scrolling panel told its panorama's observers that its bounds changed.
  size_t announced = 0;
  const auto& entries = host::GetJournal().Entries();
  for (size_t i = start; i < entries.size(); ++i)
    if (entries[i].kind == host::JournalKind::kNotification && entries[i].id == kPanoramaChangedMessage.Get() &&
        entries[i].protocol == kPanoramaIID.Get())
      ++announced;
  EXPECT_GE(announced, 2u);  // when the grid was cleared and when it was filled
  // The cached one keeps the list's name; the downloaded one shows the server's display name.
  EXPECT_EQ(CellIds(), (std::vector<std::string>{"media-chair Alpha", "media-lamp Desk lamp photo"}));
  const qvtest::Json downloads = server->Requests("DownloadMediaItemThumbNail");
  ASSERT_EQ(downloads.size(), 1u);
  EXPECT_EQ(downloads[0]["values"]["mediaID"].AsString(), "media-lamp");
  EXPECT_TRUE(FileUtils::DoesFileExist(IDFile(PMString((CacheFolder() + "/media-lamp_th.png").c_str()))));
  // The grid's container is 320 wide: three columns of cells 100 x 120.
  const std::vector<Cell> cells = Cells();
  EXPECT_EQ(cells[0].frame, PMRect(5, 5, 105, 125));
  EXPECT_EQ(cells[1].frame, PMRect(110, 5, 210, 125));
  EXPECT_EQ(ContentHeight(), 130);
  InterfacePtr<IPictureData> picture(host::ui::FindWidget(cells[0].view, kImageViewerCellPictureWidgetID), kPictureDataIID);
  EXPECT_EQ(picture->GetPictureFile().GetSysPath(), CacheFolder() + "/media-chair_th.png");

  // A second fill replaces the grid; a list of entries without "|" shows nothing.
  ResetScripts();
  ListReply("media-chair;media-lamp;");
  EXPECT_EQ(FillThumbnailGrid(PMString("media"), PMString()), 0);
  EXPECT_TRUE(Cells().empty());
  EXPECT_EQ(ContentHeight(), 0);
}

TEST_F(ImageViewerTest, AMediaIdThatIsNoPlainFileNameIsNeitherLookedUpNorDownloaded) {
  CacheThumbnail("x");  // makes the cache folder
  host::WriteBytes(FileRootPath() + "/127.0.0.1/evil_th.png", host::EncodePng(2, 2, {1, 2, 3}));
  ListReply("../evil|Evil;a/b|Slash;..|Up;media-chair|Chair;");
  EXPECT_EQ(FillThumbnailGrid(PMString("media"), PMString()), 1);
  EXPECT_EQ(CellIds(), std::vector<std::string>{"media-chair Lounge chair photo"});
  const qvtest::Json downloads = server->Requests("DownloadMediaItemThumbNail");
  ASSERT_EQ(downloads.size(), 1u);
  EXPECT_EQ(downloads[0]["values"]["mediaID"].AsString(), "media-chair");
  // A server host that is no plain folder name makes no cache folder anywhere and finds nothing.
  SetOption("ServerHost", "../outside");
  EXPECT_EQ(Str(FindCachedThumbnail(PMString("media-chair"))), "");
  EXPECT_FALSE(FileUtils::DoesFileExist(IDFile(PMString((FileRootPath() + "/../outside").c_str()))));
}

TEST_F(ImageViewerTest, ASearchAsksTheServerForTheTextInTheFolder) {
  EXPECT_EQ(FillThumbnailGrid(PMString("media"), PMString("lamp")), 1);
  EXPECT_EQ(CellIds(), std::vector<std::string>{"media-lamp Desk lamp photo"});
  EXPECT_EQ(Calls("SearchImagesIdsAndNames"), 1);
  EXPECT_EQ(Calls("GetImagesIDsNames"), 0);
}

TEST_F(ImageViewerTest, ResizingTheScrollingPanelLaysTheGridOutForItsWidth) {
  std::string reply;
  for (const char* id : {"a", "b", "c", "d"}) {
    CacheThumbnail(id);
    reply += std::string(id) + "|" + id + ";";
  }
  ListReply(reply);
  ASSERT_EQ(FillThumbnailGrid(PMString("media"), PMString()), 4);
  ASSERT_TRUE(host::ui::ResizeWidget(W(kImageViewerScrollPanelWidgetID), PMPoint(330, 300)));
  EXPECT_EQ(W(kImageViewerGridWidgetID)->GetFrame().Width(), 330);
  EXPECT_EQ(Cells()[3].frame.LeftTop(), PMPoint(5, 130));
  EXPECT_EQ(ContentHeight(), 255);
  // Narrower than a cell: one column.
  ASSERT_TRUE(host::ui::ResizeWidget(W(kImageViewerScrollPanelWidgetID), PMPoint(90, 300)));
  EXPECT_EQ(Cells()[3].frame.LeftTop(), PMPoint(5, 380));
  EXPECT_EQ(ContentHeight(), 505);
  // The information lines reach to the panel's right edge.
  EXPECT_EQ(W(kImageViewerInfoNameWidgetID)->GetFrame().Right(), 540);
  EXPECT_EQ(W(kImageViewerInfoAreaWidgetID)->GetFrame().Right(), 540);
}

TEST_F(ImageViewerTest, ClicksSelectOneCellAndShowItsInformation) {
  CacheThumbnail("media-chair");
  CacheThumbnail("media-lamp", ".jpg");
  ListReply("media-chair|chair;media-lamp|lamp;");
  ASSERT_EQ(FillThumbnailGrid(PMString("media"), PMString()), 2);
  IControlView* chair = Cells()[0].view;
  IControlView* lamp = Cells()[1].view;

  ASSERT_TRUE(host::ui::ClickWidget(chair));
  EXPECT_TRUE(Cells()[0].hilited);
  EXPECT_TRUE(InfoShown());
  EXPECT_EQ(Line(kImageViewerInfoNameWidgetID), "Name: chair");
  EXPECT_EQ(Line(kImageViewerInfoDisplayNameWidgetID), "Display name: Lounge chair photo");
  EXPECT_EQ(Line(kImageViewerInfoDimensionsWidgetID), "Dimensions: 4x3");
  EXPECT_EQ(Line(kImageViewerInfoFormatWidgetID), "Format: image/png");
  EXPECT_EQ(Line(kImageViewerInfoSizeWidgetID), "Size: 73 bytes");
  InterfacePtr<IPictureData> preview(W(kImageViewerInfoPictureWidgetID), kPictureDataIID);
  InterfacePtr<IBoolData> reload(W(kImageViewerInfoPictureWidgetID), kBoolDataIID);
  EXPECT_EQ(preview->GetPictureFile().GetSysPath(), CacheFolder() + "/media-chair_th.png");
  EXPECT_TRUE(reload->GetBool());
  EXPECT_EQ(host::ui::DefaultHandlerCalls(chair), std::vector<std::string>{"LButtonDn"});

  // The selected cell again: nothing changes, but the host's handler still gets the click.
  const int names = Calls("GetItemNameByID");
  ASSERT_TRUE(host::ui::ClickWidget(chair));
  EXPECT_EQ(Calls("GetItemNameByID"), names);
  EXPECT_EQ(host::ui::DefaultHandlerCalls(chair).size(), 2u);

  // Another cell: the first is unselected.
  ASSERT_TRUE(host::ui::ClickWidget(host::ui::FindWidget(lamp, kImageViewerCellCaptionWidgetID)));
  EXPECT_FALSE(Cells()[0].hilited);
  EXPECT_TRUE(Cells()[1].hilited);
  EXPECT_EQ(preview->GetPictureFile().GetSysPath(), CacheFolder() + "/media-lamp_th.jpg");

  // A right click on an unselected cell does nothing; on the selected one it unselects it and
  // hides the information. The host's handler does not get it.
  ASSERT_TRUE(host::ui::ClickWidget(chair, true));
  EXPECT_TRUE(Cells()[1].hilited);
  ASSERT_TRUE(host::ui::ClickWidget(lamp, true));
  EXPECT_FALSE(Cells()[1].hilited);
  EXPECT_FALSE(InfoShown());
  EXPECT_EQ(host::ui::DefaultHandlerCalls(lamp), std::vector<std::string>{"LButtonDn"});
  ASSERT_TRUE(host::ui::DragMouse(lamp));
  EXPECT_EQ(host::ui::DefaultHandlerCalls(lamp).back(), "MouseDrag");

  // Logged out, a click selects nothing but still reaches the host's handler.
  SetOption("Username", "");
  ASSERT_TRUE(host::ui::ClickWidget(chair));
  EXPECT_FALSE(Cells()[0].hilited);
  EXPECT_EQ(host::ui::DefaultHandlerCalls(chair).size(), 3u);
}

TEST_F(ImageViewerTest, AClickOnACellWhoseThumbnailCannotBeFetchedShowsNoInformation) {
  CacheThumbnail("media-chair");
  ListReply("media-chair|chair;");
  ASSERT_EQ(FillThumbnailGrid(PMString("media"), PMString()), 1);
  FileUtils::DeleteFile(IDFile(PMString((CacheFolder() + "/media-chair_th.png").c_str())));
  server->Script(R"({"op": "DownloadMediaItemThumbNail", "times": -1, "reply": {"DownloadMediaItemThumbNailResult": ""}})");
  ASSERT_TRUE(host::ui::ClickWidget(Cells()[0].view));
  EXPECT_TRUE(Cells()[0].hilited);
  EXPECT_FALSE(InfoShown());
  EXPECT_EQ(Calls("GetItemNameByID"), 0);
}

TEST_F(ImageViewerTest, TheWheelScrollsByStepsBetweenTheTopAndTheBottomOfTheGrid) {
  std::string reply;
  for (int i = 0; i < 7; ++i) {
    const std::string id = "m" + std::to_string(i);
    CacheThumbnail(id);
    reply += id + "|" + id + ";";
  }
  ListReply(reply);
  ASSERT_EQ(FillThumbnailGrid(PMString("media"), PMString()), 7);
  ASSERT_EQ(ContentHeight(), 380);  // three rows; the view is 300 high, so 80 points lie below
  IControlView* cell = Cells()[0].view;
  IControlView* bar = W(kImageViewerScrollBarWidgetID);
  EXPECT_EQ(host::ui::ScrollBarMaximum(bar), 80);
  const struct {
    int32 wheel;
    bool shift;
    double scrolled;
  } turns[] = {{-1, false, 20}, {-2, false, 60}, {-1, true, 80}, {-1, false, 80}, {1, false, 60}, {1, true, 0}, {3, false, 0}};
  for (const auto& t : turns) {
    SCOPED_TRACE(std::to_string(t.wheel) + (t.shift ? " with the modifier" : ""));
    EXPECT_TRUE(host::ui::TurnWheel(cell, t.wheel, t.shift));
    EXPECT_EQ(ScrolledBy(), t.scrolled);
    EXPECT_EQ(host::ui::ScrollBarValue(bar), t.scrolled);
  }
  // The scroll bar scrolls the panel, within the same bounds.
  ASSERT_TRUE(host::ui::MoveScrollBar(bar, 50));
  EXPECT_EQ(ScrolledBy(), 50);
  ASSERT_TRUE(host::ui::MoveScrollBar(bar, 500));
  EXPECT_EQ(ScrolledBy(), 80);
  // A new fill starts at the top. With the scroll bar disabled the wheel scrolls nothing.
  ASSERT_EQ(FillThumbnailGrid(PMString("media"), PMString()), 7);
  EXPECT_EQ(ScrolledBy(), 0);
  cell = Cells()[0].view;
  bar->Disable();
  EXPECT_TRUE(host::ui::TurnWheel(cell, -1));
  EXPECT_EQ(ScrolledBy(), 0);
}

TEST_F(ImageViewerTest, AGridShorterThanTheViewDoesNotScroll) {
  CacheThumbnail("a");
  ListReply("a|a;");
  ASSERT_EQ(FillThumbnailGrid(PMString("media"), PMString()), 1);
  ASSERT_EQ(ContentHeight(), 130);
  EXPECT_TRUE(host::ui::TurnWheel(Cells()[0].view, -1));
  EXPECT_EQ(ScrolledBy(), 0);
  EXPECT_TRUE(host::ui::TurnWheel(Cells()[0].view, 1));
  EXPECT_EQ(ScrolledBy(), 0);
}

// ---- Commands ------------------------------------------------------------------------------

class ImageViewerCommandsTest : public ImageViewerTest {
 protected:
  InterfacePtr<ITreeViewController> Controller() const {
    return InterfacePtr<ITreeViewController>(W(kImageViewerTreeWidgetID), kTreeViewControllerIID);
  }
  // Selects the node as the user does; the tree lays its rows out first.
  void Select(const char* id) const {
    host::ui::TreeRows(W(kImageViewerTreeWidgetID));
    Controller()->Select(MakeProjectTVNodeID(PMString(id)), kTrue, kTrue);
  }
  std::string Selected() const { return Str(GetSelectedNodeId(ItemTree::kImageViewer)); }
};

TEST_F(ImageViewerCommandsTest, ReloadBuildsTheTreeFromTheLibrarysStartNodeAndShowsTheSelectedFolder) {
  ReloadImageViewer(PMString());
  EXPECT_EQ(Str(GetTreeRootId(ItemTree::kImageViewer)), "media");
  EXPECT_EQ(Calls("GetImagesLibraryStartNodeId"), 1);
  EXPECT_TRUE(Cells().empty());  // nothing selected yet
  // Selecting the library's media folder shows its thumbnails, downloaded with their display names.
  Select("media");
  EXPECT_EQ(CellIds(), (std::vector<std::string>{"media-chair Lounge chair photo", "media-lamp Desk lamp photo"}));
  // Reloading a folder below the root re-reads it and shows its thumbnails again.
  Select("media-lamp");
  const int checks = Calls("CheckIfItemExist");
  ReloadImageViewer(PMString("media-lamp"));
  EXPECT_EQ(Calls("CheckIfItemExist"), checks + 1);
  EXPECT_TRUE(Cells().empty());  // an image is no folder

  // A library without a start node empties the tree and leaves the grid.
  Select("media");
  OpenImageViewerFolder();
  ResetScripts();
  server->Script(R"({"op": "GetImagesLibraryStartNodeId", "reply": {"GetImagesLibraryStartNodeIdResult": ""}})");
  ReloadImageViewer(PMString());
  EXPECT_EQ(Str(GetTreeRootId(ItemTree::kImageViewer)), "");
  EXPECT_EQ(Cells().size(), 2u);

  // Logged out: the tree and the grid are emptied without asking the server.
  ReloadImageViewer(PMString());
  Select("media");
  OpenImageViewerFolder();
  ASSERT_EQ(Cells().size(), 2u);
  StartLoggedOut();
  ResetScripts();
  ReloadImageViewer(PMString("media"));
  EXPECT_TRUE(Cells().empty());
  EXPECT_TRUE(IsTreeEmpty(ItemTree::kImageViewer));
  EXPECT_EQ(server->Requests().size(), 0u);
}

// Reload at the selected item the server no longer knows drops its node and selects nothing in its
// place (not its folder, which the user did not choose).
TEST_F(ImageViewerCommandsTest, ReloadOfAnItemTheServerNoLongerKnowsDropsItAndSelectsNothingInItsPlace) {
  ReloadImageViewer(PMString());
  host::ui::TreeRows(W(kImageViewerTreeWidgetID));
  ASSERT_TRUE(FindTreeNode(PMString("media-lamp"), ItemTree::kImageViewer));
  Select("media-lamp");
  server->Script(R"({"op": "CheckIfItemExist", "match": {"itemPath": "media-lamp"}, "reply": {"CheckIfItemExistResult": false}})");
  ReloadImageViewer(PMString("media-lamp"));
  EXPECT_FALSE(FindTreeNode(PMString("media-lamp"), ItemTree::kImageViewer));
  EXPECT_EQ(Selected(), "");
  EXPECT_FALSE(InfoShown());
}

TEST_F(ImageViewerCommandsTest, OnlyAFolderShowsItsThumbnails) {
  // A folder kind in any case shows its thumbnails; a type that merely holds the word is no folder.
  const struct {
    const char* kind;
    bool folder;
  } cases[] = {{"Media Folder", true},       {"media folder", true}, {"Folder", true},
               {"Snapshots folder", true},   {"P_Image", false},     {"Image Folder Link", false},
               {"Folders", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ResetScripts();
    Serve("media", Item("media", c.kind, "media-chair|media-lamp"));
    ReloadImageViewer(PMString());
    Select("media");
    OpenImageViewerFolder();
    EXPECT_EQ(Cells().size(), c.folder ? 2u : 0u);
  }
}

TEST_F(ImageViewerCommandsTest, TheButtonsAreEnabledForAMediaFolderOnly) {
  const struct {
    const char* type;
    bool enabled;
  } cases[] = {{"Media Folder", true}, {"MEDIA FOLDER", true}, {"Folder", false}, {"P_Image", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    UpdateImageViewerButtons(SelectedKindOf(PMString(c.type)));
    EXPECT_EQ(W(kImageViewerFindButtonWidgetID)->IsEnabled() != kFalse, c.enabled);
    EXPECT_EQ(W(kImageViewerRefreshButtonWidgetID)->IsEnabled() != kFalse, c.enabled);
  }
}

TEST_F(ImageViewerCommandsTest, SelectingAMediaFolderShowsItAndThePanelsButtonsRunTheCommands) {
  Serve("media", Item("media", "Media Folder", "media-chair|media-lamp"));
  ReloadImageViewer(PMString());
  Select("media");
  EXPECT_EQ(Cells().size(), 2u);
  EXPECT_TRUE(W(kImageViewerRefreshButtonWidgetID)->IsEnabled());
  EXPECT_EQ(Get("SelectedItemID"), "media");

  // Find shows what the server finds in the selected folder.
  host::QueueAnswer("dialog", host::ui::DialogAction("set", kEntryTextWidgetID, "chair"));
  host::QueueAnswer("dialog", "ok");
  ASSERT_TRUE(host::ui::PressButton(W(kImageViewerFindButtonWidgetID)));
  EXPECT_EQ(CellIds(), std::vector<std::string>{"media-chair chair"});
  // Refresh with the root selected rebuilds the tree from the library's start node; the rebuilt
  // tree has no selection, so the grid and the buttons go back to their empty state.
  ResetScripts();
  Serve("media", Item("media", "Media Folder", "media-chair|media-lamp"));
  ASSERT_TRUE(host::ui::PressButton(W(kImageViewerRefreshButtonWidgetID)));
  EXPECT_EQ(Calls("GetImagesLibraryStartNodeId"), 1);
  EXPECT_TRUE(Cells().empty());
  EXPECT_FALSE(W(kImageViewerRefreshButtonWidgetID)->IsEnabled());
}

// Refresh from the root whose start-node question went unanswered: told, and the tree, its
// selection, the grid and the buttons stay as they were.
TEST_F(ImageViewerCommandsTest, ARefreshWhoseStartNodeQuestionWentUnansweredIsToldAndChangesNothing) {
  for (const Unanswered& c : UnansweredWays("GetImagesLibraryStartNodeId")) {
    SCOPED_TRACE(c.what);
    ResetScripts();
    Serve("media", Item("media", "Media Folder", "media-chair|media-lamp"));
    ReloadImageViewer(PMString());
    Select("media");
    ASSERT_EQ(Cells().size(), 2u);
    server->Script(c.script);
    const size_t from = JournalSize();
    ASSERT_TRUE(host::ui::PressButton(W(kImageViewerRefreshButtonWidgetID)));
    EXPECT_EQ(AlertKeys(from), One(c.told));
    EXPECT_EQ(Str(GetTreeRootId(ItemTree::kImageViewer)), "media");
    EXPECT_EQ(Selected(), "media");
    EXPECT_EQ(Cells().size(), 2u);
    EXPECT_TRUE(W(kImageViewerRefreshButtonWidgetID)->IsEnabled());
    EXPECT_TRUE(W(kImageViewerFindButtonWidgetID)->IsEnabled());
  }
}

TEST_F(ImageViewerCommandsTest, FindNeedsASelectionAndATextAndReportsWhenNothingCouldBeShown) {
  const size_t start = JournalSize();
  ShowImageViewerFind();
  EXPECT_EQ(Alerts(start), std::vector<std::string>{"warning 0x149700kNoItemSelectedStringKey"});

  ReloadImageViewer(PMString());
  Select("media");
  ResetScripts();
  for (const char* answer : {"cancel", "ok"}) {  // cancelled, and confirmed without a text
    host::QueueAnswer("dialog", answer);
    ShowImageViewerFind();
  }
  EXPECT_EQ(Calls("SearchImagesIdsAndNames"), 0);

  // The server finds two items but no thumbnail can be fetched: no result for the user.
  FileUtils::DeleteDirectory(IDFile(PMString(CacheFolder().c_str())), kTrue);
  server->Script(R"({"op": "DownloadMediaItemThumbNail", "times": -1, "reply": {"DownloadMediaItemThumbNailResult": ""}})");
  const size_t before = JournalSize();
  host::QueueAnswer("dialog", host::ui::DialogAction("set", kEntryTextWidgetID, "a"));
  host::QueueAnswer("dialog", "ok");
  ShowImageViewerFind();
  EXPECT_EQ(Calls("SearchImagesIdsAndNames"), 1);
  EXPECT_TRUE(Cells().empty());
  EXPECT_EQ(Alerts(before), std::vector<std::string>{"information 0x149700kNoImageFoundStringKey"});
}

// A search whose call went unanswered or found the session ended is told by that cause, never as a
// search that found nothing, and the grid shows nothing.
TEST_F(ImageViewerCommandsTest, AFindWhoseCallFailedTellsTheCauseNotThatNothingWasFound) {
  ReloadImageViewer(PMString());
  Select("media");
  const struct {
    const char* what;
    const char* script;
    const char* told;
  } cases[] = {
      {"dropped", R"({"op": "SearchImagesIdsAndNames", "drop": true})", "error 0x149700kServerUnansweredStringKey"},
      {"session ended",
       R"({"op": "SearchImagesIdsAndNames", "fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "not logged in"}})",
       "error 0x149700kSessionEndedStringKey"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetScripts();
    server->Script(c.script);
    const size_t before = JournalSize();
    host::QueueAnswer("dialog", host::ui::DialogAction("set", kEntryTextWidgetID, "lamp"));
    host::QueueAnswer("dialog", "ok");
    ShowImageViewerFind();
    EXPECT_TRUE(Cells().empty());
    EXPECT_EQ(Alerts(before), std::vector<std::string>{c.told});
  }
}

TEST_F(ImageViewerCommandsTest, LogOffEmptiesTheGridAndShowingThePanelClearsItWhenAsked) {
  CacheThumbnail("a");
  ListReply("a|a;");
  ASSERT_EQ(FillThumbnailGrid(PMString("media"), PMString()), 1);
  // Shown again while logged in and not asked to clear: the grid stays.
  SetOption("ClearMediaPanel", "false");
  InterfacePtr<IPanelMgr> panels(UtilsBoss::QueryUtils<IPanelMgr>());
  panels->HidePanelByWidgetID(kImageViewerWidgetID);
  panels->ShowPanelByWidgetID(kImageViewerWidgetID);
  EXPECT_EQ(Cells().size(), 1u);
  SetOption("ClearMediaPanel", "TRUE");
  panels->HidePanelByWidgetID(kImageViewerWidgetID);
  panels->ShowPanelByWidgetID(kImageViewerWidgetID);
  EXPECT_TRUE(Cells().empty());
  EXPECT_EQ(Get("ClearMediaPanel"), "false");
  // Log off empties the tree, the grid and the buttons.
  ReloadImageViewer(PMString());
  Select("media");
  OpenImageViewerFolder();
  UpdateImageViewerButtons(ItemKind::kMediaFolder);
  ASSERT_EQ(Cells().size(), 1u);  // the list above still answers
  host::QueueAnswer("alert", "Yes");
  ASSERT_TRUE(LogOffFromServer());
  EXPECT_TRUE(Cells().empty());
  EXPECT_TRUE(IsTreeEmpty(ItemTree::kImageViewer));
  EXPECT_FALSE(W(kImageViewerFindButtonWidgetID)->IsEnabled());
}

// ---- The picture view ----------------------------------------------------------------------

class PreviewTest : public ImageViewerTest {
 protected:
  void SetUp() override {
    ImageViewerTest::SetUp();
    picture = W(kImageViewerInfoPictureWidgetID);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->GetFrame(), PMRect(0, 0, 80, 60));
  }
  void Show(const std::string& path, bool reload = false) {
    InterfacePtr<IPictureData>(picture, kPictureDataIID)->SetPictureFile(IDFile(PMString(path.c_str())));
    InterfacePtr<IBoolData>(picture, kBoolDataIID)->Set(reload ? kTrue : kFalse);
  }
  static std::string Ops(const std::vector<host::ui::DrawCall>& calls) {
    std::string ops;
    for (const auto& c : calls) ops += (ops.empty() ? "" : " ") + c.op;
    return ops;
  }
  static const host::ui::DrawCall* ImageOf(const std::vector<host::ui::DrawCall>& calls) {
    for (const auto& c : calls)
      if (c.op == "image") return &c;
    return nullptr;
  }
  // The part of the drawn image the file covers: the pixels that are not the background grey.
  static PMRect Covered(const host::ui::DrawCall& image, uint8 grey) {
    int32 l = image.imageWidth, t = image.imageHeight, r = -1, b = -1;
    for (int32 y = 0; y < image.imageHeight; ++y)
      for (int32 x = 0; x < image.imageWidth; ++x) {
        const uint8* p = &image.pixels[(static_cast<size_t>(y) * image.imageWidth + x) * 3];
        if (p[0] == grey && p[1] == grey && p[2] == grey) continue;
        l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
      }
    return r < 0 ? PMRect() : PMRect(l, t, r + 1, b + 1);
  }
  std::string File(const char* name, const std::vector<uint8>& bytes) {
    return host::WriteBytes(FileRootPath() + "/" + name, bytes);
  }
  IControlView* picture = nullptr;
};

TEST_F(PreviewTest, AnImageIsDrawnScaledToTheViewAndCentredOverThePictureColour) {
  const host::Rgb blue{20, 60, 220};
  const struct {
    const char* name;
    std::vector<uint8> bytes;
    PMRect covered;
  } cases[] = {
      {"wide.png", host::EncodePng(300, 150, blue), PMRect(0, 10, 80, 50)},
      {"tall.png", host::EncodePng(150, 300, blue), PMRect(25, 0, 55, 60)},
      {"tall.jpg", host::EncodeJpeg(150, 300, blue), PMRect(25, 0, 55, 60)},
      {"tiny.png", host::EncodePng(3, 3, blue), PMRect(10, 0, 70, 60)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Show(File(c.name, c.bytes));
    const std::vector<host::ui::DrawCall> calls = host::ui::DrawWidget(picture);
    EXPECT_EQ(Ops(calls), "gsave setrgbcolor rectpath fill translate image grestore");
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[1].red, 1.0);  // colour 3, the pictures' background
    EXPECT_EQ(calls[2].rect, PMRect(0, 0, 80, 60));
    const host::ui::DrawCall* image = ImageOf(calls);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->imageWidth, 80);
    EXPECT_EQ(image->imageHeight, 60);
    EXPECT_EQ(image->origin, PMPoint(0, 0));
    // Around the image the panel's background grey shows: (0.9, 0.9, 0.9) is 230.
    EXPECT_EQ(Covered(*image, 230), c.covered);
  }
}

TEST_F(PreviewTest, AFileIsDecodedOnceUntilAReloadIsAskedForAndAResizeOnlyCentresIt) {
  const std::string path = File("a.png", host::EncodePng(40, 30, {200, 0, 0}));
  Show(path);
  const int32 start = host::images::DecodedCount();
  host::ui::DrawWidget(picture);
  host::ui::DrawWidget(picture);
  EXPECT_EQ(host::images::DecodedCount(), start + 1);
  InterfacePtr<IBoolData>(picture, kBoolDataIID)->Set(kTrue);
  host::ui::DrawWidget(picture);
  EXPECT_EQ(host::images::DecodedCount(), start + 2);
  EXPECT_FALSE(InterfacePtr<IBoolData>(picture, kBoolDataIID)->GetBool());
  // A larger view draws the image it has, centred, without decoding again.
  picture->SetFrame(PMRect(0, 0, 100, 80));
  const std::vector<host::ui::DrawCall> calls = host::ui::DrawWidget(picture);
  EXPECT_EQ(host::images::DecodedCount(), start + 2);
  ASSERT_TRUE(ImageOf(calls));
  EXPECT_EQ(ImageOf(calls)->origin, PMPoint(10, 10));
  // Another panel colour gives another grey around the image.
  host::ui::SetInterfaceColor(0, 0.2, 0.4, 0.6);
  Show(path, true);
  const std::vector<host::ui::DrawCall> grey = host::ui::DrawWidget(picture);
  ASSERT_TRUE(ImageOf(grey));
  EXPECT_EQ(ImageOf(grey)->pixels[0], 102);  // floor(1.2 x 85 + 0.5)
}

TEST_F(PreviewTest, AFileNoReaderCanDecodeDrawsTheCrossAndKeepsThePreviousImage) {
  const std::string good = File("good.png", host::EncodePng(8, 6, {0, 200, 0}));
  const std::vector<uint8> png = host::EncodePng(80, 60, {0, 200, 0});
  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing", FileRootPath() + "/missing.png"},
      {"text", File("text.png", {'n', 'o'})},
      {"GIF, which no reader reads", File("a.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0})},
      {"PNG cut short", File("cut.png", std::vector<uint8>(png.begin(), png.begin() + 60))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Show(good);
    ASSERT_TRUE(ImageOf(host::ui::DrawWidget(picture)));
    Show(c.path);
    const std::vector<host::ui::DrawCall> calls = host::ui::DrawWidget(picture);
    EXPECT_EQ(Ops(calls),
              "gsave setrgbcolor rectpath fill setrgbcolor setlinewidth setstrokewidth moveto lineto stroke moveto "
              "lineto stroke grestore");
    ASSERT_EQ(calls.size(), 14u);
    EXPECT_EQ(calls[4].red, 1.0);
    EXPECT_EQ(calls[4].green, 0.0);
    EXPECT_EQ(calls[5].width, 2.0);
    EXPECT_EQ(calls[7].point, PMPoint(30, 37));
    EXPECT_EQ(calls[8].point, PMPoint(50, 23));
    EXPECT_EQ(calls[10].point, PMPoint(50, 37));
    EXPECT_EQ(calls[11].point, PMPoint(30, 23));
    // The image decoded before is still the loaded one: showing its file again draws it at once.
    const int32 decoded = host::images::DecodedCount();
    Show(good);
    EXPECT_TRUE(ImageOf(host::ui::DrawWidget(picture)));
    EXPECT_EQ(host::images::DecodedCount(), decoded);
  }
}

TEST_F(PreviewTest, TheMainPanelsLanguageFlagIsDrawnByTheSameView) {
  ShowPanel(kMainPanelWidgetID);
  ShowLanguageFlagAndName(1);
  IControlView* flag = host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), kLanguageFlagWidgetID);
  ASSERT_TRUE(flag);
  const std::vector<host::ui::DrawCall> calls = host::ui::DrawWidget(flag);
  const host::ui::DrawCall* image = ImageOf(calls);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->imageWidth, 24);
  EXPECT_EQ(image->imageHeight, 16);
  // The demo's flag is 6 x 4 pixels: it fills the 24 x 16 view.
  EXPECT_EQ(Covered(*image, 230), PMRect(0, 0, 24, 16));
}

TEST_F(PreviewTest, AViewWithoutAreaDrawsNothingAndATooLargeOneIsNotDecoded) {
  const std::string path = File("a.png", host::EncodePng(8, 6, {0, 0, 200}));
  for (const PMRect& frame : {PMRect(0, 0, 0, 0), PMRect(0, 0, 80, 0), PMRect(10, 10, 10.5, 40)}) {
    picture->SetFrame(frame);
    Show(path, true);
    const int32 start = host::images::DecodedCount();
    EXPECT_TRUE(host::ui::DrawWidget(picture).empty());
    EXPECT_EQ(host::images::DecodedCount(), start);
  }  // A view larger than a preview may be is not decoded: it shows the cross.
  picture->SetFrame(PMRect(0, 0, kMaxPreviewSide + 1, 60));
  Show(path, true);
  const int32 start = host::images::DecodedCount();
  const std::vector<host::ui::DrawCall> calls = host::ui::DrawWidget(picture);
  EXPECT_FALSE(ImageOf(calls));
  EXPECT_EQ(calls.size(), 14u);
  EXPECT_EQ(host::images::DecodedCount(), start);
}

}  // namespace
