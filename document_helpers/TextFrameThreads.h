// Queries and changes of the thread of a text frame item: whether its story spans several frames,
// the first and the previous frame item of the thread, the frame item that owns a text frame, and
// clearing the story's text.
#pragma once

#include "UIDRef.h"

class ITextFrameColumn;

// True when the item's story runs through more than one text frame (never for a frame alone in its
// thread).
bool16 StorySpansSeveralFrames(const UIDRef& item);
// Deletes the story's text but its final character; true when the delete command succeeded.
bool16 DeleteFrameStoryText(const UIDRef& item);
// The frame item that holds the first frame of the item's thread (the item itself when its frame is
// the first); the null reference when the item has no text frame.
UIDRef GetFirstFrameOfStory(const UIDRef& item);
// The frame item before the item in its thread; the null reference for the first frame.
UIDRef GetPreviousFrameInThread(const UIDRef& item);
// The first object above the text frame (parent by parent) that has graphic-frame data; the null
// reference when none. The flag is accepted for the host's signature: the stand-in has no owner
// interface (45835) to replace the result with, so an anchored frame's owner is the frame item.
UIDRef GetFrameOwnerItem(const ITextFrameColumn* frame, int16 flag);
