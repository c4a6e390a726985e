// The document model's state and the rules that change it.
#include "DocModel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <new>
#include <unordered_map>

#include "HostIds.h"
#include "TextLayout.h"
#include "host/Documents.h"

namespace host::doc {

namespace {
// The models of the open documents by database (the last one found is kept apart, in
// gLastModelDB and gLastModel, for ModelOf).
std::unordered_map<const IDataBase*, Model*>& Models() {
  static std::unordered_map<const IDataBase*, Model*> models;
  return models;
}


double Overlap(const PMRect& a, const PMRect& b) {
  const double w = std::min<double>(a.Right(), b.Right()) - std::max<double>(a.Left(), b.Left());
  const double h = std::min<double>(a.Bottom(), b.Bottom()) - std::max<double>(a.Top(), b.Top());
  return (w > 0 && h > 0) ? w * h : 0.0;
}


void Erase(std::vector<UID>& list, UID uid) { list.erase(std::remove(list.begin(), list.end(), uid), list.end()); }

// An object of the kind comes into or leaves the model, or changes its name: the stamps of the text
// layout move when a story's lines may read it (styles and text variables by their names, variable
// instances, tables; a story may be a table's cell).
void ObjectChanged(NodeKind kind) {
  if (kind == NodeKind::kTextResource || kind == NodeKind::kVariableInstance || kind == NodeKind::kTable)
    LayoutStamps::ResourcesWritten();
  else if (kind == NodeKind::kStory)
    LayoutStamps::StoryWritten();
}
}  // namespace

const IDataBase* gLastModelDB = nullptr;
Model* gLastModel = nullptr;

Model* FindModel(const IDataBase* db) {
  auto& models = Models();
  auto it = models.find(db);
  if (it == models.end()) return nullptr;
  gLastModelDB = db;
  gLastModel = it->second;
  return it->second;
}

void RegisterModel(IDataBase* db, Model* model) {
  Models()[db] = model;
  gLastModelDB = nullptr;
  gLastModel = nullptr;
}
void UnregisterModel(IDataBase* db) {
  Models().erase(db);
  gLastModelDB = nullptr;
  gLastModel = nullptr;
}

NodeTable::~NodeTable() {
  // The table goes with its model, whose text layouts went first: no layout measures these frames
  // again, so their geometry parts go without a write noted.
  for (Node*& node : fByUid)
    if (node) {
      node->item.DropUnnoted();
      node->column.DropUnnoted();
      delete node;
      node = nullptr;
    }
}

Node* NodeTable::Make(UID uid) {
  End(uid);
  Node* node = new Node();
  const size_t at = uid.Get();
  if (at >= fByUid.size()) fByUid.resize(at + 1, nullptr);
  fByUid[at] = node;
  ++fCount;
  return node;
}

Node* NodeTable::Make(UID uid, Node&& from) {
  Node* node = Make(uid);
  *node = std::move(from);
  return node;
}

void NodeTable::End(UID uid) {
  const size_t at = uid.Get();
  if (at >= fByUid.size() || !fByUid[at]) return;
  Node* node = fByUid[at];
  fByUid[at] = nullptr;
  --fCount;
  delete node;
}

// The elements are counted with the nodes (NodeCensus) as they come into and leave the table.
XMLElementTable::~XMLElementTable() {
  for (const std::unique_ptr<XMLElement>& element : fByUid)
    if (element) --NodeCensus::Alive();
}

XMLElement* XMLElementTable::Make(UID uid, std::unique_ptr<XMLElement> element) {
  const size_t at = uid.Get();
  if (at >= fByUid.size()) fByUid.resize(at + 1);
  if (!fByUid[at]) ++NodeCensus::Alive();
  fByUid[at] = std::move(element);
  return fByUid[at].get();
}

void XMLElementTable::End(UID uid) {
  const size_t at = uid.Get();
  if (at >= fByUid.size() || !fByUid[at]) return;
  fByUid[at].reset();
  --NodeCensus::Alive();
}

UID XMLElementTable::Largest() const {
  size_t at = fByUid.size();
  while (at > 0 && !fByUid[at - 1]) --at;
  return at ? UID(static_cast<uint32>(at - 1)) : kInvalidUID;
}

NodeTable::Last NodeTable::rbegin() const {
  size_t at = fByUid.size();
  while (at > 0 && !fByUid[at - 1]) --at;
  return Last{Entry{UID(static_cast<uint32>(at ? at - 1 : 0)), at ? fByUid[at - 1] : nullptr}};
}

}  // namespace host::doc

int64_t host::LiveDocumentNodes() { return host::doc::NodeCensus::Alive(); }

