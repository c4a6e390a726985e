// Document layers by name, the spread layer into which new page items go, and a layer's lock and
// visibility. Layers are named by the UID of their document layer.
#pragma once

#include "PMString.h"
#include "UIDRef.h"

// The document layer of that name; when there is none, one is made by the host's new-layer
// command with the flags. kInvalidUID when the document has no layer list or no layer was made.
UID FindOrCreateLayer(const UIDRef& document, PMString name, bool16 visible, bool16 locked);

// Makes sure a document has the layers "Default" and "Notes" (visible, unlocked).
void EnsureDefaultLayers(const UIDRef& document);

// The spread layer, on the spread of the given page or page item, of the document layer of that
// name (made visible and unlocked when missing). When a step fails: the page or item itself when
// it has no hierarchy, else its spread.
UIDRef GetSpreadLayerByName(const UIDRef& document, UID pageOrItem, PMString name);

// The name of the layer that holds the page item; "" when that cannot be found.
PMString GetPageItemLayerName(const UIDRef& pageItem);

// Sets the layer's lock directly when it differs from the flag.
void SetLayerLocked(const UIDRef& anyInDocument, UID layer, bool16 locked);

// Shows or hides the layer through the host's show-layer command when its visibility differs.
void SetLayerVisible(const UIDRef& anyInDocument, UID layer, bool16 visible);
