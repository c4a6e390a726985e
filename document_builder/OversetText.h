// The text a built document cannot show: what the frames of a story leave overset is in the
// document but on no page and in no PDF, so the run names it.
#pragma once

#include <functional>

#include "PMString.h"
#include "UIDRef.h"

// One message for each story of the document whose thread of frames leaves text overset, in the
// order of the document's stories, each beginning with prefix: the last frame of the thread (its
// Name, else its QuorvaneID, else its layer), where it stands (its page, a master page, the
// pasteboard), how many characters do not fit and the first words of them (a table that fits no
// frame by its rows and its first cell's words): `the text frame Name="body" on page 2 cannot show
// 120 characters of its story, from "Lorem ipsum..."; that text is on no page and in no PDF`.
// Stories without a frame (those of table cells, which grow with their text) give none. Each
// message goes to report as soon as it is made: a document of very many frames may leave text
// overset in each of them, and no list of all their messages is held beside the log.
void ReportOversetText(const UIDRef& document, const PMString& prefix,
                       const std::function<void(const PMString& message)>& report);

// How those messages name a text frame item and where it stands: `the text frame Name="body" on
// page 2` (its Name, else its QuorvaneID, else its layer; its page, a master page or no page), an
// inline frame `the inline text frame in the text of ...` by the frame whose text holds it.
PMString TextFrameNamed(const UIDRef& document, const UIDRef& frameItem);
