// The one table of what the round trip (build, export, server transform, build again) loses, by
// the field the comparison names (DocumentCompare.h), each with its reason. The tests expect these
// and nothing else.
#pragma once

#include <map>
#include <string>

namespace {

// What the round trip loses, by the field the comparison names, with its reason.
inline const std::map<std::string, std::string> kKnownLosses = {
    {"FillTint", "the builders read tints as whole numbers: a tint of 33.5 comes back as 33"},
    {"StrokeTint", "the builders read tints as whole numbers: a tint of 33.5 comes back as 33"},
    {"Swatch/Cyan", "the swatches \"Cyan\", \"Magenta\" and \"Yellow\" are not exported: a document's own swatch of "
                    "such a name is lost"},
    {"RuleWidth", "every paragraph and character style is written with RuleAbove and RuleBelow elements, and the reader adds "
                  "a rule width for each element it meets: a style without rules comes back with both widths set"},
    {"PathScale", "paths, lines and polygons are written with their points as they lie without the item's transform and "
                  "without HorizontalScale and VerticalScale: a scaled one comes back unscaled"},
    {"QuorvaneMediaID", "the media item of an image frame is written as \"MediaLibraryReferenceID\" while the builders read "
                        "\"QuorvaneMediaID\": the frame comes back without its media tag; and the image of a media "
                        "item is written without its source (the server holds it), so the frame comes back empty"},
    {"StyleLengthsNotAbove0", "a text style's LetterSpacing, LineHeight, LeftIndent and RightIndent are written only when "
                              "above 0: a style that sets one to 0 or below comes back without it"},
    {"Tags", "the builders keep an item's Name, QuorvaneFieldname, ItemReferenceID, RenderingID and "
             "ItemReferenceDisplayName as tags, and no attribute writer writes them: the item comes back without them"},
    {"HyperlinkNested", "the story reader takes only a HyperlinkTextSource's own text, while the story writer writes special "
                        "characters, variables and anchored items inside it as elements: those come back without the "
                        "hyperlink and its range shrinks to the plain text"},
    {"AnimationPreset0", "the builders refuse the motion preset at list position 0, which the writer writes like any "
                         "other: an item animated with the list's first preset comes back without its animation"},
    {"AnimationEvents", "the writer writes the triggers and page events that start an animation (\"Events\"), and no "
                        "builder reads them: the animation comes back started by none"},
    {"AnimationKeyFrames", "the writer writes the key frames of an animation's opacity, rotation and position "
                           "(\"OpKeyFr\", \"RotKeyFr\", \"XKeyFr\", \"YKeyFr\") and no builder reads them: the "
                           "animation comes back without key frames"},
    {"TableStyleSpacing", "the styles reader reads a table style's SpaceBefore and SpaceAfter as whole numbers: a "
                          "space of 2.5 comes back as 2"},
    {"States", "no writer writes the states of a multi-state object: the item that was its first state comes back "
               "alone, and the other states are not written at all"},
    {"ObjectStyle", "an item without an object style is written with an empty ObjectStyle, which the builders read as "
                    "\"[Basic Graphics Frame]\""},
};

}  // namespace
