// ProjectTVWidgetMgr: fills the rows of the item trees: the main panel's project tree, the work
// box, the library browser and the image viewer. Each row is the plug-in's row widget (resource
// 1300 for style 2) with the host's expander (TreeRowExpander), the icon widget and the text widget. The
// content browser's trees and the extension browser use subclasses that differ in row widget,
// row text and icon column.
#pragma once

#include "CTreeViewWidgetMgr.h"
#include "IDTypes.h"
#include "PMString.h"
#include "item_trees/ItemTrees.h"
#include "plugin_frame/FolionetID.h"
#include "WidgetBaseIds.h"

class IControlView;
class ProjectTVDataNode;
constexpr int32 kProjectTreeRowRsrcID = 1300;
constexpr int32 kContentFieldsRowRsrcID = 1302;
constexpr int32 kContentItemsRowRsrcID = 1303;
constexpr int32 kExtensionRowRsrcID = 1307;

// The icon lists of the trees: each tree knows a subset of the icon file names.
enum class IconColumn { kMain, kWorkBox, kLibrary, kImageViewer, kContentItems, kContentFields, kExtension };

// The icon resource of an icon name in a tree's list: everything up to the last "/" is dropped,
// the rest compared with case; a listed name gives its icon, 30 higher without the normal right
// (rights bit 16); an unlisted name gives 300.
int32 IconResourceOf(IconColumn column, const PMString& iconName, bool16 hasNormalRight);

class ProjectTVWidgetMgr : public CTreeViewWidgetMgr {
 public:
  explicit ProjectTVWidgetMgr(IPMUnknown* boss) : CTreeViewWidgetMgr(boss, 1) {}
  ~ProjectTVWidgetMgr() override = default;

  // Fills the row: expander (fetching the node's children), icon, text; true.
  bool16 ApplyNodeDataToWidget(const NodeID& node, IPanelControlData* widgetList, int32 message) const override;
  void RegisterRowStyle() override;

  // The row text of a node (null: empty): the display name with the note, or with the secondary
  // info, or with the referenced item and the field.
  virtual PMString GetNodeText(const ProjectTVDataNode* node) const;
  // Sets the icon widget to the icon of the item in this tree.
  virtual void ApplyNodeIcon(IControlView* iconWidget, const PMString& itemId) const;

 protected:
  // True when the rows show their text only while a user is logged in (the server's trees);
  // otherwise they read the translated "kRefreshStringKey".
  virtual bool RowTextNeedsSession() const { return true; }
  // The tree whose icon list this manager uses: false (icon left unchanged) for a tree view
  // that is none of the four trees this class serves.
  virtual bool IconTree(ItemTree* tree, IconColumn* column) const;
};
