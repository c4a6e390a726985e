// What the page-builder tests reach of a PageContentBuilder besides its entry points: the steps
// they check one at a time, the tables a build keeps, and the builder's reads and reports (its
// AttributeReader, what the attribute appliers take). Each forwards to the builder's own member.
#pragma once

#include <utility>
#include <vector>

#include "page_builder/PageContentBuilder.h"

struct PageContentBuilderTestAccess {
  // ---- The builder's settings and tables ----
  static AttributeReader& Reader(PageContentBuilder& builder) { return builder; }
  static bool16 HighResolution(const PageContentBuilder& builder) { return builder.fHighResolution; }
  static const std::vector<std::pair<PMString, PMString>>& SpecialCharacters(const PageContentBuilder& builder) {
    return builder.fSpecialCharacters;
  }
  // The (order, frame) per registered frame, and the first frame of every thread made so far.
  static const std::vector<std::pair<int32, UIDRef>>& FlowOrders(const PageContentBuilder& builder) {
    return builder.fFlowOrders;
  }
  static const std::vector<UIDRef>& ThreadHeads(const PageContentBuilder& builder) { return builder.fThreadHeads; }

  // ---- Steps of a build ----
  static UID FindPageByName(const PageContentBuilder& builder, const UIDRef& document, const PMString& text) {
    return builder.FindPageByName(document, text);
  }
  static void ReadLinePoints(PageContentBuilder& builder, const UIDRef& document, UID page,
                             const XMLReference& element, K2Vector<PMPathPoint>& points) {
    builder.ReadLinePoints(document, page, element, points);
  }
  static PMRect ReadTextFrameSize(const PageContentBuilder& builder, const XMLReference& element) {
    return builder.ReadTextFrameSize(element);
  }
  static void ApplyFrameFitting(PageContentBuilder& builder, const UIDRef& frame, const XMLReference& element) {
    builder.ApplyFrameFitting(frame, element);
  }
  static void ReadImageElement(PageContentBuilder& builder, const UIDRef& frame, const XMLReference& inlineElement) {
    builder.ReadImageElement(frame, inlineElement);
  }
  static int32 BuildInlineObject(PageContentBuilder& builder, const UIDRef& story, const XMLReference& element,
                                 int32 position) {
    return builder.BuildInlineObject(story, element, position);
  }
  static void AddFlowEntry(PageContentBuilder& builder, const PMString& name, const PMString& order,
                           const UIDRef& frame) {
    builder.AddFlowEntry(name, order, frame);
  }
  static void ThreadFlows(PageContentBuilder& builder) { builder.ThreadFlows(); }
  static void ClearFlowTables(PageContentBuilder& builder) { builder.ClearFlowTables(); }
};
