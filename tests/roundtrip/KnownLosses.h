// The one table of what the round trip (build, export, server transform, build again) loses, by
// the field the comparison names (DocumentCompare.h), each with its reason. Every loss is a value
// that one side drops on purpose: a writer that never writes it or a reader that never reads it
// (or reads it coarser than it is written). The tests expect these and nothing else.
#pragma once

#include <map>
#include <set>
#include <string>

namespace {

// What the round trip loses, by the field the comparison names, with its reason.
inline const std::map<std::string, std::string> kKnownLosses = {
    {"Swatch/Cyan", "the swatches \"Cyan\", \"Magenta\" and \"Yellow\" are not exported: a document's own swatch of "
                    "such a name is lost"},
    {"RuleWidth", "every paragraph and character style is written with RuleAbove and RuleBelow elements, and the reader adds "
                  "a rule width for each element it meets: a style without rules comes back with both widths set"},
    {"QuorvaneMediaID", "the media item of an image frame is written as \"MediaLibraryReferenceID\" while the builders read "
                        "\"QuorvaneMediaID\": the frame comes back without its media tag; and the image of a media "
                        "item is written without its source (the server holds it), so the frame comes back empty"},
    {"StyleLengthsNotAbove0", "a text style's LetterSpacing, LineHeight, LeftIndent and RightIndent are written only when "
                              "above 0: a style that sets one to 0 or below comes back without it"},
    {"Tags", "the builders keep an item's (or its image's) Name, QuorvaneFieldname, ItemReferenceID, RenderingID and "
             "ItemReferenceDisplayName, and an image's QuorvaneID, as tags, and no attribute writer writes them: the "
             "item comes back without them (but for an item's Name, which names the server item a save makes "
             "for it, and which the server hands back)"},
    {"AnimationPreset0", "the builders refuse the motion preset at list position 0, which the writer writes like any "
                         "other: an item animated with the list's first preset comes back without its animation"},
    {"AnimationEvents", "the writer writes the triggers and page events that start an animation (\"Events\"), and no "
                        "builder reads them: the animation comes back started by none"},
    {"AnimationKeyFrames", "the writer writes the key frames of an animation's opacity, rotation and position "
                           "(\"OpKeyFr\", \"RotKeyFr\", \"XKeyFr\", \"YKeyFr\") and no builder reads them: the "
                           "animation comes back without key frames"},
    {"Duration", "the animation writer writes the duration with three decimals: a duration of 1.2346 s comes back as "
                 "1.235 s"},
    {"States", "no writer writes the states of a multi-state object: the item that was its first state comes back "
               "alone, and the other states are not written at all"},
    {"Lock", "the builders lock an item's position by its \"Lock\" attribute, and no attribute writer writes it: a "
             "locked item comes back unlocked"},
    {"InsLck", "the story reader sets a story's insert lock by its frame's \"InsLck\" attribute, and no writer writes "
               "it: a story locked against insertion comes back unlocked"},
    {"InlineNotWritten", "the inline reader applies an Inline element's BalCols, FillTint, StrokeTint, text wrap (WMode, "
                         "WInvert, WOffset, WIgnore, WSide) and stroke ends (LCap, JType, MLim, SAlign, LEnd, LStart), "
                         "and the inline writer writes none of them: an anchored item comes back without them"},
    {"FormatNoBreakLigatures", "a Format element carries no attribute for no-break or ligatures: the story writer "
                               "writes neither and the story reader reads neither, so text kept from breaking or "
                               "set without ligatures by a local override comes back as its style sets it"},
    {"FormatFace", "a Format element carries a face only as its Bold and Italic flags: the story writer writes a "
                   "local face as Bold when its name holds \"bold\" and Italic when it holds \"italic\", so Light "
                   "comes back as the regular face and Semibold Italic as Bold Italic"},
    {"Button", "no attribute writer writes \"CtoBtn\", which the builders read to make an item a button: a button's "
               "item comes back as a plain item"},
    {"Threads", "no attribute writer writes a text frame's \"FlowName\", \"FlowOrder\" or \"FitFrame\", by which "
                "the builders thread frames: the frames of a thread come back unthreaded, the whole story in the "
                "first of them"},
    {"CharactersXmlCannotCarry", "XML cannot carry a control character (but tab, line feed and return), a lone "
                                 "surrogate, U+FFFE or U+FFFF in an attribute value: the attribute writers leave "
                                 "them out of a label, a name, a tag or a URL, and count them, and the page save "
                                 "names the items that lost them in a warning"},
    {"StyleTrackingLigaturesNoBreak", "the style writer writes a text style's Tracking, Ligatures and NoBreak, and no "
                                      "style reader reads them: a style that sets them comes back without them"},
};

// The fields a loss shows as beside its own ("*" ends a prefix): a media item's frame comes back
// without its image, so as an empty frame; the tags no writer writes by their keys, on an item,
// its image or an anchored item; the inline attributes no writer writes by theirs.
inline const std::map<std::string, std::set<std::string>> kLossFields = {
    {"QuorvaneMediaID", {"Kind", "Image"}},
    {"Tags", {"Tag/*", "Image/Tag/*", "Inline/Tag/*"}},
    {"AnimationPreset0", {"Animation", "Duration"}},
    {"AnimationEvents", {"Events"}},
    {"AnimationKeyFrames", {"KeyFrames"}},
    {"States", {"States"}},
    {"Lock", {"Lock"}},
    {"InsLck", {"InsLck", "Inline/InsLck"}},
    {"Duration", {"Duration"}},
    {"FormatNoBreakLigatures", {"Format/1B24", "Format/1B08"}},
    {"FormatFace", {"Format/9C91"}},
    {"Button", {"Button"}},
    {"CharactersXmlCannotCarry", {"ScriptLabel"}},
    {"Threads", {"Thread", "Tag/FlowName", "Tag/FlowOrder", "Tag/FitFrame"}},
    {"InlineNotWritten", {"Inline/BalCols", "Inline/FillTint", "Inline/StrokeTint", "Inline/W*", "Inline/LCap",
                          "Inline/JType", "Inline/MLim", "Inline/SAlign", "Inline/LEnd", "Inline/LStart"}},
};

// The loss among the given ones that the field shows, or the field itself.
inline std::string LossOf(const std::string& field, const std::set<std::string>& losses) {
  const auto covers = [&field](const std::string& pattern) {
    return pattern.back() == '*' ? field.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0
                                 : field == pattern;
  };
  for (const std::string& loss : losses) {
    const auto fields = kLossFields.find(loss);
    if (fields == kLossFields.end()) continue;
    for (const std::string& pattern : fields->second)
      if (covers(pattern)) return loss;
  }
  return field;
}

}  // namespace
