// The attribute appliers of the page-item builders: each reads its own attributes of a
// publish-XML page-item element and changes the item through host commands or utilities. An
// absent attribute changes nothing unless an applier names a default; a missing host interface
// or command ends the applier quietly. Lengths are in the builder's units where the builder
// reads them, degrees, scale factors, stroke weights and tints are never converted, wrap offsets
// are always millimetres.
#pragma once

#include "IXMLElement.h"
#include "PMPoint.h"
#include "PMString.h"
#include "UIDRef.h"
#include "WideString.h"

class AttributeReader;

// Geometry, about the centre of the item's pasteboard bounds. Rotation and Skew are angles and
// the scales scale factors as the builder reads them (AttributeReader::ReadGeometry): a value
// it refuses is left out, with a publish error of the builder.
void ApplyRotation(AttributeReader& builder, const UIDRef& item, const XMLReference& element, int32 coordinateSpace,
                   const PMMatrix& transform);
void ApplyRotation(AttributeReader& builder, const UIDRef& item, const XMLReference& element);
// True when HorizontalScale and VerticalScale were both present, non-empty and taken, and applied.
bool16 ApplyScale(AttributeReader& builder, const UIDRef& item, const XMLReference& element);
void ApplySkew(AttributeReader& builder, const UIDRef& item, const XMLReference& element);
void ResizeItemAboutCenter(const UIDRef& item, PMReal width, PMReal height);
// The centre of the item's pasteboard bounds; false for an object without geometry.
bool ItemCentre(const UIDRef& item, PMPoint& centre);

// The appliers that read numbers or names take the builder: what they refuse (a number its kind
// does not take, PublishNumbers.h, or a swatch or style name the document lacks) is a publish
// error of the builder naming the element, the attribute and its text, and what is used instead.
//
// Fill and stroke. A Background or Stroke that names a swatch takes its tint (FillTint,
// StrokeTint: a tint from 0 to 100) as well; a colour text resolved to a new colour does not. A
// swatch name the document lacks gets a new grey swatch of that name, with a publish error, and so
// does a CMYK or "#" text that its reading changes (ColorTextError).
void ApplyBackground(AttributeReader& builder, const UIDRef& document, const UIDRef& item,
                     const XMLReference& element);
void ApplyStroke(AttributeReader& builder, const UIDRef& document, const UIDRef& item, const XMLReference& element);
// A stroke style the document lacks leaves the stroke type as it is, with a publish error.
void ApplyStrokeType(AttributeReader& builder, const UIDRef& document, const UIDRef& item,
                     const XMLReference& element);
// False when the document has no stroke style of that name (nothing changed); true otherwise.
bool16 ApplyStrokeTypeByName(const UIDRef& document, const UIDRef& item, const PMString& name);
// StrokeThickness: a stroke weight from 0 to kMaxStrokeWeight points.
void ApplyStrokeThickness(AttributeReader& builder, const UIDRef& item, const XMLReference& element);
void ApplyStrokeColorText(const UIDRef& document, const UIDRef& item, const WideString& colorText);

// Opacity, blend mode and corners of the item.
void ApplyBlendModeByName(const UIDRef& item, const PMString& blendModeName);
// Transparency: the blend mode of that name (exact case); a name that is no blend mode of the
// host leaves the item's, with a publish error.
void ApplyTransparency(AttributeReader& builder, const UIDRef& item, const XMLReference& element);
// One value for all four corners, or four values joined by "|"; any other count changes nothing.
void ApplyCornerType(const UIDRef& item, const PMString& corners);
// CornerType, as ApplyCornerType sets it: a value that is neither "None" nor a corner shape
// (exact case) makes its corner plain, with a publish error.
void ApplyCornerTypes(AttributeReader& builder, const UIDRef& item, const XMLReference& element);
// CornerRadius, the same way: corner radii in the builder's units; one that is refused leaves all
// four corners as they are.
void ApplyCornerRadius(AttributeReader& builder, const UIDRef& item, const XMLReference& element);

// LCap, JType, MLim, SAlign, LEnd and LStart, always all six (absent: 0 and no arrowhead); one
// the item already holds is left as it is, without a command. A cap, join or alignment that is
// none of the codes 0, 1 and 2, or a miter limit the host does not take, is 0, with a publish error.
void ApplyStrokeEnds(AttributeReader& builder, const UIDRef& item, const XMLReference& element);
// An LEnd or LStart that names no arrowhead (any case) and is not "None" is no arrowhead, with a
// publish error; so is a cap, join or alignment that is no code.
// The arrowhead class of a name (any case); kInvalidClass for "None" and unknown names.
ClassID ArrowheadByName(const WideString& name);
// The name of an arrowhead class, the other way round; "None" for no arrowhead and other classes.
PMString ArrowheadName(ClassID arrowhead);

// Text wrap: WMode, then WInvert, WOffset, WIgnore and WSide, each read only when the one before
// it is present. A part the item's wrap already has is left as it is, without a command. A WOffset
// field that is no wrap offset (millimetres) is 0, with a publish error. WInvert and WIgnore are
// "1" or "0"; any other text is "0" and a substitution of the builder's (AttributeReader::ReadFlag).
// ApplyWrapIgnore sets WIgnore alone, whatever the parts before it.
void ApplyTextWrap(AttributeReader& builder, const UIDRef& item, const XMLReference& element);
void ApplyWrapIgnore(AttributeReader& builder, const UIDRef& frame, const XMLReference& element);
void ApplyWrapContour(const UIDRef& image, const XMLReference& element);

// Object style by name ("[Basic Graphics Frame]" for an empty ObjectStyle); a missing style
// changes nothing, and one the element names is a publish error.
void ApplyObjectStyle(AttributeReader& builder, const UIDRef& document, const UIDRef& item,
                      const XMLReference& element);
// False when the document has no object style of that name (nothing changed); true otherwise.
bool16 ApplyObjectStyleByName(const UIDRef& document, const UIDRef& item, const WideString& styleName);
// Lock / InsLck values that contain "True" and not "False" (exact case) set the lock; nothing ever
// unlocks. A text that holds neither is a substitution of the builder's.
void ApplyLock(AttributeReader& builder, const UIDRef& item, const XMLReference& element);
void ApplyInsLckAttribute(AttributeReader& builder, const UIDRef& story, const XMLReference& element);

// The script of RunScript, run with arg1 (document name), arg2 (element number) and arg3 (item
// UID). Scripts run only from the scripts folder that the user or the administrator installs
// (ConfigFile::GetScriptsFolderPath), never from a folder the client downloads into: the value
// must be a plain file name, looked for in that folder; anything else is a publish error on the
// builder and nothing runs. The argument store is restored only after a successful run.
void RunItemScript(AttributeReader& builder, const UIDRef& document, const UIDRef& item,
                   const XMLReference& element);
// The script file of a name under the rule above, for any caller: the file in the scripts folder,
// its links resolved, when the name is a plain file name, the file is there and neither the file
// nor the scripts folder lies in the publish folder or the project folder (option
// "ProjectFolder"); else "" and, when error is given, the reason with the name.
PMString ResolveInstalledScript(const WideString& name, const PMString& publishFolder, PMString* error);
// The script file of a name under the rule above; "" with a publish error under the attribute's
// name when there is none to run.
PMString ResolveItemScript(AttributeReader& builder, const WideString& name, const PMString& attribute);
// Runs the file with arg1 (document name), arg2 (element number) and arg3 (item UID) in the
// script-argument store; true when the run succeeded (the store is then restored).
bool16 RunScriptForItem(const UIDRef& document, const UIDRef& item, const XMLReference& element,
                        const PMString& file);
