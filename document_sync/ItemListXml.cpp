/*
 * Builds XML text by appending piece by piece: an envelope around ready-made item bodies, and the
 * story of one frame, exported against the document of the active context.
 */
#include "document_sync/ItemListXml.h"

#include "IDocument.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "document_sync/StoryExport.h"
#include "document_sync/XmlExport.h"

PMString MakeItemListXml(const std::vector<ItemListEntry>& items) {
  PMString xml("<Items>");
  for (const ItemListEntry& item : items) {
    xml.Append("<Item itemId=\"");
    // Only the id is escaped: a quote in it would end the attribute early, while the body is
    // already markup and would turn into plain text.
    xml.Append(EscapeXmlText(item.first));
    xml.Append("\">");
    xml.Append(item.second);
    xml.Append("</Item>");
  }
  xml.Append("</Items>");
  return xml;
}

void GetFrameStoryXml(const UIDRef& frame, PMString& out) {
  ISession* session = GetExecutionContextSession();
  IActiveContext* active = session ? session->GetActiveContext() : nullptr;
  IDocument* front = active ? active->GetContextDocument() : nullptr;
  if (!front) return;
  StoryExportContext context;
  context.documentRef = ::GetUIDRef(front);
  context.flag = 1;
  WideString story;
  ExportStory(context, frame, story);
  out = PMString(story);
}
