// The layer reader: the Layers elements of a Document's publish XML make the document's missing
// layers, highest Z-Index first, and set their printing; after the pages are built the Layer
// elements set the visibility and lock of the layers they name.
#pragma once

#include <utility>
#include <vector>

#include "IXMLElement.h"
#include "PMString.h"
#include "UIDList.h"
#include "UIDRef.h"

// The Layer elements of one child of a Document element with their Z-Index, in the order read.
using LayerOrderList = std::vector<std::pair<int32, XMLReference>>;

// Every Layers element at or below the element: its Layer children with a Z-Index of 0 or more
// join the list, which is sorted by Z-Index (equal ones in element order) and read from the
// highest down. The list is not emptied between Layers elements.
void ReadLayers(LayerOrderList& list, const UIDRef& document, const XMLReference& element);
// One Layers element: its layers made in the order of their Z-Index, as ReadLayers reads each. A
// Z-Index that is no whole number counts as 0 and is reported into reports (when given), naming
// the layer and the text.
void ReadLayersElement(LayerOrderList& list, const UIDRef& document, const XMLReference& element,
                       std::vector<PMString>* reports = nullptr);
// Appends (Z-Index, element) for the Layer's first Z-Index child when it is not negative. Without
// one, or with a negative one, a layer of a name the document lacks is not made, which is reported
// into reports (when given).
void OrderLayersByZIndex(LayerOrderList& list, const UIDRef& document, const XMLReference& layerElement,
                         std::vector<PMString>* reports = nullptr);
// Finds or makes the layer the element names (a new one visible unless Visible is "False", locked
// when Locked is "True"; an existing one keeps both) and sets its printing: printable unless
// Printable is other than "True". A Printable that is neither True nor False is reported into
// reports (when given).
void ReadLayer(LayerOrderList& list, const UIDRef& document, const XMLReference& layerElement,
               std::vector<PMString>* reports = nullptr);
// Sets the printing of each layer that differs, by the host's layer-printing command.
void SetLayersPrintable(LayerOrderList& list, const UIDList& layers, bool16 printable);
// Every Layer element at or below the element: the document's layer of that name (none is made)
// becomes visible only for Visible "True" and locked only for Locked "True". On hosts of feature
// set 0xFF or 0x04 a layer whose name holds "IA:" is visible exactly when swfFlag is set.
void ReadLayerElement(const UIDRef& document, const XMLReference& element, int16 swfFlag);
// One Layer element: its visibility and lock set on the layer of its name, as ReadLayerElement
// sets them. A Visible or Locked that is neither True nor False is reported into reports (when
// given).
void ReadLayerSettings(const UIDRef& document, const XMLReference& element, int16 swfFlag,
                       std::vector<PMString>* reports = nullptr);
