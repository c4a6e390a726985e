// The browser panels' shared reload and the content browser's commands: its item tree rebuilt
// from the server's settings item or re-read at one item, the field tree that follows the item
// tree's selection, its Refresh button's state, and inserting a field into the front document's
// text as a text variable at the text cursor.
#pragma once

#include "IDTypes.h"
#include "PMString.h"
#include "WideString.h"
#include "item_trees/ItemTrees.h"
#include "panel_commands/PanelButtonStates.h"

class IDocument;

// A browser panel's item tree and the index of its root among the server's settings items
// (GetLibrariesSettingsItemId); its root is loaded with the tree's kind (TraitsOf).
struct BrowserTree {
  ItemTree tree;
  int32 settingsIndex;
};

constexpr BrowserTree kLibraryBrowser{ItemTree::kLibraryBrowser, 1};
constexpr BrowserTree kContentBrowser{ItemTree::kContentItems, 2};
constexpr BrowserTree kExtensionBrowser{ItemTree::kExtensionBrowser, 3};

// An empty id, or the root's own id, rebuilds the browser's tree from its settings item (emptied
// while nobody is logged in); another id re-reads that item's subtree when the server still knows
// it, or drops its node and selects its parent. False when the tree or one of its interfaces is
// missing, or when the settings item could not be asked for (told by its cause): nothing was done.
bool ReloadBrowser(const BrowserTree& browser, const PMString& itemId);
// The content browser's reload; then the field tree follows the item tree's selection.
void ReloadContentBrowser(const PMString& itemId);
void ReloadLibraryBrowser(const PMString& itemId);
void ReloadExtensionBrowser(const PMString& itemId);

// Fills the field tree from the template of the content item; empties it for an item that is no
// content item; keeps it when the item's template id is empty.
void LoadContentItemFields(const PMString& itemId);
// The Refresh button is enabled exactly when a node is selected, whatever its kind.
void UpdateContentBrowserButtons(SelectedKind selected);
// The Insert-variable button is enabled for a selected field: disabled with no node and for a
// template section, enabled for any other kind.
void UpdateTemplateSectionButton(SelectedKind selected);
// The Insert-variable button: the selected field becomes a text variable named by the field,
// with the contents "FN:" and the field's name, inserted at the text cursor.
void InsertFieldAtCursor();
// Makes the variable in the document and puts an instance of it in place of the text selection
// (at the caret when nothing is selected). The cursor is checked first: without one (or with one
// in another document) the information alert "kCBPlaceCursorStringKey" is shown and no variable
// is made. True when inserted.
bool InsertTextVariableAtCursor(const WideString& name, const WideString& contents, IDocument* document);
