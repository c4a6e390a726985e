// The attribute pairs that describe a page item of each kind to the server, in the order the
// XML writes them. The names are those the page-content builder reads; lengths are millimetres
// (through the fixed millimetre unit, whatever unit the user chose); stroke weights, scales,
// angles, opacity and tints are written as the host holds them.
#pragma once

#include "UIDRef.h"
#include "document_sync/XmlExport.h"

// The pairs every frame and shape shares: Z-Index, Background, Rotation, StrokeType,
// StrokeThickness, Stroke, Opacity (left out when the host cannot give it), Transparency,
// CornerType, CornerRadius, ScriptLabel, LayerName, Skew, ObjectStyle, FillTint, StrokeTint, then
// the text-wrap, stroke-end, animation and hyperlink groups.
AttrPairList CollectCommonItemAttributes(UID ownerPage, const UIDRef& item);
// HorizontalScale, VerticalScale, X, Y, Width, Height, then the common pairs; empty without
// hierarchy or geometry.
AttrPairList CollectRectangleAttributes(UID ownerPage, const UIDRef& item);
AttrPairList CollectEllipseAttributes(UID ownerPage, const UIDRef& item);
// The rectangle's six, then margins, columns, balance, vertical alignment, paragraph style and
// the frame's QuorvaneID tag, then the common pairs.
AttrPairList CollectTextFrameAttributes(UID ownerPage, const UIDRef& frame);
// X, Y, Width, Height (a side below 1e-8 points counts as 1.2 points), Closed, then the common
// pairs; empty without hierarchy, geometry or path, or without the owner page.
AttrPairList CollectPathAttributes(UID ownerPage, const UIDRef& item);
// The rectangle's six, then MediaLibraryReferenceID, ReferencePoint, CropAmount, Scaling, then
// the common pairs.
AttrPairList CollectImageFrameAttributes(UID ownerPage, const UIDRef& frame);
// The image in the frame (its first child): offset from the frame's centre, scaled size, label,
// object style, LowResSrc and HighResSrc, rotation, skew, empty scales, MediaLibraryReferenceID,
// then its wrap and contour; empty without an image or geometry.
AttrPairList CollectImageAttributes(const UIDRef& frame);
// The data fields the page save stores for an item beside its attribute pairs: its GroupID.
AttrPairList CollectItemDataFields(const UIDRef& item);
// LowResSrc and HighResSrc, both empty.
AttrPairList CollectEmptyImageAttributes();