namespace host::doc {

Model::Model(IDataBase* db) : fDB(db) {}
// The text layouts go first, so that the nodes may go with no geometry write noted (NodeTable).
Model::~Model() { textLayouts.reset(); }

Node* Model::Get(UID uid) { return nodes.Get(uid); }
const Node* Model::Get(UID uid) const { return nodes.Get(uid); }

namespace {
// Whether the object of a node of the kind is made only while it is asked for: every object whose
// state is all in its node. The document and its workspace are not: they are one each, and
// implementations of theirs (preferences, lists, observers) keep state of their own.
bool MadeWhenAsked(NodeKind kind) { return kind != NodeKind::kDocument && kind != NodeKind::kWorkspace; }
}  // namespace

UID Model::New(ClassID cls, NodeKind kind) {
  const UID uid = MadeWhenAsked(kind) ? fDB->NewUIDMadeWhenAsked(cls) : fDB->NewUID(cls);
  if (uid == kInvalidUID) return kInvalidUID;
  Node* node = nodes.Make(uid);
  node->kind = kind;
  node->cls = cls;
  if (kind != NodeKind::kStory) ObjectChanged(kind);  // a new story is in no table yet
  Touch();
  return uid;
}

bool Model::ClaimUID(UID uid, ClassID cls, bool madeWhenAsked) {
  if (fDB->IsValidUID(uid)) return false;
  for (;;) {
    const UID made = madeWhenAsked ? fDB->NewUIDMadeWhenAsked(cls) : fDB->NewUID(cls);
    if (made == kInvalidUID) return false;
    if (made == uid) return true;
    if (uid < made) {  // the database is already past uid
      fDB->DeleteUID(made);
      return false;
    }
    fDB->DeleteUID(made);  // a gap left by an object deleted before the document was saved
  }
}

UID Model::LargestUID() const {
  const UID node = nodes.empty() ? kInvalidUID : nodes.rbegin()->first;
  const UID element = elements.Largest();
  return node < element ? element : node;
}

UID Model::NewElement() {
  const UID uid = fDB->NewUIDMadeWhenAsked(kXMLElementBoss);
  if (uid == kInvalidUID) return kInvalidUID;
  elements.Make(uid);
  Touch();
  return uid;
}

bool Model::NewElementAt(UID uid, std::unique_ptr<XMLElement> element) {
  if (!ClaimUID(uid, kXMLElementBoss, true)) return false;
  elements.Make(uid, std::move(element));
  return true;
}

bool Model::NewAt(UID uid, ClassID cls, NodeKind kind) {
  if (!ClaimUID(uid, cls, MadeWhenAsked(kind))) return false;
  Node* node = nodes.Make(uid);
  node->kind = kind;
  node->cls = cls;
  ObjectChanged(kind);
  return true;
}

void Model::Delete(UID uid) {
  if (const Node* n = Get(uid)) {
    UnindexName(uid, *n);
    ObjectChanged(n->kind);
  }
  nodes.End(uid);
  elements.End(uid);
  fDB->DeleteUID(uid);
  ForgetHyperlinkObjectsOf(*this, uid);
  Touch();
}

void Model::Touch() { fDB->SetModified(); }

namespace {
bool FoundByName(NodeKind kind) {
  switch (kind) {
    case NodeKind::kDocLayer:
    case NodeKind::kSwatch:
    case NodeKind::kTextResource:
    case NodeKind::kStrokeStyle:
    case NodeKind::kObjectStyle:
    case NodeKind::kTOCStyle:
      return true;
    default:
      return false;
  }
}
}  // namespace

void Model::IndexName(UID uid, const Node& node) {
  if (FoundByName(node.kind) && !node.name.empty()) fNamed[node.name].push_back(uid);
}

void Model::UnindexName(UID uid, const Node& node) {
  if (!FoundByName(node.kind) || node.name.empty()) return;
  auto it = fNamed.find(node.name);
  if (it == fNamed.end()) return;
  Erase(it->second, uid);
  if (it->second.empty()) fNamed.erase(it);
}

void Model::SetName(UID uid, std::u16string name) {
  Node* n = Get(uid);
  if (!n || n->name == name) return;
  UnindexName(uid, *n);
  n->name = std::move(name);
  IndexName(uid, *n);
  ObjectChanged(n->kind);
}

void Model::Adopt(UID uid, std::unique_ptr<Node> node) {
  if (const Node* old = Get(uid)) {
    UnindexName(uid, *old);
    ObjectChanged(old->kind);
  }
  IndexName(uid, *node);
  ObjectChanged(node->kind);
  nodes.Make(uid, std::move(*node));
}

void Model::CopyNode(UID to, const Node& from) {
  Node* n = Get(to);
  if (!n || n == &from) return;
  UnindexName(to, *n);
  ObjectChanged(n->kind);
  *n = from;
  IndexName(to, *n);
  ObjectChanged(n->kind);
}

std::vector<UID> Model::NamedIn(const std::vector<UID>& list, const std::u16string& name) const {
  std::vector<UID> found;
  if (name.empty()) {  // unnamed objects are not indexed: the list is read through
    for (UID uid : list)
      if (const Node* n = Get(uid); n && n->name.empty()) found.push_back(uid);
    return found;
  }
  auto it = fNamed.find(name);
  if (it == fNamed.end()) return found;
  std::vector<std::pair<size_t, UID>> places;
  for (UID uid : it->second)
    for (auto at = std::find(list.begin(), list.end(), uid); at != list.end(); at = std::find(at + 1, list.end(), uid))
      places.push_back({static_cast<size_t>(at - list.begin()), uid});
  std::sort(places.begin(), places.end());
  for (const auto& place : places) found.push_back(place.second);
  return found;
}

UID Model::FirstNamedIn(const std::vector<UID>& list, const std::u16string& name) const {
  if (name.empty()) {
    for (UID uid : list)
      if (const Node* n = Get(uid); n && n->name.empty()) return uid;
    return kInvalidUID;
  }
  auto it = fNamed.find(name);
  if (it == fNamed.end()) return kInvalidUID;
  // The earliest place in the list that any object of the name takes.
  size_t first = list.size();
  for (UID uid : it->second) {
    const size_t at = static_cast<size_t>(std::find(list.begin(), list.end(), uid) - list.begin());
    first = std::min(first, at);
  }
  return first < list.size() ? list[first] : kInvalidUID;
}

UID Model::LastNamedIn(const std::vector<UID>& list, const std::u16string& name) const {
  if (name.empty()) {
    for (auto at = list.rbegin(); at != list.rend(); ++at)
      if (const Node* n = Get(*at); n && n->name.empty()) return *at;
    return kInvalidUID;
  }
  auto it = fNamed.find(name);
  if (it == fNamed.end()) return kInvalidUID;
  // The latest place in the list that any object of the name takes.
  size_t last = list.size();
  for (UID uid : it->second) {
    const auto at = std::find(list.rbegin(), list.rend(), uid);
    if (at == list.rend()) continue;
    const size_t place = static_cast<size_t>(list.rend() - at) - 1;
    if (last == list.size() || place > last) last = place;
  }
  return last < list.size() ? list[last] : kInvalidUID;
}

PMRect Union(const PMRect& a, const PMRect& b) {
  return PMRect(std::min<double>(a.Left(), b.Left()), std::min<double>(a.Top(), b.Top()),
                std::max<double>(a.Right(), b.Right()), std::max<double>(a.Bottom(), b.Bottom()));
}

bool Contains(const PMRect& r, const PMPoint& p) {
  return p.X() >= r.Left() && p.X() <= r.Right() && p.Y() >= r.Top() && p.Y() <= r.Bottom();
}

bool IsPageItem(const Node* n) {
  return n && (n->kind == NodeKind::kGroup || n->kind == NodeKind::kSpline || n->kind == NodeKind::kTextColumn ||
               n->kind == NodeKind::kImage);
}

PMMatrix InnerToPasteboard(const Model& m, UID item) {
  PMMatrix result;
  for (UID uid = item; uid != kInvalidUID;) {
    const Node* n = m.Get(uid);
    if (!n) break;
    if (IsPageItem(n) || n->kind == NodeKind::kPage) result = result.Concat(n->item->matrix);
    if (n->kind == NodeKind::kSpread || n->kind == NodeKind::kMasterSpread) {
      result = result.Concat(n->layout->pasteboard);
      break;
    }
    uid = n->parent;
  }
  return result;
}

PMRect InnerBounds(const Model& m, UID item) {
  const Node* n = m.Get(item);
  if (!n) return PMRect();
  if (n->kind == NodeKind::kGroup) {
    bool first = true;
    PMRect all;
    for (UID child : n->children) {
      const Node* c = m.Get(child);
      if (!c) continue;
      const PMRect r = c->item->matrix.Transform(InnerBounds(m, child));
      all = first ? r : Union(all, r);
      first = false;
    }
    return all;
  }
  if (n->kind == NodeKind::kTextColumn && m.Get(n->parent)) return InnerBounds(m, n->parent);
  if (n->kind == NodeKind::kImage) return n->item->bounds;
  if (n->item->path.empty()) return n->item->bounds;
  double l = n->item->path[0].anchor.X(), t = n->item->path[0].anchor.Y(), r = l, b = t;
  for (const PathPoint& p : n->item->path) {
    for (const PMPoint& q : {p.left, p.anchor, p.right}) {
      l = std::min<double>(l, q.X());
      r = std::max<double>(r, q.X());
      t = std::min<double>(t, q.Y());
      b = std::max<double>(b, q.Y());
    }
  }
  return PMRect(l, t, r, b);
}

PMRect PasteboardBounds(const Model& m, UID item) { return InnerToPasteboard(m, item).Transform(InnerBounds(m, item)); }

UID SpreadOf(const Model& m, UID uid) {
  for (const Node* n = m.Get(uid); n; n = m.Get(n->parent)) {
    if (n->kind == NodeKind::kSpread || n->kind == NodeKind::kMasterSpread) return uid;
    uid = n->parent;
  }
  return kInvalidUID;
}

UID SpreadLayerOf(const Model& m, UID uid) {
  for (const Node* n = m.Get(uid); n; n = m.Get(n->parent)) {
    if (n->kind == NodeKind::kSpreadLayer) return uid;
    uid = n->parent;
  }
  return kInvalidUID;
}

PMRect PagePasteboardBounds(const Model& m, UID page) {
  const Node* p = m.Get(page);
  if (!p) return PMRect();
  const Node* s = m.Get(p->parent);
  return s ? s->layout->pasteboard.Transform(p->item->bounds) : p->item->bounds;
}

namespace {

// The pasteboard bounds of a spread's pages in page order, and whether they lie from left to right
// without overlapping, as the layout puts them; then the page of a point is found by binary search
// instead of a walk over every page, which made keeping the items of a spread of n pages in place
// cost n times its items.
// A spread of a few pages (the usual case) keeps them in place, without a list on the heap.
struct SpreadPages {
  using Page = std::pair<UID, PMRect>;
  static constexpr size_t kInPlace = 4;
  std::array<Page, kInPlace> few;
  std::vector<Page> many;  // used when the spread has more pages
  size_t count = 0;
  bool ordered = true;

  const Page* begin() const { return count <= kInPlace ? few.data() : many.data(); }
  const Page* end() const { return begin() + count; }
  size_t size() const { return count; }
  const Page& operator[](size_t i) const { return begin()[i]; }
};

SpreadPages PagesOfSpread(const Model& m, const Node& spread) {
  SpreadPages result;
  result.count = spread.layout->pages.size();
  SpreadPages::Page* out = result.few.data();
  if (result.count > SpreadPages::kInPlace) {
    result.many.resize(result.count);
    out = result.many.data();
  }
  for (size_t i = 0; i < result.count; ++i) {
    const UID page = spread.layout->pages[i];
    const PMRect bounds = PagePasteboardBounds(m, page);
    if (i > 0 && !(bounds.Left() >= out[i - 1].second.Right())) result.ordered = false;
    out[i] = {page, bounds};
  }
  return result;
}

// The first page (in page order) whose bounds hold the centre of r, else the first of the pages r
// overlaps most, else none.
UID PageHolding(const SpreadPages& spread, const PMRect& r) {
  const SpreadPages& pages = spread;
  const PMPoint centre((r.Left() + r.Right()) / 2, (r.Top() + r.Bottom()) / 2);
  // In order, the pages before the first whose right edge reaches x end left of x.
  auto firstReaching = [&](double x, bool inclusive) -> size_t {
    if (!spread.ordered) return 0;
    return static_cast<size_t>(std::partition_point(pages.begin(), pages.end(), [&](const std::pair<UID, PMRect>& p) {
                                 return inclusive ? p.second.Right() < x : p.second.Right() <= x;
                               }) -
                               pages.begin());
  };
  for (size_t i = firstReaching(centre.X(), true); i < pages.size(); ++i) {
    if (spread.ordered && pages[i].second.Left() > centre.X()) break;
    if (Contains(pages[i].second, centre)) return pages[i].first;
  }
  UID best = kInvalidUID;
  double bestArea = 0;
  for (size_t i = firstReaching(r.Left(), false); i < pages.size(); ++i) {
    if (spread.ordered && pages[i].second.Left() >= r.Right()) break;
    const double area = Overlap(pages[i].second, r);
    if (area > bestArea) {
      bestArea = area;
      best = pages[i].first;
    }
  }
  return best;
}

}  // namespace

UID PageOfItem(const Model& m, UID item) {
  const Node* s = m.Get(SpreadOf(m, item));
  return s ? PageHolding(PagesOfSpread(m, *s), PasteboardBounds(m, item)) : kInvalidUID;
}

std::vector<UID> AllPages(const Model& m) { return PageIndexOf(m).pages; }

namespace {

bool SameSections(const std::vector<Section>& a, const std::vector<Section>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].firstPage != b[i].firstPage || a[i].start != b[i].start || a[i].prefix != b[i].prefix ||
        a[i].continues != b[i].continues)
      return false;
  return true;
}

}  // namespace

const Model::PageIndex& PageIndexOf(const Model& m) {
  Model::PageIndex& index = m.pageIndex;
  if (index.made && index.version == m.pagesVersion && index.bookStart == m.bookStartNumber &&
      SameSections(index.sections, m.sections))
    return index;
  index.made = true;
  index.bookStart = m.bookStartNumber;
  index.version = m.pagesVersion;
  index.sections = m.sections;
  index.pages.clear();
  index.places.clear();
  for (UID spread : m.spreads)
    if (const Node* s = m.Get(spread)) index.pages.insert(index.pages.end(), s->layout->pages.begin(), s->layout->pages.end());
  for (size_t i = 0; i < index.pages.size(); ++i) index.places.emplace(index.pages[i].Get(), i);

  // The sections in page order; of two sections that start on the same page the later one counts.
  std::vector<std::pair<size_t, const Section*>> found;
  std::unordered_map<size_t, size_t> foundAt;  // page index -> its entry in found
  for (const Section& section : m.sections) {
    const auto at = index.places.find(section.firstPage.Get());
    if (at == index.places.end()) continue;
    const auto same = foundAt.find(at->second);
    if (same != foundAt.end()) {
      found[same->second].second = &section;
    } else {
      foundAt.emplace(at->second, found.size());
      found.emplace_back(at->second, &section);
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Each section starts at its start number, or, when it continues the numbering, at the number
  // after the page before it (the first page's: the number the book gives it). In 64 bits: a
  // section may start at any int32 number.
  index.numbering.clear();
  index.ordered.clear();
  int64_t first = 0, start = m.bookStartNumber;
  for (const auto& [sectionIndex, section] : found) {
    const int64_t next = start + static_cast<int64_t>(sectionIndex) - first;  // the number the page would have had
    start = section->continues ? next : section->start;
    first = static_cast<int64_t>(sectionIndex);
    index.numbering.push_back({sectionIndex, start, section->prefix});
    index.ordered.push_back(section);
  }
  return index;
}

namespace {

const Model::LinkIndex& LinkIndexOf(const Model& m) {
  Model::LinkIndex& index = m.linkIndex;
  if (index.made && index.count == m.links.size()) return index;
  index.made = true;
  index.count = m.links.size();
  index.byUri.clear();
  index.places.clear();
  for (size_t i = 0; i < m.links.size(); ++i) {
    index.places.emplace(m.links[i].Get(), i);
    if (const Node* l = m.Get(m.links[i])) index.byUri[l->linked->uri].push_back(m.links[i]);
  }
  return index;
}

}  // namespace

void NoteLinkAdded(Model& m, UID link) {
  Model::LinkIndex& index = m.linkIndex;
  const Node* l = m.Get(link);
  if (!index.made || !l || index.count + 1 != m.links.size() || m.links.back() != link) {
    index.made = false;
    return;
  }
  index.places.emplace(link.Get(), index.count);
  index.byUri[l->linked->uri].push_back(link);
  index.count = m.links.size();
}

void NoteLinksChanged(Model& m) { m.linkIndex.made = false; }

const std::vector<UID>* LinksNaming(const Model& m, const std::u16string& uri) {
  const Model::LinkIndex& index = LinkIndexOf(m);
  const auto at = index.byUri.find(uri);
  return at == index.byUri.end() ? nullptr : &at->second;
}

int64_t LinkPlace(const Model& m, UID link) {
  const Model::LinkIndex& index = LinkIndexOf(m);
  const auto at = index.places.find(link.Get());
  return at == index.places.end() ? -1 : static_cast<int64_t>(at->second);
}

int32 PageIndexIn(const Model& m, UID page) {
  const Model::PageIndex& index = PageIndexOf(m);
  const auto at = index.places.find(page.Get());
  return at == index.places.end() ? -1 : static_cast<int32>(at->second);
}

std::vector<const Section*> SectionsInPageOrder(const Model& m) { return PageIndexOf(m).ordered; }

std::u16string PageText(const Model& m, UID page) {
  const Node* p = m.Get(page);
  if (!p) return u"";
  const Node* s = m.Get(p->parent);
  if (s && s->kind == NodeKind::kMasterSpread) return s->layout->prefix;
  std::u16string prefix;
  int64_t number = 0;
  if (!PageNumber(m, page, &number, &prefix)) return u"";
  // The prefix, then the number's digits written after it.
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  prefix.insert(prefix.end(), static_cast<const char*>(digits), end);
  return prefix;
}

bool PageNumber(const Model& m, UID page, int64_t* number, std::u16string* prefix) {
  const Model::PageIndex& index = PageIndexOf(m);
  const auto at = index.places.find(page.Get());
  if (at == index.places.end()) return false;
  const size_t place = at->second;
  // The last section that starts on or before the page numbers it; before the first section the
  // pages count from the number the book gives the first page.
  const auto after = std::upper_bound(index.numbering.begin(), index.numbering.end(), place,
                                      [](size_t value, const Model::PageIndex::Numbering& n) { return value < n.first; });
  int64_t first = 0, start = index.bookStart;
  std::u16string sectionPrefix;
  if (after != index.numbering.begin()) {
    const Model::PageIndex::Numbering& section = *(after - 1);
    first = static_cast<int64_t>(section.first);
    start = section.start;
    sectionPrefix = section.prefix;
  }
  *prefix = sectionPrefix;
  *number = start + static_cast<int64_t>(place) - first;
  return true;
}

namespace {

// Lays out the spreads of the list from index `first` on, the first of them at distance y from the
// list's first spread; sign 1 for document spreads (downwards), -1 for master spreads (upwards).
void PlaceSpreads(Model& m, const std::vector<UID>& list, size_t first, double y, double sign) {
  const double gap = kSpreadGap;
  for (size_t s = first; s < list.size(); ++s) {
    Node* spread = m.Get(list[s]);
    if (!spread) continue;
    double total = 0, height = 0;
    for (UID page : spread->layout->pages)
      if (Node* p = m.Get(page)) {
        total += p->item->bounds.Width();
        height = std::max<double>(height, p->item->bounds.Height());
      }
    double x = -total / 2;
    for (UID page : spread->layout->pages)
      if (Node* p = m.Get(page)) {
        const double w = p->item->bounds.Width(), h = p->item->bounds.Height();
        p->item->bounds = PMRect(x, -h / 2, x + w, h / 2);
        x += w;
      }
    const double offset = sign > 0 ? y + height / 2 : -(y + height / 2 + gap);
    spread->layout->pasteboard = PMMatrix(1, 0, 0, 1, 0, offset);
    spread->layout->layoutTop = y;
    y += height + gap;
  }
}

// The height of a spread: its tallest page.
double SpreadHeight(const Model& m, const Node& spread) {
  double height = 0;
  for (UID page : spread.layout->pages)
    if (const Node* p = m.Get(page)) height = std::max<double>(height, p->item->bounds.Height());
  return height;
}

}  // namespace

void LayoutSpreads(Model& m) {
  PlaceSpreads(m, m.spreads, 0, 0, 1);
  PlaceSpreads(m, m.masters, 0, 0, -1);
}

void LayoutSpreadsFrom(Model& m, UID spread) {
  for (auto [list, sign] : {std::pair<const std::vector<UID>*, double>{&m.spreads, 1}, {&m.masters, -1}}) {
    // Pages are mostly added at the end: searched from there.
    const auto at = std::find(list->rbegin(), list->rend(), spread);
    if (at == list->rend()) continue;
    size_t index = static_cast<size_t>(list->rend() - at) - 1;
    // The first spread laid out starts where the one before it, as laid out, ends.
    double y = 0;
    while (index > 0 && !m.Get((*list)[index - 1])) --index;
    if (index > 0) {
      const Node* before = m.Get((*list)[index - 1]);
      y = before->layout->layoutTop + SpreadHeight(m, *before) + kSpreadGap;
    }
    PlaceSpreads(m, *list, index, y, sign);
    return;
  }
  LayoutSpreads(m);
}

ItemPlaces RecordItemPlaces(const Model& m, UID onlySpread) {
  ItemPlaces places;
  const auto record = [&](const Node& s) {
    for (UID page : s.layout->pages)
      if (const Node* p = m.Get(page)) places.pages[page] = p->item->bounds.LeftTop();
    const SpreadPages pages = PagesOfSpread(m, s);
    for (UID sl : s.children)
      if (const Node* layer = m.Get(sl))
        for (UID item : layer->children) places.owners.emplace_back(item, PageHolding(pages, PasteboardBounds(m, item)));
  };
  if (onlySpread != kInvalidUID) {
    const Node* s = m.Get(onlySpread);
    if (s && (s->kind == NodeKind::kSpread || s->kind == NodeKind::kMasterSpread)) record(*s);
    return places;
  }
  for (const std::vector<UID>* list : {&m.spreads, &m.masters})
    for (UID spread : *list)
      if (const Node* s = m.Get(spread)) record(*s);
  return places;
}

namespace {

// Moves the recorded items with the pages that hold them.
void KeepItemsOnTheirPages(Model& m, const ItemPlaces& places) {
  for (const auto& entry : places.owners) {
    const Node* page = m.Get(entry.second);
    Node* item = m.Get(entry.first);
    const auto was = places.pages.find(entry.second);
    if (!page || !item || was == places.pages.end()) continue;
    const PMPoint shift = page->item->bounds.LeftTop() - was->second;
    if (shift.X() != 0 || shift.Y() != 0) item->item->matrix = item->item->matrix.Concat(PMMatrix(1, 0, 0, 1, shift.X(), shift.Y()));
  }
}

}  // namespace

void RelayoutKeepingItems(Model& m, const ItemPlaces& places) {
  LayoutSpreads(m);
  KeepItemsOnTheirPages(m, places);
}

void RelayoutKeepingItems(Model& m, const ItemPlaces& places, UID changedSpread) {
  LayoutSpreadsFrom(m, changedSpread);
  KeepItemsOnTheirPages(m, places);
}

UID AddLayer(Model& m, const std::u16string& name, bool visible, bool locked) {
  const UID layer = m.New(kDocumentLayerBoss, NodeKind::kDocLayer);
  if (layer == kInvalidUID) return kInvalidUID;
  m.SetName(layer, name);
  Node* n = m.Get(layer);
  n->visible = visible;
  n->locked = locked;
  n->parent = m.root;
  // A new layer goes on top: index 0 of the list, and first among each spread's layers.
  m.layers.insert(m.layers.begin(), layer);
  for (const std::vector<UID>* list : {&m.spreads, &m.masters})
    for (UID spread : *list) {
      const UID sl = m.New(kSpreadLayerBoss, NodeKind::kSpreadLayer);
      m.Get(sl)->docLayer = layer;
      m.Get(sl)->parent = spread;
      auto& children = m.Get(spread)->children;
      children.insert(children.begin(), sl);
    }
  if (m.activeLayer == kInvalidUID) m.activeLayer = layer;
  return layer;
}

UID AddPageToSpread(Model& m, UID spread, int32 position) {
  Node* s = m.Get(spread);
  if (!s) return kInvalidUID;
  const ItemPlaces places = RecordItemPlaces(m, spread);
  const UID page = m.New(s->kind == NodeKind::kMasterSpread ? kMasterPageBoss : kPageBoss, NodeKind::kPage);
  Node* p = m.Get(page);
  p->parent = spread;
  p->item->bounds = PMRect(0, 0, m.pageWidth, m.pageHeight);
  p->layout->pageMargins = m.margins;
  s = m.Get(spread);
  if (position < 0 || position > static_cast<int32>(s->layout->pages.size())) position = static_cast<int32>(s->layout->pages.size());
  s->layout->pages.insert(s->layout->pages.begin() + position, page);
  // A page after the last page of the document, or on a master, leaves the page index as it is,
  // the new page appended: a document built page by page is not indexed again for every page.
  Model::PageIndex& index = m.pageIndex;
  const bool indexed = index.made && index.version == m.pagesVersion;
  ++m.pagesVersion;
  if (indexed && s->kind == NodeKind::kMasterSpread) {
    index.version = m.pagesVersion;
  } else if (indexed && !m.spreads.empty() && m.spreads.back() == spread &&
             position + 1 == static_cast<int32>(s->layout->pages.size())) {
    index.places.emplace(page.Get(), index.pages.size());
    index.pages.push_back(page);
    index.version = m.pagesVersion;
  }
  if (s->kind == NodeKind::kSpread && !m.masters.empty()) p->layout->master = m.masters.front();
  RelayoutKeepingItems(m, places, spread);
  return page;
}

UID AddSpread(Model& m, bool master, int32 position, int32 pageCount, bool layOut) {
  const UID spread = m.New(master ? kMasterSpreadBoss : kSpreadBoss, master ? NodeKind::kMasterSpread : NodeKind::kSpread);
  if (spread == kInvalidUID) return kInvalidUID;
  m.Get(spread)->parent = m.root;
  std::vector<UID>& list = master ? m.masters : m.spreads;
  if (position < 0 || position > static_cast<int32>(list.size())) position = static_cast<int32>(list.size());
  // A master spread, or an empty spread after the last one, changes no page's place.
  const bool indexed = m.pageIndex.made && m.pageIndex.version == m.pagesVersion;
  ++m.pagesVersion;
  if (indexed && (master || position == static_cast<int32>(list.size()))) m.pageIndex.version = m.pagesVersion;
  list.insert(list.begin() + position, spread);
  m.Get(spread)->children.reserve(m.layers.size());
  for (UID layer : m.layers) {
    const UID sl = m.New(kSpreadLayerBoss, NodeKind::kSpreadLayer);
    m.Get(sl)->docLayer = layer;
    m.Get(sl)->parent = spread;
    m.Get(spread)->children.push_back(sl);
  }
  for (int32 i = 0; i < pageCount; ++i) AddPageToSpread(m, spread, -1);
  if (layOut) LayoutSpreadsFrom(m, spread);
  return spread;
}

void RemovePage(Model& m, UID page) {
  Node* p = m.Get(page);
  if (!p) return;
  const UID spread = p->parent;
  ++m.pagesVersion;
  const ItemPlaces places = RecordItemPlaces(m, spread);
  Node* s = m.Get(spread);
  if (s) {
    // Items owned by the page go with it.
    std::vector<UID> doomed;
    for (UID sl : s->children)
      if (const Node* layer = m.Get(sl))
        for (UID item : layer->children)
          if (PageOfItem(m, item) == page) doomed.push_back(item);
    for (UID item : doomed) DeleteItem(m, item);
    Erase(s->layout->pages, page);
  }
  for (Section& section : m.sections)
    if (section.firstPage == page) section.firstPage = kInvalidUID;
  m.guides.erase(std::remove_if(m.guides.begin(), m.guides.end(), [&](const Guide& g) { return g.page == page; }),
                 m.guides.end());
  m.Delete(page);
  s = m.Get(spread);
  if (s && s->layout->pages.empty()) {
    for (UID sl : std::vector<UID>(s->children)) {
      for (UID item : std::vector<UID>(m.Get(sl)->children)) DeleteItem(m, item);
      m.Delete(sl);
    }
    Erase(m.spreads, spread);
    Erase(m.masters, spread);
    m.Delete(spread);
  }
  RelayoutKeepingItems(m, places);
}

void DeleteItem(Model& m, UID item) {
  Node* n = m.Get(item);
  if (!n) return;
  for (UID child : std::vector<UID>(n->children)) DeleteItem(m, child);
  n = m.Get(item);
  if (n->kind == NodeKind::kTextColumn) {
    if (Node* story = m.Get(n->column->story)) {
      Erase(story->content->frames, item);
      if (story->content->frames.empty()) {
        Erase(m.stories, n->column->story);
        m.Delete(n->column->story);
      }
    }
  }
  if (n->kind == NodeKind::kImage && m.Get(n->linked->link)) {
    Erase(m.links, n->linked->link);
    NoteLinksChanged(m);
    m.Delete(n->linked->link);
  }
  n = m.Get(item);
  if (Node* parent = m.Get(n->parent)) {
    Erase(parent->children, item);
    // An anchored item leaves its anchor character empty.
    if (parent->kind == NodeKind::kStory)
      parent->content->records.UpdateAll([&](CharInfo& c) {
        if (c.anchor == item.Get()) c.anchor = 0;
      });
  }
  m.Delete(item);
}

UID NewSpline(Model& m, UID parent, ShapeKind shape, FrameKind frame, const PMRect& bounds,
              const std::vector<PathPoint>& given) {
  Node* p = m.Get(parent);
  if (!p) return kInvalidUID;
  const UID uid = m.New(kSplineItemBoss, NodeKind::kSpline);
  if (uid == kInvalidUID) return kInvalidUID;
  Node* n = m.Get(uid);
  n->item->shape = shape;
  n->item->frame = frame;
  n->parent = parent;
  n->item->closed = shape != ShapeKind::kLine && shape != ShapeKind::kPath;
  // Items keep their path in inner coordinates centred on the origin; the matrix places them.
  const double cx = (bounds.Left() + bounds.Right()) / 2, cy = (bounds.Top() + bounds.Bottom()) / 2;
  n->item->matrix = PMMatrix(1, 0, 0, 1, cx, cy);
  if (given.empty()) {
    const double w = bounds.Width() / 2, h = bounds.Height() / 2;
    auto pt = [](double x, double y) {
      PathPoint p;
      p.left = p.anchor = p.right = PMPoint(x, y);
      return p;
    };
    if (shape == ShapeKind::kLine)
      n->item->path = {pt(-w, -h), pt(w, h)};
    else
      n->item->path = {pt(-w, -h), pt(w, -h), pt(w, h), pt(-w, h)};
  } else {
    for (PathPoint q : given) {
      for (PMPoint* pp : {&q.left, &q.anchor, &q.right}) *pp = PMPoint(pp->X() - cx, pp->Y() - cy);
      n->item->path.push_back(q);
    }
    if (shape == ShapeKind::kPolygon) n->item->closed = true;
  }
  n->item->bounds = InnerBounds(m, uid);
  m.Get(parent)->children.push_back(uid);
  return uid;
}

UID NewStory(Model& m) {
  const UID story = m.New(kTextStoryBoss, NodeKind::kStory);
  if (story == kInvalidUID) return kInvalidUID;
  Node* s = m.Get(story);
  s->parent = m.root;
  s->content->text = std::u16string(1, kEndOfStory);
  s->content->records.Assign(1, CharInfo());
  s->content->styles = {u""};
  s->content->attrSets = {{}};
  m.stories.push_back(story);
  return story;
}

void SetTag(Node& n, std::u16string key, std::u16string value) {
  auto& tags = n.script->tags;
  auto at = std::lower_bound(tags.begin(), tags.end(), key,
                             [](const auto& pair, const std::u16string& k) { return pair.first < k; });
  if (at != tags.end() && at->first == key)
    at->second = std::move(value);
  else
    tags.emplace(at, std::move(key), std::move(value));
}

std::u16string GetTag(const Node& n, const std::u16string& key) {
  for (const auto& pair : n.script->tags)
    if (pair.first == key) return pair.second;
  return u"";
}

void StoryInsert(Model& m, UID story, int32 position, const std::u16string& text) {
  Node* s = m.Get(story);
  if (!s || text.empty()) return;
  const int32 length = static_cast<int32>(s->content->text.size());
  position = std::clamp(position, 0, length - 1 < 0 ? 0 : length - 1);
  // New text takes the attributes of the character before it (the first character's when at 0).
  CharRecords& records = s->content->records;
  CharInfo like = records.Empty() ? CharInfo() : records.At(position > 0 ? position - 1 : 0);
  like.anchor = 0;
  s->content->text.insert(static_cast<size_t>(position), text);
  records.Insert(position, static_cast<int32>(text.size()), like);
  ShiftTextSources(m, story, position, static_cast<int32>(text.size()));
  if (s->content->xmlStory) ShiftXMLRanges(m, position, static_cast<int32>(text.size()));
  m.Touch();
}

void StoryDelete(Model& m, UID story, int32 position, int32 length) {
  Node* s = m.Get(story);
  if (!s) return;
  const int32 size = static_cast<int32>(s->content->text.size());
  // The end-of-story character is never deleted.
  position = std::clamp(position, 0, size - 1);
  length = std::clamp(length, 0, size - 1 - position);
  if (length == 0) return;
  std::vector<UID> anchored;
  s->content->records.ForEachRun(position, position + length, [&](int32 start, int32 end, const CharInfo& c) {
    if (c.anchor)
      for (int32 i = start; i < end; ++i) anchored.push_back(UID(c.anchor));
  });
  s->content->text.erase(static_cast<size_t>(position), static_cast<size_t>(length));
  s->content->records.Erase(position, length);
  ShiftTextSources(m, story, position, -length);
  if (s->content->xmlStory) ShiftXMLRanges(m, position, -length);
  for (UID item : anchored) DeleteItem(m, item);
  m.Touch();
}

void AppendStoryText(Model& m, UID from, UID into) {
  Node* sb = m.Get(from);
  Node* sa = m.Get(into);
  if (!sa || !sb || from == into) return;
  const std::u16string text = sb->content->text.substr(0, sb->content->text.size() - 1);
  if (text.empty()) return;
  const size_t at = sa->content->text.size() - 1;
  sa->content->text.insert(at, text);
  auto index = [](std::vector<std::u16string>& table, const std::u16string& name) {
    auto found = std::find(table.begin(), table.end(), name);
    if (found != table.end()) return static_cast<int32>(found - table.begin());
    table.push_back(name);
    return static_cast<int32>(table.size() - 1);
  };
  // The records run by run: style and attribute indexes are per story, so the names and sets are
  // carried over.
  CharRecords moved;
  sb->content->records.ForEachRun(0, static_cast<int32>(text.size()), [&](int32 start, int32 end, const CharInfo& c) {
    CharInfo info = c;
    info.paraStyle = index(sa->content->styles, sb->content->styles[static_cast<size_t>(info.paraStyle)]);
    info.charStyle = index(sa->content->styles, sb->content->styles[static_cast<size_t>(info.charStyle)]);
    const auto& set = sb->content->attrSets[static_cast<size_t>(info.attrs)];
    auto foundSet = std::find(sa->content->attrSets.begin(), sa->content->attrSets.end(), set);
    if (foundSet == sa->content->attrSets.end()) {
      sa->content->attrSets.push_back(set);
      info.attrs = static_cast<int32>(sa->content->attrSets.size() - 1);
    } else {
      info.attrs = static_cast<int32>(foundSet - sa->content->attrSets.begin());
    }
    if (info.anchor)
      if (Node* item = m.Get(UID(info.anchor))) item->parent = into;
    moved.Append(end - start, info);
  });
  sa->content->records.Insert(static_cast<int32>(at), moved);
  MoveTextSources(m, from, into, static_cast<int32>(at));
  // The first story keeps its end-of-story character with its attributes.
  sb->content->text = std::u16string(1, kEndOfStory);
  sb->content->records.Erase(0, sb->content->records.Size() - 1);
  m.Touch();
}

namespace {
// The frame's size: the spline's inner size scaled by its matrix.
void FrameSize(const Model& m, UID column, double* width, double* height) {
  const Node* c = m.Get(column);
  const Node* spline = c ? m.Get(c->parent) : nullptr;
  *width = *height = 0;
  if (!spline) return;
  const PMRect inner = InnerBounds(m, c->parent);
  const PMMatrix& mx = spline->item->matrix;
  *width = inner.Width() * std::hypot(double(mx.A()), double(mx.B()));
  *height = inner.Height() * std::hypot(double(mx.C()), double(mx.D()));
}
}  // namespace

int32 FrameCapacity(const Model& m, UID column) {
  const Node* c = m.Get(column);
  if (!c) return 0;
  if (c->column->capacityOverride >= 0) return c->column->capacityOverride;
  double width = 0, height = 0;
  FrameSize(m, column, &width, &height);
  const int32 columns = std::max(1, c->column->columns);
  const double textWidth = width - c->column->insets.Left() - c->column->insets.Right() - (columns - 1) * c->column->gutter;
  const double textHeight = height - c->column->insets.Top() - c->column->insets.Bottom();
  if (textWidth <= 0 || textHeight <= 0) return 0;
  // In reals and held by WholeCount: a frame's size, columns and insets come from files and
  // transforms, so neither the floors nor their product may leave the int32 range.
  const double perLine = WholeCount(textWidth / columns / kCapacityCharWidth + 1e-9);
  const double lines = WholeCount(textHeight / kCapacityLineHeight + 1e-9);
  return WholeCount(columns * lines * perLine);
}

int32 WholeCount(double value) {
  if (!(value >= 1)) return 0;  // NaN included
  if (value >= 2147483647.0) return 2147483647;
  return static_cast<int32>(std::floor(value));
}

void FrameTextRange(const Model& m, UID column, int32* start, int32* count) {
  const FrameLayout& laid = LayOutFrame(m, column);
  *start = laid.start;
  *count = laid.count;
}

int32 StoryOverflowCount(const Model& m, UID story) { return OversetCount(m, story); }

}  // namespace host::doc
